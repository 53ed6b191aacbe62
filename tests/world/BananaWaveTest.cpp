/*
 * Checks the chasing wave through a harness holding the game logic, camera, ape and stats: when it
 * starts and stops, how fast it moves, when it catches the ape, and how its balls move. Each case
 * builds a fresh harness, so no timer, position or count carries over. The usual path is to start
 * a run or chase, place the wave relative to the camera or the ape, then advance by frames and
 * read the result. Placement has to come after the warm-up frames, because both reference points
 * can move while frames run.
 */
#include <gtest/gtest.h>

#include "world/PursuerHarness.h"

using namespace mr;
using mr::test::PursuerHarness;

namespace {

// The centre is read anew on each call, so a distance built from it holds only until the next
// frame.
float cameraX(PursuerHarness& h) {
    return h.camera->cameraCenterX;
}

}  // namespace

TEST(BananaWave, ChasesFromPlayUntilAResetWithoutPlay) {
    PursuerHarness h;
    EXPECT_FALSE(h.wave->isChasing());
    EXPECT_FALSE(h.wave->isOnScreen());
    h.startRun();
    EXPECT_TRUE(h.wave->isChasing());
    EXPECT_TRUE(h.wave->movingSoundOn());
    for (const MoveBananaBall* ball : h.wave->balls()) {
        EXPECT_TRUE(ball->isMoving());
    }
    // The two restarts differ only in their first argument, so that argument decides whether the
    // chase and its sound go on.
    h.logic->restart(true, true);
    EXPECT_TRUE(h.wave->isChasing());
    h.logic->restart(false, true);
    EXPECT_FALSE(h.wave->isChasing());
    EXPECT_FALSE(h.wave->movingSoundOn());
}

TEST(BananaWave, WaitsOneSecondAtTheStartThenComesBackEightBehindTheCamera) {
    PursuerHarness h;
    h.startRun();
    const engine::Vec2 start = h.wave->position();
    float waited = 0.0f;
    // The position is compared before each frame, so the frame that ends the wait may already move
    // the wave without failing the check.
    while (h.wave->switchAreaTimer() > 0.0f) {
        EXPECT_FLOAT_EQ(h.wave->position().x, start.x);
        h.frame();
        waited += h.dt();
    }
    EXPECT_NEAR(waited, 1.0f, 0.02f);
    EXPECT_NEAR(h.wave->position().x, cameraX(h) - BananaWave::INIT_CAMERA_DISTANCE, 0.2f);
    EXPECT_FLOAT_EQ(h.wave->position().y, -3.37f);
    // The object in the scene must follow the wave's own position, not just the stored value.
    EXPECT_FLOAT_EQ(h.wave->gameObject().position().y, -3.37f);
}

// The four ways the wave sets its speed, from far behind the screen to the ape's slowdown.
TEST(BananaWave, SpeedRegimes) {
    struct Case {
        const char* name;
        float behindCamera;   // C - W
        float reductionTime;  // the ape's temporary slowdown
        float extraPerDt;     // what the wave adds to A + 2.88 dt, per unit of dt
        bool atApeSpeed;      // V instead
        bool showing;
        // Silent at 10 and 20 behind, half at 6 and full at 3: the sound grows as the wave closes
        // in.
        float volume;
    };
    const Case cases[] = {
        {"far behind", 20.0f, 0.0f, 504.0f, false, false, 0.0f},
        {"just off screen", 10.0f, 0.0f, 28.8f, false, false, 0.0f},
        {"on screen", 6.0f, 0.0f, 0.0f, false, true, 0.5f},
        {"on screen, close", 3.0f, 0.0f, 0.0f, false, true, 1.0f},
        {"ape slowed down", 20.0f, 10.0f, 0.0f, true, false, 0.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PursuerHarness h;
        h.startChase();
        h.frames(30);
        h.wave->temporalVelocityReduction(c.reductionTime);
        h.wave->setPosition({cameraX(h) - c.behindCamera, h.wave->position().y});
        // Taken after the wave is placed, so the later difference covers one frame's movement and
        // not the jump to the test position.
        const float before = h.wave->position().x;
        h.frame();
        const float dt = h.dt();
        const float a = h.character->getDesiredVelocity();
        // With a step of 1/60, for example, the far row adds 506.88 / 60 = 8.448 to the ape's
        // desired speed, the row just off screen 0.528 and the rows on screen 0.048.
        const float expected =
            c.atApeSpeed ? h.character->horizontalVelocity() : a + (2.88f + c.extraPerDt) * dt;
        EXPECT_NEAR(h.wave->desiredVelocity(), expected, 2e-3f);
        EXPECT_NEAR(h.wave->position().x - before, h.wave->desiredVelocity() * dt, 1e-4f);
        // The slowdown row is held only to its speed and movement; its showing and volume columns
        // are not compared.
        if (!c.atApeSpeed) {
            EXPECT_EQ(h.wave->isOnScreen(), c.showing);
            EXPECT_NEAR(h.wave->movingSoundVolume(), c.volume, 1e-4f);
        }
        EXPECT_TRUE(h.character->isAlive());
    }
}

TEST(BananaWave, TheTutorialsBurstDoublesTheApesSpeed) {
    PursuerHarness h;
    h.startChase();
    h.frames(10);
    h.wave->temporalVelocityAcceleration(0.4f);
    h.frame();
    EXPECT_NEAR(h.wave->desiredVelocity(), 2.0f * h.character->horizontalVelocity(), 1e-3f);
    // These frames must outlast the 0.4 burst, which the timer check confirms. The speed must then
    // lie above the ape's desired speed but below 1.5 times his actual one, so the doubling has
    // ended.
    h.frames(40);
    EXPECT_LE(h.wave->velocityAccelerationTimer(), 0.0f);
    EXPECT_GT(h.wave->desiredVelocity(), h.character->getDesiredVelocity());
    EXPECT_LT(h.wave->desiredVelocity(), 1.5f * h.character->horizontalVelocity());
}

TEST(BananaWave, ARunningApeIsApproachedSlowlyAndASlowedOneIsCaught) {
    PursuerHarness h;
    h.startChase();
    // On screen, 3 behind the ape: it gains only 2.88 dt per second on an ape at speed.
    h.wave->setPosition({h.apeX() - 3.0f, h.wave->position().y});
    const float gap = h.apeX() - h.wave->position().x;
    // With a step of 1/60, for example, the wave is 0.048 faster, so sixty frames close about
    // 0.048, well under the 0.1 limit.
    h.frames(60);
    const float closed = gap - (h.apeX() - h.wave->position().x);
    EXPECT_GT(closed, 0.0f);
    EXPECT_LT(closed, 0.1f);
    EXPECT_TRUE(h.character->isAlive());
    // A hit that slows him down while the wave is close: it reaches his feet within moments.
    h.wave->setPosition({h.apeX() - 1.6f, h.wave->position().y});
    h.character->slowHit(0.2f);
    const int frames = h.framesUntil([&] { return !h.character->isAlive(); }, 600);
    // Stops here if he was not caught, since the death type would mean nothing for a living ape.
    ASSERT_GT(frames, 0);
    EXPECT_LT(frames, 240);
    EXPECT_EQ(h.character->deathType(), DeathType::BananaBall);
    // Being caught while close is not an escape, so the count stays at zero.
    EXPECT_EQ(h.stats->getValue(Stats::ESCAPED_BANANA_DANGER_ZONE), 0);
}

// How close the wave must come to the ape's feet, by the platform level he stands on.
TEST(BananaWave, CatchDistanceByPlatformLevel) {
    struct Case {
        int level;
        float offset;
    };
    for (const Case c :
         {Case{0, 1.0f}, Case{1, 0.8f}, Case{2, 0.4f}, Case{3, 0.2f}, Case{4, 0.2f}}) {
        SCOPED_TRACE(c.level);
        PursuerHarness h;
        h.startChase();
        h.standOnLevel(c.level);
        h.frames(20);
        // The level must have taken effect before the distances are tried, or the case would
        // measure another level's offset.
        ASSERT_EQ(h.character->getPlatformHeight(), c.level);
        // Offsets are looked up for levels 0 to 3, and level 4 shares the last one, 0.2.
        EXPECT_FLOAT_EQ(h.wave->deathOffset(std::min(c.level, 3)), c.offset);
        const float y = h.wave->position().y;
        // Just outside the catch, inside the danger zone: he lives.
        h.wave->setPosition({h.apeX() - c.offset - 0.02f, y});
        h.wave->checkPlayerCollision();
        EXPECT_TRUE(h.character->isAlive());
        EXPECT_TRUE(h.wave->inDangerZone());
        // Just inside: caught.
        h.wave->setPosition({h.apeX() - c.offset + 0.02f, y});
        h.wave->checkPlayerCollision();
        EXPECT_FALSE(h.character->isAlive());
        EXPECT_EQ(h.character->deathType(), DeathType::BananaBall);
    }
}

TEST(BananaWave, ADashInTheDangerZoneEscapesAndCountsOnce) {
    PursuerHarness h;
    h.startChase();
    h.frames(10);
    h.powerups->setPowerDashFull();
    ASSERT_TRUE(h.mc().dashAction());
    h.frame();
    ASSERT_TRUE(h.character->isTackling());
    // Well inside the catch distance: the dash keeps him alive.
    h.wave->setPosition({h.apeX() - 0.5f, h.wave->position().y});
    h.frame();
    EXPECT_TRUE(h.character->isAlive());
    EXPECT_TRUE(h.wave->inDangerZone());
    // Being in the zone counts nothing yet; the escape is counted on leaving it.
    EXPECT_EQ(h.stats->getValue(Stats::ESCAPED_BANANA_DANGER_ZONE), 0);
    // The dash carries him away: leaving the zone counts one escape.
    ASSERT_GT(h.framesUntil([&] { return !h.wave->inDangerZone(); }, 120), 0);
    EXPECT_TRUE(h.character->isAlive());
    EXPECT_EQ(h.stats->getValue(Stats::ESCAPED_BANANA_DANGER_ZONE), 1);
    // Further frames outside the zone must not count the same escape again.
    h.frames(30);
    EXPECT_EQ(h.stats->getValue(Stats::ESCAPED_BANANA_DANGER_ZONE), 1);
}

TEST(BananaWave, AfterAnAreaChangeItWaitsOneSecondAndTakesTheAreasHeight) {
    struct Case {
        eArea area;
        bool hasWave;
        float y;
    };
    // The beach has its own height, while the cave, which has no wave, leaves it at the -3.37 seen
    // at the start of a run.
    for (const Case c : {Case{eArea::BEACH, true, -3.25f}, Case{eArea::CAVE, false, -3.37f}}) {
        SCOPED_TRACE(static_cast<int>(c.area));
        PursuerHarness h;
        h.startChase();
        h.frames(30);
        h.logic->switchArea(c.area);
        const engine::Vec2 held = h.wave->position();
        float waited = 0.0f;
        while (h.wave->switchAreaTimer() > 0.0f) {
            EXPECT_FLOAT_EQ(h.wave->position().x, held.x);
            h.frame();
            waited += h.dt();
        }
        EXPECT_NEAR(waited, 1.0f, 0.02f);
        EXPECT_EQ(h.wave->areaHaveWave(), c.hasWave);
        EXPECT_FLOAT_EQ(h.wave->position().y, c.y);
        if (c.hasWave) {
            EXPECT_NEAR(h.wave->position().x, cameraX(h) - 8.0f, 0.2f);
            EXPECT_TRUE(h.wave->movingSoundOn());
        } else {
            EXPECT_FALSE(h.wave->isOnScreen());
            EXPECT_FALSE(h.wave->movingSoundOn());
            // Read after the wait is over, so this shows that the wave stays put for good in such
            // an area and not just during the pause.
            const float x = h.wave->position().x;
            h.frames(30);
            EXPECT_FLOAT_EQ(h.wave->position().x, x);
        }
    }
}

TEST(BananaWave, BallsWobbleWithTheWaveAndRollBackwards) {
    PursuerHarness h;
    h.startChase();
    const MoveBananaBall* ball = h.wave->balls().front();
    const float rotation = ball->currentRotation();
    h.frames(30);
    float played = 0.0f;
    const float before = ball->currentRotation();
    h.frame();
    played += h.dt();
    EXPECT_NE(ball->currentRotation(), rotation);
    // The remainder folds the difference across a full turn: from 1 to 359 degrees, 1 - 359 = -358
    // becomes 2. A positive result means the angle fell, which is the backward roll.
    EXPECT_NEAR(std::remainder(before - ball->currentRotation(), 360.0f), 120.0f * played, 1e-3f);
    const float parentX = h.wave->gameObject().position().x;
    const engine::Vec3 local = ball->gameObject().localPosition();
    // The sideways swing takes twice the distance of the vertical one. At a parent x of about
    // 12.57, for example, the ball is 0.2 off its start in x and back at its start in y.
    EXPECT_NEAR(local.x, ball->startPosition().x + 0.2f * std::sin(parentX * 0.125f), 0.05f);
    EXPECT_NEAR(local.y, ball->startPosition().y + 0.2f * std::sin(parentX * 0.25f), 0.05f);
}
