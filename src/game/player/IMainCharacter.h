#pragma once

#include "engine/core/Math.h"
#include "game/player/PlayerState.h"

namespace mr {

// What the run loop and the world's obstacles ask of the main character. The character
// component implements it and sits on the object tagged "Player".
class IMainCharacter {
  public:
    virtual ~IMainCharacter() = default;

    virtual void setVisible(bool visible) = 0;
    // A fresh movement controller with the on-foot profile.
    virtual void startRunning() = 0;
    // The movement controller's horizontal velocity in world units per second.
    virtual float horizontalVelocity() const = 0;
    virtual bool isGliding() const = 0;
    virtual PlayerState getPlayerState() const = 0;
    virtual void setDeathType(DeathType type) = 0;

    // What obstacles read and do to the ape.
    // The ape's feet in world units.
    virtual engine::Vec2 getPosition() const = 0;
    virtual PlayerStates getMoveState() const = 0;
    // The run speed the controller is heading for.
    virtual float getDesiredVelocity() const = 0;
    virtual bool isTackling() const = 0;  // in a power dash
    virtual bool isOnCheeta() const = 0;
    virtual bool isFalling() const = 0;
    virtual bool isTouchingPlatform() const = 0;
    // Slows the ape to `slow` times the run speed (bats, slowing obstacles).
    virtual void slowHit(float slow) = 0;
    // Bounces: put the ape's feet at `height`, then throw him up; the impulse given.
    virtual void forceMoveToHeight(float height) = 0;
    virtual float forceJump(float normalFactor, float fastFallFactor) = 0;
    // Whether the ape can go under water: the world offers no way down there otherwise.
    virtual bool canSwim() const { return true; }
};

}  // namespace mr
