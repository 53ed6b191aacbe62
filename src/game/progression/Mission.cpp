/*
 * Holds what missions share: listening to statistics, deciding a simple threshold win and reading
 * game state for the derived kinds. watch() subscribes a statistic, its updates run through
 * valueChanged() to linkedValueChanged(), and win() asks the manager to record the win without
 * touching the status here. The manager pointer leads to both statistics and links, so attach()
 * has to come before registerEvents(); without it nothing is subscribed and queries give their
 * fallbacks.
 */
#include "game/progression/Mission.h"

#include <algorithm>

#include "game/core/GameStats.h"
#include "game/progression/MissionManager.h"

namespace mr {

Mission::Mission(Missions indexToSave, std::string text, MissionGroup group, std::string image,
                 int valueToCompare, Stats linkedStat)
    : _titleTextKey(std::move(text)),
      _group(group),
      _missionIndex(indexToSave),
      _imageURL(std::move(image)),
      _valueToCompare(valueToCompare),
      _linkedStat(linkedStat) {}

Mission::Mission(const MissionDef& def, Stats linkedStat)
    : Mission(def.index, def.text, def.group, def.image, def.target, linkedStat) {}

Mission::~Mission() = default;

void Mission::registerEvents() {
    if (_linkedStat != Stats::NONE) {
        watch(_linkedStat);
    }
}

void Mission::unregisterEvents() {
    _subscriptions.clear();
}

int Mission::getCurrentValue() const {
    return statValue(_linkedStat);
}

// Clamped because a run can pass its target: 130 collected of 100 gives 0, not -30.
int Mission::getLeftValue() const {
    return std::max(0, getTotalValue() - getCurrentValue());
}

// The reward link is optional; the status becomes finished with or without it.
void Mission::completeMission() {
    const MissionLinks* l = links();
    if (l && l->addCompletedMission) {
        l->addCompletedMission(1);
    }
    _status = MissionStatus::Finnished;
}

void Mission::valueChanged(Stats stat, int totalValue, int increaseOrSetValue) {
    linkedValueChanged(stat, totalValue, increaseOrSetValue);
}

void Mission::linkedValueChanged(Stats stat, int totalValue, int /*increaseOrSetValue*/) {
    // At least, not equal: one update may jump from 95 to 105 past a target of 100. Updates
    // between the win and the completion may call win() again, which the manager ignores.
    if (stat == _linkedStat && totalValue >= _valueToCompare && !isFinnished()) {
        win();
    }
}

void Mission::watch(Stats stat) {
    GameStats* stats = _manager ? _manager->stats() : nullptr;
    if (!stats) {
        return;
    }
    const bool already = std::any_of(_subscriptions.begin(), _subscriptions.end(),
                                     [stat](const auto& s) { return s.first == stat; });
    if (already) {
        return;
    }
    // The handler captures this, so the subscription must not outlive the mission; keeping it in a
    // member ties the two together.
    _subscriptions.emplace_back(stat,
                                stats->subscribeEvent(stat, [this](Stats s, int total, int change) {
                                    valueChanged(s, total, change);
                                }));
}

int Mission::statValue(Stats stat) const {
    GameStats* stats = _manager ? _manager->stats() : nullptr;
    return stats && stat != Stats::NONE ? stats->getValue(stat) : 0;
}

void Mission::win() {
    if (_manager) {
        _manager->winMission(_missionIndex, true);
    }
}

const MissionLinks* Mission::links() const {
    return _manager ? &_manager->links() : nullptr;
}

namespace {

// A null links pointer and an unset entry both give the fallback.
template <typename R, typename F>
R ask(const MissionLinks* links, F MissionLinks::*entry, R fallback) {
    return links && links->*entry ? (links->*entry)() : fallback;
}

}  // namespace

bool Mission::isTackling() const {
    return ask(links(), &MissionLinks::isTackling, false);
}

bool Mission::isOnGround() const {
    return ask(links(), &MissionLinks::isOnGround, false);
}

bool Mission::isRidingSnake() const {
    return ask(links(), &MissionLinks::isRidingSnake, false);
}

int Mission::wornHat() const {
    return ask(links(), &MissionLinks::wornHat, -1);
}

int Mission::wornParachute() const {
    return ask(links(), &MissionLinks::wornParachute, -1);
}

eArea Mission::currentArea() const {
    return ask(links(), &MissionLinks::currentArea, eArea::JUNGLE);
}

}  // namespace mr
