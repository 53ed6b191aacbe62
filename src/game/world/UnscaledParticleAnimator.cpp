/*
 * Restarts the child particle effect on enable and steps it by the unscaled frame time until
 * disabled.
 */
#include "game/world/UnscaledParticleAnimator.h"

#include "engine/render/ParticleEmitter.h"
#include "engine/scene/SceneObject.h"
#include "game/core/Game.h"

namespace mr {

void UnscaledParticleAnimator::onEnable() {
    _particles = gameObject().getComponentInChildren<engine::ParticleEmitter>();
    if (_particles == nullptr) {
        return;
    }
    _particles->restart();
    advance();
    // An active token means the frame handler is already attached, so a repeated enable restarts
    // the effect but adds no second handler.
    if (!_token.active()) {
        _token = game().engine().onFrame.subscribe([this] { advance(); });
    }
}

void UnscaledParticleAnimator::onDisable() {
    _token.reset();
}

void UnscaledParticleAnimator::advance() {
    if (_particles != nullptr) {
        _particles->advance(game().clock().unscaledDeltaTime());
    }
}

}  // namespace mr
