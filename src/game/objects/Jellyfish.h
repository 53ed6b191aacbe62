#pragma once

#include <string>

#include "engine/core/Event.h"
#include "engine/physics/BoxTrigger.h"
#include "game/objects/MRObject.h"

namespace mr {

// A jellyfish that drifts right at 3.6 and, while on screen, pulses every 0.66 s towards
// the ape's height (4.32 up or down, fading by 6 % every sixtieth of a second). It stings
// the ape once and is gone; the water crocodile and the turtle's shock wave burst it.
//
// Template fields: "suckingSound".
class Jellyfish : public MRObject, public engine::TriggerListener {
  public:
    static constexpr float SPEED = 3.6f;
    static constexpr float PULSE_TIME = 0.66f;
    static constexpr float PULSE_SPEED = 4.32f;
    static constexpr float DECAY = 0.94f;  // per sixtieth of a second
    static constexpr float BELOW_BED = 0.1f;

    explicit Jellyfish(Game& game) : MRObject(game) {}

    void readFields(engine::FieldReader& fields);

    void reset() override;
    void onInit() override;
    void onStore() override;

    void onTriggerEnter(engine::BoxTrigger& self, engine::BoxTrigger& other) override;
    void onTriggerStay(engine::BoxTrigger& self, engine::BoxTrigger& other) override;

    void jellyfishUpdate(float dt);
    void turtleEnd();

    engine::Vec2 position() const { return _position; }
    engine::Vec2 velocity() const { return _velocity; }
    float directionTimer() const { return _changeDirectionTimer; }

    std::string _sucking;

  protected:
    void onEnable() override;
    void onDisable() override;

  private:
    engine::Vec2 _position;
    engine::Vec2 _velocity;
    float _changeDirectionTimer = 0.0f;
    engine::Subscription _updateToken;
    engine::Subscription _turtleToken;
};

}  // namespace mr
