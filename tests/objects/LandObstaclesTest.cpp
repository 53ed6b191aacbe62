/*
 * Puts land obstacles into a started run one at a time, steps the game frame by frame and checks
 * how they wake, move, meet the ape and count in the stats. Each test builds its own
 * ObstacleHarness and starts the run before placing anything, because positions are worked out
 * from the running game's camera or ape. Tests that loop over cases build a new harness per case,
 * so stats, sounds and ape state do not carry over. Frame counts stand for time at 60 frames a
 * second, so changing one shifts the moment being checked.
 */
#include <algorithm>
#include <cmath>

#include <gtest/gtest.h>

#include "game/objects/Bat.h"
#include "game/objects/Frog.h"
#include "game/objects/PlatformBreakable.h"
#include "game/objects/RollingLog.h"
#include "game/objects/Rope.h"
#include "game/objects/beachCoco.h"
#include "objects/ObstacleHarness.h"

using namespace mr;
using mr::test::ObstacleHarness;

TEST(LandObstacles, ACoconutFallsAtTheFurtherRightOfTheScreenEdgeAndItsSpeedPoint) {
    struct Case {
        const char* name;
        float distanceToActivate;
        bool rightEdgeWins;
    };
    // The speed point lies the desired speed / 8.7 x distanceToActivate ahead of the centre.
    const Case cases[] = {{"near point: the right edge", 1.0f, true},
                          {"far point: the speed point", 30.0f, false}};
    // The distances are picked so that each case has a different winner. At a desired speed of 8.7
    // the speed point is 1 ahead of the centre in the first case and 30 ahead in the second.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ObstacleHarness h;
        h.startRun();
        h.frames(5);
        auto* coco =
            h.place<beachCoco>("beach/BEACH_COCO", {h.camera->cameraRight + 40.0f, 2.0f, 0.0f});
        ASSERT_NE(coco, nullptr);
        coco->distanceToActivate = c.distanceToActivate;
        float threshold = 0.0f;
        bool edgeWon = false;
        const float x = coco->gameObject().position().x;
        // The coconut looks at the camera of the frame before (the camera moves late).
        for (int i = 0; i < 1200; ++i) {
            // Worked out before the frame is stepped, so it uses the same camera position the
            // coconut will see. Computed after the step, the threshold would be one frame too far
            // along.
            const float speedPoint =
                h.camera->cameraCenterX + h.mc().getDesiredVelocity() / 8.7f * c.distanceToActivate;
            threshold = std::max(h.camera->cameraRight, speedPoint);
            // Keeps the winner of the last frame before the drop, so the check after the loop
            // proves that the case really exercised the side it names.
            edgeWon = h.camera->cameraRight >= speedPoint;
            h.frames(1);
            if (coco->step() != beachCoco::Step::Waiting) {
                break;
            }
            EXPECT_GE(x, threshold - 0.01f);
        }
        // Also catches a coconut that is still waiting when the 1200 frames run out.
        ASSERT_EQ(coco->step(), beachCoco::Step::Falling);
        EXPECT_LT(x, threshold + 0.01f);
        EXPECT_EQ(edgeWon, c.rightEdgeWins);
    }
}

TEST(LandObstacles, AFallingCoconutRestsOnTheGroundItMeets) {
    ObstacleHarness h;
    h.startRun();
    // One unit inside the right edge is already past the activation threshold, which is never left
    // of that edge, so the coconut drops without waiting for the ape.
    const float x = h.camera->cameraRight - 1.0f;
    h.surface("GroundPlatform", x - 2.0f, x + 2.0f, -2.64f);
    auto* coco = h.place<beachCoco>("beach/BEACH_COCO", {x, 3.0f, 0.0f});
    ASSERT_NE(coco, nullptr);
    h.frames(120);
    EXPECT_EQ(coco->step(), beachCoco::Step::Landed);
    // The pivot rests 1.14 above the surface: -2.64 + 1.14 = -1.5.
    EXPECT_NEAR(coco->gameObject().position().y, -2.64f + 1.14f, 1e-4f);
    EXPECT_TRUE(h.heard("CoconutCrash"));
    const float y = coco->gameObject().position().y;
    h.frames(10);
    EXPECT_FLOAT_EQ(coco->gameObject().position().y, y);
}

TEST(LandObstacles, AReleasedLianaSwingsBetweenSixtyDegreesEitherWay) {
    ObstacleHarness h;
    h.startRun();
    auto* rope = h.place<Rope>("jungle/ROPE", {h.ape().x + 30.0f, 2.0f, 0.0f});
    ASSERT_NE(rope, nullptr);
    EXPECT_FLOAT_EQ(rope->currentAngle(), -45.0f);
    // Starting from the vertical gives a first step at the fastest part of the swing, to compare
    // with the slow steps near the end.
    rope->setRopeAngle(0.0f);
    rope->jumpFromRope();
    float maxAngle = 0.0f;
    float minAngle = 0.0f;
    float firstStep = 0.0f;
    float lateStep = 0.0f;
    int reversals = 0;
    int lastDirection = rope->direction();
    float previous = rope->currentAngle();
    for (int i = 0; i < 600; ++i) {
        h.frames(1);
        const float a = rope->currentAngle();
        const float step = std::fabs(a - previous);
        if (i == 0) {
            firstStep = step;
        }
        // Overwritten each frame, so it ends as the last step of the first swing inside this band.
        // The upper bound of 59 keeps the turning frame, which lands on 60, out of the sample.
        if (reversals == 0 && a > 50.0f && a < 59.0f) {
            lateStep = step;
        }
        if (rope->direction() != lastDirection) {
            ++reversals;
            EXPECT_FLOAT_EQ(std::fabs(a), 60.0f);
            lastDirection = rope->direction();
        }
        maxAngle = std::max(maxAngle, a);
        minAngle = std::min(minAngle, a);
        previous = a;
    }
    EXPECT_GE(reversals, 2);
    EXPECT_GE(maxAngle, 60.0f);
    EXPECT_LT(maxAngle, 65.0f);
    EXPECT_LE(minAngle, -60.0f);
    EXPECT_GT(minAngle, -65.0f);
    EXPECT_GT(firstStep, 3.0f * lateStep);
}

namespace {
// Only records the rope it is handed, so the test sees the handover without the ape being carried
// off.
struct TestGrabber : IRopeGrabber {
    void PickRope(Rope& rope) override { picked = &rope; }
    Rope* picked = nullptr;
};
}  // namespace

TEST(LandObstacles, TouchingALianaHandsItToTheApeOnce) {
    ObstacleHarness h;
    TestGrabber grabber;
    h.game.registerInstance<IRopeGrabber>(&grabber);
    h.startRun();
    const engine::Vec2 ape = h.ape();
    // The catching box hangs 2.4 below the pivot: put it around the ape.
    auto* rope = h.place<Rope>("jungle/ROPE", {ape.x + 0.1f, ape.y + 2.0f, 0.0f});
    ASSERT_NE(rope, nullptr);
    h.frames(3);
    EXPECT_EQ(grabber.picked, rope);
    EXPECT_EQ(h.stats->getValue(Stats::GRABBED_ROPES), 1);
    EXPECT_TRUE(h.heard("SwingVine"));
    // The catch switches the collider off, so the ape still standing in the box for the next
    // frames cannot add a second grab.
    EXPECT_FALSE(rope->collider()->enabled());
    h.frames(3);
    EXPECT_EQ(h.stats->getValue(Stats::GRABBED_ROPES), 1);
    // The grabber is declared after the harness and so is destroyed before it. Unregistering keeps
    // the game from holding a dead pointer during teardown.
    h.game.unregisterInstance<IRopeGrabber>(&grabber);
}

TEST(LandObstacles, ABreakablePlatformFallsOnlyWhenTheApeStandsWithinAQuarterOfItsStart) {
    struct Case {
        float offset;
        bool falls;
    };
    for (const Case c : {Case{0.2f, true}, Case{0.3f, false}}) {
        SCOPED_TRACE(c.offset);
        ObstacleHarness h;
        h.startRun();
        h.frames(30);
        // A running ape would change the offset under test; standing still, he stays 0.2 or 0.3
        // from the tile's start.
        h.mc().stopPlayerMovement();
        h.frames(2);
        ASSERT_TRUE(h.character->isTouchingPlatform());
        const engine::Vec2 ape = h.ape();
        auto* tile = h.place<PlatformBreakable>("common/PLATFORM_BREAKABLE",
                                                {ape.x + c.offset, ape.y, 0.0f});
        ASSERT_NE(tile, nullptr);
        h.frames(1);
        EXPECT_EQ(tile->falling(), c.falls);
        const float startY = tile->gameObject().position().y;
        h.frames(8);  // 0.133 s: still waiting out the delay
        EXPECT_FLOAT_EQ(tile->gameObject().position().y, startY);
        h.frames(60);
        if (c.falls) {
            EXPECT_FALSE(tile->updating());
            EXPECT_LT(tile->gameObject().position().y, h.logic->currentYoffset + 0.3f);
            EXPECT_TRUE(h.heard("ObjectFallWater"));
        } else {
            EXPECT_FLOAT_EQ(tile->gameObject().position().y, startY);
        }
    }
}

TEST(LandObstacles, ARollingLogRestsOnAPlatformAndIsStoredAfterFallingOffIt) {
    ObstacleHarness h;
    h.startRun();
    const float x = h.camera->cameraCenterX + 3.0f;
    // The log starts at x and rolls left, so it has 3 units of platform before it drops off the
    // end.
    h.surface("Platform", x - 3.0f, x + 0.5f, -1.0f);
    auto* log = h.place<RollingLog>("jungle/LOG_NEW", {x, -0.6f, 0.0f});
    ASSERT_NE(log, nullptr);
    h.mc().stopPlayerMovement();
    h.frames(30);
    EXPECT_TRUE(log->activated());
    EXPECT_TRUE(log->shaking());
    EXPECT_NEAR(log->gameObject().position().y, -1.0f + 0.3f, 0.05f);
    EXPECT_LT(log->gameObject().position().x, x);
    bool stored = false;
    for (int i = 0; i < 600 && !stored; ++i) {
        h.frames(1);
        // Stored means deactivated, not destroyed, which is why the log can still be read after
        // the loop.
        stored = !log->gameObject().activeSelf();
    }
    EXPECT_TRUE(stored);
    EXPECT_FALSE(log->shaking());
    EXPECT_LT(log->gameObject().position().y, h.logic->currentYoffset);
    EXPECT_LT(log->gameObject().position().x, x - 3.0f);
}

TEST(LandObstacles, AFrogBouncesTheApeUnlessHeDashesAndIsAvoidedOnce) {
    for (bool dashing : {false, true}) {
        SCOPED_TRACE(dashing);
        ObstacleHarness h;
        h.startRun();
        h.frames(10);
        if (dashing) {
            h.powerups->setPowerDashFull();
            ASSERT_TRUE(h.mc().dashAction());
        }
        // Taken after the dash has begun, as this height is the baseline for telling a bounce from
        // a run.
        const engine::Vec2 ape = h.ape();
        auto* frog = h.place<Frog>("beach/BEACH_FROG", {ape.x + 0.2f, ape.y, 0.0f});
        ASSERT_NE(frog, nullptr);
        // Both hit calls are made on the same frog, yet together they may count one bounce at
        // most.
        frog->onPlayerHit(false);
        frog->hitFrog();
        EXPECT_TRUE(frog->collided);
        EXPECT_EQ(h.stats->getValue(Stats::BOUNCES_FROG), dashing ? 0 : 1);
        EXPECT_EQ(h.heard("FrogBounce"), !dashing);
        h.frames(10);
        EXPECT_EQ(h.ape().y > ape.y + 0.5f, !dashing);  // thrown up, or still running
        h.frames(50);
        EXPECT_EQ(h.stats->getValue(Stats::AVOIDED_FROGS), 0);  // it was hit
    }
    // A new harness starts the avoided count from zero for a frog that is passed without contact.
    ObstacleHarness h;
    h.startRun();
    auto* frog = h.place<Frog>("beach/BEACH_FROG", {h.ape().x + 3.0f, -2.64f, 0.0f});
    ASSERT_NE(frog, nullptr);
    frog->collider()->setEnabled(false);  // the ape jumps it: no contact
    h.frames(120);
    EXPECT_EQ(h.stats->getValue(Stats::AVOIDED_FROGS), 1);
}

TEST(LandObstacles, BatsSlowTheApeAndClingToHimForTheirTime) {
    ObstacleHarness h;
    h.startRun();
    h.frames(60);
    const float before = h.mc().getDesiredVelocity();
    auto* bat = h.place<Bat>("jungle/BATS", {h.ape().x - 0.1f, h.ape().y + 1.0f, 0.0f});
    ASSERT_NE(bat, nullptr);
    bat->onPlayerHit(false);
    EXPECT_EQ(h.stats->getValue(Stats::COLLISION_WITH_BATS), 1);
    EXPECT_FALSE(bat->collider()->enabled());
    // Compares the actual speed after the hit with the desired speed before it.
    EXPECT_LT(h.mc().getVelocity().x, before);
    h.frames(60);  // one second: still with the ape
    EXPECT_NEAR(bat->gameObject().position().x, h.ape().x, 0.3f);
    h.frames(60);  // past 1.66 s: left behind
    // Two seconds after the hit, the ape has had about 0.34 s since the bats let go to get more
    // than one unit ahead.
    EXPECT_LT(bat->gameObject().position().x, h.ape().x - 1.0f);
}
