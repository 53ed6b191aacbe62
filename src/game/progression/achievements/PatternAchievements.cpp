/*
 * Registers the listeners that turn profile keys and run statistics into progress: some report a
 * value as it stands, others add up increases, and one completes at the first positive value.
 */
#include "game/progression/achievements/PatternAchievements.h"

namespace mr {

void TotalAchievement::registerEvents() {
    // The key sets the progress and the statistic adds to it: 500 stored and a raise of 3 give 503
    // until the next commit reports the total anew.
    listenKey(_key, [this](int total, int) { updateAchievementCurrentValue(total); });
    listenStat(_stat, [this](int, int increase) {
        if (increase > 0) {
            incrementAchievementCurrentValue(increase);
        }
    });
}

void StatIncrementAchievement::registerEvents() {
    listenStat(_stat, [this](int, int increase) {
        if (increase > 0) {
            incrementAchievementCurrentValue(increase);
        }
    });
}

void RunValueAchievement::registerEvents() {
    listenStat(_stat, [this](int total, int) { updateAchievementCurrentValue(total); });
}

void FirstEventAchievement::registerEvents() {
    listenStat(_stat, [this](int total, int) {
        if (total > 0) {
            completeAchievement();
        }
    });
}

void KeyValueAchievement::registerEvents() {
    listenKey(_key, [this](int total, int) { updateAchievementCurrentValue(total); });
}

void KeyValueAchievement::refreshAchivement() {
    if (isListening()) {
        updateAchievementCurrentValue(keyValue(_key));
    }
}

}  // namespace mr
