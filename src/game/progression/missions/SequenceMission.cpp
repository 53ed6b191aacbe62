#include "game/progression/missions/SequenceMission.h"

namespace mr {

void RunIntoPiranhaBlowfishSquidOrder::registerEvents() {
    watch(Stats::COLLISION_WITH_PIRANA);
    watch(Stats::COLLISION_WITH_BLOWFISH);
    watch(Stats::COLLISION_WITH_SQUID);
    watch(Stats::COLLISION_WITH_EEL);
    watch(Stats::COLLISION_WITH_JELLYFISH);
    watch(Stats::TURTLE_COLLISION_WITH_OBSTACLE);
}

void RunIntoPiranhaBlowfishSquidOrder::valueChanged(Stats stat, int, int) {
    switch (stat) {
        case Stats::COLLISION_WITH_PIRANA:
            _state = 1;
            break;
        case Stats::COLLISION_WITH_BLOWFISH:
            _state = _state == 1 ? 2 : 0;
            break;
        case Stats::COLLISION_WITH_SQUID:
            if (_state == 2) {
                _state = 3;
                win();
            } else {
                _state = 0;
            }
            break;
        default:
            _state = 0;
            break;
    }
}

void PassCurrentHitObstacle::registerEvents() {
    watch(Stats::GRABBED_STREAMS);
    watch(Stats::COLLISION_WITH_UNDERWATER_OBSTACLE);
}

void PassCurrentHitObstacle::valueChanged(Stats stat, int, int) {
    if (stat == Stats::GRABBED_STREAMS) {
        if (_state == 2) {
            _state = 3;
            win();
        } else if (_state == 0) {
            _state = 1;
        }
    } else if (stat == Stats::COLLISION_WITH_UNDERWATER_OBSTACLE) {
        if (_state == 1) {
            _state = 2;
        } else if (_state >= 2) {
            _state = 0;
        }
    }
}

void NeverTouchGround::registerEvents() {
    watch(Stats::DISTANCE);
    watch(Stats::ACCESS_UNDERWATER);
    watch(Stats::ACCESS_JUNGLE);
    watch(Stats::DEATH_TYPE);
}

void NeverTouchGround::valueChanged(Stats stat, int totalValue, int) {
    switch (stat) {
        case Stats::ACCESS_UNDERWATER:
            if (_state == 0) {
                _state = 1;
            }
            break;
        case Stats::DISTANCE:
            if (isOnGround()) {
                _state = 0;
            }
            break;
        case Stats::ACCESS_JUNGLE:
            if (_state == 1) {
                win();
            }
            break;
        case Stats::DEATH_TYPE:
            // A revive sets the death type back to None: the run goes on.
            if (totalValue != 0 && _state == 1) {
                win();
            }
            break;
        default:
            break;
    }
}

void DodgeEnemiesUnderwater::registerEvents() {
    watch(Stats::ACCESS_UNDERWATER);
    watch(Stats::ACCESS_JUNGLE);
    watch(Stats::ACCESS_BEACH);
    watch(Stats::COLLISION_WITH_EEL);
    watch(Stats::COLLISION_WITH_PIRANA);
    watch(Stats::COLLISION_WITH_BLOWFISH);
    watch(Stats::COLLISION_WITH_SQUID);
    watch(Stats::COLLISION_WITH_JELLYFISH);
    watch(Stats::COLLISION_WITH_UNDERWATER_OBSTACLE);
}

void DodgeEnemiesUnderwater::valueChanged(Stats stat, int, int) {
    switch (stat) {
        case Stats::ACCESS_UNDERWATER:
            _inWater = true;
            _collided = false;
            _squid = false;
            break;
        case Stats::COLLISION_WITH_EEL:
        case Stats::COLLISION_WITH_PIRANA:
        case Stats::COLLISION_WITH_BLOWFISH:
        case Stats::COLLISION_WITH_JELLYFISH:
            _collided = true;
            break;
        case Stats::COLLISION_WITH_SQUID:
            _squid = true;
            break;
        case Stats::ACCESS_JUNGLE:
        case Stats::ACCESS_BEACH:
            if (_inWater && !_collided && _squid) {
                win();
            }
            _inWater = false;
            break;
        default:
            break;
    }
}

}  // namespace mr
