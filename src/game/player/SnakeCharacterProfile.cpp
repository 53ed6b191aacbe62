/*
 * Binds the snake ride to MoveController: the profile hands over the handlers below, and
 * updateVelocitySnake then decides on each call whether the ape is held at rope height, has just
 * caught a rope or is in free air. Jumps and fast falls let go of the rope through the canopy
 * links and turn gravity on. Catching a rope fires the end of the fall and turns gravity off
 * again.
 */
#include "game/core/ConstantsMR.h"
#include "game/core/Game.h"
#include "game/player/CharacterProfile.h"
#include "game/player/MoveController.h"

namespace mr {

// The ape on the snake, hanging from the canopy's rope line on the beach: it follows the
// rope at the canopy's speed, jumps and fast-falls off it, glides and catches the next
// rope below its feet.
CharacterProfile snakeCharacterProfile() {
    CharacterProfile p;
    p.name = characterProfileName(CharacterProfileId::Snake);
    p.gestures = GestureJump | GestureGlide | GestureFastFall;
    p.onUpdateVelocity = {&MoveController::updateVelocitySnake};
    p.onStartFall = &MoveController::startFallSnake;
    p.onEndFall = &MoveController::endFallSnake;
    p.onStartJump = &MoveController::jumpStartSnake;
    p.onStartFastFall = &MoveController::fastFallStartSnake;
    p.onDeathByWater = &MoveController::deathByWaterAnimal;
    p.settings = [](MoveController& mc) {
        mc.setGravity(ConstantsMR::WORLD_GRAVITY);
        mc.setJumpStrength(ConstantsMR::JUMP_STRENGTH);
        // The ride starts as a fall because the collision check that catches a rope runs only
        // while _isFalling is set.
        mc.setFalling(true);
    };
    return p;
}

void MoveController::updateVelocitySnake(float) {
    const MoveControllerLinks& l = links();
    const float multiplier = l.canopySpeedMultiplier ? l.canopySpeedMultiplier() : 1.0f;
    _velocity.x = _desiredHorizontalVelocity * multiplier;
    // The height is set outright, so vertical speed cannot carry him off the rope.
    // canopyRopeHeight is called unchecked and must be linked whenever this link or the collision
    // check is.
    if (l.canopyIsOnRope && l.canopyIsOnRope(_position.x)) {
        _isTouchingPlatformTimer = ConstantsMR::TOUCHING_PLATFORM_MIN_TIME;
        _position.y = l.canopyRopeHeight(_position.x) - CANOPY_ROPE_HANG;
        return;
    }
    if (_isFalling && l.canopyCheckRopeCollision && l.canopyCheckRopeCollision(_position)) {
        setGliding(false);
        _isFalling = false;
        _position.y = l.canopyRopeHeight(_position.x) - CANOPY_ROPE_HANG;
        slots().onEndFall.fire(false);
        // Zeroed after the event, so gravity or vertical speed set by a listener does not survive
        // the catch.
        _gravity = 0.0f;
        _velocity.y = 0.0f;
        _isTouchingPlatformTimer = ConstantsMR::TOUCHING_PLATFORM_MIN_TIME;
        return;
    }
    if (!_isGliding) {
        _gravity = ConstantsMR::WORLD_GRAVITY;
    }
}

// The modulo keeps the index at 0 to 2: from 2, a step of 2 gives 1. It is drawn on leaving the
// rope and reaches the animator in endFallSnake.
void MoveController::advanceSnakeAnim() {
    _snakeRandomAnim = (_snakeRandomAnim + game().rng().range(1, 3)) % 3;
}

void MoveController::jumpStartSnake() {
    _velocity.y = 0.0f;
    playFastSound("Jump");
    _state = PlayerStates::Jump;
    setAnimTrigger(JumpTrigger);
    setAnimBool(GlideFlag, false);
    setAnimBool(OnAirFlag, true);
    _gravity = ConstantsMR::WORLD_GRAVITY;
    // updateVelocitySnake pins him to the rope for as long as canopyIsOnRope holds, so the rope
    // must be released for the jump to rise.
    if (links().canopyLoseRope) {
        links().canopyLoseRope(true, false);
    }
    advanceSnakeAnim();
}

void MoveController::fastFallStartSnake() {
    setAnimBool(OnAirFlag, true);
    setGliding(false);
    _gravity = ConstantsMR::WORLD_GRAVITY;
    if (links().canopyLoseRope) {
        links().canopyLoseRope(true, true);
    }
    advanceSnakeAnim();
    playFastSound("SwipeDown");
}

void MoveController::startFallSnake() {
    setAnimBool(OnAirFlag, true);
    if (_isTouching && _state == PlayerStates::Jump) {
        setGliding(true);
    }
}

void MoveController::endFallSnake(bool) {
    setAnimInteger(RandomAnim, _snakeRandomAnim);
    setAnimBool(OnAirFlag, false);
    setGliding(false);
    _state = PlayerStates::Run;
}

}  // namespace mr
