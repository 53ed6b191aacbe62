/*
 * Keeps a hat and a parachute sprite attached to an animated figure. awake reads the placement
 * tables and creates the hidden child renderers, the managers' picture events choose the sprites,
 * and follow, run on each render, looks up the figure's current frame to place or hide them.
 * follow also writes to the figure itself, exchanging a gliding frame for its pose without the
 * leaf. Frames are compared as sprite pointers, so the figure has to draw from the same atlas as
 * the tables.
 */
#include "game/player/WornOutfit.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Template.h"
#include "game/core/Game.h"
#include "game/progression/Hat.h"
#include "game/progression/HatManager.h"
#include "game/progression/Parachute.h"
#include "game/progression/ParachuteManager.h"

namespace mr {

namespace {

// A placement [x, y, degrees]; false when the value is not three numbers.
bool readPlacement(const nlohmann::json& value, engine::Vec3& out) {
    if (!value.is_array() || value.size() != 3) {
        return false;
    }
    for (const auto& n : value) {
        if (!n.is_number()) {
            return false;
        }
    }
    // Written only once all three values have passed, so a refused placement leaves the caller's
    // vector as it was.
    out = {value[0].get<float>(), value[1].get<float>(), value[2].get<float>()};
    return true;
}

const engine::Sprite* pictureSprite(engine::SceneObject* picture) {
    if (!picture) {
        return nullptr;
    }
    const auto* renderer = picture->getComponent<engine::SpriteRenderer>();
    return renderer ? renderer->sprite : nullptr;
}

}  // namespace

void WornOutfit::readFields(engine::FieldReader& fields) {
    fields.optional("offsets", offsets).optional("hat", hat).optional("parachute", parachute);
}

// Only the first problem is kept and the stages after it are skipped; it is then logged and handed
// to refuseStart. The "hat" and "parachute" tables are required even when the figure wears
// neither, while "hatless" and "glideFrames" may be missing.
void WornOutfit::load() {
    const std::filesystem::path file = game().options().contentDir / offsets;
    nlohmann::json doc;
    std::string problem = engine::readJsonFile(file, doc);
    auto fail = [&](const std::string& what) {
        if (problem.empty()) {
            problem = file.string() + ": " + what;
        }
    };
    if (problem.empty() && !doc.is_object()) {
        fail("must be an object");
    }
    const engine::Atlas& atlas = game().atlas();
    auto table = [&](const char* name, std::vector<Placement>& out) {
        if (!problem.empty()) {
            return;
        }
        auto it = doc.find(name);
        if (it == doc.end() || !it->is_object()) {
            return fail(std::string("/") + name + ": must be an object");
        }
        for (const auto& [frame, value] : it->items()) {
            engine::Vec3 offset;
            if (!readPlacement(value, offset)) {
                return fail(std::string("/") + name + "/" + frame + ": must be [x, y, degrees]");
            }
            if (frame == "default") {
                _hatDefault = offset;
            } else if (const engine::Sprite* sprite = atlas.find(frame)) {
                // A frame name the atlas does not hold is passed over without an error, so the
                // file may list frames that are not there.
                out.push_back({sprite, offset});
            }
        }
    };
    table("hat", _hatPlaces);
    table("parachute", _parachutePlaces);
    if (problem.empty()) {
        if (auto it = doc.find("hatless"); it != doc.end()) {
            if (!it->is_array()) {
                fail("/hatless: must be an array of sprite names");
            }
            for (std::size_t i = 0; problem.empty() && i < it->size(); ++i) {
                const nlohmann::json& name = (*it)[i];
                if (!name.is_string()) {
                    fail("/hatless/" + std::to_string(i) + ": must name a sprite");
                } else if (const engine::Sprite* sprite = atlas.find(name.get<std::string>())) {
                    _hatless.push_back(sprite);
                }
            }
        }
    }
    if (problem.empty()) {
        if (auto it = doc.find("glideFrames"); it != doc.end() && it->is_object()) {
            for (const auto& [frame, bare] : it->items()) {
                if (!bare.is_string()) {
                    fail("/glideFrames/" + frame + ": must name a sprite");
                    break;
                }
                const engine::Sprite* from = atlas.find(frame);
                if (from) {
                    // The second sprite is null when the atlas lacks the bare pose. follow then
                    // leaves the leaf in view and draws another parachute over it.
                    _glideFrames.emplace_back(from, atlas.find(bare.get<std::string>()));
                }
            }
        }
    }
    if (!problem.empty()) {
        game().log().line(problem);
        game().refuseStart(problem);
    }
}

// Without a sprite renderer _figure stays null, and onEnable and follow both return at once on
// that. The children start hidden; place is what makes them visible.
void WornOutfit::awake() {
    _figure = gameObject().getComponent<engine::SpriteRenderer>();
    if (!_figure) {
        game().refuseStart("WornOutfit on " + gameObject().name() + ": the figure has no sprite");
        return;
    }
    load();
    auto child = [&](const char* name, int orderOffset) {
        engine::SceneObject& o = game().scene().createObject(name, &gameObject());
        auto& r = o.addComponent<engine::SpriteRenderer>(game().renderSystem());
        r.sortingLayer = _figure->sortingLayer;
        r.sortingOrder = _figure->sortingOrder + orderOffset;
        r.visible = false;
        return &r;
    };
    if (hat) {
        _hatRenderer = child("WornHat", HAT_ORDER_OFFSET);
    }
    if (parachute) {
        _parachuteRenderer = child("WornParachute", PARACHUTE_ORDER_OFFSET);
    }
}

void WornOutfit::onEnable() {
    if (!_figure) {
        return;
    }
    // The subscription reports only later changes, so the current picture is fetched by hand right
    // after it.
    if (HatManager* hats = HatManager::find(game()); hats && hat) {
        _hatChanged = hats->onPictureChanged.subscribe(
            [this](engine::SceneObject* picture) { setHatPicture(picture); });
        setHatPicture(hats->currentPicture());
    }
    if (ParachuteManager* parachutes = ParachuteManager::find(game()); parachutes && parachute) {
        _parachuteChanged = parachutes->onPictureChanged.subscribe(
            [this](engine::SceneObject* picture) { setParachutePicture(picture); });
        setParachutePicture(parachutes->currentPicture());
    }
    _render = game().engine().onRender.subscribe([this] { follow(); });
    follow();
}

// The callbacks capture this, so the tokens are dropped to keep a disabled outfit from being
// called.
void WornOutfit::onDisable() {
    _render = {};
    _hatChanged = {};
    _parachuteChanged = {};
}

void WornOutfit::setHatPicture(engine::SceneObject* picture) {
    _hatSprite = pictureSprite(picture);
    // Without a picture object, the worn hat's in-run sprite by name.
    if (!_hatSprite) {
        if (HatManager* hats = HatManager::find(game())) {
            if (Hat* worn = hats->getCurrentHat()) {
                _hatSprite = game().atlas().find(worn->ingameAssetUrl);
            }
        }
    }
    if (_hatRenderer) {
        _hatRenderer->sprite = _hatSprite;
    }
}

void WornOutfit::setParachutePicture(engine::SceneObject* picture) {
    _parachuteSprite = pictureSprite(picture);
    // Counts as the leaf until a worn parachute proves otherwise, so with no manager or nothing
    // worn follow draws no separate parachute.
    _leafWorn = true;
    if (ParachuteManager* parachutes = ParachuteManager::find(game())) {
        if (Parachute* worn = parachutes->getCurrentParachute()) {
            _leafWorn = worn->parachuteIndex == Parachutes::Leaf;
            if (!_parachuteSprite) {
                _parachuteSprite = game().atlas().find(worn->ingameAssetUrl);
            }
        }
    }
    if (_parachuteRenderer) {
        _parachuteRenderer->sprite = _parachuteSprite;
    }
}

// Null means the frame has no placement of its own, which follow treats differently for the hat
// and the parachute.
const WornOutfit::Placement* WornOutfit::find(const std::vector<Placement>& table,
                                              const engine::Sprite* frame) const {
    for (const Placement& p : table) {
        if (p.frame == frame) {
            return &p;
        }
    }
    return nullptr;
}

// Tells follow that the figure shows a leafless pose even when this call swapped nothing, as after
// a swap on an earlier call. Pairs with no such pose cannot match.
bool WornOutfit::isBare(const engine::Sprite* frame) const {
    for (const auto& pair : _glideFrames) {
        if (pair.second && pair.second == frame) {
            return true;
        }
    }
    return false;
}

// Mirroring negates both the sideways offset and the angle: 0.16, 0.95 and 10 degrees become
// -0.16, 0.95 and -10 on a flipped figure. The depth is left as it was.
void WornOutfit::place(engine::SpriteRenderer& renderer, const engine::Vec3& offset, bool flip) {
    engine::SceneObject& o = renderer.gameObject();
    o.setLocalPosition({flip ? -offset.x : offset.x, offset.y, o.localPosition().z});
    o.transform().localRotation = flip ? -offset.z : offset.z;
    renderer.flipX = flip;
    renderer.visible = true;
}

void WornOutfit::follow() {
    if (!_figure) {
        return;
    }
    const bool drawn = _figure->visible && _figure->sprite != nullptr;
    // A gliding frame: with a parachute other than the leaf, the pose without the leaf.
    const engine::Sprite* frame = _figure->sprite;
    bool gliding = false;
    for (const auto& [withLeaf, bare] : _glideFrames) {
        // Both members of a pair count as gliding, because the swap below writes to the figure and
        // the next call may meet the bare pose already there.
        if (frame == withLeaf || (bare && frame == bare)) {
            gliding = true;
            if (bare && _parachuteSprite && !_leafWorn) {
                _figure->sprite = bare;
            } else if (frame == bare) {
                // Back to the leaf when the bare pose is still showing but the leaf is worn again
                // or the other parachute has no sprite.
                _figure->sprite = withLeaf;
            }
        }
    }
    const bool bareShown = frame != _figure->sprite || (gliding && isBare(_figure->sprite));
    // The tables are searched with the frame after the swap, so a bare pose needs entries under
    // its own name. Without one the hat falls back to _hatDefault, but the parachute is hidden.
    frame = _figure->sprite;
    if (_hatRenderer) {
        const Placement* p = find(_hatPlaces, frame);
        const bool apeShown = std::find(_hatless.begin(), _hatless.end(), frame) == _hatless.end();
        if (drawn && _hatSprite && apeShown) {
            place(*_hatRenderer, p ? p->offset : _hatDefault, _figure->flipX);
        } else {
            _hatRenderer->visible = false;
        }
    }
    if (_parachuteRenderer) {
        const Placement* p = find(_parachutePlaces, frame);
        // The leaf is part of the gliding pose; another parachute covers or replaces it.
        const bool show = drawn && gliding && p && _parachuteSprite && !_leafWorn;
        // With the figure at order 10, a parachute behind the bare pose gets 9, and one that has
        // to cover the leaf gets 12, above a hat at 11.
        if (show) {
            // Behind the hands that hold it; over the leaf when the art has no pose without.
            _parachuteRenderer->sortingOrder =
                _figure->sortingOrder + (bareShown ? PARACHUTE_ORDER_OFFSET : COVER_ORDER_OFFSET);
            place(*_parachuteRenderer, p->offset, _figure->flipX);
        } else {
            _parachuteRenderer->visible = false;
        }
    }
}

}  // namespace mr
