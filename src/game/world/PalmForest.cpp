/*
 * Shows clusters of palm pieces ahead of the camera, using copies made in awake. Once activated,
 * updatePalmForest runs on the camera's late update: it shifts the forest, takes back pieces left
 * behind and spawns a cluster when the view's left edge reaches _nextSpawnPos. A copy is either in
 * its key's free list or in _activeSOs. Both hold pointers to this object's own key strings, so
 * those fields must stay unchanged after awake.
 */
#include "game/world/PalmForest.h"

#include <algorithm>
#include <cmath>

#include "engine/render/SpriteRenderer.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Template.h"
#include "game/core/Game.h"
#include "game/objects/PoolManager.h"
#include "game/player/MRCamera.h"

namespace mr {

std::string PalmForest::readJson(const nlohmann::json& data) {
    engine::FieldReader fields(data);
    fields.optional("scrollingFactor", scrollingFactor, -10.0f, 10.0f)
        .optional("leftPiece", leftPiece)
        .optional("centerPiece", centerPiece)
        .optional("rightPiece", rightPiece)
        .optional("liana", liana)
        .optional("piecesPerTemplate", piecesPerTemplate, 1, 64);
    if (!fields.ok()) {
        return fields.error();
    }
    // Both elements are checked before either is stored, so a malformed pair leaves the defaults
    // in place.
    if (auto it = data.find("initialFreq"); it != data.end()) {
        if (!it->is_array() || it->size() != 2 || !(*it)[0].is_number() || !(*it)[1].is_number()) {
            return "initialFreq: must be [min, max]";
        }
        initialFreq[0] = (*it)[0].get<float>();
        initialFreq[1] = (*it)[1].get<float>();
    }
    return {};
}

bool PalmForest::makeCopies(const std::string& key) {
    // An unset key counts as success: it gets no copies, and createPalm later returns nullptr for
    // it.
    if (key.empty()) {
        return true;
    }
    // A key listed twice in centerPiece shares one set of copies, but is twice as likely to be
    // picked.
    for (const Copies& c : _copies) {
        if (*c.key == key) {
            return true;
        }
    }
    auto* pool = game().find<PoolManager>();
    const engine::Template* t = pool ? pool->templates().find(key) : nullptr;
    if (!t) {
        game().refuseStart("palm forest \"" + gameObject().name() + "\": no template \"" + key +
                           "\"");
        return false;
    }
    Copies copies;
    copies.key = &key;
    copies.free.reserve(static_cast<std::size_t>(piecesPerTemplate));
    for (int i = 0; i < piecesPerTemplate; ++i) {
        std::string error;
        engine::SceneObject* o =
            t->instantiate(game().scene(), game().factory(), &gameObject(), error);
        if (!o) {
            game().refuseStart("palm forest \"" + gameObject().name() + "\": \"" + key +
                               "\": " + error);
            return false;
        }
        if (const auto* r = o->getComponent<engine::SpriteRenderer>(); r && r->sprite) {
            // A mirrored piece has a negative x scale; without fabs its width would be negative
            // and it would vanish too early.
            copies.width = r->sprite->worldSize().x * std::fabs(o->transform().localScale.x);
        }
        o->setActive(false);
        copies.free.push_back(o);
    }
    _copies.push_back(std::move(copies));
    return true;
}

void PalmForest::awake() {
    _freq = {a, b, c};
    _copies.reserve(centerPiece.size() + 3);
    if (!makeCopies(leftPiece) || !makeCopies(rightPiece) || !makeCopies(liana)) {
        return;
    }
    for (const std::string& key : centerPiece) {
        if (!makeCopies(key)) {
            return;
        }
    }
    // Room for every copy at once, so showing pieces never reallocates during play.
    _activeSOs.reserve(_copies.size() * static_cast<std::size_t>(piecesPerTemplate));
    // As the tile layers do: room in the camera's handler list for every layer at once.
    if (auto* camera = game().find<MRCamera>()) {
        _lateToken = camera->onLateUpdate.subscribe([this] { updatePalmForest(); });
    }
}

void PalmForest::start() {
    if (!_active) {
        // Drops the subscription made in awake unless the forest is already active;
        // activatePalmForest subscribes again later.
        _lateToken.reset();
    }
}

void PalmForest::onDestroy() {
    _lateToken.reset();
}

// Repeating the current value does nothing, so the spawn mark is not drawn anew. Switching off
// stops the updates but leaves shown pieces in place; resetPalmForest puts those back.
void PalmForest::activatePalmForest(bool value) {
    if (value == _active) {
        return;
    }
    _active = value;
    auto* camera = game().find<MRCamera>();
    if (!value || !camera) {
        _lateToken.reset();
        return;
    }
    _nextSpawnPos = camera->cameraLeft +
                    game().rng().range(initialFreq[0], initialFreq[1]) * camera->cameraWidth;
    _lateToken = camera->onLateUpdate.subscribe([this] { updatePalmForest(); });
}

void PalmForest::updatePalmForest() {
    const auto* camera = game().find<MRCamera>();
    if (!camera) {
        return;
    }
    const engine::Vec3 node = gameObject().localPosition();
    // At a factor of 0.2, a camera move of 10 units shifts the forest by 2, so its pieces cross
    // the view by 8.
    gameObject().setLocalPosition({camera->cameraCenterX * scrollingFactor, node.y, node.z});
    const float left = camera->cameraLeft;
    // Runs backwards so that erasing an entry does not skip the next one. destroyPiece comes
    // before erase because p refers to the entry itself.
    for (std::size_t i = _activeSOs.size(); i-- > 0;) {
        const Piece& p = _activeSOs[i];
        if (p.object->position().x + p.width < left) {
            destroyPiece(p);
            _activeSOs.erase(_activeSOs.begin() + static_cast<std::ptrdiff_t>(i));
        }
    }
    if (_active && left >= _nextSpawnPos) {
        spawnPalmForest(left);
    }
}

void PalmForest::spawnPalmForest(float cameraLeftX) {
    const auto* camera = game().find<MRCamera>();
    const float w = camera ? camera->cameraWidth : 2.0f * MRCamera::DEFAULT_EXTENTS;
    // Incremented before use, so the first cluster takes b (10 pieces, next after 10 view widths),
    // then c, then a.
    ++_currentFreq;
    const engine::Vec2 f = _freq[static_cast<std::size_t>(_currentFreq % 3)];
    const int n = static_cast<int>(f.x);
    _nextSpawnPos = cameraLeftX + f.y * w;
    // Two widths from the left edge is a full view beyond the right edge, so the cluster appears
    // out of sight.
    const float start = cameraLeftX + 2.0f * w;
    createPalm(leftPiece, start);
    int i = 0;
    // n includes both end pieces. For n = 10 this places 8 centres, with lianas at i = 0, 2, 4 and
    // 6; i leaves the loop as 8, putting the right piece at start + 46.08.
    for (; i < n - 2; ++i) {
        const float at = start + PIECE_STEP * static_cast<float>(i + 1);
        if (!centerPiece.empty()) {
            const int pick = game().rng().range(0, static_cast<int>(centerPiece.size()));
            createPalm(centerPiece[static_cast<std::size_t>(pick)], at);
        }
        if (i % 2 == 0) {
            createPalm(liana, at);
        }
    }
    createPalm(rightPiece, start + PIECE_STEP * static_cast<float>(i + 1));
}

engine::SceneObject* PalmForest::createPalm(const std::string& key, float pos) {
    for (Copies& c : _copies) {
        if (*c.key != key) {
            continue;
        }
        // Running out of copies only leaves a gap in the cluster.
        if (c.free.empty()) {
            game().log().line("palm forest: every \"" + key + "\" is shown, one left out");
            return nullptr;
        }
        engine::SceneObject* o = c.free.back();
        c.free.pop_back();
        // The forest's x follows the camera: the piece starts at world x `pos`.
        const float y = o->localPosition().y;
        o->setLocalPosition({pos - gameObject().position().x, y, 0.0f});
        o->setActive(true);
        _activeSOs.push_back({o, c.key, c.width});
        return o;
    }
    return nullptr;
}

void PalmForest::destroyPiece(const Piece& piece) {
    piece.object->setActive(false);
    for (Copies& c : _copies) {
        // Comparing addresses is enough, since createPalm copied this pointer from the same Copies
        // entry. The caller removes the piece from _activeSOs.
        if (c.key == piece.key) {
            c.free.push_back(piece.object);
            return;
        }
    }
}

// Leaves _active and _nextSpawnPos as they are, so an active forest spawns again at the mark
// already set.
void PalmForest::resetPalmForest() {
    for (std::size_t i = _activeSOs.size(); i-- > 0;) {
        destroyPiece(_activeSOs[i]);
    }
    _activeSOs.clear();
}

}  // namespace mr
