#pragma once

#include "game/progression/ItemIds.h"
#include "game/progression/Mission.h"

namespace mr {

// Missions about what the ape wears: a hat, a particular hat, or a new parachute.
class EquipmentMission : public Mission {
  public:
    // The hats that missions name (their shop numbers).
    static constexpr int HAT_DIVING_GOGGLES = static_cast<int>(Hats::DivingGoggles);
    static constexpr int HAT_MINING_HELMET = static_cast<int>(Hats::MiningHelmet);
    static constexpr int HAT_MAKOA_COLADA = static_cast<int>(Hats::MakoaColada);

    explicit EquipmentMission(const MissionDef& def) : Mission(def, Stats::NONE) {}

  protected:
    bool wearsAnyHat() const { return wornHat() >= 0; }
    bool wears(int hat) const { return wornHat() == hat; }
    // The run has ended: its death type was set to something other than None. A revive
    // sets it back to None, which is no end.
    static bool isRunEnd(Stats stat, int totalValue) {
        return stat == Stats::DEATH_TYPE && totalValue != 0;
    }
};

class CompleteRunUsingHat : public EquipmentMission {
  public:
    using EquipmentMission::EquipmentMission;
    void registerEvents() override { watch(Stats::DEATH_TYPE); }

  protected:
    void valueChanged(Stats stat, int totalValue, int increaseOrSetValue) override;
};

// The run ends while the worn parachute is not the shop's first one (the starting leaf).
class CompleteRunUsingNewLeaf : public EquipmentMission {
  public:
    using EquipmentMission::EquipmentMission;
    void registerEvents() override { watch(Stats::DEATH_TYPE); }

  protected:
    void valueChanged(Stats stat, int totalValue, int increaseOrSetValue) override;
};

class EnterBeachMakoaColada : public EquipmentMission {
  public:
    using EquipmentMission::EquipmentMission;
    void registerEvents() override { watch(Stats::ACCESS_BEACH); }

  protected:
    void valueChanged(Stats stat, int totalValue, int increaseOrSetValue) override;
};

class UseDivingEquipmentUnderwater : public EquipmentMission {
  public:
    using EquipmentMission::EquipmentMission;
    void registerEvents() override { watch(Stats::ACCESS_UNDERWATER); }

  protected:
    void valueChanged(Stats stat, int totalValue, int increaseOrSetValue) override;
};

// The target in cave metres while wearing the mining helmet.
class RunCaveHat : public EquipmentMission {
  public:
    using EquipmentMission::EquipmentMission;
    void registerEvents() override { watch(Stats::DISTANCE_CAVE); }

  protected:
    void valueChanged(Stats stat, int totalValue, int increaseOrSetValue) override;
};

// The target in jungle metres while wearing any hat.
class RunJungleHat : public EquipmentMission {
  public:
    using EquipmentMission::EquipmentMission;
    void registerEvents() override { watch(Stats::DISTANCE_JUNGLE); }

  protected:
    void valueChanged(Stats stat, int totalValue, int increaseOrSetValue) override;
};

}  // namespace mr
