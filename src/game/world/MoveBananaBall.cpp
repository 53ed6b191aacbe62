/*
 * Wobbles and spins one ball on each game update while it is enabled and set moving. awake records
 * the rest position and picks a random angle, and updateBall works from both. The wobble depends
 * on the parent's world x alone, while the spin adds up dt.
 */
#include "game/world/MoveBananaBall.h"

#include <cmath>

#include "engine/scene/SceneObject.h"
#include "game/core/Game.h"
#include "game/core/GameLogic.h"

namespace mr {

void MoveBananaBall::awake() {
    const engine::Vec3 local = gameObject().localPosition();
    _startPosition = {local.x, local.y};
    _position = _startPosition;
    _currentRotation = game().rng().range(0.0f, 360.0f);
    gameObject().transform().localRotation = _currentRotation;
}

void MoveBananaBall::onEnable() {
    if (auto* logic = game().find<GameLogic>()) {
        _updateToken =
            logic->onGameUpdate.subscribe([this] { updateBall(game().globals().customDt); });
    }
}

void MoveBananaBall::onDisable() {
    _updateToken.reset();
}

void MoveBananaBall::updateBall(float dt) {
    if (!_moving) {
        return;
    }
    engine::SceneObject& object = gameObject();
    if (_moveBall) {
        const engine::SceneObject* parent = object.parent();
        const float parentX = parent ? parent->position().x : 0.0f;
        // Offsets start from _startPosition each time, so no drift builds up. With the parent at x
        // = 12.57 the sines are 1 and 0: 0.2 right, level.
        _position = {_startPosition.x + WOBBLE * std::sin(parentX * WOBBLE_FREQUENCY_X),
                     _startPosition.y + WOBBLE * std::sin(parentX * WOBBLE_FREQUENCY_Y)};
        const float z = object.localPosition().z;
        object.setLocalPosition({_position.x, _position.y, z});
    }
    _currentRotation = std::fmod(_currentRotation + ROTATION_SPEED * dt, 360.0f);
    object.transform().localRotation = _currentRotation;
}

}  // namespace mr
