#pragma once

#include "game/progression/Mission.h"

namespace mr {

// Counts towards the target in a row: some events add to the counter, others break the
// streak and set it back to 0.
class StreakMission : public Mission {
  public:
    explicit StreakMission(const MissionDef& def) : Mission(def, Stats::NONE) {}

    void reset() override { _counter = 0; }
    int counter() const { return _counter; }

  protected:
    // Adds, then wins when the counter has reached the target.
    void add(int amount);
    void breakStreak() { _counter = 0; }

    int _counter = 0;
};

// Balloons popped without avoiding one in between.
class CollectBalloonsInARow : public StreakMission {
  public:
    using StreakMission::StreakMission;
    void registerEvents() override;

  protected:
    void valueChanged(Stats stat, int totalValue, int increaseOrSetValue) override;
};

// Coconuts smashed during a power dash (move state Tackle).
class BreakCoconutsDash : public StreakMission {
  public:
    using StreakMission::StreakMission;
    void registerEvents() override;

  protected:
    void valueChanged(Stats stat, int totalValue, int increaseOrSetValue) override;
};

// Crabs hit during a power dash, by the amount of each hit.
class HitCrabsDash : public StreakMission {
  public:
    using StreakMission::StreakMission;
    void registerEvents() override;

  protected:
    void valueChanged(Stats stat, int totalValue, int increaseOrSetValue) override;
};

// Boar blocks smashed without hitting any other obstacle in between.
class DestroyBoarBlocksInRow : public StreakMission {
  public:
    using StreakMission::StreakMission;
    void registerEvents() override;

  protected:
    void valueChanged(Stats stat, int totalValue, int increaseOrSetValue) override;
};

// Lianas grabbed without a metre run on the ground in between.
class HangLianaInARow : public StreakMission {
  public:
    using StreakMission::StreakMission;
    void registerEvents() override;

  protected:
    void valueChanged(Stats stat, int totalValue, int increaseOrSetValue) override;
};

// Three currents taken without avoiding one in between.
class Swim3Currents : public StreakMission {
  public:
    using StreakMission::StreakMission;
    void registerEvents() override;

  protected:
    void valueChanged(Stats stat, int totalValue, int increaseOrSetValue) override;
};

// Three eel shocks with no other underwater hit in between.
class Electrocuted3Times : public StreakMission {
  public:
    using StreakMission::StreakMission;
    void registerEvents() override;

  protected:
    void valueChanged(Stats stat, int totalValue, int increaseOrSetValue) override;
};

// Beach metres on the snake without changing rope.
class StaySameRope : public StreakMission {
  public:
    using StreakMission::StreakMission;
    void registerEvents() override;

  protected:
    void valueChanged(Stats stat, int totalValue, int increaseOrSetValue) override;
};

// Beach metres without bumping into a sand castle or a beach bush.
class DontBumpObstaclesBeach : public StreakMission {
  public:
    using StreakMission::StreakMission;
    void registerEvents() override;

  protected:
    void valueChanged(Stats stat, int totalValue, int increaseOrSetValue) override;
};

}  // namespace mr
