#pragma once

#include "game/player/IMainCharacter.h"

namespace mr::test {

// The obstacles' side of a stand-in ape for tests of the run loop and the world: he stands
// at the origin on the ground, runs nowhere and shrugs off every bounce and slowdown. A
// test's fake derives from it and adds the run loop's side.
class StillApe : public IMainCharacter {
  public:
    engine::Vec2 getPosition() const override { return {}; }
    PlayerStates getMoveState() const override { return PlayerStates::Run; }
    float getDesiredVelocity() const override { return 0.0f; }
    bool isTackling() const override { return false; }
    bool isOnCheeta() const override { return false; }
    bool isFalling() const override { return false; }
    bool isTouchingPlatform() const override { return true; }
    void slowHit(float) override {}
    void forceMoveToHeight(float) override {}
    float forceJump(float, float) override { return 0.0f; }
};

}  // namespace mr::test
