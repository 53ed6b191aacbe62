#pragma once

#include <string>

#include "engine/core/Event.h"
#include "engine/core/Math.h"
#include "game/objects/Pickup.h"

namespace mr::engine {
class Animator;
}

namespace mr {

// The rocket (BEACH_ROCKET) that flies the ape between the Jungle and the Beach. It shows
// only when the power-ups allow it and the ape is on foot; picking it hides the ape and
// starts the flight: the rocket keeps pace with the ape while its flying part rises, and
// once that part reaches the top of the camera view the object manager's landing sequence
// takes over at that point.
//
// Template fields: "animator" (child object with the rocket's animator, trigger "Action";
// the rocket's own object without it), "ps1", "ps2", "ps3" (the exhaust effects),
// "jungleRocket", "beachRocket" (the looks bound for the Jungle and for the Beach),
// "flyingPart" (the part that flies up; the rocket's own object without it),
// "rocketSound" (clip), "liftSpeed" (world units per second at which the flying part
// rises).
class Rocket : public Pickup {
  public:
    explicit Rocket(Game& game) : Pickup(game) {}

    void readFields(engine::FieldReader& fields);

    void reset() override;
    void onInit() override;
    void onStore() override;
    void objectUpdate() override;
    void onPick() override;

    bool isFlying() const { return _flightToken.active(); }
    engine::SceneObject* flyingPart() const { return _flyingPart; }

    std::string animatorName;
    std::string ps1Name, ps2Name, ps3Name;
    std::string jungleRocketName, beachRocketName;
    std::string flyingPartName;
    std::string rocketSound;
    float liftSpeed = 8.0f;

    engine::Animator* animator = nullptr;
    engine::SceneObject* ps1 = nullptr;
    engine::SceneObject* ps2 = nullptr;
    engine::SceneObject* ps3 = nullptr;
    engine::SceneObject* jungleRocket = nullptr;
    engine::SceneObject* beachRocket = nullptr;

  protected:
    void onAwake() override;
    void onDisable() override;

  private:
    void startFlight();
    void stopFlight();
    void updateFlight();

    engine::SceneObject* _flyingPart = nullptr;
    engine::Vec3 _flyingPartStart;
    engine::Subscription _flightToken;
};

}  // namespace mr
