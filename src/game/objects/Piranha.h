#pragma once

#include "game/objects/Obstacle.h"

namespace mr {

// A piranha that leaps out of the water under the toucan flight: it waits until the ape
// is 7.4 units away, leaps at a random speed, hangs at the top of its leap until the ape
// is about to pass, then dives back and returns to the pool below its start height. Its
// sound repeats every 0.4 s while it is out of the water.
//
// Template fields: "rotatingSprite" (the child object that turns with the leap),
// "piranhaSound" (a clip).
class Piranha : public Obstacle {
  public:
    static constexpr float VELOCITY_MARGIN = 9.8f;
    static constexpr float LEAP_DISTANCE = 7.4f;
    static constexpr float FALL_DISTANCE = 0.1f;
    static constexpr float MIN_LEAP_SPEED = 7.2f;
    static constexpr float MAX_LEAP_SPEED = 22.56f;
    static constexpr float LEAP_GRAVITY = -41.76f;
    static constexpr float FALL_GRAVITY = -28.8f;
    static constexpr float SOUND_INTERVAL = 0.4f;

    explicit Piranha(Game& game);

    void readFields(engine::FieldReader& fields);

    void reset() override;
    void onInit() override;

    bool waitingForPlayer() const { return _waitingForPlayer; }
    bool canFall() const { return _canFall; }
    engine::Vec2 velocity() const { return _velocity; }
    float spriteRotation() const;

    std::string rotatingSpriteName;
    engine::SceneObject* rotatingSprite = nullptr;
    std::string _pirahnaSound;

  protected:
    void onAwake() override;
    void obstacleUpdate(float dt) override;

  private:
    void setRotation(float degrees);

    engine::Vec2 _position;
    engine::Vec2 _velocity;
    float _gravity = 0.0f;
    float _startHeight = 0.0f;
    bool _waitingForPlayer = true;
    bool _canFall = false;
    float _playSoundTime = 0.0f;
};

}  // namespace mr
