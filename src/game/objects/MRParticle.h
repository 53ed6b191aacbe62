#pragma once

#include "engine/core/FieldReader.h"
#include "game/core/GameComponent.h"
#include "game/objects/MRParticleId.h"

namespace mr {

// A pooled particle effect that returns to the particle pool after its lifetime of play
// time. The particle pool counts the lifetimes of all live particles on the run loop's
// per-frame event, so the clock stands whenever the run is paused or not playing.
class MRParticle : public GameComponent {
  public:
    explicit MRParticle(Game& game) : GameComponent(game) {}

    void readFields(engine::FieldReader& fields);

    // One playing frame: counts down; true when the lifetime is over.
    bool tick(float dt) {
        _timer -= dt;
        return _timer <= 0.0f;
    }
    float timer() const { return _timer; }

    MRParticleId mrParticleId = MRParticleId::NOT_ASSIGNED;
    float particleTime = 2.0f;

  protected:
    void onEnable() override { _timer = particleTime; }
    void onDestroy() override;

  private:
    float _timer = 0.0f;
};

}  // namespace mr
