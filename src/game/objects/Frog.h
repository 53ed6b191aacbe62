#pragma once

#include "game/objects/Obstacle.h"

namespace mr {

// A frog the ape bounces off (unless he dashes through it). A frog the ape passed without
// touching counts as avoided, once.
//
// Template fields: "idleFrog", "pressFrog" (the two looks, child objects). The frog's
// collider is its own box.
class Frog : public Obstacle {
  public:
    static constexpr float AVOIDED_DISTANCE = 1.0f;
    static constexpr float BOUNCE_NORMAL = 1.0f;
    static constexpr float BOUNCE_FAST_FALL = 1.3f;

    explicit Frog(Game& game);

    void readFields(engine::FieldReader& fields);

    void reset() override;
    void hitFrog() override;

    std::string idleFrogName, pressFrogName;
    engine::BoxTrigger* myCollider = nullptr;
    engine::SceneObject* idleFrog = nullptr;
    engine::SceneObject* pressFrog = nullptr;
    bool collided = false;
    bool avoided = false;

  protected:
    void onAwake() override;
    void obstacleUpdate(float dt) override;
};

}  // namespace mr
