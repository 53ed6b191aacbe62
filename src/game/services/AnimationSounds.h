#pragma once

#include <string>

#include "engine/core/Event.h"
#include "engine/core/FieldReader.h"
#include "game/core/GameComponent.h"

namespace mr {

class WaterCrocodile;

// Sound hooks that animations call: each component hears the animation events of the
// first animator on its object or below it, and its operations can be called directly.
class AnimationSoundHook : public GameComponent {
  protected:
    explicit AnimationSoundHook(Game& game) : GameComponent(game) {}
    void onEnable() override;
    void onDisable() override;
    // One of the animator's events; the hook acts on the names it knows.
    virtual void onAnimationEvent(const std::string& name) = 0;

  private:
    engine::Subscription _animationEvent;
};

// The cheetah ride: the paws and the speed rush, each bound to its source and played at
// most every RUNNING_INTERVAL / VELOCITY_INTERVAL seconds of real time (event
// "playRunningSound"). Fields: "runningCheetaSound", "velocityCheetaSound" (clips).
class CheetaSounds : public AnimationSoundHook {
  public:
    static constexpr double RUNNING_INTERVAL = 2.0;
    static constexpr double VELOCITY_INTERVAL = 1.0;

    explicit CheetaSounds(Game& game) : AnimationSoundHook(game) {}
    void readFields(engine::FieldReader& fields);

    std::string runningCheetaSound = "cheetahRunning";
    std::string velocityCheetaSound = "cheetahVelocity";

    void playRunningSound();

  protected:
    void awake() override;
    void onAnimationEvent(const std::string& name) override;

  private:
    double _lastRunningTime = 0.0;
    double _lastVelocityTime = 0.0;
};

// The jungle crocodile's snap: outside the Underwater area a roar, and the bite
// TimeToWaitUntilBiteSound seconds of run time later (event "crocodileRoar", or the
// snap of a jungleCroc on the same object). Being disabled cancels a pending bite.
class CrocodileSound : public AnimationSoundHook {
  public:
    explicit CrocodileSound(Game& game) : AnimationSoundHook(game) {}
    void readFields(engine::FieldReader& fields);

    float TimeToWaitUntilBiteSound = 0.25f;

    void crocodileRoar();
    bool waitingForBite() const { return _waitForBite; }

  protected:
    void onEnable() override;
    void onDisable() override;
    void onAnimationEvent(const std::string& name) override;

  private:
    void biteCountdown();

    bool _waitForBite = false;
    float _biteTimer = 0.0f;
    engine::Subscription _biteToken;
    engine::Subscription _snapToken;
};

// The ape eating: "gorillaEatingSound" plays EatBanana, "gorillaChewingSound" the
// chewing clip (field "gorillaChewing"), not bound to its source.
class GorillaEatingSounds : public AnimationSoundHook {
  public:
    explicit GorillaEatingSounds(Game& game) : AnimationSoundHook(game) {}
    void readFields(engine::FieldReader& fields) {
        fields.optional("gorillaChewing", gorillaChewing);
    }

    std::string gorillaChewing = "gorillaChewing";

    void gorillaEatingSound();
    void gorillaChewingSound();

  protected:
    void onAnimationEvent(const std::string& name) override;
};

// The water crocodile's jaws: "playBitesFX" plays CrocodileBite, "playBiteFX"
// CrocodileBite2; both look the underwater area's crocodile up once first.
class WaterCrocodileSounds : public AnimationSoundHook {
  public:
    explicit WaterCrocodileSounds(Game& game) : AnimationSoundHook(game) {}
    void readFields(engine::FieldReader&) {}

    void playBitesFX();
    void playBiteFX();
    WaterCrocodile* crocodile() const { return _crocodile; }

  protected:
    void onAnimationEvent(const std::string& name) override;

  private:
    void findCrocodile();

    WaterCrocodile* _crocodile = nullptr;
    bool _lookedUp = false;
};

}  // namespace mr
