/*
 * Steps a run frame by frame through a harness and checks the crocodile's place, speed, attacks
 * and counters. Most tests release it into a started chase, put it by hand at a spot relative to
 * the ape or the camera, and then run a frame or call updateDesiredVelocity so that it reacts to
 * that spot. Its first frame out starts a snap, so tests that need it calm let 70 frames pass
 * first.
 */
#include <gtest/gtest.h>

#include "world/PursuerHarness.h"

using namespace mr;
using mr::test::PursuerHarness;

namespace {

// A run with the crocodile let loose, as the Underwater area does after 200 m.
void releaseCrocodile(PursuerHarness& h) {
    h.startChase();
    h.frames(10);
    h.crocodileObject->setActive(true);
}

}  // namespace

TEST(Crocodile, StartsFiveBehindTheCameraAndSnapsAtTheAirEvery15Seconds) {
    PursuerHarness h;
    h.startChase();
    h.frames(10);
    // No frame runs between this reading and the position check, so the camera's centre is still
    // the one the crocodile was placed from.
    const float c = h.camera->cameraCenterX;
    h.crocodileObject->setActive(true);
    // Activation alone puts it in place; it becomes visible later.
    EXPECT_NEAR(h.croc->position().x, c - 5.0f, 1e-5f);
    EXPECT_FALSE(h.croc->isVisible());
    h.frame();
    EXPECT_TRUE(h.croc->isAttacking());  // its first frame
    EXPECT_FLOAT_EQ(h.croc->timeToAttackTheAir(), 0.0f);
    int snaps = 0;
    float t = 0.0f;
    float lastSnap = 0.0f;
    // Time counts from the first snap, so the next ones fall at about 15 and 30 seconds, and 31
    // leaves room for exactly two.
    while (t < 31.0f) {
        h.frame();
        t += h.dt();
        // The exact comparison works because the timer reads zero in the frame of a snap, as
        // checked above for the first one.
        if (h.croc->timeToAttackTheAir() == 0.0f) {
            ++snaps;
            EXPECT_NEAR(t - lastSnap, 15.0f, 0.05f);
            lastSnap = t;
        }
    }
    EXPECT_EQ(snaps, 2);
}

TEST(Crocodile, CaughtUpItStaysBehindTheApeAtHisSpeed) {
    PursuerHarness h;
    releaseCrocodile(h);
    // Level with him it would bite: keep it well above.
    const float apeY = h.character->getPosition().y;
    for (int i = 0; i < 40; ++i) {
        // Put back each round at 0.3 behind him, closer than the 0.58 it keeps, so each frame has
        // to correct the distance anew.
        h.croc->setPosition({h.apeX() - 0.3f, apeY + 3.0f});
        h.frame();
        EXPECT_NEAR(h.croc->desiredVelocity(), h.character->horizontalVelocity(), 1e-4f);
        // Placed 0.58 behind him, then one step at its own speed.
        EXPECT_NEAR(h.croc->position().x, h.apeX() - 0.58f + h.croc->velocity() * h.dt(), 0.02f);
    }
    // Height does not matter for the danger zone, but it does for the bite: 3 above him it is in
    // the zone and does not attack.
    EXPECT_TRUE(h.croc->inDangerZone());
    EXPECT_FALSE(h.croc->IsFinalAttacking());
}

TEST(Crocodile, BehindTheScreenItSpeedsUpByDistance) {
    struct Case {
        float behindCamera;
        float extra;
        bool onScreen;
    };
    // Off screen the extra speed grows with the distance: 6.0 at 8 behind the camera, 0.9 at 5.5.
    // At 4 it is on screen and only the 0.048 remains.
    for (const Case c : {Case{8.0f, 6.0f + 0.048f, false}, Case{5.5f, 0.9f + 0.048f, false},
                         Case{4.0f, 0.048f, true}}) {
        SCOPED_TRACE(c.behindCamera);
        PursuerHarness h;
        releaseCrocodile(h);
        h.croc->setPosition({h.camera->cameraCenterX - c.behindCamera, 5.0f});
        // Called directly, without a frame, so neither the camera nor the ape moves between the
        // placing and the check.
        h.croc->updateDesiredVelocity(h.dt());
        EXPECT_NEAR(h.croc->desiredVelocity(), h.character->getDesiredVelocity() + c.extra, 1e-5f);
        EXPECT_EQ(h.croc->isOnScreenMode(), c.onScreen);
    }
}

// A creature running into it slows it down, less the farther the run has gone.
TEST(Crocodile, HitSlowdownsByDistance) {
    struct Case {
        float meters;
        float factor;
    };
    // The pairs sit on the steps: 999 still gives 0.5 and 1000 already 0.7.
    for (const Case c : {Case{500.0f, 0.5f}, Case{999.0f, 0.5f}, Case{1000.0f, 0.7f},
                         Case{1999.0f, 0.7f}, Case{2500.0f, 0.9f}}) {
        SCOPED_TRACE(c.meters);
        PursuerHarness h;
        releaseCrocodile(h);
        h.frames(70);  // its first snap is over
        // Set after the last frame, so the distance is still exact at the hit; a metre more would
        // move 999 into the next step.
        h.logic->meters = c.meters;
        h.croc->setPosition({h.camera->cameraCenterX - 4.0f, 5.0f});
        // Brings the on-screen mode up to date with the new position, which decides whether a hit
        // slows it.
        h.croc->updateDesiredVelocity(h.dt());
        ASSERT_TRUE(h.croc->isOnScreenMode());
        ASSERT_FALSE(h.croc->isAttacking());
        // At 1000 m the first hit gives 4.0 * 0.7 = 2.8, and the second has to leave 2.8, not
        // 1.96.
        h.croc->setVelocity(4.0f);
        h.croc->collideWithWaterEnemy();
        EXPECT_NEAR(h.croc->velocity(), 4.0f * c.factor, 1e-5f);
        // A second hit at once is ignored, but still counted.
        h.croc->collideWithWaterEnemy();
        EXPECT_NEAR(h.croc->velocity(), 4.0f * c.factor, 1e-5f);
        EXPECT_EQ(h.stats->getValue(Stats::CROCODILE_COLLISION_WITH_OBSTACLE), 2);
        EXPECT_TRUE(h.heard("SolidHit"));
    }
}

TEST(Crocodile, OffScreenOrAttackingAHitDoesNotSlowIt) {
    PursuerHarness h;
    releaseCrocodile(h);
    h.frame();
    ASSERT_TRUE(h.croc->isAttacking());  // its first snap
    h.croc->setVelocity(4.0f);
    h.croc->collideWithWaterEnemy();
    EXPECT_FLOAT_EQ(h.croc->velocity(), 4.0f);
    // Lets the snap end, so that being off screen is the only reason left for the hit to have no
    // effect.
    h.frames(70);
    h.croc->setPosition({h.camera->cameraCenterX - 6.0f, 5.0f});
    h.croc->updateDesiredVelocity(h.dt());
    ASSERT_FALSE(h.croc->isOnScreenMode());
    h.croc->setVelocity(4.0f);
    h.croc->collideWithWaterEnemy();
    EXPECT_FLOAT_EQ(h.croc->velocity(), 4.0f);
}

TEST(Crocodile, LevelWithTheCaughtApeItBitesAfterTwoThirdsOfItsAttack) {
    PursuerHarness h;
    releaseCrocodile(h);
    h.frames(70);
    const float apeY = h.character->getPosition().y;
    h.croc->setPosition({h.apeX() - 0.3f, apeY});
    h.frame();
    ASSERT_TRUE(h.croc->IsFinalAttacking());
    // The statistic counts when the final attack begins, while bitesDone rises only when the bite
    // lands.
    EXPECT_EQ(h.stats->getValue(Stats::CROCK_BITES), 1);
    EXPECT_EQ(h.croc->bitesDone(), 0);
    // Gives up after 120 frames; a positive result means the bite came.
    const int frames = h.framesUntil([&] { return h.croc->bitesDone() > 0; }, 120);
    ASSERT_GT(frames, 0);
    EXPECT_NEAR(h.croc->attackingTimer(), 0.66f, 0.04f);
    EXPECT_TRUE(h.heard("CrocodileBite2"));
    EXPECT_EQ(h.stats->getValue(Stats::CROCK_BITES), 1);  // one final attack
}

TEST(Crocodile, LeavingItsDangerZoneCountsAnEscape) {
    PursuerHarness h;
    releaseCrocodile(h);
    h.frames(70);
    const float apeY = h.character->getPosition().y;
    // Near enough for the danger zone, but too high for the final attack, which would disturb the
    // count.
    h.croc->setPosition({h.apeX() - 0.5f, apeY + 3.0f});
    h.croc->setVelocity(0.0f);
    h.frame();
    EXPECT_TRUE(h.croc->inDangerZone());
    // Far behind now: it drops out of the zone once.
    h.croc->setPosition({h.apeX() - 1.5f, apeY + 3.0f});
    h.frame();
    EXPECT_FALSE(h.croc->inDangerZone());
    // More frames outside the zone must not count the same escape again.
    h.frames(5);
    EXPECT_EQ(h.stats->getValue(Stats::ESCAPED_CROC_DANGER_ZONE), 1);
}
