#pragma once

#include "game/progression/Mission.h"

namespace mr {

// Missions about the metres run (the run's DISTANCE) since something last happened: they
// remember the metres at that moment.
class DistanceMission : public Mission {
  public:
    explicit DistanceMission(const MissionDef& def) : Mission(def, Stats::NONE) {}

    void reset() override { _rememberedMeters = 0; }

  protected:
    int meters() const { return statValue(Stats::DISTANCE); }
    void remember() { _rememberedMeters = meters(); }
    int metersSinceRemembered() const { return meters() - _rememberedMeters; }

    int _rememberedMeters = 0;
};

// The longest stretch without a banana reaches the target.
class DontCollectBanana : public DistanceMission {
  public:
    using DistanceMission::DistanceMission;
    void registerEvents() override;
    void reset() override;

  protected:
    void valueChanged(Stats stat, int totalValue, int increaseOrSetValue) override;

  private:
    int _longestGap = 0;
};

// Under water, the target in metres without an underwater banana since entering the water.
class DontCollectBananaUnderwater : public DistanceMission {
  public:
    using DistanceMission::DistanceMission;
    void registerEvents() override;

  protected:
    void valueChanged(Stats stat, int totalValue, int increaseOrSetValue) override;
};

// Under water, the target in metres without an underwater hit since entering the water.
class DontHitEnemyUnderwater : public DistanceMission {
  public:
    using DistanceMission::DistanceMission;
    void registerEvents() override;

  protected:
    void valueChanged(Stats stat, int totalValue, int increaseOrSetValue) override;
};

// The target in metres since the last power dash (or since the start).
class DontPowerDash : public DistanceMission {
  public:
    using DistanceMission::DistanceMission;
    void registerEvents() override;

  protected:
    void valueChanged(Stats stat, int totalValue, int increaseOrSetValue) override;
};

// A power dash used before 30 metres.
class StartWithPowerDash : public Mission {
  public:
    static constexpr int METERS_LIMIT = 30;

    explicit StartWithPowerDash(const MissionDef& def) : Mission(def, Stats::NONE) {}
    void registerEvents() override { watch(Stats::USED_POWER_DASHES); }

  protected:
    void valueChanged(Stats stat, int totalValue, int increaseOrSetValue) override;
};

}  // namespace mr
