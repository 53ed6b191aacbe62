#pragma once

#include <string>

#include "engine/core/Event.h"
#include "engine/physics/BoxTrigger.h"
#include "game/objects/MRObject.h"
#include "game/objects/ParticleManager.h"

namespace mr {

// A squid. A swimming one sits 3.05 above the sea bed and, once the ape is within 9.6,
// swims right at 4.8 in a wave of 2.59, its body turned along the wave; a circling one
// spins round its place in kicks of 660 degrees a second every 0.51 s. When it touches a
// swimming ape it inks him, turns away, can no longer hit and drifts off faster than him,
// leaving 3.33 s later; an invincible ape or the turtle destroys it instead.
//
// Template fields: "circleMovement", "rotatingNode" (the child that turns),
// "inkParticle" (the ink's particle template, "InkSquid" by default).
class Squid : public MRObject, public engine::TriggerListener {
  public:
    static constexpr float SQUID_FREQUENCY = 0.6f;
    static constexpr float SQUID_DEATH_TIME = 3.33f;
    static constexpr float SQUID_ANIM_LENGTH = 0.51f;
    static constexpr float SQUID_ROTATION_LENGTH = 0.8f;
    static constexpr float SWIM_HEIGHT = 3.05f;
    static constexpr float START_DISTANCE = 9.6f;
    static constexpr float SWIM_SPEED = 4.8f;
    static constexpr float WAVE_AMPLITUDE = 2.59f;
    static constexpr float CIRCLE_START_TIMER = 0.21f;
    static constexpr float ANGULAR_START = 180.0f;
    static constexpr float ANGULAR_KICK = 660.0f;
    static constexpr float ANGULAR_DECAY = 0.9f;  // per sixtieth of a second
    static constexpr float DRIFT_FACTOR = 1.3f;
    static constexpr float DRIFT_EXTRA = 1.2f;

    enum class Step { Waiting, Swimming, Circling, Inked };

    explicit Squid(Game& game) : MRObject(game) {}

    void readFields(engine::FieldReader& fields);

    void reset() override;
    void onInit() override;
    void onStore() override;

    void onTriggerEnter(engine::BoxTrigger& self, engine::BoxTrigger& other) override;
    void onTriggerStay(engine::BoxTrigger& self, engine::BoxTrigger& other) override;

    void squidUpdate(float dt);
    void turtleEnd();

    Step step() const { return _step; }
    bool canHitPlayer() const { return _canHitPlayer; }
    engine::Vec2 position() const { return _position; }
    engine::Vec2 velocity() const { return _velocity; }
    float angle() const { return _currentAngle; }
    float angularVelocity() const { return _angularVelocity; }
    float nodeRotation() const;

    bool circleMovement = false;
    std::string rotatingNodeName;
    engine::SceneObject* rotatingNode = nullptr;
    ParticleTemplate inkParticle;

  protected:
    void onAwake() override;
    void onEnable() override;
    void onDisable() override;

  private:
    void turnNode(float degrees);
    void placeNode();

    engine::Vec2 _position;
    engine::Vec2 _originalPosition;
    engine::Vec2 _velocity;
    float _timer = 0.0f;
    float _originalHeight = 0.0f;
    bool _canHitPlayer = true;
    float _angularVelocity = ANGULAR_START;
    float _currentAngle = 0.0f;
    Step _step = Step::Waiting;
    bool _inkResolved = false;
    engine::Subscription _updateToken;
    engine::Subscription _turtleToken;
};

}  // namespace mr
