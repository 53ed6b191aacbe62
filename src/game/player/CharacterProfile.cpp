/*
 * Builds the table that gives the movement controller its behaviour for each figure. A factory
 * fills a CharacterProfile with gesture bits, handlers and starting settings, and
 * makeCharacterProfiles() stores the results under their ids. Ids without a stored profile stay
 * empty and find() returns nullptr for them, so a caller must check before using the result.
 */
#include "game/player/CharacterProfile.h"

#include "game/core/ConstantsMR.h"
#include "game/player/MoveController.h"

namespace mr {

const char* characterProfileName(CharacterProfileId id) {
    switch (id) {
        case CharacterProfileId::Default:
            return "default";
        case CharacterProfileId::Hog:
            return "hog";
        case CharacterProfileId::Toucan:
            return "toucan";
        case CharacterProfileId::Water:
            return "water";
        case CharacterProfileId::Turtle:
            return "turtle";
        case CharacterProfileId::Snake:
            return "snake";
        case CharacterProfileId::Count:
            break;
    }
    return "";
}

void CharacterProfileLibrary::set(CharacterProfileId id, CharacterProfile profile) {
    const auto i = static_cast<std::size_t>(id);
    // The unsigned cast turns a negative id into a huge index, so one comparison rejects both
    // ends. Count equals the array size and is rejected too; the profile is then dropped silently.
    if (i < _profiles.size()) {
        _profiles[i] = std::move(profile);
    }
}

const CharacterProfile* CharacterProfileLibrary::find(CharacterProfileId id) const {
    const auto i = static_cast<std::size_t>(id);
    if (i >= _profiles.size() || !_profiles[i]) {
        return nullptr;
    }
    // Points at the library's own entry: it must not outlive the library, and a later set() for
    // the same id changes what it shows.
    return &*_profiles[i];
}

CharacterProfile defaultCharacterProfile() {
    CharacterProfile p;
    p.name = characterProfileName(CharacterProfileId::Default);
    p.gestures = GestureJump | GestureGlide | GestureFastFall | GestureDash;
    p.onUpdateVelocity = {&MoveController::updateRope};
    p.onStartFall = &MoveController::startFallDefault;
    p.onEndFall = &MoveController::endFallDefault;
    p.onStartJump = &MoveController::jumpStartDefault;
    p.onStartFastFall = &MoveController::fastFallStartDefault;
    p.onStartDash = &MoveController::dashStartDefault;
    p.onDeathByWater = &MoveController::deathByWaterDefault;
    p.settings = [](MoveController& mc) {
        mc.setGravity(ConstantsMR::WORLD_GRAVITY);
        mc.setJumpStrength(ConstantsMR::JUMP_STRENGTH);
        mc.setState(PlayerStates::Run);
        // ApeMotion::stepPosition() reads a timer of 0 as no surface underfoot, so a running ape
        // begins to fall unless a contact refills it first.
        mc.setTouchingPlatformTimer(0.0f);
    };
    return p;
}

CharacterProfile hogCharacterProfile() {
    CharacterProfile p;
    p.name = characterProfileName(CharacterProfileId::Hog);
    // The bits are 1 | 4 | 8 = 13; the default profile has 15, the difference being the glide's 2.
    p.gestures = GestureJump | GestureFastFall | GestureDash;
    p.onStartFall = [](MoveController& mc) {
        mc.setAnimBool(MoveController::FallFlag, true);
        mc.setAnimBool(MoveController::OnPlatformFlag, false);
    };
    p.onEndFall = &MoveController::endFallHog;
    p.onStartJump = &MoveController::jumpStartHog;
    p.onStartFastFall = &MoveController::fastFallStartHog;
    p.onDeathByWater = &MoveController::deathByWaterAnimal;
    // Unlike the default settings, these leave the platform timer as it was.
    p.settings = [](MoveController& mc) {
        mc.setGravity(ConstantsMR::WORLD_GRAVITY);
        mc.setJumpStrength(ConstantsMR::JUMP_STRENGTH);
        mc.setState(PlayerStates::Run);
    };
    return p;
}

CharacterProfileLibrary makeCharacterProfiles() {
    CharacterProfileLibrary library;
    library.set(CharacterProfileId::Default, defaultCharacterProfile());
    // Toucan, Water, Turtle and Snake get no entry here, so find() returns nullptr for them.
    library.set(CharacterProfileId::Hog, hogCharacterProfile());
    return library;
}

}  // namespace mr
