#include "game/progression/missions/StreakMission.h"

namespace mr {

void StreakMission::add(int amount) {
    _counter += amount;
    if (_counter >= _valueToCompare) {
        win();
    }
}

void CollectBalloonsInARow::registerEvents() {
    watch(Stats::COLLISION_WITH_BALLOON);
    watch(Stats::AVOIDED_BALLOONS);
}

void CollectBalloonsInARow::valueChanged(Stats stat, int, int increaseOrSetValue) {
    if (stat == Stats::COLLISION_WITH_BALLOON) {
        add(increaseOrSetValue);
    } else if (stat == Stats::AVOIDED_BALLOONS) {
        breakStreak();
    }
}

void BreakCoconutsDash::registerEvents() {
    watch(Stats::COLLISION_WITH_BEACH_COCONUT);
}

void BreakCoconutsDash::valueChanged(Stats stat, int, int) {
    if (stat == Stats::COLLISION_WITH_BEACH_COCONUT && isTackling()) {
        add(1);
    }
}

void HitCrabsDash::registerEvents() {
    watch(Stats::COLLISION_WITH_CRABS);
}

void HitCrabsDash::valueChanged(Stats stat, int, int increaseOrSetValue) {
    if (stat == Stats::COLLISION_WITH_CRABS && isTackling()) {
        add(increaseOrSetValue);
    }
}

void DestroyBoarBlocksInRow::registerEvents() {
    watch(Stats::COLLISION_WITH_OBSTACLES);
    watch(Stats::COLLISION_WITH_HOG_ROCKS);
}

void DestroyBoarBlocksInRow::valueChanged(Stats stat, int, int) {
    if (stat == Stats::COLLISION_WITH_HOG_ROCKS) {
        add(1);
    } else if (stat == Stats::COLLISION_WITH_OBSTACLES) {
        breakStreak();
    }
}

void HangLianaInARow::registerEvents() {
    watch(Stats::GRABBED_ROPES);
    watch(Stats::DISTANCE);
}

void HangLianaInARow::valueChanged(Stats stat, int, int) {
    if (stat == Stats::GRABBED_ROPES) {
        add(1);
    } else if (stat == Stats::DISTANCE && isOnGround()) {
        breakStreak();
    }
}

void Swim3Currents::registerEvents() {
    watch(Stats::GRABBED_STREAMS);
    watch(Stats::AVOIDED_STREAMS);
}

void Swim3Currents::valueChanged(Stats stat, int, int) {
    if (stat == Stats::GRABBED_STREAMS) {
        ++_counter;
        if (_counter > 2) {
            win();
        }
    } else if (stat == Stats::AVOIDED_STREAMS) {
        breakStreak();
    }
}

void Electrocuted3Times::registerEvents() {
    watch(Stats::COLLISION_WITH_EEL);
    watch(Stats::COLLISION_WITH_PIRANA);
    watch(Stats::COLLISION_WITH_BLOWFISH);
    watch(Stats::COLLISION_WITH_SQUID);
    watch(Stats::COLLISION_WITH_JELLYFISH);
}

void Electrocuted3Times::valueChanged(Stats stat, int, int) {
    if (stat == Stats::COLLISION_WITH_EEL) {
        ++_counter;
        if (_counter == 3) {
            win();
        }
    } else {
        breakStreak();
    }
}

void StaySameRope::registerEvents() {
    watch(Stats::DISTANCE_BEACH);
    watch(Stats::CANOPY_ROPE_CHANGED);
}

void StaySameRope::valueChanged(Stats stat, int, int increaseOrSetValue) {
    if (stat == Stats::CANOPY_ROPE_CHANGED) {
        breakStreak();
    } else if (stat == Stats::DISTANCE_BEACH) {
        if (isRidingSnake()) {
            add(increaseOrSetValue);
        } else {
            breakStreak();
        }
    }
}

void DontBumpObstaclesBeach::registerEvents() {
    watch(Stats::DISTANCE_BEACH);
    watch(Stats::COLLISION_WITH_BEACH_CASTLE);
    watch(Stats::COLLISION_WITH_BEACH_BUSH);
}

void DontBumpObstaclesBeach::valueChanged(Stats stat, int, int increaseOrSetValue) {
    if (stat == Stats::DISTANCE_BEACH) {
        add(increaseOrSetValue);
    } else {
        breakStreak();
    }
}

}  // namespace mr
