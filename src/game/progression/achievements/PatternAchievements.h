#pragma once

#include "game/progression/MRAchievement.h"

namespace mr {

// The common patterns, shared by most achievements.

// A lifetime total: each commit of the profile key reports the key's total; while a run goes
// on, every raise of the statistic adds its increase to the live count.
class TotalAchievement : public MRAchievement {
  public:
    TotalAchievement(MRAchievementManager& manager, std::string serviceID, double referenceValue,
                     ProfileData key, Stats stat)
        : MRAchievement(manager, std::move(serviceID), referenceValue), _key(key), _stat(stat) {}
    void registerEvents() override;

  private:
    ProfileData _key;
    Stats _stat;
};

// Every raise of a statistic adds its increase; nothing is lifetime.
class StatIncrementAchievement : public MRAchievement {
  public:
    StatIncrementAchievement(MRAchievementManager& manager, std::string serviceID,
                             double referenceValue, Stats stat)
        : MRAchievement(manager, std::move(serviceID), referenceValue), _stat(stat) {}
    void registerEvents() override;

  private:
    Stats _stat;
};

// Progress is the statistic's value in the current run.
class RunValueAchievement : public MRAchievement {
  public:
    RunValueAchievement(MRAchievementManager& manager, std::string serviceID, double referenceValue,
                        Stats stat)
        : MRAchievement(manager, std::move(serviceID), referenceValue), _stat(stat) {}
    void registerEvents() override;

  private:
    Stats _stat;
};

// Earned the first time the statistic is raised.
class FirstEventAchievement : public MRAchievement {
  public:
    FirstEventAchievement(MRAchievementManager& manager, std::string serviceID, Stats stat)
        : MRAchievement(manager, std::move(serviceID), 1.0), _stat(stat) {}
    void registerEvents() override;

  private:
    Stats _stat;
};

// Progress is the profile key's value (a count or an item level); a refresh reports it again.
class KeyValueAchievement : public MRAchievement {
  public:
    KeyValueAchievement(MRAchievementManager& manager, std::string serviceID, double referenceValue,
                        ProfileData key)
        : MRAchievement(manager, std::move(serviceID), referenceValue), _key(key) {}
    void registerEvents() override;
    void refreshAchivement() override;

  private:
    ProfileData _key;
};

}  // namespace mr
