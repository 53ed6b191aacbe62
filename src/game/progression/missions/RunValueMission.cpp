#include "game/progression/missions/RunValueMission.h"

namespace mr {

void AccessCaveOrTreetopA::registerEvents() {
    watch(Stats::ACCESS_TREETOP);
    watch(Stats::ACCESS_CAVE);
}

void AccessCaveOrTreetopA::valueChanged(Stats, int, int) {
    if (statValue(Stats::ACCESS_TREETOP) + statValue(Stats::ACCESS_CAVE) > 2) {
        win();
    }
}

void RunIntoBatBarrelSpiderWeb::registerEvents() {
    watch(Stats::COLLISION_WITH_WEBS);
    watch(Stats::COLLISION_WITH_SLOWBARREL);
    watch(Stats::COLLISION_WITH_BATS);
}

void RunIntoBatBarrelSpiderWeb::valueChanged(Stats, int, int) {
    if (statValue(Stats::COLLISION_WITH_WEBS) > 0 &&
        statValue(Stats::COLLISION_WITH_SLOWBARREL) > 0 &&
        statValue(Stats::COLLISION_WITH_BATS) > 0) {
        win();
    }
}

void SkipOnePickSecondSnake::valueChanged(Stats stat, int, int) {
    if (stat == Stats::GRABBED_SNAKES && statValue(Stats::GRABBED_SNAKES) == 1 &&
        statValue(Stats::AVOIDED_SNAKES) == 1) {
        win();
    }
}

void CollectBananaDoubleBananas::registerEvents() {
    watch(Stats::USED_DOUBLE_BANANA);
    watch(Stats::GRABBED_BANANAS);
}

void CollectBananaDoubleBananas::valueChanged(Stats stat, int, int) {
    if (stat == Stats::USED_DOUBLE_BANANA) {
        _usedDoubleBanana = true;
    }
    if (_usedDoubleBanana && statValue(Stats::GRABBED_BANANAS) >= _valueToCompare) {
        win();
    }
}

}  // namespace mr
