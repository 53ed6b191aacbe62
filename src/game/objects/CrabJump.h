#pragma once

#include "game/objects/Obstacle.h"

namespace mr {

// A crab hiding in the sand: when the ape comes within 5 units it springs up out of the
// sand (which stays where it was), hangs at the top of its jump until the ape is about to
// pass, then drops back. Whether the ape went over or under it is counted once.
//
// Template fields: "sandSpriteAnimator", "crabStatic", "crabJump" (child objects: the sand
// with its animation, the two looks of the crab), "crabSound" (a clip).
class CrabJump : public Obstacle {
  public:
    static constexpr float VERTICAL_SPEED = 5.64f;
    static constexpr float _horizontalSpeed = 0.0f;
    static constexpr float _deltaVertical = -12.0f;
    static constexpr float CRAB_JUMP_HIGH = 1.3f;
    static constexpr float ACTIVATION_DISTANCE = 5.0f;
    static constexpr float FALL_DISTANCE = 0.1f;
    static constexpr float PASSED_DISTANCE = 0.1f;
    static constexpr float OVER_HEIGHT = 0.5f;

    enum class Step : int { Waiting = 0, Rising = 1, Holding = 2, Falling = 3, Done = 4 };

    explicit CrabJump(Game& game);

    void readFields(engine::FieldReader& fields);

    void reset() override;
    void onInit() override;

    Step step() const { return _step; }
    float verticalSpeed() const { return _verticalSpeed; }
    float originalY() const { return _originalY; }

    std::string sandName, crabStaticName, crabJumpName;
    engine::SceneObject* sand = nullptr;
    SpriteAnimator* sandSpriteAnimator = nullptr;
    engine::SceneObject* crabStatic = nullptr;
    engine::SceneObject* crabJump = nullptr;
    std::string _CrabSound;
    bool avoided = false;

  protected:
    void onAwake() override;
    void obstacleUpdate(float dt) override;

  private:
    void holdSand();

    float _verticalSpeed = VERTICAL_SPEED;
    float _originalY = 0.0f;
    engine::Vec3 _originalSandPos;
    engine::Vec3 _sandLocalOrigin;
    Step _step = Step::Waiting;
};

}  // namespace mr
