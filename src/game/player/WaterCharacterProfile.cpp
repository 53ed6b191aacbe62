/*
 * Supplies the swimming handlers that MoveController calls through the profile, which the turtle's
 * profile also builds on. An update first clamps the height between floor and ceiling, then winds
 * down a blocked animation and a running dive. Strokes and dives set the flags and timers that the
 * update handlers read on later calls and clear again.
 */
#include <algorithm>
#include <cmath>

#include "game/core/ConstantsMR.h"
#include "game/core/Game.h"
#include "game/core/GameStats.h"
#include "game/objects/ParticleManager.h"
#include "game/player/CharacterProfile.h"
#include "game/player/MainCharacter.h"
#include "game/player/MoveController.h"

namespace mr {

// The swimming ape: strokes (taps) against the water's weak gravity, dives (swipes down),
// held between the sea floor and the water's upper limit.
CharacterProfile waterCharacterProfile() {
    CharacterProfile p;
    p.name = characterProfileName(CharacterProfileId::Water);
    p.gestures = GestureJump | GestureFastFall;
    p.onUpdateVelocity = {&MoveController::updateUpperLimit, &MoveController::updateLowerLimit,
                          &MoveController::updateVelocityWater,
                          &MoveController::updateFastFallWater};
    p.onStartJump = &MoveController::jumpStartWater;
    p.onStartFastFall = &MoveController::fastFallStartWater;
    p.settings = [](MoveController& mc) {
        mc.setGravity(ConstantsMR::UNDERWATER_GRAVITY);
        mc.setJumpStrength(ConstantsMR::JUMP_STRENGTH);
        mc.setState(PlayerStates::Swim);
        mc.setUpperLimit(MoveController::SCREEN_HEIGHT_LIMIT_WATER);
    };
    return p;
}

void MoveController::updateUpperLimit(float) {
    const float top = _groundHeight + _currentUpperLimit;
    // Only a rising ape is stopped, so one that is above the limit but already sinking comes down
    // without a snap.
    if (_velocity.y > 0.0f && _position.y > top) {
        _position.y = top;
        _velocity.y = 0.0f;
    }
}

void MoveController::updateLowerLimit(float) {
    if (_position.y < _groundHeight) {
        _position.y = _groundHeight;
        // Downward speed is cancelled but upward speed kept, so a stroke made on the floor still
        // lifts him.
        _velocity.y = std::max(_velocity.y, 0.0f);
        _isOnGround = true;
    } else {
        _isOnGround = false;
    }
}

void MoveController::updateVelocityWater(float dt) {
    if (_isSwimming && _velocity.y < 0.0f) {
        _isSwimming = false;
        setAnimBool(SwimFrag, false);
    }
    // While this timer runs, strokes are ignored and dives leave the animation alone. The step
    // that brings it to zero or below returns him to idle and releases the jellyfish, once.
    if (_blockingAnimationsWaterTimer > 0.0f) {
        _blockingAnimationsWaterTimer -= dt;
        if (_blockingAnimationsWaterTimer <= 0.0f) {
            setAnimTrigger(BackToIdleTrigger);
            releaseJellyfish();
        }
    }
}

void MoveController::updateFastFallWater(float dt) {
    if (!_fastFallWater) {
        return;
    }
    _timeToResetAcceleration = 0.0f;
    _fastFallWaterTimer += dt;
    if (_fastFallWaterTimer >= DIVE_DAMP_TIME) {
        // The exponent makes the damping independent of the frame rate: a step of 1/60 s applies
        // DIVE_DAMPING once and a step of 1/30 s twice, so two short steps equal one long one.
        _velocity.y *= std::pow(DIVE_DAMPING, 60.0f * dt);
    }
    if (_fastFallWaterTimer >= DIVE_END_TIME) {
        _fastFallWater = false;
        _fastFallWaterTimer = 0.0f;
    }
}

void MoveController::jumpStartWater() {
    if (_blockingAnimationsWaterTimer > 0.0f) {
        return;
    }
    _isSwimming = true;
    setAnimBool(SwimFrag, true);
}

void MoveController::fastFallStartWater() {
    if (auto* particles = game().find<ParticleManager>()) {
        particles->addFastFallBubbles({_position.x, _position.y, 0.0f}, nullptr);
    }
    _fastFallWater = true;
    _fastFallWaterTimer = 0.0f;
    if (_blockingAnimationsWaterTimer <= 0.0f) {
        setAnimTrigger(DownTrigger);
        setAnimBool(SwimFrag, false);
        _isSwimming = false;
    }
    playFastSound("WaterSwipeDown");
    // The turtle's profile reuses this handler, and its dives are kept out of the swimmer's count.
    if (!_mainChac->isOnTurtle()) {
        if (auto* stats = game().find<GameStats>()) {
            stats->addValue(Stats::SWIPEDOWN_UNDERWATER, 1);
        }
    }
}

}  // namespace mr
