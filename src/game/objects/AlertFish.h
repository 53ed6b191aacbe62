#pragma once

#include <string>

#include "engine/core/Event.h"
#include "engine/physics/BoxTrigger.h"
#include "game/objects/MRObject.h"

namespace mr {

class SpriteAnimator;

// The red fish: it waits until it is on screen, then swims right a little slower than the
// ape at its start height. Once the ape is within 7 behind it, it screams (once) and 1.35 s
// later an eel comes from the right edge at its height; the eel passing through it removes
// it. It never hurts the ape.
//
// Template fields: "eelSound". The sprite animator on the object or a child has animation
// 0 (swimming, the "Reset" look) and 1 (screaming, the "RedFish" look).
class AlertFish : public MRObject, public engine::TriggerListener {
  public:
    static constexpr float SPEED_BELOW_APE = 1.2f;
    static constexpr float ATTACK_TIME = 1.35f;
    static constexpr float WARNING_DISTANCE = 7.0f;
    static constexpr float EEL_EDGE_OFFSET = 0.4f;

    enum class Step { Waiting, Active };

    explicit AlertFish(Game& game) : MRObject(game) {}

    void readFields(engine::FieldReader& fields);

    void reset() override;
    void onInit() override;

    void onTriggerEnter(engine::BoxTrigger& self, engine::BoxTrigger& other) override;

    void alertFishUpdate(float dt);

    Step step() const { return _step; }
    bool screaming() const { return _screaming; }
    bool eelSpawned() const { return _eelSpawned; }
    float attackTime() const { return _aguillaAttackTime; }
    engine::Vec2 position() const { return _position; }
    engine::Vec2 velocity() const { return _velocity; }
    float storeVelocity() const { return _storeVelocity; }
    int screams() const { return _screams; }

    std::string _eelSound;
    SpriteAnimator* animator = nullptr;

  protected:
    void onAwake() override;
    void onEnable() override;
    void onDisable() override;

  private:
    engine::Vec2 _position;
    engine::Vec2 _velocity;
    float _timer = 0.0f;
    float _storeVelocity = 0.0f;
    float _originalHeight = 0.0f;
    float _aguillaAttackTime = ATTACK_TIME;
    bool _screaming = false;
    bool _eelSpawned = false;
    int _screams = 0;
    Step _step = Step::Waiting;
    engine::Subscription _updateToken;
};

}  // namespace mr
