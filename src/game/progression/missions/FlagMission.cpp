#include "game/progression/missions/FlagMission.h"

namespace mr {

FlagMission::FlagMission(const MissionDef& def, std::initializer_list<Stats> stats)
    : Mission(def, Stats::NONE) {
    for (Stats s : stats) {
        if (_count < MAX_FLAGS) {
            _stats[_count++] = s;
        }
    }
}

void FlagMission::registerEvents() {
    for (std::size_t i = 0; i < _count; ++i) {
        watch(_stats[i]);
    }
}

void FlagMission::valueChanged(Stats stat, int /*totalValue*/, int /*increaseOrSetValue*/) {
    for (std::size_t i = 0; i < _count; ++i) {
        if (_stats[i] == stat) {
            _flags |= 1u << i;
        }
    }
    const unsigned all = (1u << _count) - 1u;
    if (_count > 0 && _flags == all) {
        win();
    }
}

void PowerDashInAllAreas::valueChanged(Stats stat, int /*totalValue*/, int /*increaseOrSetValue*/) {
    if (stat != Stats::USED_POWER_DASHES) {
        return;
    }
    switch (currentArea()) {
        case eArea::JUNGLE:
            _jungle = true;
            break;
        case eArea::TREE_TOP:
            _treetop = true;
            break;
        case eArea::CAVE:
            _cave = true;
            break;
        default:
            break;
    }
    if (_jungle && _treetop && _cave) {
        win();
    }
}

}  // namespace mr
