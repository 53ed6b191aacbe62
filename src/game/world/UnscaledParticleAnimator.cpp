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
    if (_token == 0) {
        _token = game().engine().onFrame.add([this] { advance(); });
    }
}

void UnscaledParticleAnimator::onDisable() {
    if (_token != 0) {
        game().engine().onFrame.remove(_token);
    }
    _token = 0;
}

void UnscaledParticleAnimator::advance() {
    if (_particles != nullptr) {
        _particles->advance(game().clock().unscaledDeltaTime());
    }
}

}  // namespace mr
