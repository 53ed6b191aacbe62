/*
 * Moves a piranha through its leap with two flags: _waitingForPlayer holds it still until the ape
 * is near, and _canFall separates the hang from the dive. reset() and onInit() set both back, and
 * obstacleUpdate() integrates _velocity and _position itself, then copies the result to the scene
 * object.
 */
#include "game/objects/Piranha.h"

#include <algorithm>

#include "engine/scene/SceneObject.h"
#include "game/core/Game.h"
#include "game/objects/ObjectLinks.h"

namespace mr {

Piranha::Piranha(Game& game) : Obstacle(game) {
    _updateEveryFrame = true;
}

void Piranha::readFields(engine::FieldReader& fields) {
    Obstacle::readFields(fields);
    fields.optional("rotatingSprite", rotatingSpriteName).optional("piranhaSound", _pirahnaSound);
}

void Piranha::onAwake() {
    Obstacle::onAwake();
    rotatingSprite = objectlinks::findInChildren(gameObject(), rotatingSpriteName);
}

void Piranha::reset() {
    Obstacle::reset();
    _velocity = {};
    _gravity = 0.0f;
    _waitingForPlayer = true;
    _canFall = false;
    _playSoundTime = 0.0f;
    setRotation(0.0f);
}

void Piranha::onInit() {
    const engine::Vec3 p = gameObject().position();
    _position = {p.x, p.y};
    _startHeight = p.y;
    _waitingForPlayer = true;
    _canFall = false;
}

float Piranha::spriteRotation() const {
    // Without a separate sprite object the piranha itself turns.
    const engine::SceneObject& o = rotatingSprite ? *rotatingSprite : gameObject();
    return o.transform().localRotation;
}

void Piranha::setRotation(float degrees) {
    engine::SceneObject& o = rotatingSprite ? *rotatingSprite : gameObject();
    o.transform().localRotation = degrees;
}

void Piranha::obstacleUpdate(float dt) {
    const float apeX = apePosition().x;
    if (_waitingForPlayer) {
        if (_position.x < apeX + LEAP_DISTANCE) {
            _waitingForPlayer = false;
            // Under LEAP_GRAVITY these speeds rise about 0.6 to 6.1 units before the hang.
            _velocity.y = game().rng().range(MIN_LEAP_SPEED, MAX_LEAP_SPEED);
            _gravity = LEAP_GRAVITY;
            _playSoundTime = SOUND_INTERVAL;
        }
        return;
    }
    _playSoundTime -= dt;
    if (_playSoundTime <= 0.0f) {
        playFastSound(_pirahnaSound);
        _playSoundTime = SOUND_INTERVAL;
    }
    // Once the rise has turned into a drop, motion and gravity are zeroed until _canFall is set.
    // If the ape arrives during the rise, _canFall is already true and the hang is skipped.
    if (_velocity.y < 0.0f && !_canFall) {
        setRotation(90.0f);
        _velocity = {};
        _gravity = 0.0f;
    } else if (_velocity.y < -VELOCITY_MARGIN) {
        setRotation(180.0f);
    } else {
        // Maps speed to angle: 9.8 or more gives 0 degrees, 4.9 gives 45, 0 gives 90 and -9.8
        // gives 180.
        setRotation((std::min(_velocity.y, VELOCITY_MARGIN) - VELOCITY_MARGIN) /
                    (2.0f * VELOCITY_MARGIN) * -180.0f);
    }
    if (!_canFall && _position.x < apeX + FALL_DISTANCE) {
        _canFall = true;
        _gravity = FALL_GRAVITY;
    }
    // Velocity changes before position, so a new gravity acts in the same frame.
    _velocity.y += _gravity * dt;
    _position += _velocity * dt;
    const float z = gameObject().position().z;
    gameObject().setPosition({_position.x, _position.y, z});
    if (_position.y < _startHeight) {
        StoreIntoPool();
    }
}

}  // namespace mr
