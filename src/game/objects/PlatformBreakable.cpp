/*
 * Runs a tile through waiting, a short delay, the fall and a splash. updateBreakable() does one
 * step per call, guarded by two flags: _update says whether there is anything left to do, and
 * _canFall whether the ape has set the tile off. reset() must run before a reused tile is placed
 * and onInit() after it, because onInit() records the start point.
 */
#include "game/objects/PlatformBreakable.h"

#include "engine/render/Renderable.h"
#include "engine/scene/SceneObject.h"
#include "game/core/Game.h"
#include "game/core/GameLogic.h"
#include "game/objects/ObjectLinks.h"
#include "game/objects/ParticleManager.h"
#include "game/player/IMainCharacter.h"
#include "game/player/MRCamera.h"

namespace mr {

void PlatformBreakable::onAwake() {
    _renderer = gameObject().getComponentInChildren<engine::Renderable>();
}

void PlatformBreakable::reset() {
    MRObject::reset();
    _canFall = false;
    _velocity = {};
    _gravity = FALL_GRAVITY;
    _fallTimer = 0.0f;
    setRendererOn(true);
    _update = true;
}

void PlatformBreakable::onInit() {
    // The fall moves the local position, while the distance to the ape is measured from the world
    // position.
    _localPosition = gameObject().localPosition();
    _initialPosition = gameObject().position();
}

void PlatformBreakable::onStore() {
    _update = false;
    Platform::onStore();
}

void PlatformBreakable::setRendererOn(bool on) {
    if (_renderer) {
        _renderer->setEnabled(on);
    }
}

void PlatformBreakable::updateBreakable() {
    if (!_update) {
        return;
    }
    const float dt = game().globals().customDt;
    if (!_canFall) {
        const auto* camera = game().find<MRCamera>();
        const IMainCharacter* character = objectlinks::ape(game());
        if (!camera || !character || _initialPosition.x >= camera->cameraRight ||
            !character->isTouchingPlatform()) {
            return;
        }
        const engine::Vec2 ape = character->getPosition();
        const engine::Vec2 d{ape.x - _initialPosition.x, ape.y - _initialPosition.y};
        // Both sides are squared, which saves a root. An offset of 0.2 and 0.1 gives 0.05 and sets
        // the tile off; 0.2 and 0.2 gives 0.08 and does not.
        if (d.sqrLength() <= DISTANCE_TO_FALL) {
            _canFall = true;
            _fallTimer = FALL_START_TIME;
        }
        return;
    }
    if (_fallTimer > 0.0f) {
        _fallTimer -= dt;
        // The call in which the delay runs out goes straight on to the first step of the fall.
        if (_fallTimer > 0.0f) {
            return;
        }
    }
    // Speed is updated before position, so the first step already moves the tile: with dt 0.02 the
    // speed becomes -0.72 and the tile drops 0.0144.
    _velocity.y += _gravity * dt;
    _localPosition.x += _velocity.x * dt;
    _localPosition.y += _velocity.y * dt;
    gameObject().setLocalPosition(_localPosition);
    const auto* logic = game().find<GameLogic>();
    const float floor = logic ? logic->currentYoffset : 0.0f;
    if (gameObject().position().y >= floor + _outsideHeight) {
        return;
    }
    // Clearing the flag makes the splash and its sound happen once. The tile stays in use,
    // undrawn, until it is stored, and reset() turns the renderer on again.
    _update = false;
    const float x = gameObject().position().x;
    const bool cave = logic && logic->currentAreaType == eArea::CAVE;
    if (auto* particles = game().find<ParticleManager>()) {
        if (cave) {
            particles->playLavaSplashSmall(x);
        } else {
            particles->playWaterSplashSmall(x);
        }
    }
    objectlinks::playFastSound(game(), cave ? "ObjectFallLava" : "ObjectFallWater");
    setRendererOn(false);
}

}  // namespace mr
