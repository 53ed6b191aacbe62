#pragma once

#include <string>

#include "engine/core/Event.h"
#include "engine/physics/BoxTrigger.h"
#include "game/objects/MRObject.h"

namespace mr {

class SpriteAnimator;

// A piranha under water. A bobbing one (PIRANHA_UNDERWATER) floats up and down in place
// and opens its jaws once the ape is within 5. One from behind (PIRANHA_FROM_BEHIND)
// shows up at the left edge of the screen in the background, overtakes the ape at 2.4
// above his speed, and once 4 ahead of him turns to bite: it falls back at 1.8 below his
// speed for 0.5 s, then at 5.4 below it.
//
// Template fields: "model" (the child that is drawn), "bitingSound". The sprite animator
// (on the model or below) has animations 0 (swimming from behind), 1 (bobbing) and 2
// (biting).
class PiranhaWater : public MRObject, public engine::TriggerListener {
  public:
    static constexpr float BITE_DISTANCE = 5.0f;
    static constexpr float OVERTAKE_SPEED = 2.4f;
    static constexpr float TURN_DISTANCE = 4.0f;
    static constexpr float DECELERATE_TIME = 0.5f;
    static constexpr float FIRST_FALL_BACK = 1.8f;
    static constexpr float FALL_BACK = 5.4f;

    enum class Step { Waiting, Bobbing, FromBehind };

    explicit PiranhaWater(Game& game) : MRObject(game) {}

    void readFields(engine::FieldReader& fields);

    void reset() override;
    void onInit() override;
    void onStore() override;

    void onTriggerEnter(engine::BoxTrigger& self, engine::BoxTrigger& other) override;
    void onTriggerStay(engine::BoxTrigger& self, engine::BoxTrigger& other) override;

    void piranhaUpdate(float dt);
    void turtleEnd();

    bool fromBehind() const { return mrId == MRId::PIRANHA_FROM_BEHIND; }
    Step step() const { return _step; }
    bool biting() const { return _bitting; }
    bool inBackground() const { return _inBackground; }
    float frequency() const { return _frequency; }
    float amplitude() const { return _amplitude; }
    engine::Vec2 position() const { return _position; }
    engine::Vec2 velocity() const { return _velocity; }
    bool colliderOn() const;
    bool modelShown() const;

    SpriteAnimator* spriteAnimator = nullptr;
    std::string modelName;
    engine::SceneObject* model = nullptr;
    std::string _bitingGorilla;
    engine::BoxTrigger* _collider = nullptr;

  protected:
    void onAwake() override;
    void onEnable() override;
    void onDisable() override;

  private:
    void play(int anim, int frames);
    void place();

    engine::Vec2 _position;
    engine::Vec2 _velocity;
    float _timer = 0.0f;
    float _originalHeight = 0.0f;
    float _frequency = 0.2f;
    float _amplitude = 0.1f;
    bool _bitting = false;
    float _decelerateTimer = 0.0f;
    bool _inBackground = false;
    Step _step = Step::Waiting;
    engine::Subscription _updateToken;
    engine::Subscription _turtleToken;
};

}  // namespace mr
