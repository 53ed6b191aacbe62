/*
 * Plays the completion of a mission row and swaps in the next mission. MissionRowAnimator keeps
 * the clock: its step() fires four timed events that switch on the throw object, hide the row,
 * have SetNewMissionInfo resolve the mission and show the row again, and report the end to the
 * GuiMissions screen. ThrowObject works from onEnable, so activating its object is what starts the
 * throw. It reads the reward count before the mission is resolved, so the throw event has to come
 * before the show event.
 */
#include "game/gui/SetNewMissionInfo.h"

#include <algorithm>

#include "engine/scene/SceneObject.h"
#include "game/core/Game.h"
#include "game/gui/GuiMissions.h"
#include "game/gui/ObjectThrower.h"
#include "game/gui/RunScreenSupport.h"
#include "game/progression/MissionManager.h"
#include "game/progression/RewardManager.h"

namespace mr {

void MissionRowAnimator::readFields(engine::FieldReader& fields) {
    fields.optional("tab", tab)
        .optional("throwObject", throwObject)
        .optional("tabFadeTime", tabFadeTime, 0.0f, 10.0f)
        .optional("throwTime", throwTime, 0.0f, 10.0f)
        .optional("hideTime", hideTime, 0.0f, 10.0f)
        .optional("showTime", showTime, 0.0f, 10.0f)
        .optional("stoppedTime", stoppedTime, 0.0f, 10.0f);
}

void MissionRowAnimator::awake() {
    engine::SceneObject* screen = gameObject().parent() ? gameObject().parent() : &gameObject();
    // The tab may sit beside the row (under the screen) or inside it.
    if (!tab.empty()) {
        _tab = findDescendant(gameObject(), tab);
        // Climbs from the parent to the top and searches each ancestor's whole subtree, so the tab
        // closest to the row is found first. If none is found _tab stays null, which
        // setObjectAlpha ignores.
        for (engine::SceneObject* o = screen; !_tab && o; o = o->parent()) {
            _tab = findDescendant(*o, tab);
        }
    }
    if (!throwObject.empty()) {
        _throw = findDescendant(gameObject(), throwObject);
    }
    _info = gameObject().getComponent<SetNewMissionInfo>();
}

// Also drops completion events that have not fired yet, so a row reset midway does not resolve its
// mission.
void MissionRowAnimator::resetRow() {
    _state = State::Idle;
    _time = 0.0f;
    _nextEvent = 0;
    setObjectAlpha(_tab, 0.0f);
    setVisible(_throw, false);
}

void MissionRowAnimator::setTrigger(std::string_view name) {
    _time = 0.0f;
    _nextEvent = 0;
    if (name == "in") {
        _state = State::TabIn;
    } else if (name == "out") {
        _state = State::TabOut;
    } else if (name == "start") {
        _state = State::Completing;
    } else {
        game().log().line("MissionRowAnimator: unknown trigger " + std::string(name));
    }
}

void MissionRowAnimator::step(float dt) {
    if (_state == State::Idle) {
        return;
    }
    _time += dt;
    if (_state == State::TabIn || _state == State::TabOut) {
        // A fade time of zero finishes in one step instead of dividing by zero. With 0.25 and 0.1
        // elapsed, k is 0.4: the tab's alpha is 0.4 fading in and 0.6 fading out.
        const float k = tabFadeTime > 0.0f ? std::min(_time / tabFadeTime, 1.0f) : 1.0f;
        setObjectAlpha(_tab, _state == State::TabIn ? k : 1.0f - k);
        if (k >= 1.0f) {
            _state = State::Idle;
        }
        return;
    }
    // The completion sequence: each event once, in order, when its time has come.
    const float times[4] = {throwTime, hideTime, showTime, stoppedTime};
    // A loop, because one long frame can pass several times: with the defaults, a first step of
    // 0.7 fires the throw and the hide together. Events keep their index order, so one given an
    // earlier time than its predecessor still waits for it.
    while (_nextEvent < 4 && _time >= times[_nextEvent]) {
        const int e = _nextEvent++;
        switch (e) {
            case 0:
                if (_throw) {
                    // Switched off first so that onEnable runs again even when the object was left
                    // active.
                    _throw->setActive(false);
                    _throw->setActive(true);
                }
                break;
            case 1:
                if (_info) {
                    _info->HideMission();
                }
                break;
            case 2:
                if (_info) {
                    _info->Show();
                }
                break;
            default:
                setVisible(_throw, false);
                // Idle is set before the callback, so isCompleting() is already false when the
                // screen hears of the end.
                _state = State::Idle;
                if (_info) {
                    _info->animationStopped();
                }
                break;
        }
    }
}

// ---------------------------------------------------------------------------------------

void SetNewMissionInfo::readFields(engine::FieldReader& fields) {
    fields.optional("index", _index, -1, MissionManager::SLOTS - 1);
}

// The mission is replaced while the row is still scaled to zero, so the change is not seen.
void SetNewMissionInfo::Show() {
    setNewMissionInfo();
    gameObject().transform().localScale = {1.0f, 1.0f};
}

void SetNewMissionInfo::HideMission() {
    // Scaling to zero hides the row but keeps its object active, so its components go on working.
    gameObject().transform().localScale = {0.0f, 0.0f};
}

void SetNewMissionInfo::setNewMissionInfo() {
    auto* missions = game().find<MissionManager>();
    const Mission* m = nullptr;
    // The bounds are tested before indexing because _index is -1 until content sets it.
    if (missions && _index >= 0 && _index < MissionManager::SLOTS) {
        m = missions->getCurrentMissions(false)[static_cast<std::size_t>(_index)];
    }
    if (!m) {
        game().log().line("MISSION: CAN'T SET NEW MISSION! " + std::to_string(_index));
        return;
    }
    // Completes it (the reward track counts it), picks the successor, opens the reward
    // popup and moves the track on when a group of three is complete, and saves.
    missions->resolveMission(_index);
    // Comes after resolveMission, so the screen changes its row once the successor has been
    // picked.
    if (auto* screen = gameObject().getComponentInParent<GuiMissions>()) {
        screen->changeMission(_index);
    }
}

void SetNewMissionInfo::animationStopped() {
    if (auto* screen = gameObject().getComponentInParent<GuiMissions>()) {
        screen->animating = false;
    }
}

// ---------------------------------------------------------------------------------------

void ThrowObject::readFields(engine::FieldReader& fields) {
    fields.optional("index", index, 0, MissionManager::SLOTS - 1).optional("throwTo", throwTo);
}

void ThrowObject::onEnable() {
    auto* screen = gameObject().getComponentInParent<GuiMissions>();
    if (!screen) {
        return;
    }
    if (const auto* rewards = game().find<RewardManager>()) {
        // The extra one stands for the mission now completing, which the manager has not counted
        // yet: in a group of three with one counted, the bar aims at 2/3.
        screen->desiredMissionProgress =
            static_cast<float>(rewards->getCompletedMissionsSinceReward() + 1) /
            static_cast<float>(RewardManager::COMPLETED_MISSIONS_FOR_REWARD);
    }
    ObjectThrower* thrower = screen->bananaThrower();
    engine::SceneObject* target = findDescendant(screen->gameObject(), throwTo);
    if (!thrower) {
        return;
    }
    for (int n = 0; n < BANANAS; ++n) {
        const float time = static_cast<float>(game().rng().range(8, 15)) / 100.0f;
        // The last argument grows by a thirtieth per banana, from 0 for the first to 0.3 for the
        // tenth, which spreads them out. Both casts to float are needed, as whole-number division
        // would give 0.
        thrower->throwParticle(&gameObject(), target, time, static_cast<float>(n) / 30.0f);
    }
}

}  // namespace mr
