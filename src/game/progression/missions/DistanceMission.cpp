/*
 * Decides missions by comparing the run's metres with those remembered at the last event that
 * spoils the attempt. Distance changes test the stretch, and the spoiling events restart it. The
 * power dash start mission instead checks the metres at the moment of the dash.
 */
#include "game/progression/missions/DistanceMission.h"

#include <algorithm>

namespace mr {

void DontCollectBanana::registerEvents() {
    watch(Stats::DISTANCE);
    watch(Stats::GRABBED_BANANAS);
}

void DontCollectBanana::reset() {
    DistanceMission::reset();
    _longestGap = 0;
}

void DontCollectBanana::valueChanged(Stats stat, int, int) {
    // Measured before remember(), or the stretch this banana ends would be lost: bananas at 40 and
    // 100 metres record a gap of 60.
    _longestGap = std::max(_longestGap, metersSinceRemembered());
    if (stat == Stats::GRABBED_BANANAS) {
        remember();
    }
    if (_longestGap >= _valueToCompare) {
        win();
    }
}

void DontCollectBananaUnderwater::registerEvents() {
    watch(Stats::ACCESS_UNDERWATER);
    watch(Stats::GRABBED_BANANAS_UNDERWATER);
    watch(Stats::DISTANCE_UNDERWATER);
}

// Entering the water or grabbing a banana restarts the stretch. With a target of 50, entering at
// 200 and a banana at 230 move the win to 280.
void DontCollectBananaUnderwater::valueChanged(Stats stat, int, int) {
    if (stat == Stats::DISTANCE_UNDERWATER) {
        if (metersSinceRemembered() >= _valueToCompare) {
            win();
        }
    } else {
        remember();
    }
}

void DontHitEnemyUnderwater::registerEvents() {
    watch(Stats::ACCESS_UNDERWATER);
    watch(Stats::COLLISION_WITH_UNDERWATER_OBSTACLE);
    watch(Stats::DISTANCE_UNDERWATER);
}

// Entering the water restarts the stretch just as a hit does, so metres run before the dive do not
// count.
void DontHitEnemyUnderwater::valueChanged(Stats stat, int, int) {
    if (stat == Stats::DISTANCE_UNDERWATER) {
        if (metersSinceRemembered() >= _valueToCompare) {
            win();
        }
    } else {
        remember();
    }
}

void DontPowerDash::registerEvents() {
    watch(Stats::DISTANCE);
    watch(Stats::USED_POWER_DASHES);
}

void DontPowerDash::valueChanged(Stats stat, int, int) {
    if (stat == Stats::USED_POWER_DASHES) {
        remember();
    } else if (metersSinceRemembered() >= _valueToCompare) {
        win();
    }
}

void StartWithPowerDash::valueChanged(Stats stat, int, int) {
    // The limit is exclusive: a dash at 29 metres wins, one at 30 does not.
    if (stat == Stats::USED_POWER_DASHES && statValue(Stats::DISTANCE) < METERS_LIMIT) {
        win();
    }
}

}  // namespace mr
