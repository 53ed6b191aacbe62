#pragma once

#include <string>

#include <nlohmann/json.hpp>

#include "engine/physics/BoxTrigger.h"
#include "game/core/GameComponent.h"

namespace mr {

class Obstacle;

// The moving box of an obstacle that falls or rolls (coconut, falling rock, rolling log):
// a child object with a box that takes part in contacts as a mover, so it hears the
// platforms and the ground it meets, and hands every contact (enter and stay) to the
// obstacle above it (`Obstacle::hitSomething`).
//
// Template data: {"type": "MovingObjectTrigger", "size": [w, h], "offset": [x, y]}; the
// component adds its own box.
class MovingObjectTrigger : public GameComponent, public engine::TriggerListener {
  public:
    explicit MovingObjectTrigger(Game& game) : GameComponent(game) {}

    // Adds the box and the component to `object`; empty on success, else what is wrong.
    static std::string build(engine::SceneObject& object, const nlohmann::json& data, Game& game);

    void onTriggerEnter(engine::BoxTrigger& self, engine::BoxTrigger& other) override;
    void onTriggerStay(engine::BoxTrigger& self, engine::BoxTrigger& other) override;

    Obstacle* obstacle = nullptr;

  protected:
    void awake() override;
};

// Reads a [x, y] pair of finite numbers; empty when fine (or absent and not required).
std::string readTriggerPair(const nlohmann::json& data, const char* key, engine::Vec2& out,
                            bool required);

}  // namespace mr
