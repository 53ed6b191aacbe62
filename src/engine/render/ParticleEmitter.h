#pragma once

#include <vector>

#include "engine/render/Renderable.h"
#include "engine/render/Sprite.h"

namespace mr::engine {

class Rng;

// A small particle effect: particles are born at the object's position (a burst on
// restart, then `rate` per second for `duration` seconds, or for ever when looping), fly
// with a random speed and direction under gravity, shrink or grow and fade over their
// life. Nothing ticks it by itself: its owner calls advance(dt) with the clock it wants.
// Drawn as the sprite when one is set, else as squares of `color`.
class ParticleEmitter : public Renderable {
  public:
    struct Settings {
        int maxParticles = 64;
        int burst = 0;          // particles emitted by restart()
        float rate = 10.0f;     // per second while emitting
        float duration = 1.0f;  // seconds of emission
        bool looping = true;
        float lifetime = 1.0f;  // seconds
        float speedMin = 0.5f;  // units per second
        float speedMax = 1.5f;
        float directionDegrees = 90.0f;  // 0 = right, 90 = up
        float spreadDegrees = 30.0f;     // +- around the direction
        Vec2 gravity{0.0f, -2.0f};
        float startSize = 0.1f;  // world units
        float endSize = 0.05f;
        Color color;
        bool fadeOut = true;
        bool playOnEnable = true;
    };

    ParticleEmitter(RenderSystem& system, Rng& rng) : Renderable(system), rng_(&rng) {}

    Settings settings;
    const Sprite* sprite = nullptr;

    // Clears every particle and starts emitting from time 0 (with the burst).
    void restart();
    void stop() { emitting_ = false; }
    void clear() { particles_.clear(); }
    void advance(float dt);

    bool isEmitting() const { return emitting_; }
    int aliveCount() const { return static_cast<int>(particles_.size()); }
    float time() const { return time_; }

    bool worldBounds(Rect& out) const override;
    void draw(Renderer& renderer, const Camera2D& camera) const override;

  protected:
    void onEnable() override;

  private:
    struct Particle {
        Vec2 position;
        Vec2 velocity;
        float age = 0.0f;
    };
    void emit(int count);

    Rng* rng_;
    std::vector<Particle> particles_;
    float time_ = 0.0f;
    float emitDebt_ = 0.0f;
    bool emitting_ = false;
};

}  // namespace mr::engine
