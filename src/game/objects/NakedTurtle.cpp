/*
 * Swims the turtle off by its own copy of the position, updated on the run loop's event while
 * enabled, and stores it once it is out of view.
 */
#include "game/objects/NakedTurtle.h"

#include "engine/scene/SceneObject.h"
#include "game/core/Game.h"
#include "game/core/GameLogic.h"
#include "game/objects/UnderwaterCreature.h"

namespace mr {

void NakedTurtle::onEnable() {
    if (auto* logic = game().find<GameLogic>()) {
        _updateToken =
            logic->onUpdate.subscribe([this] { turtleUpdate(game().globals().customDt); });
    }
}

void NakedTurtle::onDisable() {
    _updateToken.reset();
}

void NakedTurtle::onInit() {
    const engine::Vec3 p = gameObject().position();
    _position = {p.x, p.y};
    _velocity = {};
}

void NakedTurtle::turtleUpdate(float dt) {
    if (!inUse) {
        return;
    }
    // The ape's desired speed is read anew each update, so the turtle follows its changes.
    _velocity = {underwater::apeDesiredSpeed(game()) * SPEED_FACTOR, 0.0f};
    _position += _velocity * dt;
    gameObject().setPosition({_position.x, _position.y, gameObject().position().z});
    // With the right edge at 10, the turtle is stored once its x is above 12.
    if (_position.x > underwater::cameraRight(game()) + GONE_BEYOND_EDGE) {
        StoreIntoPool();
    }
}

}  // namespace mr
