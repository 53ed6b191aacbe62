#pragma once

#include <array>

#include "engine/core/Math.h"
#include "game/core/ConstantsMR.h"
#include "game/player/PlayerState.h"

namespace mr {

// The ape's body as its physics sees it: where it is, how it moves, and the few flags and
// timers the steps read. The movement controller steps its own ape with it every frame and
// the autoplay bot steps its predicted apes, so both follow one model of the jump, the
// glide's sink, the fall and the landing.
struct ApeBody {
    static constexpr int FRAMES_TO_SAVE = 3;

    engine::Vec2 position;
    engine::Vec2 velocity{ConstantsMR::INITIAL_VELOCITY, 0.0f};
    engine::Vec2 impulse;
    float gravity = ConstantsMR::WORLD_GRAVITY;
    float desiredVelocity = ConstantsMR::INITIAL_VELOCITY;
    float touchingPlatformTimer = 0.0f;
    float tackleTimer = 0.0f;  // while a power dash lasts the run speed is not approached
    PlayerStates state = PlayerStates::Run;
    bool falling = false;
    int fastFallPlatformHeight = 0;  // a fast fall passes through platforms at this level up
    std::array<float, FRAMES_TO_SAVE> lastHeight{};  // heights of the last steps (a ring)
    int lastHeightIndex = 0;
    int framesInWater = 0;
};

// What happened in a position step.
struct ApeMoved {
    bool ranOffPlatform = false;  // the ape ran off its surface and now falls
    bool drowning = false;        // the ape has been below the water line long enough
};

enum class ApeLanding {
    None,     // no contact with this surface
    FromAir,  // the fall ended on it; call settleAfterLanding() once the landing is handled
    Running,  // the ape ran along it
};

// One step of the ape's physics, in the order a frame makes it: stepVelocity, then
// stepPosition, then the contacts (land). Pure: no allocation, no events; the
// caller reacts to what a step reports (the start of a fall, a landing) with its own rules.
namespace ApeMotion {

// Speed speeds up toward the run speed (not during a power dash), the impulse and gravity
// apply. True when a fall begins: the ape in the air has started to come down.
bool stepVelocity(ApeBody& body, float dt);

// Remembers the height, moves the ape, counts the frames it spends below the water line
// (`groundHeight` + GROUND_WATER_DISTANCE) while falling, and lets the last surface contact
// wear off.
ApeMoved stepPosition(ApeBody& body, float groundHeight, float dt);

// A surface at `height` under the ape. A fast fall passes through platforms that may be
// ignored (`canIgnore`) at its level or above. A falling ape in the air lands on it (its
// speed is kept for the landing's handlers until settleAfterLanding); a running ape close
// to it follows it.
ApeLanding land(ApeBody& body, float height, bool canIgnore, float groundHeight);
void settleAfterLanding(ApeBody& body);

// The platform level (0 on the ground) of a height.
int platformLevel(float height, float groundHeight);

bool inAir(PlayerStates state);

// The glide's sinking speed with the glide upgrade at `glideLevel`.
float glideSink(int glideLevel);

}  // namespace ApeMotion

}  // namespace mr
