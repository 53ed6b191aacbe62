#pragma once

#include "engine/core/Event.h"
#include "engine/core/FieldReader.h"
#include "engine/core/Math.h"
#include "game/core/GameComponent.h"

namespace mr {

// One ball of the banana wave, a child of the wave's object. While the wave shows it
// rolls (turns backwards at 120 degrees per second of play) and, with `moveBall`, wobbles
// around its start position as the wave advances.
class MoveBananaBall : public GameComponent {
  public:
    static constexpr float WOBBLE = 0.2f;
    static constexpr float WOBBLE_FREQUENCY_X = 0.125f;
    static constexpr float WOBBLE_FREQUENCY_Y = 0.25f;
    static constexpr float ROTATION_SPEED = -120.0f;  // degrees per second

    explicit MoveBananaBall(Game& game) : GameComponent(game) {}

    // Scene field "moveBall": whether this ball wobbles.
    void readFields(engine::FieldReader& fields) { fields.optional("moveBall", _moveBall); }

    void setMoving(bool moving) { _moving = moving; }
    bool isMoving() const { return _moving; }
    bool movesBall() const { return _moveBall; }
    engine::Vec2 startPosition() const { return _startPosition; }
    float currentRotation() const { return _currentRotation; }

    // One playing frame of dt seconds.
    void updateBall(float dt);

  protected:
    void awake() override;
    void onEnable() override;
    void onDisable() override;

  private:
    bool _moveBall = true;
    engine::Vec2 _position;
    engine::Vec2 _startPosition;
    float _currentRotation = 0.0f;
    bool _moving = false;
    engine::Subscription _updateToken;
};

}  // namespace mr
