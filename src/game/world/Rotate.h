#pragma once

#include "engine/core/Event.h"
#include "engine/core/FieldReader.h"
#include "engine/core/Math.h"
#include "game/core/GameComponent.h"

namespace mr {

// Spins its object about the vertical axis at 100 degrees per second of raw frame time.
// Drawn flat, a turn about the vertical axis is the width scaled by the cosine of the
// angle, so the spin is shown through the object's horizontal scale.
class Rotate : public GameComponent {
  public:
    static constexpr float DEGREES_PER_SECOND = 100.0f;

    explicit Rotate(Game& game) : GameComponent(game) {}
    void readFields(engine::FieldReader&) {}

    float angle() const { return _angle; }  // degrees about the vertical axis, 0..360

  protected:
    void onEnable() override;
    void onDisable() override;

  private:
    void spin();

    float _angle = 0.0f;
    engine::Vec2 _baseScale{1.0f, 1.0f};
    engine::Subscription _token;
};

}  // namespace mr
