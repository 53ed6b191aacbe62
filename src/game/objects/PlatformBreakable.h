#pragma once

#include "engine/core/Math.h"
#include "game/objects/Platform.h"

namespace mr::engine {
class Renderable;
}

namespace mr {

// A floating or ground tile that falls away under the ape: once the ape stands on a
// platform within 0.25 of the tile's start point (and the tile has come into view), it
// drops after a short delay and disappears with a splash below the area's floor. The
// spawner calls updateBreakable() on every live one each frame.
class PlatformBreakable : public Platform {
  public:
    static constexpr float FALL_START_TIME = 0.14f;
    static constexpr float DISTANCE_TO_FALL = 0.0625f;  // squared: within 0.25
    static constexpr float FALL_GRAVITY = -36.0f;
    static constexpr float SPLASH_HEIGHT = 0.3f;

    explicit PlatformBreakable(Game& game) : Platform(game, Family::PlatformBreakable) {}

    void reset() override;
    void onInit() override;
    void onStore() override;

    void updateBreakable();

    bool falling() const { return _canFall; }
    bool updating() const { return _update; }
    engine::Vec3 initialPosition() const { return _initialPosition; }

  protected:
    void onAwake() override;

  private:
    void setRendererOn(bool on);

    bool _canFall = false;
    bool _update = true;
    float _fallTimer = 0.0f;
    engine::Vec3 _initialPosition;
    engine::Vec3 _localPosition;
    engine::Vec2 _velocity;
    float _gravity = FALL_GRAVITY;
    float _outsideHeight = SPLASH_HEIGHT;
    engine::Renderable* _renderer = nullptr;
};

}  // namespace mr
