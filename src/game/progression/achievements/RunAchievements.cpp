/*
 * Each achievement here hooks its own condition to profile keys or run statistics and completes
 * itself from inside the listener. Several combine the event with something read at that moment,
 * such as the metres run, the character's state or a link of the manager. Those that need a memory
 * across events keep a count or a flag, which further listeners clear.
 */
#include "game/progression/achievements/RunAchievements.h"

#include "game/core/ConstantsMR.h"
#include "game/core/Game.h"
#include "game/core/GameLogic.h"
#include "game/player/IMainCharacter.h"
#include "game/progression/MRAchievementManager.h"
#include "game/progression/ProfileData.h"

namespace mr {

// Compares each digit with the last one, dropping digits from the right: 222 passes with 2, 2, 2,
// while 121 fails at its middle digit. Values below 10, negative ones included, are refused first.
bool RepdigitAchievement::isRepdigit(int value) {
    if (value < 10) {
        return false;
    }
    const int digit = value % 10;
    for (int rest = value; rest > 0; rest /= 10) {
        if (rest % 10 != digit) {
            return false;
        }
    }
    return true;
}

void RepdigitAchievement::registerEvents() {
    // Tests the amount added by the commit, not the lifetime total.
    listenKey(ProfileData::distanceTotal, [this](int, int added) {
        if (isRepdigit(added)) {
            completeAchievement();
        }
    });
}

void StupidMonkeyAchievement::registerEvents() {
    listenStat(Stats::DEATH_TYPE, [this](int deathType, int) {
        // The metres are read when the death is reported, so 99 still counts and 100 does not.
        // Type 0 is no death.
        if (deathType != 0 && statValue(Stats::DISTANCE) < MAX_METERS) {
            completeAchievement();
        }
    });
}

void StuntmanAchievement::registerEvents() {
    // One check serves both sources, so a stored best that already reaches the reference counts as
    // well as a glide in the current run.
    auto check = [this](int best, int) {
        if (best >= referenceValue) {
            completeAchievement();
        }
    };
    listenKey(ProfileData::glidedDistanceBest, check);
    listenStat(Stats::BEST_GLIDE_DISTANCE, check);
}

void SonicSpeedAchievement::registerEvents() {
    listenStat(Stats::DISTANCE, [this](int, int) {
        // The speed is sampled whenever the distance changes; without a linked velocity function
        // nothing is earned.
        const auto& velocity = manager().links().desiredHorizontalVelocity;
        if (velocity && velocity() >= ConstantsMR::MAX_VELOCITY) {
            completeAchievement();
        }
    });
}

void FirstMakoIsBornAchievement::registerEvents() {
    listenKey(ProfileData::bananaCurrent, [this](int balance, int) {
        if (balance == 1981 || balance == 1982) {
            completeAchievement();
        }
    });
}

void UnexpectedStopoverAchievement::registerEvents() {
    listenKey(ProfileData::deathsAgainstWallTotal, [this](int total, int) {
        if (total > 0) {
            completeAchievement();
        }
    });
    listenStat(Stats::COLLISION_WITH_WALL, [this](int, int) { completeAchievement(); });
}

void HoneyBeeAchievement::registerEvents() {
    listenStat(Stats::BOUNCES_FLOWER, [this](int, int) {
        ++_count;
        if (_count >= referenceValue) {
            completeAchievement();
        }
    });
    // Ground contact is only noticed on a distance change, which is what ends the row of bounces.
    listenStat(Stats::DISTANCE, [this](int, int) {
        const auto& onGround = manager().links().isOnGround;
        if (onGround && onGround()) {
            _count = 0;
        }
    });
}

void LoseGroundAchievement::registerEvents() {
    listenStat(Stats::DEATH_TYPE, [this](int deathType, int) {
        if (deathType != static_cast<int>(DeathType::Water) || !game().hasInstance<GameLogic>()) {
            return;
        }
        // The death type alone cannot tell a trip from a plain fall, so the character must still
        // be in its trip state when the death is reported.
        const IMainCharacter* character = game().instance<GameLogic>()->mainCharacter();
        if (character && character->getPlayerState() == PlayerState::TripDeath) {
            completeAchievement();
        }
    });
}

void BananaBeatsGorillaAchievement::registerEvents() {
    listenStat(Stats::DISTANCE, [this](int total, int increase) {
        // Total minus increase is the distance before this step: 1 - 1 = 0 clears the flag for a
        // new run, while 5 - 1 = 4 leaves it alone.
        if (total - increase <= 0) {
            _diedOtherwise = false;  // the run's first metre
        }
    });
    listenStat(Stats::DEATH_TYPE, [this](int deathType, int) {
        if (deathType == static_cast<int>(DeathType::BananaBall)) {
            if (!_diedOtherwise) {
                completeAchievement();
            }
        } else if (deathType != static_cast<int>(DeathType::None)) {
            // Remembers another kind of death, so a later banana ball death in the same run no
            // longer earns it.
            _diedOtherwise = true;
        }
    });
}

void JumpStarterAchievement::registerEvents() {
    listenStat(Stats::JUMPS_PLAYER, [this](int jumps, int) {
        if (jumps >= referenceValue && statValue(Stats::DISTANCE) < MAX_METERS) {
            completeAchievement();
        }
    });
}

void SonicBoomAchievement::registerEvents() {
    listenStat(Stats::OBSTACLES_DESTROYED_BY_SONIC_BOOM, [this](int, int) {
        // With a reference of 3, the first three kills raise the count to 3 and the fourth
        // completes.
        if (_count < referenceValue) {
            ++_count;
        } else {
            completeAchievement();
        }
    });
    listenStat(Stats::GRABBED_TURTLES, [this](int, int) { _count = 0; });
}

}  // namespace mr
