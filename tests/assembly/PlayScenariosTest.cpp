#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>

#include "assembly/MainSceneGame.h"
#include "engine/physics/BoxTrigger.h"
#include "game/objects/MRParticle.h"
#include "game/objects/ParticlePoolManager.h"
#include "game/objects/PowerupManager.h"
#include "game/player/MRCamera.h"
#include "game/world/MRPlatforms.h"
#include "game/world/MRScene.h"
#include "game/world/SceneManager.h"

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
// splashes where he fell in.
TEST(PlayScenarios, FallingIntoTheWaterSplashesAtTheApe) {
    int waterDeaths = 0;
    for (std::uint64_t seed = 1; seed <= 8; ++seed) {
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
