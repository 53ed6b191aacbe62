#pragma once

#include <string>

#include "engine/core/Event.h"
#include "engine/core/FieldReader.h"
#include "engine/core/Math.h"
#include "game/core/GameComponent.h"
#include "game/core/eArea.h"

namespace mr::engine {
class Animator;
class SceneObject;
}  // namespace mr::engine

namespace mr {

// The falling rocket of the landing sequence (one object of the main scene, driven by the
// object manager): while it falls it keeps pace with the ape; the crash stops it and plays
// "RocketCrash". The fall itself is its animation ("Action"), whose event "playCrashSound"
// marks the crash; a rocket without an animator crashes `crashTime` seconds after the fall
// starts.
//
// Scene fields: "jungleRocket", "beachRocket" (child objects with the two looks),
// "crashTime".
class RocketFall : public GameComponent {
  public:
    static constexpr const char* CRASH_EVENT = "playCrashSound";

    explicit RocketFall(Game& game) : GameComponent(game) {}

    void readFields(engine::FieldReader& fields);

    void startRocketFall();
    void selectRocket(eArea area);
    void playCrashSound();

    bool isFalling() const { return falling; }

    std::string jungleRocketName;
    std::string beachRocketName;
    float crashTime = 0.75f;

    engine::Animator* animator = nullptr;
    engine::SceneObject* jungleRocket = nullptr;
    engine::SceneObject* beachRocket = nullptr;
    engine::Vec3 _position;
    bool falling = false;

  protected:
    void awake() override;
    void onEnable() override;
    void onDisable() override;

  private:
    void updateFall();
    void resolve();

    bool _resolved = false;
    float _crashTimer = -1.0f;
    engine::Subscription _updateToken;
    engine::Subscription _animationToken;
};

}  // namespace mr
