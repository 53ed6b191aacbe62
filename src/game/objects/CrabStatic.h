#pragma once

#include "game/objects/Obstacle.h"

namespace mr {

// A crab on the sand that jumps after the ape once he has passed over it: up and to the
// right, then back down to its start height, where it shows its resting look again.
//
// Template fields: "crabStatic", "crabJump" (the two looks, child objects), "crabSound".
class CrabStatic : public Obstacle {
  public:
    static constexpr float VERTICAL_SPEED = 5.64f;
    static constexpr float _horizontalSpeed = 2.4f;
    static constexpr float _deltaVertical = -12.0f;
    static constexpr float CRAB_JUMP_HIGH = 1.3f;
    static constexpr float PASSED_DISTANCE = 1.0f;
    static constexpr float OVER_HEIGHT = 0.5f;

    enum class Step : int { Waiting = 0, Rising = 1, Falling = 2, Done = 3 };

    explicit CrabStatic(Game& game);

    void readFields(engine::FieldReader& fields);

    void reset() override;
    void onInit() override;
    void onPlayerHit(bool hasExtraLives) override;

    Step step() const { return _step; }

    std::string crabStaticName, crabJumpName;
    engine::SceneObject* crabStatic = nullptr;
    engine::SceneObject* crabJump = nullptr;
    std::string _CrabSound;

  protected:
    void onAwake() override;
    void obstacleUpdate(float dt) override;

  private:
    float _verticalSpeed = VERTICAL_SPEED;
    float _originalY = 0.0f;
    Step _step = Step::Waiting;
};

}  // namespace mr
