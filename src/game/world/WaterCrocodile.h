#pragma once

#include <array>
#include <functional>
#include <string_view>

#include "engine/core/Event.h"
#include "engine/core/FieldReader.h"
#include "engine/core/Hash.h"
#include "engine/core/Math.h"
#include "game/core/Singleton.h"

namespace mr::engine {
class Animator;
}

namespace mr {

class MainCharacter;

// The pursuer under water: swims after the ape, snaps at him when he is level with it or
// far above or below, bites him when it catches up (which throws him out of the water),
// and loses speed when an underwater creature runs into it. It is enabled with the
// Underwater area, starts 5 behind the camera centre each time, and moves on the run
// loop's playing frames.
//
// Scene fields "headX", "headY": where hit sparks appear relative to it. Its
// animator (triggers "SwimTrigger", "BiteTrigger", "AttackTrigger") is found among its
// children.
class WaterCrocodile : public Singleton<WaterCrocodile> {
  public:
    static constexpr float TIME_FOR_BITING = 15.0f;
    static constexpr float ATTACK_ANIM_LENGTH = 1.0f;
    static constexpr float CROCODILE_OFFSCREEN_ACCELERATION = 0.9f;
    static constexpr float CROCODILE_GORILA_MARGIN = 0.6f;
    static constexpr float CROCODILE_ONSCREEN_ACCELERATION = 0.048f;

    static constexpr float START_CAMERA_DISTANCE = 5.0f;
    static constexpr float FAR_CAMERA_DISTANCE = 6.4f;
    static constexpr float FAR_BOOST = 6.0f;
    static constexpr float TURTLE_BOOST = 2.2f;
    static constexpr float CAUGHT_DISTANCE = 0.58f;  // behind the ape once caught up
    static constexpr float FINAL_ATTACK_HEIGHT = 0.4f;
    static constexpr float BITE_TIME = 0.66f;  // into a final attack
    static constexpr float STREAM_BOOST_START = 0.16f;
    static constexpr float STREAM_BOOST_END = 0.66f;
    static constexpr float STREAM_SLOW = 1.2f;
    static constexpr float MOVE_RANGE = 2.0f;  // it stops moving this far ahead of the ape
    static constexpr float DANGER_ZONE = -0.6f;
    static constexpr float SPEED_SNAP = 0.002f;
    static constexpr float SPEED_RATE = 3.0f;
    static constexpr float SPEED_RATE_BOOSTED = 18.0f;
    static constexpr float SNAP_HEIGHT = 2.4f;
    static constexpr float DRAW_OFFSET_Y = 0.1f;
    static constexpr float IGNORE_HIT_TIME = 0.1f;

    static constexpr int SwimTrigger = engine::hashName("SwimTrigger");
    static constexpr int BiteTrigger = engine::hashName("BiteTrigger");
    static constexpr int AttackTrigger = engine::hashName("AttackTrigger");

    explicit WaterCrocodile(Game& game) : Singleton<WaterCrocodile>(game) {}

    void readFields(engine::FieldReader& fields);

    void resetCrocodile();
    void updateWaterCrocodile();
    // An underwater creature ran into it.
    void collideWithWaterEnemy();

    void setVisible(bool visible);
    void finalAttack();
    void attack();
    void bites();
    void setVelocity(float v) { _velocity.x = v; }
    bool checkFinalAttack();
    void updateDesiredVelocity(float dt);
    bool IsFinalAttacking() const { return _finalAttacking; }

    // Queries and test hooks.
    engine::Vec2 position() const { return _position; }
    void setPosition(engine::Vec2 p) { _position = p; }
    float velocity() const { return _velocity.x; }
    float desiredVelocity() const { return _desiredVelocity; }
    bool isVisible() const { return _visible; }
    bool isAttacking() const { return _attacking; }
    bool isOnScreenMode() const { return _onScreenMode; }
    bool isBoosted() const { return _boosted; }
    bool inDangerZone() const { return _enteredDangerZone; }
    float attackingTimer() const { return _attackingTimer; }
    float timeToAttackTheAir() const { return _timeToAttackTheAir; }
    engine::Animator* animator() const { return _animator; }

    // How many times it has bitten the ape (its final attack reached him).
    int bitesDone() const { return _bitesDone; }

  protected:
    void onAwake() override;
    void onEnable() override;
    void onDisable() override;

  private:
    MainCharacter* mainCharacter() const;
    void bitePlayer(MainCharacter& character);
    void playFastSound(std::string_view sound) const;
    void fire(int trigger) const;
    float meters() const;

    engine::Animator* _animator = nullptr;
    engine::Vec2 _position;
    engine::Vec2 _velocity;
    bool _visible = false;
    float _desiredVelocity = 0.0f;
    float _timeToAttackTheAir = TIME_FOR_BITING;
    bool _attacking = false;
    float _attackingTimer = 0.0f;
    bool _finalAttacking = false;
    bool _canDistanceAttackAgain = true;
    bool _onScreenMode = false;
    bool _boosted = false;
    float _ignoreHitTimer = 0.0f;
    std::array<float, 3> _headPosition{0.0f, 0.0f, 0.0f};
    bool _enteredDangerZone = false;
    int _bitesDone = 0;

    engine::Subscription _gameUpdateToken;
};

}  // namespace mr
