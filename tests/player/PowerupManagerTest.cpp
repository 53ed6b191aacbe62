/*
 * Drives the dash bar through a headless run and checks its value after bananas, elapsed time, a
 * dash, resets and a debug key. Bananas go in through the game logic and the result is read back
 * from the powerup manager, so the path between them is covered too. The bar ranges from 0 to 1,
 * and bananas fill it only once a run has started.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "player/MoveControllerTestSupport.h"

using namespace mr;
using mr::test::ApeHarness;
using Swipe = mr::engine::GestureSynth::Swipe;

TEST(PowerupManager, ElevenScoreBananasFillTheBar) {
    ApeHarness h;
    h.startRun();
    for (int i = 1; i <= 11; ++i) {
        h.logic->addBanana(1);  // a score banana reaches the counter
        EXPECT_NEAR(h.powerups->getPowerDashValue(), std::min(1.0f, i / 11.0f), 1e-6f);
        EXPECT_EQ(h.powerups->isPowerDashReady(), i == 11) << i;
    }
    // A twelfth banana must not push the full bar past 1.
    h.logic->addBanana(1);
    EXPECT_FLOAT_EQ(h.powerups->getPowerDashValue(), 1.0f);
}

TEST(PowerupManager, BananasOnlyCountWhilePlaying) {
    ApeHarness h;
    h.logic->addBanana(1);
    EXPECT_FLOAT_EQ(h.powerups->getPowerDashValue(), 0.0f);
}

TEST(PowerupManager, APartlyFilledBarDrainsSlowlyWhilePlaying) {
    struct Case {
        float start;
        float afterOneSecond;
    };
    // bar += dt * (bar / -11 * 0.06): 0.545 % of its value per second.
    for (const Case c :
         {Case{0.5f, 0.5f * std::exp(-0.06f / 11.0f)}, Case{0.9f, 0.9f * std::exp(-0.06f / 11.0f)},
          Case{1.0f, 1.0f}, Case{0.0f, 0.0f}}) {
        ApeHarness h;
        h.startRun();
        h.powerups->setPowerDashValue(c.start);
        h.runFor(1.0f);
        // From 0.5 the bar falls to about 0.49728; a full bar is exempt and stays at 1.
        EXPECT_NEAR(h.powerups->getPowerDashValue(), c.afterOneSecond, 2e-6f) << c.start;
    }
    ApeHarness menu;  // no drain outside a run
    menu.powerups->setPowerDashValue(0.5f);
    menu.frames(60);
    EXPECT_FLOAT_EQ(menu.powerups->getPowerDashValue(), 0.5f);
}

TEST(PowerupManager, TheDashShowsItsTimeOnTheBarAndBananasDoNotAddMeanwhile) {
    ApeHarness h;
    h.startRun();
    h.frames(30);
    h.powerups->setPowerDashFull();
    h.swipe(Swipe::Right);
    ASSERT_GT(h.framesUntil([&] { return h.mc().getMoveState() == PlayerStates::Tackle; }, 10), 0);
    h.frames(10);
    const float shown = h.powerups->getPowerDashValue();
    // During the dash the bar is the remaining tackle time as a fraction of the whole.
    EXPECT_NEAR(shown, h.mc().tackleTimer() / ConstantsMR::TACKLE_TIME, 1e-6f);
    EXPECT_LT(shown, 1.0f);
    h.logic->addBanana(1);
    // No frame runs after the banana, so only the banana could have changed the bar.
    EXPECT_FLOAT_EQ(h.powerups->getPowerDashValue(), shown);
    ASSERT_GT(h.framesUntil([&] { return !h.mc().isOnTackle(); }, 100), 0);
    EXPECT_FLOAT_EQ(h.powerups->getPowerDashValue(), 0.0f);
    h.logic->addBanana(1);
    EXPECT_NEAR(h.powerups->getPowerDashValue(), 1.0f / 11.0f, 1e-6f);
}

TEST(PowerupManager, TheBarSurvivesARevivePartialResetAndAFullResetEmptiesIt) {
    ApeHarness h;
    h.startRun();
    h.powerups->setPowerDashValue(0.5f);
    // The partial reset comes first, because the full one empties the bar.
    h.logic->restart(true, false);
    EXPECT_FLOAT_EQ(h.powerups->getPowerDashValue(), 0.5f);
    h.logic->restart(false, true);
    EXPECT_FLOAT_EQ(h.powerups->getPowerDashValue(), 0.0f);
}

TEST(PowerupManager, DebugKeyFillsTheBar) {
    ApeHarness h;
    h.startRun();
    h.platform.queueKey(engine::Key::Debug1);
    // The queued key takes effect once a frame runs.
    h.frame();
    EXPECT_TRUE(h.powerups->isPowerDashReady());
}
