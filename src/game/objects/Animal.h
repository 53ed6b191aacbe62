#pragma once

#include <string>

#include "engine/core/Event.h"
#include "engine/core/FieldReader.h"
#include "engine/core/Math.h"
#include "engine/physics/BoxTrigger.h"
#include "game/objects/MRObject.h"

namespace mr {

class MainCharacter;

// A ride-able animal placed by the world: the toucan, the boar, the turtle or the snake
// (its mrId says which). It drifts with its own velocity (or bobs on a wave) and, when the
// ape's box touches it, offers the ride; a ride taken returns it to its pool, and so does
// every area switch.
class Animal : public MRObject, public engine::TriggerListener {
  public:
    static constexpr float WAVE_AMPLITUDE = 0.2f;
    static constexpr float WAVE_FREQUENCY = 7.5f;

    explicit Animal(Game& game) : MRObject(game, Family::Animal) {}

    // Scene fields: MRObject's, "HorizontalVelocity", "useWavePatern", "rideSign" (the
    // name of a child object with the ride hint).
    void readFields(engine::FieldReader& fields);

    void reset() override;
    void onInit() override;
    // One frame with the custom time step.
    virtual void animalUpdate();

    void onTriggerEnter(engine::BoxTrigger& self, engine::BoxTrigger& other) override;
    void onTriggerStay(engine::BoxTrigger& self, engine::BoxTrigger& other) override;

    float HorizontalVelocity = 0.0f;
    bool useWavePatern = false;
    std::string rideSignName;

    bool picked() const { return _pickAnimalSuccess; }
    engine::Vec2 velocity() const { return _velocity; }
    bool rideSignShown() const;

  protected:
    void onAwake() override;
    void onEnable() override;
    void onDisable() override;
    MainCharacter* character() const;

    engine::SceneObject* rideSign = nullptr;
    engine::Vec2 _position;
    engine::Vec2 _velocity;
    bool _pickAnimalSuccess = false;
    float _height = 0.0f;
    float _timer = 0.0f;

  private:
    void touched(engine::BoxTrigger& other);

    engine::Subscription _updateToken;
    engine::Subscription _switchToken;
};

// The beach's snake: it moves without the wave and counts as avoided once the ape has
// passed it. Placed, it has the canopy lay its start ropes; gone without a ride, it ends
// them.
class Snake : public Animal {
  public:
    static constexpr float AVOIDED_DISTANCE = 0.8f;

    explicit Snake(Game& game) : Animal(game) {}

    void reset() override;
    void onInit() override;
    void onStore() override;
    void animalUpdate() override;

    bool avoided = false;
};

}  // namespace mr
