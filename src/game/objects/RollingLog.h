#pragma once

#include "game/objects/Obstacle.h"

namespace mr {

// A log that comes rolling at the ape once the camera centre is within
// `distanceToActivate` of it: it turns, falls under gravity, lands on the platforms and
// ground its moving box (a MovingObjectTrigger child) meets, and shakes the camera with
// the rolling sound on until it touches the ape. Before that, with the legacy movement,
// it already slides at its speed. Below the area's floor it goes back to the pool. With
// `isCrab` the same motion serves a walking crab, without shake or sound.
//
// Template fields: "rotatingSprite" (the child object that turns), "rotate", "velX",
// "useLegacyMovement", "distanceToActivate".
class RollingLog : public Obstacle {
  public:
    static constexpr float LOG_GRAVITY = -10.8f;
    static constexpr float ROTATION_SPEED = 180.0f;  // degrees per second
    static constexpr float SHAKE_STRENGTH = 0.5f;
    static constexpr float SHAKE_DURATION = 0.133333f;
    static constexpr float LANDING_THRESHOLD = 0.4f;

    explicit RollingLog(Game& game);

    void readFields(engine::FieldReader& fields);

    void reset() override;
    void onInit() override;
    void onStore() override;
    void hitSomething(engine::BoxTrigger& collider) override;

    bool activated() const { return _activated; }
    bool shaking() const { return _shakeOn; }
    // Whether the rolling-log loop should play (the sound part follows it).
    bool rollingSoundOn() const { return _rollingSoundOn; }
    engine::Vec2 velocity() const { return _velocity; }

    std::string rotatingSpriteName;
    engine::SceneObject* rotatingSprite = nullptr;
    bool _rotate = true;
    float _velX = -2.4f;
    bool _useLegacyMovement = true;
    float distanceToActivate = 5.52f;

  protected:
    void onAwake() override;
    void obstacleUpdate(float dt) override;

  private:
    void setShakeAndSound(bool on);
    float halfHeight() const;

    engine::Vec2 _position;
    engine::Vec2 _velocity;
    float _gravity = LOG_GRAVITY;
    bool _activated = false;
    bool _shakeOn = false;
    bool _rollingSoundOn = false;
};

}  // namespace mr
