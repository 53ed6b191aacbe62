#pragma once

#include "engine/core/Event.h"
#include "game/objects/MRObject.h"

namespace mr {

// The turtle the ape rode, out of its shell when the ride ends: it swims off to the right
// at twice the ape's speed and is gone once 2 past the right edge of the screen.
class NakedTurtle : public MRObject {
  public:
    static constexpr float SPEED_FACTOR = 2.0f;
    static constexpr float GONE_BEYOND_EDGE = 2.0f;

    explicit NakedTurtle(Game& game) : MRObject(game) {}

    void readFields(engine::FieldReader& fields) { MRObject::readFields(fields); }

    void onInit() override;
    void turtleUpdate(float dt);

    engine::Vec2 position() const { return _position; }
    engine::Vec2 velocity() const { return _velocity; }

  protected:
    void onEnable() override;
    void onDisable() override;

  private:
    engine::Vec2 _position;
    engine::Vec2 _velocity;
    engine::Subscription _updateToken;
};

}  // namespace mr
