#pragma once

#include <string>
#include <string_view>

#include "engine/core/FieldReader.h"
#include "game/core/GameComponent.h"

namespace mr::engine {
class SceneObject;
}

namespace mr {

class GuiMissions;
class SetNewMissionInfo;

// The animation state machine of one mission row (the missions and pause screens): the
// trigger "in" fades the row's amount tab in, "out" fades it out, and "start" plays the
// completion animation, a timed sequence whose events reach the row's components:
// "throwTime" activates the row's throw object (its ThrowObject throws the bananas),
// "hideTime" SetNewMissionInfo::HideMission, "showTime" SetNewMissionInfo::Show and
// "stoppedTime" SetNewMissionInfo::animationStopped. Stepped by its screen on interface
// time. Fields: "tab" (the tab's object name), "tabFadeTime", "throwObject" (name of the
// object under the row that carries the ThrowObject) and the four event times.
class MissionRowAnimator : public GameComponent {
  public:
    explicit MissionRowAnimator(Game& game) : GameComponent(game) {}
    void readFields(engine::FieldReader& fields);

    enum class State { Idle, TabIn, TabOut, Completing };

    void setTrigger(std::string_view name);
    void step(float dt);
    State state() const { return _state; }
    bool isCompleting() const { return _state == State::Completing; }
    // Puts the tab's alpha to 0 and stops whatever plays.
    void resetRow();

    std::string tab;
    std::string throwObject;
    float tabFadeTime = 0.25f;
    float throwTime = 0.1f;
    float hideTime = 0.6f;
    float showTime = 1.0f;
    float stoppedTime = 1.5f;

  protected:
    void awake() override;

  private:
    engine::SceneObject* _tab = nullptr;
    engine::SceneObject* _throw = nullptr;
    SetNewMissionInfo* _info = nullptr;
    State _state = State::Idle;
    float _time = 0.0f;
    int _nextEvent = 0;
};

// Driven by the row's completion animation: resolves the row's mission and shows the next
// one in its place. Field "index" (the row, 0..2).
class SetNewMissionInfo : public GameComponent {
  public:
    explicit SetNewMissionInfo(Game& game) : GameComponent(game) {}
    void readFields(engine::FieldReader& fields);

    int _index = -1;

    void Show();
    void HideMission();
    void setNewMissionInfo();
    void animationStopped();
};

// When its object is activated by the row's completion animation, throws ten bananas from
// itself to `throwTo` (the reward bar's flying target) and aims the reward bar at the
// progress the resolution brings. Fields "index" and "throwTo" (an object name).
class ThrowObject : public GameComponent {
  public:
    static constexpr int BANANAS = 10;

    explicit ThrowObject(Game& game) : GameComponent(game) {}
    void readFields(engine::FieldReader& fields);

    int index = 0;
    std::string throwTo;

  protected:
    void onEnable() override;
};

}  // namespace mr
