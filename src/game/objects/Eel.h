#pragma once

#include <string>

#include "engine/core/Event.h"
#include "engine/physics/BoxTrigger.h"
#include "game/objects/MRObject.h"

namespace mr {

// An eel (ANGUILLA) that darts straight to the left at 5.4. It shocks the ape once and
// bumps the water crocodile; it passes through every other creature (the red fish that
// called it is removed by it). Its box moves, so it meets the other creatures.
//
// Template fields: "electrocution" (a sound).
class Eel : public MRObject, public engine::TriggerListener {
  public:
    static constexpr float SPEED = 5.4f;

    explicit Eel(Game& game) : MRObject(game) {}

    void readFields(engine::FieldReader& fields);

    void reset() override;
    void onInit() override;

    void onTriggerEnter(engine::BoxTrigger& self, engine::BoxTrigger& other) override;
    void onTriggerStay(engine::BoxTrigger& self, engine::BoxTrigger& other) override;

    void eelUpdate(float dt);

    engine::Vec2 position() const { return _position; }
    engine::Vec2 velocity() const { return _velocity; }
    bool playerHit() const { return _playerHit; }

    std::string _electrocution;

  protected:
    void onEnable() override;
    void onDisable() override;

  private:
    engine::Vec2 _position;
    engine::Vec2 _velocity;
    bool _playerHit = false;
    engine::Subscription _updateToken;
};

}  // namespace mr
