#pragma once

#include <array>
#include <cstddef>
#include <initializer_list>

#include "game/progression/Mission.h"

namespace mr {

// Won once each of its statistics has raised an event in the run: one flag per statistic.
class FlagMission : public Mission {
  public:
    static constexpr std::size_t MAX_FLAGS = 6;

    FlagMission(const MissionDef& def, std::initializer_list<Stats> stats);

    void registerEvents() override;
    void reset() override { _flags = 0; }

  protected:
    void valueChanged(Stats stat, int totalValue, int increaseOrSetValue) override;

  private:
    std::array<Stats, MAX_FLAGS> _stats{};
    std::size_t _count = 0;
    unsigned _flags = 0;
};

class AccessCaveAndTreetop : public FlagMission {
  public:
    explicit AccessCaveAndTreetop(const MissionDef& def)
        : FlagMission(def, {Stats::ACCESS_TREETOP, Stats::ACCESS_CAVE}) {}
};

class ReachTreetopCaveUnderwater : public FlagMission {
  public:
    explicit ReachTreetopCaveUnderwater(const MissionDef& def)
        : FlagMission(def, {Stats::ACCESS_TREETOP, Stats::ACCESS_CAVE, Stats::ACCESS_UNDERWATER}) {}
};

class RideSnakeAndBoar : public FlagMission {
  public:
    explicit RideSnakeAndBoar(const MissionDef& def)
        : FlagMission(def, {Stats::GRABBED_SNAKES, Stats::GRABBED_HOGS}) {}
};

class RideSnakeAndTurtleBeach : public FlagMission {
  public:
    explicit RideSnakeAndTurtleBeach(const MissionDef& def)
        : FlagMission(def, {Stats::GRABBED_SNAKES, Stats::GRABBED_TURTLES}) {}
};

class RideSnakeBoarTurtle : public FlagMission {
  public:
    explicit RideSnakeBoarTurtle(const MissionDef& def)
        : FlagMission(def, {Stats::GRABBED_SNAKES, Stats::GRABBED_HOGS, Stats::GRABBED_TURTLES}) {}
};

class CoconutFrogCrab : public FlagMission {
  public:
    explicit CoconutFrogCrab(const MissionDef& def)
        : FlagMission(def, {Stats::BOUNCES_FROG, Stats::COLLISION_WITH_CRABS,
                            Stats::COLLISION_WITH_BEACH_COCONUT}) {}
};

class UseAllPowerUps : public FlagMission {
  public:
    explicit UseAllPowerUps(const MissionDef& def)
        : FlagMission(def,
                      {Stats::GRABBED_RAINBOW_BANANAS, Stats::GRABBED_BIRDS, Stats::GRABBED_MAGNET,
                       Stats::GRABBED_HOGS, Stats::BOUNCES_GIRAFFE, Stats::DISTANCE_GLIDE}) {}
};

// A power dash used in the jungle, in the treetop and in the cave, in one run.
class PowerDashInAllAreas : public Mission {
  public:
    explicit PowerDashInAllAreas(const MissionDef& def) : Mission(def, Stats::NONE) {}

    void registerEvents() override { watch(Stats::USED_POWER_DASHES); }
    void reset() override { _jungle = _treetop = _cave = false; }

  protected:
    void valueChanged(Stats stat, int totalValue, int increaseOrSetValue) override;

  private:
    bool _jungle = false;
    bool _treetop = false;
    bool _cave = false;
};

}  // namespace mr
