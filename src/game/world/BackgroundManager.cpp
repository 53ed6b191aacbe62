/*
 * Covers the camera's view with a row of tiles from a fixed stock made once in awake. Free tiles
 * wait in bgList and placed ones sit in showingList; updateBG, run from the camera's late update,
 * moves the layer, takes back tiles that have passed the left edge and appends new ones on the
 * right. The last tile placed decides which kind follows. Background layers also keep
 * SceneManager's activeTemples, which foreground tiles read when choosing a successor. setActive
 * only connects or disconnects the layer; resetBG hides its tiles.
 */
#include "game/world/BackgroundManager.h"

#include <algorithm>

#include "engine/scene/SceneObject.h"
#include "engine/scene/Template.h"
#include "game/core/Game.h"
#include "game/core/GameLogic.h"
#include "game/objects/PoolManager.h"
#include "game/player/MRCamera.h"
#include "game/world/SceneManager.h"

namespace mr {

namespace {

int sceneTemples(Game& game, int delta) {
    auto* scenes = game.find<SceneManager>();
    if (!scenes) {
        return 0;
    }
    scenes->activeTemples += delta;
    return scenes->activeTemples;
}

}  // namespace

std::string BackgroundManager::readJson(const nlohmann::json& data) {
    engine::FieldReader fields(data);
    int kind = 0;
    fields.optional("backgroundType", kind, 0, 3)
        .optional("scrollingSpeed", scrollingSpeed, -10.0f, 10.0f)
        .optional("verticalSpeed", verticalSpeed, -100.0f, 100.0f)
        .optional("verticalHeightToHide", verticalHeightToHide)
        .optional("numberofInstances", numberofInstances, 0.0f, 64.0f)
        .optional("parentAreaType", parentAreaType, eArea::CAVE, eArea::BEACH)
        .optional("tiles", tiles);
    type = static_cast<BackgroundType>(kind);
    return fields.error();
}

void BackgroundManager::awake() {
    // Creation: every tile template becomes a child, then numberofInstances copies of each.
    auto* pool = game().find<PoolManager>();
    const std::string& name = gameObject().name();
    if (!pool) {
        game().refuseStart("background layer \"" + name + "\": no templates (no PoolManager)");
        return;
    }
    // The fraction is cut off, so 2.5 gives three copies of each template.
    const int copies = 1 + static_cast<int>(numberofInstances);
    // Tiles only move between the two lists, so room for the full stock in both avoids allocation
    // while scrolling.
    bgList.reserve(tiles.size() * static_cast<std::size_t>(copies));
    showingList.reserve(bgList.capacity());
    for (const std::string& key : tiles) {
        const engine::Template* t = pool->templates().find(key);
        if (!t) {
            game().refuseStart("background layer \"" + name + "\": no tile template \"" + key +
                               "\"");
            return;
        }
        for (int i = 0; i < copies; ++i) {
            std::string error;
            engine::SceneObject* o =
                t->instantiate(game().scene(), game().factory(), &gameObject(), error);
            Background* bg = o ? o->getComponent<Background>() : nullptr;
            if (!bg) {
                game().refuseStart("background layer \"" + name + "\": tile \"" + key +
                                   "\": " + (error.empty() ? "has no Background" : error));
                return;
            }
            bg->templateKey = key;
            bg->measure();
            // A tile of no width would not move the right edge on in updateBG, so the row could
            // not be filled.
            if (bg->halfwidth <= 0.0f) {
                game().refuseStart("background layer \"" + name + "\": tile \"" + key +
                                   "\" has no width (no sprite)");
                return;
            }
            o->setActive(false);
            bgList.push_back(bg);
        }
    }
    // Successors name tile templates of this layer; the rule works with their kinds.
    for (Background* bg : bgList) {
        for (Background::Successor& s : bg->successorList) {
            auto it = std::find_if(bgList.begin(), bgList.end(),
                                   [&](const Background* b) { return b->templateKey == s.bg; });
            if (it == bgList.end()) {
                game().refuseStart("background layer \"" + name + "\": tile \"" + bg->templateKey +
                                   "\": successor \"" + s.bg + "\" is not a tile of the layer");
                return;
            }
            s.bgIndex = (*it)->index;
        }
    }
    posY = 0.0f;
    // Holding the subscriptions from creation to start grows the handler lists to room for
    // every layer at once, so that switching areas later allocates nothing.
    subscribe();
}

void BackgroundManager::start() {
    if (!_active) {
        _lateToken.reset();
        _resetToken.reset();
    }
}

void BackgroundManager::onDestroy() {
    _lateToken.reset();
    _resetToken.reset();
}

void BackgroundManager::subscribe() {
    if (auto* camera = game().find<MRCamera>()) {
        _lateToken = camera->onLateUpdate.subscribe([this] { updateBG(); });
    }
    if (auto* logic = game().find<GameLogic>()) {
        _resetToken = logic->onGameReset.subscribe([this](bool full) { resetBG(full); });
    }
}

void BackgroundManager::setActive(bool value) {
    if (value == _active) {
        return;
    }
    _active = value;
    if (value) {
        posY = 0.0f;
        subscribe();
    } else {
        _lateToken.reset();
        _resetToken.reset();
    }
}

// The caller takes the tile out of showingList. Appending here makes findInactiveBG, which
// searches from the front, reuse the copy of a kind that was returned first.
void BackgroundManager::release(Background& tile) {
    tile.gameObject().setActive(false);
    bgList.push_back(&tile);
    if (type == BackgroundType::BACKGROUND && tile.specialType == Background::SpecialType::Temple) {
        sceneTemples(game(), -1);
    }
}

void BackgroundManager::updateBG() {
    if (!_active) {
        return;
    }
    const auto* camera = game().find<MRCamera>();
    if (!camera) {
        return;
    }
    if (verticalSpeed != 0.0f) {
        posY += verticalSpeed * game().globals().customDt;
        // The sign of verticalSpeed picks the side: at -2 with a limit of -10 the layer is hidden
        // after 5 seconds of customDt.
        const bool hidden =
            verticalSpeed > 0.0f ? posY >= verticalHeightToHide : posY <= verticalHeightToHide;
        if (hidden) {
            setActive(false);
            resetBG(false);
            return;
        }
    }
    const float layerX = camera->cameraCenterX * scrollingSpeed;
    // The layer moves before its tiles are measured, since their world positions shift with it.
    // With scrollingSpeed 1 it keeps pace with the camera; with 0.25 and the camera at 40 it
    // stands at 10.
    gameObject().setLocalPosition({layerX, posY, 0.0f});
    const float left = camera->cameraLeft;
    if (camera->viewFits() != _seenViewFits) {
        // The window changed shape: a wider view reaches left of the tiles laid so far, so
        // the layer is laid again from the view's left edge.
        const bool refit = _seenViewFits >= 0;
        _seenViewFits = camera->viewFits();
        bool gap = false;
        for (const Background* tile : showingList) {
            gap = gap || tile->gameObject().position().x - tile->halfwidth > left;
        }
        if (refit && gap && !showingList.empty()) {
            for (std::size_t i = showingList.size(); i-- > 0;) {
                release(*showingList[i]);
            }
            showingList.clear();
            lastBG = nullptr;
        }
    }
    float right = left;
    // Going backwards, an erase does not shift the entries still to be visited. lastBG is kept
    // even if its tile is released, as it still decides the successor.
    for (std::size_t i = showingList.size(); i-- > 0;) {
        Background* tile = showingList[i];
        const float edge = tile->gameObject().position().x + tile->halfwidth;
        if (edge < left) {
            showingList.erase(showingList.begin() + static_cast<std::ptrdiff_t>(i));
            release(*tile);
        } else {
            right = std::max(right, edge);
        }
    }
    // With a view from -8 to 8 and tiles of half-width 5, the edge goes -8, 2, 12 and two tiles
    // are placed.
    while (right < camera->cameraRight) {
        const float before = right;
        placeNext(right, layerX);
        if (right <= before) {
            break;  // no free tile: try again next frame
        }
    }
}

Background* BackgroundManager::pickFirst() {
    const bool jungleBackground =
        type == BackgroundType::BACKGROUND && parentAreaType == eArea::JUNGLE;
    // Only the jungle's background layer draws a number: above 0.5 it opens with kind 2. Otherwise
    // a row opens with kind 0.
    const int kind = jungleBackground && game().rng().value01() > 0.5f ? 2 : 0;
    return findInactiveBG(kind);
}

void BackgroundManager::placeNext(float& right, float layerX) {
    Background* next = nullptr;
    if (lastBG) {
        // A draw of -1, or a kind with no free copy, leads to another draw; the limit ends the
        // loop when the stock is used up.
        for (int tries = 0; !next && tries < MAX_SUCCESSOR_TRIES; ++tries) {
            next = findInactiveBG(lastBG->getNextSuccesor());
        }
    } else {
        next = pickFirst();
    }
    if (!next) {
        return;
    }
    engine::SceneObject& o = next->gameObject();
    o.setActive(true);
    bgList.erase(std::find(bgList.begin(), bgList.end(), next));
    showingList.push_back(next);
    const engine::Vec3 local = o.localPosition();
    // right is a world x, so layerX is taken off to get a place within the layer: right 2,
    // half-width 5 and layerX 3 give local x 4, world x 7 and a left edge at 2.
    o.setLocalPosition({right + next->halfwidth - layerX, local.y, local.z});
    if (type == BackgroundType::BACKGROUND &&
        next->specialType == Background::SpecialType::Temple) {
        sceneTemples(game(), 1);
    }
    lastBG = next;
    right += 2.0f * next->halfwidth;
}

Background* BackgroundManager::findInactiveBG(int index) {
    for (Background* bg : bgList) {
        if (bg->index == index) {
            return bg;
        }
    }
    game().log().line("not enough to cover the screen, index " + std::to_string(index) +
                      "name: " + backgroundTypeName(type));
    return nullptr;
}

// Both kinds of reset do the same. Tiles go back without release, so the shared activeTemples is
// set to 0 instead of being counted down. _active is untouched: a layer still active lays a new
// row, from pickFirst, at its next update.
void BackgroundManager::resetBG(bool fullreset) {
    (void)fullreset;
    for (engine::SceneObject* child : gameObject().children()) {
        child->setActive(false);
    }
    for (std::size_t i = showingList.size(); i-- > 0;) {
        bgList.push_back(showingList[i]);
    }
    showingList.clear();
    lastBG = nullptr;
    if (auto* scenes = game().find<SceneManager>()) {
        scenes->activeTemples = 0;
    }
}

}  // namespace mr
