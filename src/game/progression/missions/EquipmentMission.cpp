#include "game/progression/missions/EquipmentMission.h"

namespace mr {

void CompleteRunUsingHat::valueChanged(Stats stat, int totalValue, int) {
    if (isRunEnd(stat, totalValue) && wearsAnyHat()) {
        win();
    }
}

void CompleteRunUsingNewLeaf::valueChanged(Stats stat, int totalValue, int) {
    if (isRunEnd(stat, totalValue) && wornParachute() > 0) {
        win();
    }
}

void EnterBeachMakoaColada::valueChanged(Stats stat, int, int) {
    if (stat == Stats::ACCESS_BEACH && wears(HAT_MAKOA_COLADA)) {
        win();
    }
}

void UseDivingEquipmentUnderwater::valueChanged(Stats stat, int, int) {
    if (stat == Stats::ACCESS_UNDERWATER && wears(HAT_DIVING_GOGGLES)) {
        win();
    }
}

void RunCaveHat::valueChanged(Stats stat, int, int) {
    if (stat == Stats::DISTANCE_CAVE && statValue(Stats::DISTANCE_CAVE) >= _valueToCompare &&
        wears(HAT_MINING_HELMET)) {
        win();
    }
}

void RunJungleHat::valueChanged(Stats stat, int, int) {
    if (stat == Stats::DISTANCE_JUNGLE && statValue(Stats::DISTANCE_JUNGLE) >= _valueToCompare &&
        wearsAnyHat()) {
        win();
    }
}

}  // namespace mr
