/*
 * Advances a body by plain arithmetic on the ApeBody passed in. stepVelocity() turns run speed,
 * impulse and gravity into a velocity, stepPosition() applies it and runs down the surface timer,
 * and land() refills that timer for a runner or ends a fall. The timer ties the steps together:
 * when a running body has used it up without a new contact, stepPosition() turns the run into a
 * fall.
 */
#include "game/player/ApeMotion.h"

#include <algorithm>
#include <cmath>

#include "game/player/MoveController.h"

namespace mr::ApeMotion {

bool inAir(PlayerStates state) {
    return state == PlayerStates::Jump || state == PlayerStates::FastFall ||
           state == PlayerStates::Fly || state == PlayerStates::Swim || state == PlayerStates::Dead;
}

float glideSink(int glideLevel) {
    return static_cast<float>(glideLevel) * MoveController::GLIDE_SINK_PER_LEVEL +
           MoveController::GLIDE_SINK_VELOCITY;
}

int platformLevel(float height, float groundHeight) {
    // Truncation goes toward zero: 2.5 separations up is level 2, and less than one separation
    // below the ground is still level 0.
    return static_cast<int>(std::trunc((height - groundHeight) / ConstantsMR::PLATFORM_SEPARATION));
}

bool stepVelocity(ApeBody& b, float dt) {
    b.desiredVelocity = std::min(b.desiredVelocity + ConstantsMR::HORIZONTAL_ACCELERATION * dt,
                                 ConstantsMR::MAX_VELOCITY);
    // Within 0.002 the speed snaps to its goal, which the proportional approach below would only
    // creep toward. The snap also applies during a power dash.
    if (std::fabs(b.desiredVelocity - b.velocity.x) < 0.002f) {
        b.velocity.x = b.desiredVelocity;
    } else if (!(b.tackleTimer > 0.0f)) {
        b.velocity.x +=
            (b.desiredVelocity - b.velocity.x) * MoveController::VELOCITY_APPROACH_RATE * dt;
    }
    b.velocity.x += b.impulse.x;
    b.velocity.y += b.impulse.y + b.gravity * dt;
    b.impulse = {};
    // The flag makes this report a fall once; land() clears it for the next one.
    if (inAir(b.state) && b.velocity.y < 0.0f && !b.falling) {
        b.falling = true;
        return true;
    }
    return false;
}

ApeMoved stepPosition(ApeBody& b, float groundHeight, float dt) {
    b.lastHeightIndex = (b.lastHeightIndex + 1) % ApeBody::FRAMES_TO_SAVE;
    b.lastHeight[static_cast<std::size_t>(b.lastHeightIndex)] = b.position.y;

    ApeMoved moved;
    const PlayerStates before = b.state;
    b.position.x += b.velocity.x * dt;
    // Taking the larger value bounds how far one step can drop the body, however fast it falls.
    b.position.y += std::max(b.velocity.y * dt, MoveController::MIN_VERTICAL_MOVEMENT_PER_FRAME);
    // Tested before the decrement below, so a contact made after the previous step still counts in
    // full.
    if (before == PlayerStates::Run && b.touchingPlatformTimer <= 0.0f) {
        b.falling = true;
        b.state = PlayerStates::Jump;
        moved.ranOffPlatform = true;
    }
    if (b.falling && b.position.y < groundHeight + ConstantsMR::GROUND_WATER_DISTANCE) {
        ++b.framesInWater;
        // One step below the line is not enough: the count must reach 2 in consecutive steps, and
        // a step that is above it or not falling starts over.
        moved.drowning = b.framesInWater >= 2;
    } else {
        b.framesInWater = 0;
    }
    b.touchingPlatformTimer -= dt;
    return moved;
}

ApeLanding land(ApeBody& b, float height, bool canIgnore, float groundHeight) {
    // A fastFallPlatformHeight of 0 skips nothing. At 2, a body whose raised height is on level 2
    // or 3 passes through, while one on level 1 can land.
    if (canIgnore && b.fastFallPlatformHeight > 0 &&
        platformLevel(b.position.y + ConstantsMR::PLATFORM_COLLISION_THRESHOLD, groundHeight) >=
            b.fastFallPlatformHeight) {
        return ApeLanding::None;
    }
    // A flying body lands only on surfaces that cannot be ignored.
    const bool fromAir = b.state == PlayerStates::Jump || b.state == PlayerStates::FastFall ||
                         b.state == PlayerStates::Dead ||
                         (b.state == PlayerStates::Fly && !canIgnore);
    if (fromAir && b.falling) {
        b.position.y = height;
        b.falling = false;
        return ApeLanding::FromAir;
    }
    if (b.state == PlayerStates::Run &&
        std::fabs(height - b.position.y) < ConstantsMR::RUNNING_PLATFORM_COLLISION_THRESHOLD) {
        b.position.y = height;
        b.velocity.y = 0.0f;
        b.touchingPlatformTimer = ConstantsMR::TOUCHING_PLATFORM_MIN_TIME;
        return ApeLanding::Running;
    }
    return ApeLanding::None;
}

void settleAfterLanding(ApeBody& b) {
    b.velocity.y = 0.0f;
    b.touchingPlatformTimer = ConstantsMR::TOUCHING_PLATFORM_MIN_TIME;
    b.fastFallPlatformHeight = 0;
}

}  // namespace mr::ApeMotion
