/*
 * Reuses beachCoco's fall with its own gravity, landing offset and crash sound, and replaces the
 * point where it starts.
 */
#include "game/objects/FallingRock.h"

#include "game/core/Game.h"
#include "game/player/IMainCharacter.h"
#include "game/player/MRCamera.h"

namespace mr {

FallingRock::FallingRock(Game& game) : beachCoco(game) {
    _gravity = ROCK_GRAVITY;
    _landingOffset = ROCK_LANDING_OFFSET;
    _crashSound = "BreakRock";
}

float FallingRock::activationX() const {
    const auto* camera = game().find<MRCamera>();
    const IMainCharacter* character = mainCharacter();
    const float speed = character ? character->getDesiredVelocity() : 0.0f;
    const float center = camera ? camera->cameraCenterX : 0.0f;
    // The lead grows with the ape's speed: at SPEED_SCALE it equals distanceToActivate, at half
    // that speed half of it, and without a character zero.
    return center + speed / SPEED_SCALE * distanceToActivate;
}

}  // namespace mr
