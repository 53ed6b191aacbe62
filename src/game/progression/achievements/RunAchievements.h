#pragma once

#include "game/progression/MRAchievement.h"

namespace mr {

// Achievements earned by a single event or a small condition inside one run.

// A run that adds at least 10 metres, all of the same digit (11, 222, 3333), to the total.
class RepdigitAchievement : public MRAchievement {
  public:
    RepdigitAchievement(MRAchievementManager& manager, std::string serviceID)
        : MRAchievement(manager, std::move(serviceID), 1.0) {}
    void registerEvents() override;
    static bool isRepdigit(int value);
};

// A run that ends before 100 metres.
class StupidMonkeyAchievement : public MRAchievement {
  public:
    static constexpr int MAX_METERS = 100;
    using MRAchievement::MRAchievement;
    void registerEvents() override;
};

// The best single glide, stored or of this run, reaches the reference.
class StuntmanAchievement : public MRAchievement {
  public:
    using MRAchievement::MRAchievement;
    void registerEvents() override;
};

// Running at the top target speed.
class SonicSpeedAchievement : public MRAchievement {
  public:
    SonicSpeedAchievement(MRAchievementManager& manager, std::string serviceID)
        : MRAchievement(manager, std::move(serviceID), 1.0) {}
    void registerEvents() override;
};

// The banana balance lands on 1981 or 1982.
class FirstMakoIsBornAchievement : public MRAchievement {
  public:
    FirstMakoIsBornAchievement(MRAchievementManager& manager, std::string serviceID)
        : MRAchievement(manager, std::move(serviceID), 1.0) {}
    void registerEvents() override;
};

// A death against a wall, now or in a committed run.
class UnexpectedStopoverAchievement : public MRAchievement {
  public:
    UnexpectedStopoverAchievement(MRAchievementManager& manager, std::string serviceID)
        : MRAchievement(manager, std::move(serviceID), 1.0) {}
    void registerEvents() override;
};

// Flower bounces in a row without touching the ground.
class HoneyBeeAchievement : public MRAchievement {
  public:
    using MRAchievement::MRAchievement;
    void registerEvents() override;
    int count() const { return _count; }

  private:
    int _count = 0;
};

// Falling into the water while tripping.
class LoseGroundAchievement : public MRAchievement {
  public:
    LoseGroundAchievement(MRAchievementManager& manager, std::string serviceID)
        : MRAchievement(manager, std::move(serviceID), 1.0) {}
    void registerEvents() override;
};

// A run whose only death is the banana wave's.
class BananaBeatsGorillaAchievement : public MRAchievement {
  public:
    BananaBeatsGorillaAchievement(MRAchievementManager& manager, std::string serviceID)
        : MRAchievement(manager, std::move(serviceID), 1.0) {}
    void registerEvents() override;

  private:
    bool _diedOtherwise = false;
};

// The reference number of jumps within the first 100 metres.
class JumpStarterAchievement : public MRAchievement {
  public:
    static constexpr int MAX_METERS = 100;
    using MRAchievement::MRAchievement;
    void registerEvents() override;
};

// Sonic-boom kills since the last turtle mount; earned on the kill after the reference.
class SonicBoomAchievement : public MRAchievement {
  public:
    using MRAchievement::MRAchievement;
    void registerEvents() override;
    int count() const { return _count; }

  private:
    int _count = 0;
};

}  // namespace mr
