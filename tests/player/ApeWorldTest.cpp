/*
 * Runs the full game headless and checks how the ape meets the world it generates: standing on
 * ground, hitting obstacles, starting a ride and jumping gaps. The fixture boots the game and
 * looks up its managers; a test then starts a run and advances it frame by frame. Expected heights
 * come from the colliders themselves, so the ape's position is compared with an independent
 * measurement.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "engine/physics/BoxTrigger.h"
#include "engine/platform/headless/HeadlessPlatform.h"
#include "engine/scene/SceneObject.h"
#include "game/assembly/MarimboAssembly.h"
#include "game/core/Game.h"
#include "game/core/GameLogic.h"
#include "game/core/GameStats.h"
#include "game/objects/Obstacle.h"
#include "game/objects/PoolManager.h"
#include "game/player/MainCharacter.h"
#include "game/world/MRScene.h"
#include "game/world/SceneManager.h"
#include "game/world/SpawnManager.h"
#include "support/TestSupport.h"

using namespace mr;

namespace {

// The whole game booted from content/ on the headless backend: the ape stands on the
// generated world's own colliders.
struct BootedGame {
    // Log capture is switched on before the boot so that it covers the boot too. The ape stays
    // null when there is no game logic or main character, so tests check the boot result before
    // using the pointers.
    BootedGame() {
        game.log().setCapture(true);
        problem = game.boot();
        game.frame();
        logic = game.instance<GameLogic>();
        scenes = game.instance<SceneManager>();
        spawner = game.instance<SpawnManager>();
        if (logic && logic->mainCharacterObject()) {
            ape = logic->mainCharacterObject()->getComponent<MainCharacter>();
        }
    }
    // Waits at most 600 frames and returns either way, so a test that depends on the run must
    // check isGameRunning itself.
    void startRun() {
        logic->startPlaying(true);
        for (int i = 0; i < 600 && !logic->isGameRunning(); ++i) {
            game.frame();
        }
    }
    // The highest top of a surface under the span [x - half, x + half] at most `below` under
    // y (platform groups, ground and obstacles that can be stood on), or NaN.
    float surfaceUnder(float x, float y, float below, float half = 0.0f) const {
        float best = std::nanf("");
        auto consider = [&](const engine::SceneObject* o) {
            const auto* box = o ? o->getComponent<engine::BoxTrigger>() : nullptr;
            if (!box || !box->isActiveAndEnabled()) {
                return;
            }
            const engine::Rect r = box->worldRect();
            // With y at 2.0 and below at 0.1, tops from 1.9 to 2.05 qualify; the extra 0.05
            // tolerates an ape slightly sunk into the surface. The negated comparison is also true
            // while best is still NaN, which lets the first match in; a plain "greater than" would
            // reject every surface.
            if (x + half >= r.left() && x - half <= r.right() && r.top() <= y + 0.05f &&
                r.top() >= y - below && !(best >= r.top())) {
                best = r.top();
            }
        };
        for (const MRScene* s : scenes->activeSceneList()) {
            for (const MRPlatforms& gr : s->platformGroups) {
                consider(gr.collision);
            }
        }
        for (const MRObject* o : spawner->activeList()) {
            if (o->gameObject().tag() == "PlatformObstacle") {
                consider(&o->gameObject());
            }
        }
        return best;
    }

    // Must stay declared above the game: members are built in this order and the game's
    // initializer uses the platform. Destruction runs in reverse, so the platform also outlives
    // the game.
    engine::HeadlessPlatform platform;
    Game game{platform, GameOptions{11, {}, test::contentDir(), false, false}, marimboAssembly()};
    std::string problem;
    GameLogic* logic = nullptr;
    SceneManager* scenes = nullptr;
    SpawnManager* spawner = nullptr;
    MainCharacter* ape = nullptr;
};

}  // namespace

TEST(ApeWorld, TheApeStandsOnTheGeneratedGround) {
    BootedGame g;
    ASSERT_EQ(g.problem, "");
    ASSERT_NE(g.ape, nullptr);
    EXPECT_FALSE(g.ape->flatGround);
    g.startRun();
    ASSERT_TRUE(g.logic->isGameRunning());
    for (int i = 0; i < 120; ++i) {
        g.game.frame();
    }
    const engine::Vec2 p = g.ape->getPosition();
    EXPECT_TRUE(g.ape->isAlive());
    EXPECT_EQ(g.ape->getMoveState(), PlayerStates::Run) << p.x << "," << p.y;
    // With no surface in reach the helper returns NaN, and a NaN comparison fails here, so a
    // floating ape is caught as well.
    EXPECT_NEAR(g.surfaceUnder(p.x, p.y, 0.1f), p.y, 0.05f);
}

TEST(ApeWorld, RealObstaclesTripOrCrashTheApe) {
    struct Case {
        MRId obstacle;
        PlayerState state;
    };
    // The log always breaks: the ape trips over it. The rock covers the ape's whole height:
    // a frontal crash, against its left side.
    for (const Case c :
         {Case{MRId::LOG, PlayerState::TripDeath}, Case{MRId::ROCK, PlayerState::NormalDeath}}) {
        // Each obstacle gets a freshly booted game, so the first death cannot affect the second
        // case.
        BootedGame g;
        ASSERT_EQ(g.problem, "");
        g.startRun();
        g.ape->hasExtraLives(false);  // every run starts with one; this case is about the hit
        for (int i = 0; i < 30; ++i) {
            g.game.frame();
        }
        const engine::Vec2 p = g.ape->getPosition();
        // The ground is measured where the obstacle will stand, 1.5 ahead of the ape, not under
        // his feet. A gap there stops the test instead of placing the obstacle at a NaN height.
        const float ground = g.surfaceUnder(p.x + 1.5f, p.y, 0.1f);
        ASSERT_FALSE(std::isnan(ground));
        MRObject* placed = g.game.instance<PoolManager>()->spawnObject(
            c.obstacle, {p.x + 1.5f, ground, 0.0f}, true);
        ASSERT_NE(placed, nullptr);
        const float left = placed->gameObject().getComponent<engine::BoxTrigger>()->worldRect().x;
        int frames = 0;
        // The frame limit ends the loop if the ape never dies; the state checks below then report
        // the miss.
        while (g.ape->isAlive() && frames++ < 120) {
            g.game.frame();
        }
        EXPECT_EQ(g.ape->getPlayerState(), c.state);
        EXPECT_EQ(g.ape->deathType(), DeathType::Crash);
        EXPECT_EQ(g.ape->lastHitId, c.obstacle);
        if (c.state == PlayerState::NormalDeath) {
            // The crash must leave the ape's x exactly at the rock's left edge, not some way
            // inside it.
            EXPECT_NEAR(g.ape->getPosition().x, left, 1e-4f);
        }
        for (int i = 0; i < 300 && !g.logic->IsOnGameOver(); ++i) {
            g.game.frame();
        }
        EXPECT_TRUE(g.logic->IsOnGameOver());
    }
}

TEST(ApeWorld, ARideStartClearsTheWorldAhead) {
    BootedGame g;
    ASSERT_EQ(g.problem, "");
    g.startRun();
    // Waits for something to be queued first; otherwise the empty list after the pickup would
    // prove nothing. The list is checked again before another frame runs, so the spawner has had
    // no frame in which to refill it.
    for (int i = 0; i < 600 && g.spawner->waitingList().empty(); ++i) {
        g.game.frame();
    }
    ASSERT_FALSE(g.spawner->waitingList().empty());
    ASSERT_TRUE(g.ape->pickAnimal(MRId::ANIMAL_PIG));
    EXPECT_TRUE(g.spawner->waitingList().empty());  // nothing queued ahead is placed any more
    EXPECT_EQ(g.ape->getPlayerState(), PlayerState::Hog);
    for (int i = 0; i < 120; ++i) {
        g.game.frame();
    }
    EXPECT_TRUE(g.ape->isAlive());
    EXPECT_EQ(g.ape->getMoveState(), PlayerStates::Run);  // the boar runs on the new ground
}

TEST(ApeWorld, ThirtySecondsOfJungleOnTheGeneratedPlatforms) {
    BootedGame g;
    ASSERT_EQ(g.problem, "");
    g.startRun();
    const float start = g.logic->globalTimer;
    int runFrames = 0;
    int standing = 0;
    int onFloating = 0;
    int taps = 0;
    bool tapping = false;
    while (g.logic->isGameRunning() && g.logic->globalTimer - start < 30.0f) {
        // Obstacles are not what this run is about: an extra life takes each one.
        g.ape->hasExtraLives(true);
        const engine::Vec2 p = g.ape->getPosition();
        // A tap spans two passes: the touch begins on one frame and ends on the next, and no new
        // jump is considered in between.
        if (tapping) {
            g.platform.queueTouch({1, engine::TouchPhase::Ended, {640, 360}});
            tapping = false;
        } else if (g.ape->getMoveState() == PlayerStates::Run &&
                   std::isnan(g.surfaceUnder(p.x + 0.9f, p.y, 0.15f))) {
            // The surface ends ahead: jump.
            g.platform.queueTouch({1, engine::TouchPhase::Began, {640, 360}});
            tapping = true;
            ++taps;
        }
        g.game.frame();
        const engine::Vec2 q = g.ape->getPosition();
        if (g.ape->getMoveState() == PlayerStates::Run) {
            ++runFrames;
            // The position is read again after the frame, and the span is widened by 0.378 each
            // way. An ape at 10.3 on a platform ending at 10.0 still finds it, since his span
            // reaches back to 9.922.
            const float top = g.surfaceUnder(q.x, q.y, 0.1f, 0.378f);
            if (!std::isnan(top) && std::fabs(top - q.y) < 0.05f) {
                ++standing;
                onFloating += g.ape->getPlatformHeight() > 0 ? 1 : 0;
            }
        }
    }
    // The loop also stops when the run ends early, which this check turns into a failure.
    EXPECT_GE(g.logic->globalTimer - start, 30.0f);
    EXPECT_TRUE(g.ape->isAlive());
    EXPECT_EQ(g.ape->deathType(), DeathType::None);
    // Guards the equality below, which would hold trivially with no running frames at all.
    EXPECT_GT(runFrames, 600);
    EXPECT_EQ(standing, runFrames);  // every running frame on a real collider's top
    EXPECT_GT(taps, 0);
    RecordProperty("runFrames", runFrames);
    RecordProperty("floatingFrames", onFloating);
    RecordProperty("taps", taps);
}
