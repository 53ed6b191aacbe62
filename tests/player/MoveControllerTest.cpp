/*
 * Tests the ape's move controller by stepping a simulated game frame by frame: running, jumping,
 * gliding, fast falls, landings, the power dash, slowdowns, revival and the gesture subscriptions.
 * Input reaches it as synthetic touches and swipes or by firing the input manager's lists
 * directly, and results are read from the controller, the statistics, the sounds heard and the
 * camera. Times are sums of frame lengths, so most timing checks allow about one frame of error.
 * Where ground contact must be exact, a test switches the harness's ground off and calls
 * hitPlatform() itself.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>

#include "player/MoveControllerTestSupport.h"

using namespace mr;
using mr::test::ApeHarness;
using Swipe = mr::engine::GestureSynth::Swipe;

// The height read after a frame still contains that frame's gravity step. At 60 frames a second
// this is 36 / 60 / 60 = 0.01 below the ground line.
TEST(MoveController, ANewRunStandsOnTheFlatGroundAndRuns) {
    ApeHarness h;
    h.startRun();
    ASSERT_NE(h.character->moveController(), nullptr);
    h.frames(120);
    EXPECT_EQ(h.mc().getMoveState(), PlayerStates::Run);
    // Gravity acts in every step; the ground puts the ape back on its line before the next.
    EXPECT_NEAR(h.mc().position().y, h.groundLine() - 36.0f * h.dt() * h.dt(), 1e-5f);
    // Two seconds at the starting speed of 4.2 give 8.4, so 8.0 leaves a little room.
    EXPECT_GT(h.mc().position().x, 8.0f);  // about two seconds at 4.2
    EXPECT_TRUE(h.mc().isTouchingPlatform());
    // The scene object follows the controller.
    EXPECT_FLOAT_EQ(h.character->gameObject().position().x, h.mc().position().x);
}

// Running the same jump at two frame lengths shows that its height and duration depend on the
// frame rate only through the step error.
TEST(MoveController, JumpApexIsThreeTenthsOfASecondAfterTakeOff) {
    // 10.8 upward against gravity 36: apex 1.62 up after 0.3 s. The step integration
    // (velocity first, then position) reaches 36 * dt * 0.3 / 2 less than that.
    struct Case {
        double frameSeconds;
    };
    for (const Case c : {Case{1.0 / 60.0}, Case{1.0 / 240.0}}) {
        ApeHarness h({1280, 720, c.frameSeconds});
        h.startRun();
        h.frames(30);
        const float takeOff = h.mc().position().y;
        h.tap();  // finger down: the jump; finger up in the next frame: no glide
        // The tap has already used two frames, one for the finger down and one for the finger up,
        // so the clock starts at two steps.
        float t = h.dt() * 2.0f;
        float apex = h.mc().position().y - takeOff;
        float apexTime = 0.0f;
        // The loop runs while the ape still rises, and the time is noted only when a frame sets a
        // new highest point.
        while (h.mc().getVelocity().y > 0.0f) {
            h.frame();
            t += h.dt();
            if (h.mc().position().y - takeOff > apex) {
                apex = h.mc().position().y - takeOff;
                apexTime = t;
            }
        }
        const float dt = static_cast<float>(c.frameSeconds);
        SCOPED_TRACE(testing::Message()
                     << "frame " << c.frameSeconds << " apex " << apex << " at " << apexTime);
        EXPECT_NEAR(apexTime, 0.3f, dt * 1.01f);
        // At 1/60 s the step error is 18 / 60 * 0.3 = 0.09, so the expected apex is 1.53; at 1/240
        // s it is 0.0225, which gives about 1.6.
        EXPECT_NEAR(apex, 1.62f - 18.0f * dt * 0.3f, 0.01f);
        EXPECT_EQ(h.stats->getValue(Stats::JUMPS_PLAYER), 1);
        EXPECT_TRUE(h.heard("Jump"));
    }
}

// The expected speed is 4.2 + 0.036 * t: 6.36 after 60 s and 7.8 after 100 s. It reaches 8.7 after
// 125 s and stays there, where uncapped growth would give 9.24 after 140 s.
TEST(MoveController, RunSpeedGrowsLinearlyToItsCap) {
    ApeHarness h;
    h.startRun();
    struct Case {
        float at;
        float speed;
    };
    // The time runs on across the cases within one run, so the cases must stay in ascending order.
    float t = 0.0f;
    int airborneFrames = 0;
    for (const Case c :
         {Case{60.0f, 6.36f}, Case{100.0f, 7.8f}, Case{125.0f, 8.7f}, Case{140.0f, 8.7f}}) {
        // The small slack keeps rounding in the summed time from adding a frame.
        while (t < c.at - 1e-4f) {
            h.frame();
            t += h.dt();
            airborneFrames += h.mc().getMoveState() != PlayerStates::Run ? 1 : 0;
        }
        EXPECT_NEAR(h.mc().getDesiredVelocity(), c.speed, 0.01f) << "at " << c.at << " s";
        EXPECT_NEAR(h.mc().getVelocity().x, h.mc().getDesiredVelocity(), 0.01f);
    }
    EXPECT_LE(h.mc().getDesiredVelocity(), ConstantsMR::MAX_VELOCITY);
    // The ape must not lose the ground for even one frame, at any speed up to the cap.
    EXPECT_EQ(airborneFrames, 0);
}

// The two heights bracket the limit: a swipe at 0.7 above the ground line is refused and one at
// 0.8 is accepted. A refused swipe must also leave no trace, neither the start event nor the
// sound.
TEST(MoveController, FastFallNeedsTheApeClearlyAboveTheGroundLine) {
    struct Case {
        float height;
        bool accepted;
    };
    for (const Case c : {Case{0.7f, false}, Case{0.8f, true}}) {
        ApeHarness h;
        h.startRun();
        h.frames(10);
        int fastFalls = 0;
        h.character->slots.onStartFastFall.add([&] { ++fastFalls; });
        // Held at the height, as the tutorial holds the ape, so the swipe meets it there.
        h.mc().stopPlayerMovement();
        h.mc().forceHeight(h.groundLine() + c.height);
        h.swipe(Swipe::Down);
        h.frames(6);
        SCOPED_TRACE(testing::Message() << "height " << c.height);
        EXPECT_EQ(h.mc().getMoveState() == PlayerStates::FastFall, c.accepted);
        EXPECT_EQ(fastFalls, c.accepted ? 1 : 0);
        EXPECT_EQ(h.heard("SwipeDown"), c.accepted);
    }
}

// The level the ape stood on when it swiped decides what it passes. From level 2 it drops through
// a passable platform of level 2, lands on a passable one of level 1, and lands on a level 2
// platform that is not passable.
TEST(MoveController, FastFallPassesThroughPassablePlatformsOfItsOwnLevelAndAbove) {
    struct Case {
        int platformLevel;
        bool canIgnore;
        bool lands;
    };
    for (const Case c : {Case{2, true, false}, Case{1, true, true}, Case{2, false, true}}) {
        ApeHarness h;
        h.startRun();
        h.character->flatGround = false;
        // Standing on a platform of level 2.
        const float level2 = h.groundLine() + 2.0f * ConstantsMR::PLATFORM_SEPARATION;
        h.surface = {true, level2, true, false};
        // The ape has to rest here for a few frames so that the controller records level 2 as its
        // current platform before the swipe.
        h.mc().setPosition({h.mc().position().x, level2});
        h.frames(5);
        ASSERT_EQ(h.mc().getMoveState(), PlayerStates::Run);
        ASSERT_EQ(h.mc().currentPlatformHeight(), 2);
        // With the surface gone nothing in the harness catches the ape, so the only contact during
        // the fall is the one reported by hand below.
        h.surface.enabled = false;
        h.swipe(Swipe::Down);
        ASSERT_GT(
            h.framesUntil([&] { return h.mc().getMoveState() == PlayerStates::FastFall; }, 10), 0);
        const float top =
            h.groundLine() + static_cast<float>(c.platformLevel) * ConstantsMR::PLATFORM_SEPARATION;
        // The contact is reported only once the ape has come down to the platform's top, as it
        // would be in a real fall.
        ASSERT_GT(h.framesUntil([&] { return h.mc().position().y <= top; }, 120), 0);
        SCOPED_TRACE(testing::Message()
                     << "level " << c.platformLevel << " passable " << c.canIgnore);
        // The return value tells whether the ape landed, and it must agree with the change back to
        // Run.
        EXPECT_EQ(h.mc().hitPlatform(top, c.canIgnore, false), c.lands);
        EXPECT_EQ(h.mc().getMoveState() == PlayerStates::Run, c.lands);
    }
}

// The limit for a hard landing lies between 11.3 and 11.4 downward. The shake does not grow with
// the impact: 11.4 and 20 must give the same duration and strength.
TEST(MoveController, HardLandingShakesTheCameraAndRolls) {
    struct Case {
        float landingVelocity;
        bool hard;
    };
    for (const Case c :
         {Case{-11.4f, true}, Case{-11.3f, false}, Case{-20.0f, true}, Case{-2.0f, false}}) {
        ApeHarness h;
        h.startRun();
        // A shake still running from the start would make the soft landings look hard.
        h.frames(200);                    // the starting shake is over
        h.character->flatGround = false;  // no ground: the ape starts to fall
        ASSERT_GT(h.framesUntil([&] { return h.mc().isFalling(); }, 10), 0);
        // The speed is written straight into the controller and the contact follows without a
        // frame between, so gravity cannot shift it across the limit.
        h.mc().velocity().y = c.landingVelocity;
        ASSERT_TRUE(h.mc().hitPlatform(h.mc().position().y, false, false));
        SCOPED_TRACE(testing::Message() << "landing at " << c.landingVelocity);
        EXPECT_EQ(h.mc().getMoveState(), PlayerStates::Run);
        EXPECT_EQ(h.heard("Roll"), c.hard);
        EXPECT_EQ(h.camera->shakeDuration() > 0.0f, c.hard);
        if (c.hard) {
            EXPECT_FLOAT_EQ(h.camera->shakeDuration(), 0.133333f);
            EXPECT_FLOAT_EQ(h.camera->shakeStrength(), 0.5f / 23.0f);
        }
    }
}

TEST(MoveController, PowerDashWindsUpDashesAtThreeTimesTheRunSpeedAndStaysInvincible) {
    ApeHarness h;
    h.startRun();
    h.frames(60);
    const float ground = h.groundLine();
    h.powerups->setPowerDashFull();
    h.swipe(Swipe::Right);  // the finger that starts it makes the ape jump first
    ASSERT_GT(h.framesUntil([&] { return h.mc().getMoveState() == PlayerStates::Tackle; }, 10), 0);
    EXPECT_EQ(h.stats->getValue(Stats::USED_POWER_DASHES), 1);
    EXPECT_TRUE(h.heard("powerDash"));
    // The frame in which Tackle was first seen already belongs to the wind-up, so the sum starts
    // with one step.
    float windUp = h.dt();
    float fast = 0.0f;
    float after = 0.0f;
    bool heightHeld = true;
    // A frame is booked by the speed it leaves behind. The frame that leaves Tackle is no longer
    // fast, so it lands in the wind-up sum and is taken out again after the loop.
    while (h.mc().getMoveState() == PlayerStates::Tackle) {
        heightHeld = heightHeld && h.mc().position().y == ground;
        h.frame();
        // The dash runs at three times the run speed; 2.9 leaves room for rounding and is still
        // far above the wind-up.
        const bool dashing = h.mc().getVelocity().x > 2.9f * h.mc().getDesiredVelocity();
        (dashing ? fast : windUp) += h.dt();
        EXPECT_TRUE(h.mc().isInvincible());
    }
    windUp -= h.dt();  // the frame that ended the dash
    EXPECT_TRUE(heightHeld) << "the dash snaps back to the height before the jump";
    EXPECT_FLOAT_EQ(h.powerups->getPowerDashValue(), 0.0f);
    // After-time: invincible, and a new dash is refused even with a full bar.
    h.powerups->setPowerDashValue(1.0f);
    h.swipe(Swipe::Right);
    // The move state has already left Tackle here, so isOnTackle() is what marks the after-time.
    while (h.mc().isOnTackle()) {
        EXPECT_TRUE(h.mc().isInvincible());
        EXPECT_NE(h.mc().getMoveState(), PlayerStates::Tackle);
        after += h.dt();
        h.frame();
    }
    const float dt = h.dt();
    EXPECT_NEAR(windUp, 0.31f, dt * 1.01f);
    EXPECT_NEAR(fast, 0.36f, dt * 1.01f);
    EXPECT_NEAR(after, 0.2f, dt * 1.01f);
    // The swipe made during the after-time must not have been counted as a second dash.
    EXPECT_EQ(h.stats->getValue(Stats::USED_POWER_DASHES), 1);
    // Once the after-time is over the full bar dashes again.
    h.frames(30);
    h.swipe(Swipe::Right);
    EXPECT_GT(h.framesUntil([&] { return h.mc().getMoveState() == PlayerStates::Tackle; }, 10), 0);
    EXPECT_EQ(h.stats->getValue(Stats::USED_POWER_DASHES), 2);
}

TEST(MoveController, DashNeedsAFullBar) {
    ApeHarness h;
    h.startRun();
    h.frames(10);
    // One eleventh short of full, about 0.91, must not be enough.
    h.powerups->setPowerDashValue(10.0f / 11.0f);
    h.swipe(Swipe::Right);
    h.frames(8);
    EXPECT_EQ(h.stats->getValue(Stats::USED_POWER_DASHES), 0);
    EXPECT_NE(h.mc().getMoveState(), PlayerStates::Tackle);
}

// A tap just before touchdown is remembered for one step only. The flight length is measured first
// in a run of its own, then the same jump is repeated with a second tap placed a chosen number of
// frames before the landing.
TEST(MoveController, ATapInTheStepBeforeTheLandingJumpsRightAfterIt) {
    // Frames from the tap's frame to the frame in which the landing is reported.
    int flight = 0;
    {
        ApeHarness h;
        h.startRun();
        h.frames(20);
        // Both touch phases are queued before a single frame, so the whole tap is over within it
        // and no glide starts.
        h.platform.queueTouch({1, engine::TouchPhase::Began, {640, 360}});
        h.platform.queueTouch({1, engine::TouchPhase::Ended, {640, 360}});
        h.frame();
        flight = h.framesUntil([&] { return h.mc().getMoveState() == PlayerStates::Run; });
        // The earliest second tap comes 10 frames before the landing, so the flight must be long
        // enough to leave frames to wait before it.
        ASSERT_GT(flight, 20);
    }
    struct Case {
        int framesBeforeLanding;  // 0: the tap comes in the frame the landing is reported
        bool jumpsAgain;
    };
    for (const Case c : {Case{0, true}, Case{1, false}, Case{10, false}}) {
        ApeHarness h;
        h.startRun();
        h.frames(20);
        h.platform.queueTouch({1, engine::TouchPhase::Began, {640, 360}});
        h.platform.queueTouch({1, engine::TouchPhase::Ended, {640, 360}});
        h.frame();
        // With a flight of 36 frames, for example, case 0 waits 35 so that the next frame is the
        // landing one, and case 10 waits 25.
        h.frames(flight - 1 - c.framesBeforeLanding);
        ASSERT_EQ(h.mc().getMoveState(), PlayerStates::Jump);
        ASSERT_TRUE(h.mc().isFalling());
        h.platform.queueTouch({2, engine::TouchPhase::Began, {640, 360}});
        h.platform.queueTouch({2, engine::TouchPhase::Ended, {640, 360}});
        // These frames reach up to and include the one in which the undisturbed jump would land.
        h.frames(c.framesBeforeLanding + 1);
        SCOPED_TRACE(testing::Message() << c.framesBeforeLanding << " frames before landing");
        if (c.jumpsAgain) {
            EXPECT_EQ(h.stats->getValue(Stats::JUMPS_PLAYER), 2);
            EXPECT_EQ(h.mc().getMoveState(), PlayerStates::Jump);
            h.frame();  // the retried jump's impulse acts in the next step
            EXPECT_GT(h.mc().getVelocity().y, 10.0f);
        } else {
            // The finger's press glides for a moment, so the landing may come a bit later;
            // the tap itself is forgotten.
            EXPECT_GT(h.framesUntil([&] { return h.mc().getMoveState() == PlayerStates::Run; }, 60),
                      -1);
            // A few more frames on the ground would reveal a jump that was only delayed.
            h.frames(5);
            EXPECT_EQ(h.stats->getValue(Stats::JUMPS_PLAYER), 1);
            EXPECT_EQ(h.mc().getMoveState(), PlayerStates::Run);
        }
    }
}

// A glide replaces gravity with a fixed sink speed: gravity reads 0 while it lasts, and releasing
// the finger must bring the world's value back. The start event fires once, however long the
// finger stays down.
TEST(MoveController, HoldingTheFingerGlidesAtTheSinkSpeedOnceTheJumpFalls) {
    ApeHarness h;
    h.startRun();
    h.frames(10);
    int glides = 0;
    h.character->slots.onStartGlide.add([&] { ++glides; });
    h.platform.gestures().press();
    ASSERT_GT(h.framesUntil([&] { return h.mc().isGliding(); }, 60), 0);
    EXPECT_EQ(glides, 1);
    h.frames(5);
    EXPECT_FLOAT_EQ(h.mc().getVelocity().y, -2.4f);  // shop level 0
    EXPECT_FLOAT_EQ(h.mc().gravity(), 0.0f);
    h.platform.gestures().release();
    h.frames(2);
    EXPECT_FALSE(h.mc().isGliding());
    EXPECT_FLOAT_EQ(h.mc().gravity(), ConstantsMR::WORLD_GRAVITY);
}

// The ape keeps its Run state for a short while after the ground is gone, so a brief gap in the
// contact does not count as a fall. At 60 frames a second, 50 ms are three frames.
TEST(MoveController, RunningOffAnEdgeFallsAfterTheContactHasBeenMissingFor50ms) {
    ApeHarness h;
    h.startRun();
    h.frames(10);
    h.character->flatGround = false;
    float t = 0.0f;
    while (h.mc().getMoveState() == PlayerStates::Run) {
        h.frame();
        t += h.dt();
    }
    EXPECT_TRUE(h.mc().isFalling());
    EXPECT_NEAR(t, ConstantsMR::TOUCHING_PLATFORM_MIN_TIME, h.dt() * 1.01f);
}

// The limit itself does not count: at exactly 500 m the request has no effect. The distance is set
// before the request, because the request depends on it.
TEST(MoveController, ASlowdownOnlyHappensBeyond500m) {
    struct Case {
        float meters;
        bool slows;
    };
    for (const Case c : {Case{400.0f, false}, Case{500.0f, false}, Case{600.0f, true}}) {
        ApeHarness h;
        h.startRun();
        h.frames(600);
        h.logic->meters = c.meters;
        // A reduction of 0.4 over 10 s starts at 1 - 0.4 = 0.6 of the run speed and fades evenly,
        // so 5 s later the loss has halved to 0.2 and the ratio is 0.8.
        h.mc().temporalVelocityReduction(10.0f, 0.4f);
        h.frame();
        SCOPED_TRACE(testing::Message() << c.meters << " m");
        const float ratio = h.mc().getVelocity().x / h.mc().getDesiredVelocity();
        EXPECT_NEAR(ratio, c.slows ? 0.6f : 1.0f, 0.002f);
        if (!c.slows) {
            continue;
        }
        h.runFor(5.0f);
        EXPECT_NEAR(h.mc().getVelocity().x / h.mc().getDesiredVelocity(), 0.8f, 0.005f);
        // Just over 10 s have passed in all, so nothing of the reduction may be left.
        h.runFor(5.1f);
        EXPECT_NEAR(h.mc().getVelocity().x / h.mc().getDesiredVelocity(), 1.0f, 0.002f);
    }
}

TEST(MoveController, APowerDashCancelsTheSlowdown) {
    ApeHarness h;
    h.startRun();
    h.frames(30);
    h.logic->meters = 800.0f;
    h.mc().temporalVelocityReduction(10.0f, 0.4f);
    h.frames(30);
    h.powerups->setPowerDashFull();
    h.swipe(Swipe::Right);
    // Waits until the dash and its after-time are over and the ape is back on the ground.
    ASSERT_GT(
        h.framesUntil(
            [&] { return !h.mc().isOnTackle() && h.mc().getMoveState() == PlayerStates::Run; },
            200),
        0);
    // The slowdown was asked to last 10 s and much less has passed, so without the cancelling the
    // ape would still be clearly slower than its run speed.
    h.runFor(2.0f);
    EXPECT_NEAR(h.mc().getVelocity().x, h.mc().getDesiredVelocity(), 0.01f);
}

// The desired speed survives a revive in both cases: after 30 s it is 4.2 + 0.036 * 30 = 5.28.
// Only the actual speed differs, since beyond 500 m it resumes at 0.6 * 5.28, about 3.17.
TEST(MoveController, ReviveBeyond500mResumesAtSixtyPercentOfTheOldSpeed) {
    struct Case {
        float meters;
        bool slows;
    };
    for (const Case c : {Case{300.0f, false}, Case{800.0f, true}}) {
        ApeHarness h;
        h.startRun();
        h.runFor(30.0f);
        const float oldSpeed = h.mc().getDesiredVelocity();
        h.logic->meters = c.meters;
        h.logic->restart(true, false);  // what the revive's end does
        // The revived run gets a new controller, which may take a few frames to appear, so h.mc()
        // must not be used before this.
        ASSERT_GT(h.framesUntil([&] { return h.character->moveController() != nullptr; }, 5), 0);
        SCOPED_TRACE(testing::Message() << c.meters << " m");
        EXPECT_TRUE(h.character->hasBeenRived());
        EXPECT_NEAR(h.mc().getDesiredVelocity(), oldSpeed, 0.01f);
        EXPECT_NEAR(h.character->getPosition().y, -3.1f + 6.0f, 0.2f);  // drops in
        if (c.slows) {
            EXPECT_NEAR(h.mc().getVelocity().x, 0.6f * h.mc().getDesiredVelocity(), 0.01f);
        } else {
            // Back to the run speed at rate 3 per second; it trails the growing speed by
            // 0.036 / 3.
            h.runFor(2.0f);
            // The lasting lag of 0.036 / 3 = 0.012 is more than 0.01, hence the wider tolerance.
            EXPECT_NEAR(h.mc().getVelocity().x, h.mc().getDesiredVelocity(), 0.02f);
        }
    }
}

TEST(MoveController, EndDropsTheGesturesAndTheProfileHandlers) {
    ApeHarness h;
    h.startRun();
    int endTackles = 0;
    h.character->slots.onEndTackle.add([&] { ++endTackles; });
    // Other listeners may share the list, so the checks compare sizes with this starting count
    // instead of expecting an empty list.
    const std::size_t taps = h.input->onTapEvent.size();
    ASSERT_GT(taps, 0u);
    h.mc().end();
    EXPECT_EQ(h.input->onTapEvent.size(), taps - 1);
    EXPECT_TRUE(h.character->slots.onStartJump.empty());
    EXPECT_TRUE(h.character->slots.onDeathByWater.empty());
    EXPECT_TRUE(h.mc().onUpdateVelocity.empty());
    EXPECT_EQ(h.character->slots.onEndTackle.size(), 1u);  // the tutorial's kind stays
    // Installing the profile again subscribes the gestures again.
    ASSERT_TRUE(h.mc().changeToDefaultCharacter(nullptr));
    // Back to the starting size exactly: one more would mean that a tap reaches the controller
    // twice.
    EXPECT_EQ(h.input->onTapEvent.size(), taps);
    // A ride's profile has its own gestures: the toucan only flaps.
    const std::size_t swipesDown = h.input->onSwipeEventDown.size();
    ASSERT_TRUE(h.mc().changeToToucanCharacter(nullptr));
    EXPECT_EQ(h.input->onTapEvent.size(), taps);
    EXPECT_EQ(h.input->onSwipeEventDown.size(), swipesDown - 1);
}

// The three calls build on each other: the first leaves only the tap, the second brings back press
// and swipe down, and the third brings back swipe right. The tap count must stay the same
// throughout, as a doubled subscription would show there.
TEST(MoveController, TutorialGestureSetsReplaceTheSubscriptions) {
    ApeHarness h;
    h.startRun();
    const auto count = [&] {
        return std::vector<std::size_t>{h.input->onTapEvent.size(), h.input->onPressEvent.size(),
                                        h.input->onSwipeEventDown.size(),
                                        h.input->onSwipeEventRight.size()};
    };
    const auto base = count();
    h.mc().addJumpInput();
    EXPECT_EQ(count(), (std::vector<std::size_t>{base[0], base[1] - 1, base[2] - 1, base[3] - 1}));
    h.mc().addGlide();
    EXPECT_EQ(count(), (std::vector<std::size_t>{base[0], base[1], base[2], base[3] - 1}));
    h.mc().addDash();
    EXPECT_EQ(count(), base);
}

TEST(MoveController, AControllerThatEndsDuringAFiringIsNotCalledAfterIt) {
    // A handler ahead of the controller's own makes the main character start a new run,
    // which ends the controller in the middle of the firing: its own handler, later in the
    // same list, must not run on it (the sanitizer build sees any use after it ended).
    struct Case {
        const char* name;
        // Subscribes `action` to the list; fires the list; answers its size.
        std::function<engine::Subscription(InputManager&, std::function<void()>)> subscribe;
        std::function<void(InputManager&)> fire;
        std::function<std::size_t(InputManager&)> size;
    };
    const engine::Vec2 at{640.0f, 360.0f};
    const Case cases[] = {
        {"tap",
         [](InputManager& i, auto a) { return i.onTapEvent.subscribe([a](engine::Vec2) { a(); }); },
         [at](InputManager& i) { i.onTapEvent.fire(at); },
         [](InputManager& i) { return i.onTapEvent.size(); }},
        {"press",
         [](InputManager& i, auto a) {
             return i.onPressEvent.subscribe([a](engine::Vec2) { a(); });
         },
         [at](InputManager& i) { i.onPressEvent.fire(at); },
         [](InputManager& i) { return i.onPressEvent.size(); }},
        {"release", [](InputManager& i, auto a) { return i.onReleaseEvent.subscribe(a); },
         [](InputManager& i) { i.onReleaseEvent.fire(); },
         [](InputManager& i) { return i.onReleaseEvent.size(); }},
        {"swipe down",
         [](InputManager& i, auto a) {
             return i.onSwipeEventDown.subscribe([a] {
                 a();
                 return false;
             });
         },
         [](InputManager& i) { i.onSwipeEventDown.fire(); },
         [](InputManager& i) { return i.onSwipeEventDown.size(); }},
        {"swipe right",
         [](InputManager& i, auto a) {
             return i.onSwipeEventRight.subscribe([a] {
                 a();
                 return false;
             });
         },
         [](InputManager& i) { i.onSwipeEventRight.fire(); },
         [](InputManager& i) { return i.onSwipeEventRight.size(); }},
    };
    for (const Case& c : cases) {
        ApeHarness h;
        h.startRun();
        h.mc().addDash();  // every gesture list holds one of the controller's handlers
        // Taken while the controller's own handler is in the list, so the killer later accounts
        // for exactly one more.
        const std::size_t before = c.size(*h.input);
        int replaced = 0;
        engine::Subscription killer = c.subscribe(*h.input, [&] {
            ++replaced;
            h.character->startRunning();
            h.mc().addDash();
        });
        // Starting a new run takes the old controller's handler out and puts the new one at the
        // end, behind the killer. Without this step the controller would be called before it is
        // ended.
        h.character->startRunning();  // this controller's handlers now follow the killer's
        h.mc().addDash();
        ASSERT_EQ(c.size(*h.input), before + 1) << c.name;
        c.fire(*h.input);
        // Exactly one call shows that the handler ran and that the new run it starts does not set
        // off another round.
        EXPECT_EQ(replaced, 1) << c.name;
        // The ended controller's handler is gone; the new one's joined once.
        EXPECT_EQ(c.size(*h.input), before + 1) << c.name;
        killer.reset();
        EXPECT_EQ(c.size(*h.input), before) << c.name;
    }
    // The new controller hears the next tap.
    ApeHarness h;
    h.startRun();
    engine::Subscription killer =
        h.input->onTapEvent.subscribe([&](engine::Vec2) { h.character->startRunning(); });
    h.character->startRunning();
    h.input->onTapEvent.fire({640.0f, 360.0f});
    killer.reset();
    // Still running after 20 frames means that the tap which replaced the controller was not taken
    // up as a jump by its successor.
    h.frames(20);
    ASSERT_EQ(h.mc().getMoveState(), PlayerStates::Run);
    // The killer is gone by now, so this tap reaches the surviving controller and one frame is
    // enough for the jump.
    h.input->onTapEvent.fire({640.0f, 360.0f});
    h.frame();
    EXPECT_EQ(h.mc().getMoveState(), PlayerStates::Jump);
}
