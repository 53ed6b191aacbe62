#pragma once

#include "game/progression/Mission.h"

namespace mr {

enum class ProfileData : int;

// A mission whose target adds up over any number of runs. The progress committed by
// earlier runs lives in a profile counter; the current run's progress is held in tempValue
// until the run is committed (missions screen) or dropped (run abandoned). Once the sum
// reaches the target the mission is won and every further increment is committed at once.
class CumulativeMission : public Mission {
  public:
    CumulativeMission(Missions indexToSave, std::string text, std::string image, int valueToCompare,
                      Stats linkedStat, ProfileData linkedProfile);

    // min(counter + tempValue - the run's value of the statistic, target): the progress
    // before this run, which the missions screen animates up by the run's share.
    int getCurrentValue() const override;
    int getLeftValue() const override { return getTotalValue() - getCurrentValue(); }
    // As a plain mission, then the counter goes back to 0.
    void completeMission() override;

    // counter += tempValue (with the profile's event); tempValue = 0.
    void commitTempValue();
    void resetTempValue() { tempValue = 0; }

    ProfileData getLinkedProfile() const { return _linkedProfile; }
    // The committed progress.
    int getProfileValue() const;

    // Progress gathered in the current run and not yet committed.
    int tempValue = 0;

  protected:
    void linkedValueChanged(Stats stat, int totalValue, int increaseOrSetValue) override;

    ProfileData _linkedProfile;
};

}  // namespace mr
