#pragma once

#include "game/player/PlayerState.h"

namespace mr {

// What the run loop asks of the main character. The character component implements it
// and sits on the object tagged "Player".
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
    // Whether the ape can go under water: the world offers no way down there otherwise.
    virtual bool canSwim() const { return true; }
};

}  // namespace mr
