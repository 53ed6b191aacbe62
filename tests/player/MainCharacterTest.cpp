/*
 * Checks the main character on the test harness: its collision box, the lifetime of its move
 * controller, its death bookkeeping, the protection of a fast fall and the states of its animator.
 * A test builds its own ApeHarness, starts a run and steps frames, then compares the character
 * with the controller, the statistics or the figure. The order matters: the character has no move
 * controller before startRun().
 */
#include <gtest/gtest.h>

#include "engine/physics/BoxTrigger.h"
#include "player/MoveControllerTestSupport.h"

using namespace mr;
using mr::test::ApeHarness;

TEST(MainCharacter, CollisionBoxStandsOnTheApesFeet) {
    ApeHarness h;
    h.startRun();
    h.frames(5);
    const engine::BoxTrigger* box = h.character->playerCollider();
    ASSERT_NE(box, nullptr);
    EXPECT_TRUE(box->dynamic());
    EXPECT_TRUE(box->isActiveAndEnabled());
    const engine::Rect r = box->worldRect();
    EXPECT_NEAR(r.w, 0.756f, 1e-6f);
    EXPECT_NEAR(r.h, 0.882f, 1e-6f);
    EXPECT_NEAR(r.bottom(), h.mc().position().y, 1e-5f);
    EXPECT_NEAR(r.x + r.w / 2, h.mc().position().x, 1e-5f);
    // The ape's box must be the only one registered, so a box added twice would fail here.
    EXPECT_EQ(h.game.engine().triggers().boxCount(), 1u);
}

TEST(MainCharacter, EachRunGetsAFreshControllerAtTheStartPosition) {
    ApeHarness h;
    EXPECT_EQ(h.character->moveController(), nullptr);
    EXPECT_FALSE(h.character->isVisible());  // hidden on the menu
    h.startRun();
    EXPECT_TRUE(h.character->isVisible());
    const MoveController* first = h.character->moveController();
    ASSERT_NE(first, nullptr);
    // The frame that starts the run also runs its first step.
    EXPECT_NEAR(h.mc().position().x, ConstantsMR::INITIAL_VELOCITY * h.dt(), 1e-5f);
    EXPECT_NEAR(h.mc().getVelocity().x, ConstantsMR::INITIAL_VELOCITY, 0.001f);
    h.runFor(2.0f);
    // The controller must be gone and the scene object back at x = 0 as soon as restart() returns,
    // without a frame in between.
    h.logic->restart(true, true);
    EXPECT_EQ(h.character->moveController(), nullptr);
    EXPECT_FLOAT_EQ(h.character->gameObject().position().x, 0.0f);
    h.startRun();
    EXPECT_NEAR(h.mc().position().x, ConstantsMR::INITIAL_VELOCITY * h.dt(), 1e-5f);
    EXPECT_NEAR(h.mc().getDesiredVelocity(), ConstantsMR::INITIAL_VELOCITY, 0.001f);
    EXPECT_FALSE(h.character->hasBeenRived());
}

TEST(MainCharacter, DeathTypeIsMirroredInTheStatistic) {
    struct Case {
        bool bananaWave;
        DeathType type;
    };
    for (const Case c : {Case{true, DeathType::BananaBall}, Case{false, DeathType::Crash}}) {
        ApeHarness h;
        h.startRun();
        h.frames(10);
        // The first argument picks the death type; the player state is TripDeath in both cases.
        h.character->deathByTrip(c.bananaWave, false);
        EXPECT_EQ(h.character->getPlayerState(), PlayerState::TripDeath);
        EXPECT_EQ(h.character->deathType(), c.type);
        EXPECT_EQ(h.stats->getValue(Stats::DEATH_TYPE), static_cast<int>(c.type));
        EXPECT_FALSE(h.character->isAlive());
        // No frame runs before the checks, so the call itself has to reset the statistic and bring
        // the ape back to life.
        h.logic->restart(false, true);
        EXPECT_EQ(h.stats->getValue(Stats::DEATH_TYPE), static_cast<int>(DeathType::None));
        EXPECT_TRUE(h.character->isAlive());
    }
}

TEST(MainCharacter, FastFallMakesTheApeInvulnerableFor15Frames) {
    ApeHarness h;
    h.startRun();
    h.frames(10);
    // Two units up is clear of the ground line, where the down swipe would be refused.
    h.mc().forceHeight(h.groundLine() + 2.0f);
    h.platform.gestures().swipe(engine::GestureSynth::Swipe::Down, 180.0f);
    ASSERT_GT(h.framesUntil([&] { return h.character->isInvulnerable(); }, 5), 0);
    // Counting starts once the invulnerability has been seen, so the frames the swipe takes are
    // not part of the 15.
    const int frames = h.framesUntil([&] { return !h.character->isInvulnerable(); }, 30);
    EXPECT_EQ(frames, 15);
}

TEST(MainCharacter, TheFigureFollowsTheMovesThroughItsAnimator) {
    ApeHarness h({1280, 720, 1.0 / 60.0, true});
    ASSERT_NE(h.animator, nullptr);
    EXPECT_EQ(h.character->defaultAnimator(), h.animator);
    h.startRun();
    h.frames(10);
    EXPECT_EQ(h.animator->currentStateName(), "Run");
    h.platform.gestures().press();  // jump, then glide once the jump falls
    h.frames(3);
    EXPECT_EQ(h.animator->currentStateName(), "Jump");
    ASSERT_GT(h.framesUntil([&] { return h.mc().isGliding(); }, 60), 0);
    // The controller already reports the glide; the animator gets one more frame to take it up.
    h.frame();
    EXPECT_EQ(h.animator->currentStateName(), "Glide");
    h.platform.gestures().release();
    ASSERT_GT(h.framesUntil([&] { return h.mc().isRunning(); }, 120), 0);
    h.frames(2);
    EXPECT_EQ(h.animator->currentStateName(), "Run");
    h.character->deathByTrip(false, false);
    h.frames(2);
    EXPECT_EQ(h.animator->currentStateName(), "Trip");
    ASSERT_GT(h.framesUntil([&] { return h.logic->IsOnGameOver(); }, 200), 0);
    EXPECT_FLOAT_EQ(h.animator->speed, 0.0f);  // the dead ape's figure stands still
}
