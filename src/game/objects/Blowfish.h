#pragma once

#include <string>

#include "engine/core/Event.h"
#include "engine/physics/BoxTrigger.h"
#include "game/objects/MRObject.h"

namespace mr {

class SpriteAnimator;

// A blowfish that swims right at 3.6 (slower than the ape) and puffs up once the ape is
// within 6; with the wave pattern it swims in a sine up and down. Touched by the ape or
// the water crocodile it dies and drifts on for 1.5 s; the turtle's shock wave kills it
// on screen and removes it beyond.
//
// Template fields: "colors" (how many looks: children "Look0".., each a sprite animator
// with animations 0 swim, 1 inflate, 2 inflated, and "Dead0".. the dead look of each),
// "useWavePattern", "wavePatternUp", "deadSound".
class Blowfish : public MRObject, public engine::TriggerListener {
  public:
    static constexpr float BLOWFISH_FREQUENCY = 0.66f;
    static constexpr float SPEED = 3.6f;
    static constexpr float INFLATE_DISTANCE = 6.0f;
    static constexpr float WAVE_AMPLITUDE = 0.9f;
    static constexpr float WAVE_DOWN_START = 2.0734513f;  // 0.66 x pi: the wave starts down
    static constexpr float DEATH_TIME = 1.5f;
    static constexpr int MAX_COLORS = 4;

    enum class Step { Active, Dead };

    explicit Blowfish(Game& game) : MRObject(game) {}

    void readFields(engine::FieldReader& fields);

    void reset() override;
    void onInit() override;
    void onStore() override;

    void onTriggerEnter(engine::BoxTrigger& self, engine::BoxTrigger& other) override;
    void onTriggerStay(engine::BoxTrigger& self, engine::BoxTrigger& other) override;

    void blowfishUpdate(float dt);
    void turtleEnd();

    bool isInflating() const { return inflating; }
    bool isInflated() const { return _inflated; }
    bool isDead() const { return _dead; }
    int look() const { return currentColor; }
    engine::Vec2 position() const { return _position; }
    engine::Vec2 velocity() const { return _velocity; }
    const SpriteAnimator* animator() const { return _animator; }
    engine::SceneObject* idleModel(int look) const;
    engine::SceneObject* deadModel(int look) const;

    int colors = 1;
    bool useWavePattern = false;
    bool wavePatternUp = false;
    std::string _deadSound;

  protected:
    void onAwake() override;
    void onEnable() override;
    void onDisable() override;

  private:
    void die();
    void showLook(int look);

    engine::SceneObject* _idle[MAX_COLORS] = {};
    engine::SceneObject* _deadLook[MAX_COLORS] = {};
    SpriteAnimator* _animators[MAX_COLORS] = {};
    engine::Vec2 _position;
    engine::Vec2 _velocity;
    SpriteAnimator* _animator = nullptr;
    int currentColor = 0;
    float _timer = 0.0f;
    float _originalHeight = 0.0f;
    bool inflating = false;
    bool _inflated = false;
    bool _dead = false;
    Step _step = Step::Active;
    engine::Subscription _updateToken;
    engine::Subscription _turtleToken;
};

}  // namespace mr
