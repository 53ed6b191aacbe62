#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "assembly/MainSceneGame.h"
#include "engine/physics/BoxTrigger.h"
#include "game/core/GameStats.h"
#include "game/objects/MRParticle.h"
#include "game/objects/ObjectManager.h"
#include "game/objects/ParticlePoolManager.h"
#include "game/objects/PoolManager.h"
#include "game/objects/PowerupManager.h"
#include "game/player/MRCamera.h"
#include "game/world/MRPlatforms.h"
#include "game/world/MRScene.h"
#include "game/world/SceneManager.h"
#include "game/world/SpawnManager.h"

using namespace mr;

namespace {

int liveParticles(Game& game, MRParticleId id) {
    int n = 0;
    for (const MRParticle* p : game.find<ParticlePoolManager>()->activePool()) {
        n += p->mrParticleId == id ? 1 : 0;
    }
    return n;
}

}  // namespace

// Left to run without a gesture, the ape ends some runs in the water: each such death
// splashes where he fell in. Which seeds those are depends on the scene library: the seeds
// are played in turn until one run has ended in the water.
TEST(PlayScenarios, FallingIntoTheWaterSplashesAtTheApe) {
    int waterDeaths = 0;
    for (std::uint64_t seed = 1; seed <= 40 && waterDeaths == 0; ++seed) {
        SCOPED_TRACE(seed);
        test::MainSceneGame g(seed);
        ASSERT_EQ(g.problem, "");
        ASSERT_TRUE(g.startRunByTap());
        ASSERT_EQ(liveParticles(g.game, MRParticleId::Particle_WaterSplash), 0);
        ASSERT_TRUE(g.framesUntil([&] { return g.ape->deathType() != DeathType::None; }, 3000));
        if (g.ape->deathType() != DeathType::Water) {
            continue;
        }
        ++waterDeaths;
        ASSERT_EQ(liveParticles(g.game, MRParticleId::Particle_WaterSplash), 1);
        for (const MRParticle* p : g.game.find<ParticlePoolManager>()->activePool()) {
            if (p->mrParticleId == MRParticleId::Particle_WaterSplash) {
                EXPECT_NEAR(p->gameObject().position().x, g.ape->getPosition().x, 0.5f);
            }
        }
    }
    EXPECT_GE(waterDeaths, 1);
}

namespace {

// The scene that starts first beyond the camera's right edge, or null.
const MRScene* firstSceneBeyondTheRightEdge(Game& game) {
    const float right = game.find<MRCamera>()->cameraRight;
    const MRScene* first = nullptr;
    for (const MRScene* s : game.find<SceneManager>()->activeSceneList()) {
        const float start = s->gameObject().position().x - s->minX;
        if (start > right && (!first || start < first->gameObject().position().x - first->minX)) {
            first = s;
        }
    }
    return first;
}

}  // namespace

// A swipe right with a full bar starts a power dash, which clears the world that is laid
// out beyond the camera's right edge, so nothing unseen stands in the dash's path; the
// scene manager then lays new scenes there. The same run without the swipe keeps its scene.
TEST(PlayScenarios, APowerDashClearsTheSceneryAhead) {
    int dashFrames = 0;
    for (const bool dash : {true, false}) {
        SCOPED_TRACE(dash ? "dash" : "no dash");
        test::MainSceneGame g(7);
        ASSERT_EQ(g.problem, "");
        ASSERT_TRUE(g.startRunByTap());
        g.frames(90);
        g.game.find<PowerupManager>()->setPowerDashFull();
        const MRScene* ahead = firstSceneBeyondTheRightEdge(g.game);
        ASSERT_NE(ahead, nullptr);
        const std::string aheadKey = ahead->templateKey;
        if (dash) {
            g.platform.gestures().swipe(engine::GestureSynth::Swipe::Right, 300.0f);
            for (dashFrames = 1; dashFrames <= 10; ++dashFrames) {
                g.game.frame();
                if (g.ape->moveController()->isOnTackle()) {
                    break;
                }
            }
            ASSERT_LE(dashFrames, 10) << "no dash";
        } else {
            g.frames(dashFrames);
            EXPECT_FALSE(g.ape->moveController()->isOnTackle());
        }
        const MRScene* now = firstSceneBeyondTheRightEdge(g.game);
        ASSERT_NE(now, nullptr);
        if (dash) {
            EXPECT_NE(now, ahead) << aheadKey << " is still ahead";
        } else {
            EXPECT_EQ(now, ahead);
        }
    }
}

namespace {

int liveObjects(Game& game, MRId id) {
    int n = 0;
    for (const MRObject* o : game.find<SpawnManager>()->activeList()) {
        n += o->mrId == id ? 1 : 0;
    }
    return n;
}

}  // namespace

// The ape runs into a liana and swings on it; a tap in the forward swing throws him off
// at twice the run speed and a burst of bananas follows him (the liana's prize); a tap
// before the swing has gone 18 degrees forward wins nothing.
TEST(PlayScenarios, ATapInTheLianasForwardSwingWinsTheBananaPrize) {
    struct Case {
        const char* name;
        float tapAtAngle;
        bool prize;
    };
    for (const Case c : {Case{"early tap", -5.0f, false}, Case{"forward swing", 30.0f, true}}) {
        SCOPED_TRACE(c.name);
        test::MainSceneGame g(7);
        ASSERT_EQ(g.problem, "");
        ASSERT_TRUE(g.startRunByTap());
        g.frames(60);
        const engine::Vec2 ape = g.ape->getPosition();
        ASSERT_NE(g.game.find<PoolManager>()->spawnObject(MRId::ROPE,
                                                          {ape.x + 3.0f, ape.y + 2.0f, 0.0f}, true),
                  nullptr);
        MoveController* controller = g.ape->moveController();
        ASSERT_TRUE(
            g.framesUntil([&] { return controller->getMoveState() == PlayerStates::Rope; }, 120));
        EXPECT_EQ(g.game.find<GameStats>()->getValue(Stats::GRABBED_ROPES), 1);
        ASSERT_TRUE(g.framesUntil([&] { return controller->ropeAngle() >= c.tapAtAngle; }, 60));
        const float runSpeed = controller->getDesiredVelocity();
        const int bananasBefore = liveObjects(g.game, MRId::BANANA_SPAWN);
        g.tap();
        EXPECT_NE(controller->getMoveState(), PlayerStates::Rope);
        EXPECT_EQ(g.game.find<GameStats>()->getValue(Stats::JUMPS_ROPE_BOOST), c.prize ? 1 : 0);
        if (c.prize) {
            EXPECT_GT(controller->getVelocity().x, 1.5f * runSpeed);
        }
        bool trail = false;
        int mostBananas = 0;
        for (int i = 0; i < 30; ++i) {
            g.game.frame();
            trail = trail || g.game.find<ObjectManager>()->bananaCreatorRemaining() > 0;
            mostBananas =
                std::max(mostBananas, liveObjects(g.game, MRId::BANANA_SPAWN) - bananasBefore);
        }
        EXPECT_EQ(trail, c.prize);
        if (c.prize) {
            EXPECT_GE(mostBananas, 3);
        } else {
            EXPECT_EQ(mostBananas, 0);
        }
    }
}
