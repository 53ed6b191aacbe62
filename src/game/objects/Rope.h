#pragma once

#include "game/objects/Obstacle.h"

namespace mr {

class Rope;

// Whoever takes a liana when the ape touches it (the main character's rope mode). It
// registers itself with the game under this interface.
class IRopeGrabber {
  public:
    virtual ~IRopeGrabber() = default;
    virtual void PickRope(Rope& rope) = 0;
};

// A liana. The ape catches it through its child collider (RopeTrigger); the rope mode of
// the movement controller then shows the swing angle on it, and once the ape lets go the
// liana swings on its own between -60 and 60 degrees, slowing towards either end.
//
// Template fields: "collider" (the child object with the catching box), "spriteAnimator"
// (the child object with the rope's sprite animator).
class Rope : public Obstacle {
  public:
    static constexpr float ROPE_ANGLE_LIMIT = 65.0f;
    static constexpr float SWING_TURN_ANGLE = 60.0f;
    static constexpr float SWING_SPEED = 600.0f;
    static constexpr float SWING_MIN_STEP = 2.0f;
    static constexpr float START_ANGLE = -45.0f;
    static constexpr float ANIMATION_ANGLE_RANGE = 130.0f;

    explicit Rope(Game& game);

    void readFields(engine::FieldReader& fields);

    void reset() override;
    void setRopeAngle(float newAng);
    void jumpFromRope();
    engine::Vec2 getPos() const;
    // The ape's box touched the catching collider.
    void onPlayerTouch();

    bool swinging() const { return _swinging; }
    float currentAngle() const { return _currentAng; }
    int direction() const { return _direction; }

    std::string colliderName;
    std::string spriteAnimatorName;
    SpriteAnimator* spriteAnimatorRope = nullptr;

  protected:
    void onAwake() override;
    void obstacleUpdate(float dt) override;

  private:
    bool _swinging = false;
    float _currentAng = START_ANGLE;
    int _direction = 1;
};

}  // namespace mr
