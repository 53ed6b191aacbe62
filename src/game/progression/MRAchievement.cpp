/*
 * Connects one achievement to the events that advance it and to the manager that reports its
 * progress. init fetches the record and, while that is incomplete, lets the subclass subscribe
 * through listenStat and listenKey; its handlers can then feed back a value or an increment, which
 * becomes a percentage for the manager. Once an accepted report leaves the record complete, the
 * subscriptions are dropped.
 */
#include "game/progression/MRAchievement.h"

#include "game/core/Game.h"
#include "game/core/GameStats.h"
#include "game/progression/MRAchievementManager.h"
#include "game/progression/ProfileData.h"
#include "game/progression/ProfileManager.h"
#include "game/progression/ShopManager.h"

namespace mr {

MRAchievement::MRAchievement(MRAchievementManager& manager, std::string serviceID,
                             double referenceValue)
    : serviceID(std::move(serviceID)), referenceValue(referenceValue), _manager(&manager) {}

MRAchievement::~MRAchievement() {
    MRAchievement::unregisterEvents();
}

void MRAchievement::init() {
    data = _manager->getAchievementData(serviceID);
    if (!data) {
        game().log().line("MRAchievement: Achievement doesn't exist.");
        return;
    }
    if (!isComplete()) {
        registerEvents();
    }
}

void MRAchievement::unregisterEvents() {
    _statTokens.clear();
    _keyTokens.clear();
}

// Without a GameStats instance the handler is dropped silently and no token is stored.
void MRAchievement::listenStat(Stats stat, StatHandler handler) {
    GameStats* s = stats();
    if (!s) {
        return;
    }
    _statTokens.push_back(s->subscribeEvent(
        stat, [h = std::move(handler)](Stats, int total, int change) { h(total, change); }));
}

void MRAchievement::listenKey(ProfileData key, KeyHandler handler) {
    ProfileManager* p = profile();
    if (!p) {
        return;
    }
    _keyTokens.push_back(p->subscribeEvent(
        key, [h = std::move(handler)](ProfileData, int total, int change) { h(total, change); }));
}

bool MRAchievement::isComplete() const {
    return data != nullptr && data->isComplete();
}

double MRAchievement::getCurrentPercent() const {
    return data ? data->completedSteps : 0.0;
}

// Completion is read through data, which is not fetched again, so listening stops only if the
// service has updated that same record by the time it accepts.
void MRAchievement::afterAcceptedReport() {
    if (isComplete()) {
        unregisterEvents();
    }
}

void MRAchievement::updateAchievementCurrentValue(int currentValue) {
    updateAchievementCurrentValue(static_cast<double>(currentValue));
}

void MRAchievement::updateAchievementCurrentValue(double currentValue) {
    // An absolute value replaces the gathered increments, so the stack is cleared whether or not
    // the report is accepted.
    incrementStack = 0;
    if (_manager->updateAchievementStatus(*this, calculatePercentFromValue(currentValue))) {
        afterAcceptedReport();
    }
}

// With a target of 200 and 40 percent stored, a stack of 119 gives 99.5 and stays silent, while
// 120 gives 100 and is reported. A refused report keeps the stack, so the next increment tries
// again.
void MRAchievement::incrementAchievementCurrentValue(int increment) {
    incrementStack += increment;
    const double stored = getCurrentPercent();
    const double percent = stored + calculatePercentFromValue(incrementStack);
    if (!(percent > stored) || percent < 100.0) {
        return;
    }
    if (_manager->updateAchievementStatus(*this, percent)) {
        incrementStack = 0;
        afterAcceptedReport();
    }
}

void MRAchievement::completeAchievement() {
    if (_manager->unlockAchievement(*this)) {
        afterAcceptedReport();
    }
}

Game& MRAchievement::game() const {
    return _manager->game();
}

GameStats* MRAchievement::stats() const {
    return game().hasInstance<GameStats>() ? game().instance<GameStats>() : nullptr;
}

ProfileManager* MRAchievement::profile() const {
    return game().hasInstance<ProfileManager>() ? game().instance<ProfileManager>() : nullptr;
}

ShopManager* MRAchievement::shop() const {
    return game().hasInstance<ShopManager>() ? game().instance<ShopManager>() : nullptr;
}

int MRAchievement::statValue(Stats stat) const {
    GameStats* s = stats();
    return s ? s->getValue(stat) : 0;
}

int MRAchievement::keyValue(ProfileData key) const {
    ProfileManager* p = profile();
    return p ? p->getData(key) : 0;
}

}  // namespace mr
