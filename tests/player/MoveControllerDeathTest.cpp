#include <gtest/gtest.h>

#include "player/MoveControllerTestSupport.h"

using namespace mr;
using mr::test::ApeHarness;

namespace {

// Seconds from the trip's second landing to the run loop's game over.
struct TripTiming {
    float afterSecondLanding = -1.0f;
    int landings = 0;
};

TripTiming tripAndWait(ApeHarness& h, const std::function<void()>& onSlideOver = {}) {
    TripTiming timing;
    h.character->deathByTrip(false, false);
    h.frame();  // the trip throws the ape up: not a landing
    bool slideOver = false;
    float since = 0.0f;
    float vy = h.mc().getVelocity().y;
    for (int i = 0; i < 1000 && !h.logic->IsOnGameOver(); ++i) {
        h.frame();
        // Only a landing (or the trip's bounce) raises the vertical speed; landings on the
        // ground the ape already lies on leave it at one gravity step.
        const bool landed = h.mc().getVelocity().y > vy + 0.1f;
        vy = h.mc().getVelocity().y;
        if (landed && timing.landings < 2) {
            ++timing.landings;
            since = 0.0f;
        } else if (timing.landings == 2) {
            since += h.dt();
        }
        if (timing.landings == 2 && !slideOver && h.mc().getVelocity().x == 0.0f) {
            slideOver = true;
            if (onSlideOver) {
                onSlideOver();
            }
        }
    }
    if (h.logic->IsOnGameOver()) {
        timing.afterSecondLanding = since;
    }
    return timing;
}

}  // namespace

TEST(MoveControllerDeath, TripEndsTheRunAfterTheSlideAndALastSecondCutShortBySolidGround) {
    ApeHarness h;
    h.startRun();
    h.frames(60);
    const TripTiming t = tripAndWait(h);
    EXPECT_EQ(h.character->getPlayerState(), PlayerState::TripDeath);
    EXPECT_EQ(h.stats->getValue(Stats::DEATH_TYPE), static_cast<int>(DeathType::Crash));
    EXPECT_EQ(t.landings, 2);
    // 0.7 s slide; the next touch of solid ground ends the last second at once; 0.1 s.
    EXPECT_GE(t.afterSecondLanding, 0.8f - h.dt());
    EXPECT_LE(t.afterSecondLanding, 0.8f + 3.0f * h.dt());
}

TEST(MoveControllerDeath, TripWithNothingUnderTheApeWaitsTheWholeLastSecond) {
    ApeHarness h;
    h.character->flatGround = false;
    h.surface = {true, h.groundLine(), false, false};
    h.logic->currentYoffset = -100.0f;  // the water line far below: the ape may fall a while
    h.startRun();
    h.frames(60);
    const TripTiming t = tripAndWait(h, [&] { h.surface.enabled = false; });
    EXPECT_EQ(t.landings, 2);
    EXPECT_NEAR(t.afterSecondLanding, 0.7f + 1.0f + 0.1f, 3.0f * h.dt());
}

TEST(MoveControllerDeath, TripOnBreakableGroundFallsThroughInTheLastPhase) {
    ApeHarness h;
    h.character->flatGround = false;
    h.surface = {true, h.groundLine(), false, true};
    h.startRun();
    h.frames(60);
    const TripTiming t = tripAndWait(h);
    EXPECT_EQ(t.landings, 2);  // breakable ground holds the tumbling ape
    // Then it drops through, reaches the water line and drowns.
    EXPECT_GT(t.afterSecondLanding, 0.8f + 0.1f);
    EXPECT_LT(t.afterSecondLanding, 0.7f + 1.0f);
    EXPECT_EQ(h.character->deathType(), DeathType::Water);
    EXPECT_TRUE(h.heard("ObjectFallWater"));
}

TEST(MoveControllerDeath, FrontalCrashPutsTheApeAgainstTheObstacleAndEndsTheRun) {
    ApeHarness h;
    h.startRun();
    h.frames(60);
    const float left = h.mc().position().x + 0.3f;
    h.character->deathByHit(left, "BreakRock");
    EXPECT_EQ(h.character->getPlayerState(), PlayerState::NormalDeath);
    EXPECT_FLOAT_EQ(h.mc().position().x, left);
    EXPECT_FLOAT_EQ(h.character->gameObject().position().x, left);
    EXPECT_FLOAT_EQ(h.camera->SCREEN_MARGIN, -1.5f);
    EXPECT_EQ(h.stats->getValue(Stats::DEATH_TYPE), static_cast<int>(DeathType::Crash));
    EXPECT_TRUE(h.heard("BreakRock"));
    float t = 0.0f;
    while (!h.logic->IsOnGameOver() && t < 1.0f) {
        h.frame();
        t += h.dt();
    }
    EXPECT_NEAR(t, 0.1f, 1.01f * h.dt());
    // A second death is ignored.
    h.character->deathByTrip(true, false);
    EXPECT_EQ(h.character->getPlayerState(), PlayerState::NormalDeath);
    EXPECT_EQ(h.character->deathType(), DeathType::Crash);
}

TEST(MoveControllerDeath, FallingBelowTheGroundLineDrowns) {
    ApeHarness h;
    h.startRun();
    h.frames(30);
    h.character->flatGround = false;
    ASSERT_GT(h.framesUntil([&] { return h.logic->IsOnGameOver(); }, 200), 0);
    EXPECT_EQ(h.stats->getValue(Stats::DEATH_TYPE), static_cast<int>(DeathType::Water));
    EXPECT_FALSE(h.character->isVisible());
    EXPECT_TRUE(h.heard("ObjectFallWater"));
    EXPECT_LT(h.mc().position().y, h.groundLine() - 0.5f);
    EXPECT_FLOAT_EQ(h.camera->SCREEN_MARGIN, -1.5f);
}

TEST(MoveControllerDeath, FallingOutOfTheTreetopReturnsToTheAreaBelow) {
    ApeHarness h;
    h.startRun();
    h.frames(30);
    h.logic->switchArea(eArea::TREE_TOP);
    EXPECT_FLOAT_EQ(h.mc().groundHeight(), 3.3f + 0.46f);
    // Thrown up into the treetop, he falls back out with nothing to land on.
    h.character->flatGround = false;
    ASSERT_GT(h.framesUntil([&] { return h.logic->currentAreaType == eArea::JUNGLE; }, 180), 0);
    h.character->flatGround = true;
    h.frames(60);
    EXPECT_FALSE(h.logic->IsOnGameOver());
    EXPECT_EQ(h.mc().getMoveState(), PlayerStates::Run);
    EXPECT_NEAR(h.mc().position().y, h.groundLine(), 0.011f);
}
