/*
 * Moves a log that waits until the camera comes near, then rolls, falls and lands on platforms.
 * The log keeps its own position and velocity: obstacleUpdate advances them and writes the result
 * to the scene object, and hitSomething corrects them on landing. Shake and rolling sound are
 * switched together, on at activation and off on a player hit, a store or a reset.
 */
#include "game/objects/RollingLog.h"

#include "engine/physics/BoxTrigger.h"
#include "engine/scene/SceneObject.h"
#include "game/core/Game.h"
#include "game/core/GameLogic.h"
#include "game/objects/ObjectLinks.h"
#include "game/player/MRCamera.h"
#include "game/services/SoundManager.h"

namespace mr {

RollingLog::RollingLog(Game& game) : Obstacle(game) {
    _updateEveryFrame = true;
}

void RollingLog::readFields(engine::FieldReader& fields) {
    Obstacle::readFields(fields);
    fields.optional("rotatingSprite", rotatingSpriteName)
        .optional("rotate", _rotate)
        .optional("velX", _velX)
        .optional("useLegacyMovement", _useLegacyMovement)
        .optional("distanceToActivate", distanceToActivate);
}

void RollingLog::onAwake() {
    Obstacle::onAwake();
    rotatingSprite = objectlinks::findInChildren(gameObject(), rotatingSpriteName);
}

void RollingLog::reset() {
    Obstacle::reset();
    _velocity = {_velX, 0.0f};
    _gravity = LOG_GRAVITY;
    _activated = false;
    setShakeAndSound(false);
    if (rotatingSprite) {
        rotatingSprite->transform().localRotation = 0.0f;
    }
}

void RollingLog::onInit() {
    // The pool places the object after reset and before this call, so the start position can't be
    // read any earlier.
    const engine::Vec3 p = gameObject().position();
    _position = {p.x, p.y};
}

void RollingLog::onStore() {
    setShakeAndSound(false);
    Obstacle::onStore();
}

void RollingLog::setShakeAndSound(bool on) {
    const auto* logic = game().find<GameLogic>();
    if (isCrab || (logic && logic->isPaused())) {
        return;
    }
    // The shake is stopped just when this log had it on, so resetting or storing a quiet log
    // leaves the camera alone.
    if (_shakeOn && !on) {
        if (auto* camera = game().find<MRCamera>()) {
            camera->stopShake();
        }
    }
    _shakeOn = on;
    _rollingSoundOn = on;
    if (auto* sound = game().find<SoundManager>()) {
        sound->ToggleRollingLogSound(on);
    }
}

float RollingLog::halfHeight() const {
    return _collider ? _collider->worldRect().h * 0.5f : 0.0f;
}

void RollingLog::obstacleUpdate(float dt) {
    const auto* camera = game().find<MRCamera>();
    const float center = camera ? camera->cameraCenterX : 0.0f;
    // With the camera centre at 100 and a distance of 15, the log wakes once its x is below 115.
    // The flag stays set until reset, so the effects start once.
    if (!_activated && _position.x < center + distanceToActivate) {
        _activated = true;
        setShakeAndSound(true);
    }
    if (_activated) {
        if (_rotate && rotatingSprite) {
            rotatingSprite->transform().localRotation += ROTATION_SPEED * dt;
        }
        // Gravity builds up on each update, also on the ground; a landing sets the vertical speed
        // back to 0.
        _velocity.y += _gravity * dt;
        _position += _velocity * dt;
        if (_shakeOn) {
            shakeCamera(SHAKE_STRENGTH, SHAKE_DURATION);
        }
    } else if (_useLegacyMovement) {
        // With legacy movement the log already drifts before activation, without gravity, spin or
        // shake.
        _position += _velocity * dt;
    }
    const float z = gameObject().position().z;
    // This overwrites x and y, so moving the log from outside has no lasting effect unless
    // _position changes too.
    gameObject().setPosition({_position.x, _position.y, z});
    const auto* logic = game().find<GameLogic>();
    if (logic && _position.y < logic->currentYoffset) {
        StoreIntoPool();
    }
}

void RollingLog::hitSomething(engine::BoxTrigger& collider) {
    const std::string& tag = collider.gameObject().tag();
    if (tag == "Player") {
        // The log itself rolls on. As it stays activated, the shake and sound do not come back
        // before the next reset.
        setShakeAndSound(false);
        return;
    }
    if (tag != "Platform" && tag != "GroundPlatform" && tag != "BreakablePlatform" &&
        tag != "BreakableGroundPlatform") {
        return;
    }
    const float top = objectlinks::top(collider);
    const float bottom = _position.y - halfHeight();
    // A small overlap counts as a landing: a platform top at 2.0 and a log bottom at 1.9 give 0.1.
    // A larger one, such as hitting a platform's side, is ignored and the log keeps falling.
    if (top - bottom < LANDING_THRESHOLD) {
        _velocity.y = 0.0f;
        _position.y = top + halfHeight();
        const float z = gameObject().position().z;
        gameObject().setPosition({_position.x, _position.y, z});
    }
}

}  // namespace mr
