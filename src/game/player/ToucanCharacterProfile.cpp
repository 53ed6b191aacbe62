#include "game/core/ConstantsMR.h"
#include "game/player/CharacterProfile.h"
#include "game/player/MoveController.h"

namespace mr {

// The ape on the toucan: each tap is a flap that adds to the climb; it flies under a cap
// above its ground line, lands only on solid ground and neither glides, fast-falls nor
// dashes.
CharacterProfile toucanCharacterProfile() {
    CharacterProfile p;
    p.name = characterProfileName(CharacterProfileId::Toucan);
    p.gestures = GestureJump;
    p.onUpdateVelocity = {&MoveController::updateVelocityToucan, &MoveController::updateUpperLimit};
    p.onEndFall = &MoveController::hitPlatformToucan;
    p.onStartJump = &MoveController::jumpStartToucan;
    p.onDeathByWater = &MoveController::deathByWaterAnimal;
    p.settings = [](MoveController& mc) {
        mc.velocity().y = 0.0f;
        mc.impulse().y = ConstantsMR::TOUCAN_INITIAL_IMPULSE;
        mc.setGravity(ConstantsMR::TOUCAN_GRAVITY);
        mc.setJumpStrength(ConstantsMR::TOUCAN_JUMP_STRENGTH);
        mc.setState(PlayerStates::Fly);
        mc.setUpperLimit(MoveController::SCREEN_HEIGHT_LIMIT_TOUCAN);
    };
    return p;
}

void MoveController::updateVelocityToucan(float) {
    if (_isTouchingPlatformTimer <= 0.0f) {
        _isOnGround = false;
    }
}

void MoveController::hitPlatformToucan(bool) {
    _isOnGround = true;
}

// A flap adds to the vertical speed the toucan has (the jump's impulse).
void MoveController::jumpStartToucan() {
    playFastSound("ToucanFlap");
}

}  // namespace mr
