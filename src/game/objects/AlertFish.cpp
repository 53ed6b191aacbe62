/*
 * Runs a fish that holds still until the camera's right edge passes it, then drifts along x at a
 * fixed height. Once the ape is close enough it screams once and starts a countdown, which ends in
 * one eel spawned at the fish's height. An eel touching the fish sends it back to the pool.
 * reset() clears the state and onInit() takes the start position; the per-frame update relies on
 * both.
 */
#include "game/objects/AlertFish.h"

#include "engine/scene/SceneObject.h"
#include "game/core/Game.h"
#include "game/core/GameLogic.h"
#include "game/objects/ObjectLinks.h"
#include "game/objects/PoolManager.h"
#include "game/objects/UnderwaterCreature.h"
#include "game/world/SpriteAnimator.h"

namespace mr {

void AlertFish::readFields(engine::FieldReader& fields) {
    MRObject::readFields(fields);
    fields.optional("eelSound", _eelSound);
}

void AlertFish::onAwake() {
    animator = gameObject().getComponentInChildren<SpriteAnimator>();
}

void AlertFish::onEnable() {
    if (auto* logic = game().find<GameLogic>()) {
        // The handler captures this, so the token is dropped in onDisable to end the calls.
        _updateToken =
            logic->onUpdate.subscribe([this] { alertFishUpdate(game().globals().customDt); });
    }
}

void AlertFish::onDisable() {
    _updateToken.reset();
}

void AlertFish::reset() {
    MRObject::reset();
    _velocity = {};
    _timer = 0.0f;
    // Sampled once per reset: later changes of the ape's desired speed don't reach this fish.
    _storeVelocity = underwater::apeDesiredSpeed(game()) - SPEED_BELOW_APE;
    _aguillaAttackTime = ATTACK_TIME;
    _screaming = false;
    _eelSpawned = false;
    _screams = 0;
    if (animator) {
        animator->ForcePlay(0, true, 0);  // "Reset"
    }
    _step = Step::Waiting;
}

void AlertFish::onInit() {
    const engine::Vec3 p = gameObject().position();
    _position = {p.x, p.y};
    _originalHeight = p.y;
}

void AlertFish::alertFishUpdate(float dt) {
    if (!inUse) {
        return;
    }
    if (_step == Step::Waiting) {
        if (_position.x >= underwater::cameraRight(game())) {
            return;
        }
        _velocity = {_storeVelocity, 0.0f};
        _step = Step::Active;
    }
    _timer += dt;
    // There is no lower bound, so the countdown keeps running after the ape has passed the fish.
    if (!_eelSpawned && _position.x - underwater::apePosition(game()).x < WARNING_DISTANCE) {
        if (!_screaming) {
            _screaming = true;
            ++_screams;
            if (animator) {
                animator->ForcePlay(1, true, 0);  // "RedFish"
            }
            objectlinks::playFastSound(game(), "RedFishScream");
        }
        _aguillaAttackTime -= dt;
        if (_aguillaAttackTime <= 0.0f) {
            // Set even when no pool is found, so the spawn is tried once per reset.
            _eelSpawned = true;
            if (auto* pool = game().find<PoolManager>()) {
                pool->spawnObject(
                    MRId::ANGUILLA,
                    {underwater::cameraRight(game()) + EEL_EDGE_OFFSET, _originalHeight, 0.0f},
                    true);
            }
            objectlinks::playFastSound(game(), _eelSound);
        }
    }
    _position += _velocity * dt;
    // Height stays pinned to the spawn height, which the eel shares.
    _position.y = _originalHeight;
    gameObject().setPosition({_position.x, _position.y, gameObject().position().z});
}

void AlertFish::onTriggerEnter(engine::BoxTrigger& self, engine::BoxTrigger& other) {
    (void)self;
    if (inUse && underwater::tagged(other, "Eel")) {
        StoreIntoPool();
    }
}

}  // namespace mr
