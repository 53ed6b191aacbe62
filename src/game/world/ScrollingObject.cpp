/*
 * Runs one decoration layer from a fixed pool of elements built in awake, which move between an
 * inactive and an active list. Activation places the first element and records the camera centre
 * as the scroll origin. From then on each camera late update shifts the layer node, takes back
 * elements that have passed the left edge and spawns one more when that edge reaches nextSpawnPos.
 * Each spawn sets the next position, either from the configured range or through the onSpawn
 * callbacks. A full game reset empties the layer and starts it again.
 */
#include "game/world/ScrollingObject.h"

#include <algorithm>
#include <cmath>

#include "engine/scene/SceneObject.h"
#include "engine/scene/Template.h"
#include "game/core/Game.h"
#include "game/core/GameLogic.h"
#include "game/objects/PoolManager.h"
#include "game/player/IMainCharacter.h"
#include "game/player/MRCamera.h"
#include "game/world/ScrollingElement.h"

namespace mr {

namespace {

// Returns an empty string on success and also when the key is absent, in which case the default in
// out stays as it was.
std::string readRange(const nlohmann::json& data, const char* key, float (&out)[2]) {
    auto it = data.find(key);
    if (it == data.end()) {
        return {};
    }
    if (!it->is_array() || it->size() != 2 || !(*it)[0].is_number() || !(*it)[1].is_number() ||
        !std::isfinite((*it)[0].get<double>()) || !std::isfinite((*it)[1].get<double>())) {
        return std::string(key) + ": must be [min, max]";
    }
    out[0] = (*it)[0].get<float>();
    out[1] = (*it)[1].get<float>();
    return {};
}

// Names are appended in list order, which is the order they later run in. An unknown or non-string
// entry stops the reading and is reported by its index, as in "onSpawn/1".
std::string readCallbacks(const nlohmann::json& data, const char* key,
                          std::vector<ScrollingObject::Callback>& out) {
    auto it = data.find(key);
    if (it == data.end()) {
        return {};
    }
    if (!it->is_array()) {
        return std::string(key) + ": must be a list of callback names";
    }
    for (std::size_t i = 0; i < it->size(); ++i) {
        const nlohmann::json& name = (*it)[i];
        const std::string s = name.is_string() ? name.get<std::string>() : std::string();
        if (s == "cloudStart") {
            out.push_back(ScrollingObject::Callback::cloudStart);
        } else if (s == "cloudSpawn") {
            out.push_back(ScrollingObject::Callback::cloudSpawn);
        } else if (s == "mountainSpawn") {
            out.push_back(ScrollingObject::Callback::mountainSpawn);
        } else {
            return std::string(key) + "/" + std::to_string(i) +
                   ": must be \"cloudStart\", \"cloudSpawn\" or \"mountainSpawn\"";
        }
    }
    return {};
}

}  // namespace

std::string ScrollingObject::readJson(const nlohmann::json& data) {
    engine::FieldReader fields(data);
    fields.optional("scrollingObjs", scrollingObjs)
        .optional("spawnPositionByScreens", spawnPositionByScreens, -10.0f, 10.0f)
        .optional("scrollingFactor", scrollingFactor, -10.0f, 10.0f)
        .optional("copiesInPool", copiesInPool, 0, 64)
        .optional("ignoreInLQ", ignoreInLQ);
    if (!fields.ok()) {
        return fields.error();
    }
    // All four readers run while this list is built, so the loop only picks the first problem in
    // this order.
    for (const auto& problem :
         {readRange(data, "initialSpawnRateByScreens", initialSpawnRateByScreens),
          readRange(data, "spawnRateByScreens", spawnRateByScreens),
          readCallbacks(data, "onStart", onStart), readCallbacks(data, "onSpawn", onSpawn)}) {
        if (!problem.empty()) {
            return problem;
        }
    }
    return {};
}

void ScrollingObject::awake() {
    const std::string& name = gameObject().name();
    if (_createInactiveObjects) {
        auto* pool = game().find<PoolManager>();
        if (!pool) {
            game().refuseStart("decoration layer \"" + name + "\": no templates (no PoolManager)");
            return;
        }
        // Both lists get room for the whole pool, since all elements may be in either one: 3 keys
        // with 4 copies reserve 12 in each, and moving elements during play then never
        // reallocates.
        const std::size_t total = scrollingObjs.size() * static_cast<std::size_t>(copiesInPool);
        inactiveSEs.reserve(total);
        activeSEs.reserve(total);
        for (const std::string& key : scrollingObjs) {
            const engine::Template* t = pool->templates().find(key);
            if (!t) {
                game().refuseStart("decoration layer \"" + name + "\": no template \"" + key +
                                   "\"");
                return;
            }
            for (int i = 0; i < copiesInPool; ++i) {
                std::string error;
                engine::SceneObject* o =
                    t->instantiate(game().scene(), game().factory(), &gameObject(), error);
                ScrollingElement* e = o ? o->getComponent<ScrollingElement>() : nullptr;
                if (!e) {
                    game().refuseStart("decoration layer \"" + name + "\": \"" + key + "\": " +
                                       (error.empty() ? "has no ScrollingElement" : error));
                    return;
                }
                e->measure();
                o->setActive(false);
                inactiveSEs.push_back(e);
            }
        }
    }
    // As the tile layers do: room in the handler lists for every layer at once.
    subscribe();
}

// awake subscribes whether or not the layer is in use, so a layer that has not been activated by
// now gives its handlers back. setActive subscribes again when it is needed.
void ScrollingObject::start() {
    if (!_active) {
        _lateToken.reset();
        _resetToken.reset();
    }
}

void ScrollingObject::onDestroy() {
    _lateToken.reset();
    _resetToken.reset();
}

void ScrollingObject::subscribe() {
    if (auto* camera = game().find<MRCamera>()) {
        _lateToken = camera->onLateUpdate.subscribe([this] { updateSO(); });
    }
    if (auto* logic = game().find<GameLogic>()) {
        _resetToken =
            logic->onLateGameReset.subscribe([this](bool full) { onLateGameReset(full); });
    }
}

float ScrollingObject::viewWidth() const {
    const auto* camera = game().find<MRCamera>();
    return camera ? camera->cameraWidth : 2.0f * MRCamera::DEFAULT_EXTENTS;
}

// Activating an already active layer places a start object again but keeps the existing
// subscriptions. Deactivating only stops the updates: elements already shown stay in the active
// list where they are.
void ScrollingObject::setActive(bool value) {
    const bool changed = value != _active;
    _active = value;
    if (value) {
        showStartObject();
        if (changed) {
            subscribe();
        }
    } else {
        _lateToken.reset();
        _resetToken.reset();
    }
}

void ScrollingObject::showStartObject() {
    const auto* camera = game().find<MRCamera>();
    if (!camera) {
        return;
    }
    _activedCameraX = camera->cameraCenterX;
    gameObject().setLocalPosition({0.0f, 0.0f, 0.0f});
    const float at = game().rng().range(initialSpawnRateByScreens[0], initialSpawnRateByScreens[1]);
    spawnSObject(at * viewWidth(), camera->cameraLeft);
    // These run after the first spawn, so an offset rolled by cloudStart takes effect from the
    // next spawn on.
    for (Callback c : onStart) {
        run(c);
    }
}

// x is measured from the camera's left edge. When the pool is used up nothing appears, but the
// next position is still set, so the layer waits for it instead of trying again on the next frame.
void ScrollingObject::spawnSObject(float x, float cameraLeftX) {
    if (!inactiveSEs.empty()) {
        const int pick = game().rng().range(0, static_cast<int>(inactiveSEs.size()));
        ScrollingElement* e = inactiveSEs[static_cast<std::size_t>(pick)];
        inactiveSEs.erase(inactiveSEs.begin() + pick);
        activeSEs.push_back(e);
        engine::SceneObject& o = e->gameObject();
        o.setActive(true);
        // Elements are children of the moving layer node, so its shift is taken out. With x 20,
        // left edge 100 and node at 30 the local x is 90, which puts the element at 120 in the
        // layer's parent.
        const float nodeX = gameObject().localPosition().x;
        o.setLocalPosition(
            {x + cameraLeftX + _startingPos.x - nodeX, e->baseY + _startingPos.y, _startingPos.z});
    } else {
        game().log().line("Not inactive objects to spawn, ignore this spawn. Name: " +
                          gameObject().name());
    }
    if (!onSpawn.empty()) {
        for (Callback c : onSpawn) {
            run(c);
        }
    } else {
        // With the left edge at 100, a drawn rate of 1.5 and a view 20 wide, the next spawn is due
        // when the left edge reaches 130.
        nextSpawnPos =
            cameraLeftX +
            game().rng().range(spawnRateByScreens[0], spawnRateByScreens[1]) * viewWidth();
    }
}

void ScrollingObject::updateSO() {
    const auto* camera = game().find<MRCamera>();
    if (!camera) {
        return;
    }
    const engine::Vec3 node = gameObject().localPosition();
    // Factor 0 leaves the layer fixed in the world and factor 1 makes it travel with the camera.
    // At 0.8, a camera that has moved 100 units shifts the node by 80, so elements slide 20 units
    // back across the view.
    const float nodeX = (camera->cameraCenterX - _activedCameraX) * scrollingFactor;
    gameObject().setLocalPosition({nodeX, node.y, node.z});
    const float left = camera->cameraLeft;
    // Runs after the node has moved, so the test uses this frame's positions. Going backwards
    // keeps the remaining indices valid after an erase.
    for (std::size_t i = activeSEs.size(); i-- > 0;) {
        ScrollingElement* e = activeSEs[i];
        if (e->gameObject().position().x + e->halfwidth < left) {
            e->gameObject().setActive(false);
            activeSEs.erase(activeSEs.begin() + static_cast<std::ptrdiff_t>(i));
            inactiveSEs.push_back(e);
        }
    }
    if (_active && left >= nextSpawnPos) {
        spawnSObject(spawnPositionByScreens * viewWidth(), left);
    }
}

// Returns the shown elements to the pool before restarting, so the start object can be drawn from
// the full set.
void ScrollingObject::resetSO() {
    for (std::size_t i = activeSEs.size(); i-- > 0;) {
        activeSEs[i]->gameObject().setActive(false);
        inactiveSEs.push_back(activeSEs[i]);
    }
    activeSEs.clear();
    if (_active) {
        showStartObject();
    }
}

void ScrollingObject::onLateGameReset(bool fullreset) {
    if (fullreset) {
        resetSO();
    }
}

void ScrollingObject::run(Callback callback) {
    switch (callback) {
        case Callback::cloudStart:
            cloudStart();
            break;
        case Callback::cloudSpawn:
            cloudSpawn();
            break;
        case Callback::mountainSpawn:
            mountainSpawn();
            break;
    }
}

namespace {

// Gives 0 without a run loop or an ape, which reduces the spawn gaps below to their fixed part.
float desiredSpeed(Game& game) {
    const auto* logic = game.find<GameLogic>();
    const IMainCharacter* ape = logic ? logic->mainCharacter() : nullptr;
    return ape ? ape->getDesiredVelocity() : 0.0f;
}

}  // namespace

// Rolls a height offset between 0.5 and 1.5 that is added to the own height of elements spawned
// afterwards.
void ScrollingObject::cloudStart() {
    _startingPos = {0.0f, 0.5f + game().rng().value01(), 0.0f};
}

// The result is compared with the left edge although it is measured from the right one, so the
// view passes completely before the next cloud. With right edge 20, width 20, a draw of 0.5 and
// speed 2 it is 20 + 6 + 20 = 46.
void ScrollingObject::cloudSpawn() {
    const auto* camera = game().find<MRCamera>();
    const float right = camera ? camera->cameraRight : 0.0f;
    nextSpawnPos = right + 6.0f + viewWidth() * game().rng().value01() * desiredSpeed(game());
}

// Same scheme as cloudSpawn with a gap that grows with the view: the same numbers give 20 + 70 +
// 20 = 110.
void ScrollingObject::mountainSpawn() {
    const auto* camera = game().find<MRCamera>();
    const float right = camera ? camera->cameraRight : 0.0f;
    const float w = viewWidth();
    nextSpawnPos = right + 3.5f * w + w * game().rng().value01() * desiredSpeed(game());
}

}  // namespace mr
