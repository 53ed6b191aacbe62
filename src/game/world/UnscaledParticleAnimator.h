#pragma once

#include "engine/core/Event.h"
#include "engine/core/FieldReader.h"
#include "game/core/GameComponent.h"

namespace mr::engine {
class ParticleEmitter;
}

namespace mr {

// Plays the object's particle effect on unscaled time, so it keeps moving while the game's
// time scale is 0 (menus, pause). It hangs on the engine's frame, not the run loop's
// events, because those stop while paused.
class UnscaledParticleAnimator : public GameComponent {
  public:
    explicit UnscaledParticleAnimator(Game& game) : GameComponent(game) {}
    void readFields(engine::FieldReader&) {}

  protected:
    void onEnable() override;
    void onDisable() override;

  private:
    void advance();

    engine::ParticleEmitter* _particles = nullptr;
    engine::Subscription _token;
};

}  // namespace mr
