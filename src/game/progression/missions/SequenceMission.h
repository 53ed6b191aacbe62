#pragma once

#include "game/progression/Mission.h"

namespace mr {

// Missions that follow a sequence of events through a small state machine.
class SequenceMission : public Mission {
  public:
    explicit SequenceMission(const MissionDef& def) : Mission(def, Stats::NONE) {}

    void reset() override { _state = 0; }
    int state() const { return _state; }

  protected:
    int _state = 0;
};

// A piranha, then a blowfish, then a squid, with nothing else in between.
class RunIntoPiranhaBlowfishSquidOrder : public SequenceMission {
  public:
    using SequenceMission::SequenceMission;
    void registerEvents() override;

  protected:
    void valueChanged(Stats stat, int totalValue, int increaseOrSetValue) override;
};

// A current, then an underwater hit, then the next current.
class PassCurrentHitObstacle : public SequenceMission {
  public:
    using SequenceMission::SequenceMission;
    void registerEvents() override;

  protected:
    void valueChanged(Stats stat, int totalValue, int increaseOrSetValue) override;
};

// From entering the water to leaving it (jungle or beach), no metre run on the ground.
class NeverTouchGround : public SequenceMission {
  public:
    using SequenceMission::SequenceMission;
    void registerEvents() override;

  protected:
    void valueChanged(Stats stat, int totalValue, int increaseOrSetValue) override;
};

// One stay under water without an eel, piranha, blowfish or jellyfish hit, but with a squid
// hit, ended by leaving the water.
class DodgeEnemiesUnderwater : public Mission {
  public:
    explicit DodgeEnemiesUnderwater(const MissionDef& def) : Mission(def, Stats::NONE) {}

    void registerEvents() override;
    void reset() override { _inWater = _collided = _squid = false; }

  protected:
    void valueChanged(Stats stat, int totalValue, int increaseOrSetValue) override;

  private:
    bool _inWater = false;
    bool _collided = false;
    bool _squid = false;
};

}  // namespace mr
