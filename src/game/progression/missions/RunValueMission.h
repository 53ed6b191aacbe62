#pragma once

#include "game/progression/Mission.h"

namespace mr {

// Missions that test the run's values of statistics whenever one of them changes.
class RunValueMission : public Mission {
  public:
    explicit RunValueMission(const MissionDef& def) : Mission(def, Stats::NONE) {}
};

// Three entries into the cave or the treetop, counted together.
class AccessCaveOrTreetopA : public RunValueMission {
  public:
    using RunValueMission::RunValueMission;
    void registerEvents() override;

  protected:
    void valueChanged(Stats stat, int totalValue, int increaseOrSetValue) override;
};

// A spider web, a slowing barrel and a bat, in any order.
class RunIntoBatBarrelSpiderWeb : public RunValueMission {
  public:
    using RunValueMission::RunValueMission;
    void registerEvents() override;

  protected:
    void valueChanged(Stats stat, int totalValue, int increaseOrSetValue) override;
};

// The first snake ridden in the run comes after exactly one snake let go.
class SkipOnePickSecondSnake : public RunValueMission {
  public:
    using RunValueMission::RunValueMission;
    void registerEvents() override { watch(Stats::GRABBED_SNAKES); }

  protected:
    void valueChanged(Stats stat, int totalValue, int increaseOrSetValue) override;
};

// The target in bananas in a run that used the double-banana utility.
class CollectBananaDoubleBananas : public RunValueMission {
  public:
    using RunValueMission::RunValueMission;
    void registerEvents() override;
    void reset() override { _usedDoubleBanana = false; }

  protected:
    void valueChanged(Stats stat, int totalValue, int increaseOrSetValue) override;

  private:
    bool _usedDoubleBanana = false;
};

}  // namespace mr
