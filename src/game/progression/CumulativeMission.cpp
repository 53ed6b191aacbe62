/*
 * Adds the current run's increments to a profile counter until the sum reaches the target.
 * Progress waits in tempValue, and commitTempValue moves it into the counter and clears it, so
 * nothing counts twice.
 */
#include "game/progression/CumulativeMission.h"

#include <algorithm>

#include "game/progression/MissionManager.h"

namespace mr {

CumulativeMission::CumulativeMission(Missions indexToSave, std::string text, std::string image,
                                     int valueToCompare, Stats linkedStat,
                                     ProfileData linkedProfile)
    : Mission(indexToSave, std::move(text), MissionGroup::NONE, std::move(image), valueToCompare,
              linkedStat),
      _linkedProfile(linkedProfile) {}

int CumulativeMission::getProfileValue() const {
    return manager() ? manager()->profileValue(_linkedProfile) : 0;
}

int CumulativeMission::getCurrentValue() const {
    // With 60 in the counter, 25 in tempValue and 25 in the run's statistic, this gives 60. After
    // a commit it is 85 + 0 - 25, still 60.
    return std::min(getProfileValue() + tempValue - statValue(_linkedStat), getTotalValue());
}

void CumulativeMission::completeMission() {
    Mission::completeMission();
    if (manager()) {
        manager()->setProfileValue(_linkedProfile, 0);
    }
}

void CumulativeMission::commitTempValue() {
    if (manager()) {
        manager()->setProfileValue(_linkedProfile, getProfileValue() + tempValue);
    }
    tempValue = 0;
}

void CumulativeMission::linkedValueChanged(Stats /*stat*/, int /*totalValue*/,
                                           int increaseOrSetValue) {
    tempValue += increaseOrSetValue;
    if (isFinnished()) {
        return;
    }
    // With target 100 and counter 60, a tempValue of 40 wins.
    if (getProfileValue() + tempValue >= _valueToCompare) {
        win();
        commitTempValue();
    }
}

}  // namespace mr
