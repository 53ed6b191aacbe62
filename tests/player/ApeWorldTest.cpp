#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "engine/physics/BoxTrigger.h"
#include "engine/platform/headless/HeadlessPlatform.h"
#include "engine/scene/SceneObject.h"
#include "game/core/Game.h"
#include "game/core/GameLogic.h"
#include "game/core/GameStats.h"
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
    void startRun() {
        logic->startPlaying(true);
        for (int i = 0; i < 600 && !logic->isGameRunning(); ++i) {
            game.frame();
        }
    }
    // The top of the surface collider under (x, y) within `below`, or NaN.
    float surfaceUnder(float x, float y, float below) const {
        float best = std::nanf("");
        for (const MRScene* s : scenes->activeSceneList()) {
            for (const MRPlatforms& g : s->platformGroups) {
                if (!g.collision || !g.collision->activeInHierarchy()) {
                    continue;
                }
                const auto* box = g.collision->getComponent<engine::BoxTrigger>();
                const engine::Rect r = box->worldRect();
                if (x >= r.left() && x <= r.right() && r.top() <= y + 0.01f &&
                    r.top() >= y - below && !(best >= r.top())) {
                    best = r.top();
                }
            }
        }
        return best;
    }

    engine::HeadlessPlatform platform;
    Game game{platform, GameOptions{11, {}, test::contentDir(), false, false}};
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
    EXPECT_NEAR(g.surfaceUnder(p.x, p.y, 0.1f), p.y, 0.05f);
}
