#pragma once

#include "game/objects/Obstacle.h"

namespace mr {

// A coconut that waits in its palm and drops once the camera brings it close enough: when
// its x is left of the right camera edge or of the speed-scaled activation point ahead of
// the camera centre, whichever lies further right. It falls under its own gravity and
// comes to rest on the first platform or ground its moving box (a MovingObjectTrigger
// child) touches. The ape's contacts with it go through the contact dispatch.
//
// Template fields: "distanceToActivate", "fallSound" (a clip), "cocoSpriteAnimator" (the
// child object with the crash animation; the obstacle's sprite animator by default).
class beachCoco : public Obstacle {
  public:
    static constexpr float COCONUT_GRAVITY = -21.6f;
    static constexpr float LANDING_OFFSET = 1.14f;
    // The desired run speed is scaled by this to the activation distance.
    static constexpr float SPEED_SCALE = 8.7f;

    enum class Step : int { Waiting = 0, Falling = 1, Landed = 2 };

    explicit beachCoco(Game& game);

    void readFields(engine::FieldReader& fields);

    void reset() override;
    void onInit() override;
    void hitSomething(engine::BoxTrigger& collider) override;

    Step step() const { return _step; }
    engine::Vec2 velocity() const { return _velocity; }
    // The x left of which the coconut starts to fall, for the camera and ape of now.
    virtual float activationX() const;

    std::string cocoSpriteAnimatorName;
    SpriteAnimator* _cocoSpriteAnimator = nullptr;
    float distanceToActivate = 8.5f;
    std::string _fallSound;

  protected:
    void onAwake() override;
    void obstacleUpdate(float dt) override;

    // What the falling rock changes.
    float _gravity = COCONUT_GRAVITY;
    float _landingOffset = LANDING_OFFSET;
    const char* _crashSound = "CoconutCrash";

    engine::Vec2 _position;
    engine::Vec2 _velocity;
    Step _step = Step::Waiting;
};

}  // namespace mr
