#include <gtest/gtest.h>

#include <string>

#include "engine/anim/Animator.h"
#include "engine/physics/BoxTrigger.h"
#include "engine/platform/headless/HeadlessPlatform.h"
#include "engine/scene/SceneObject.h"
#include "game/assembly/MarimboAssembly.h"
#include "game/core/Game.h"
#include "game/core/GameLogic.h"
#include "game/core/GameStats.h"
#include "game/player/MainCharacter.h"
#include "game/player/MoveController.h"
#include "game/world/MRScene.h"
#include "game/world/SceneManager.h"
#include "support/TestSupport.h"

using namespace mr;

namespace {

// The whole game booted from content/, with a run that has gone down into the Cave and
// stands on the cave's floor.
struct CaveRun {
    CaveRun() {
        game.log().setCapture(true);
        problem = game.boot();
        game.frame();
        logic = game.instance<GameLogic>();
        scenes = game.instance<SceneManager>();
        stats = game.instance<GameStats>();
        if (logic && logic->mainCharacterObject()) {
            ape = logic->mainCharacterObject()->getComponent<MainCharacter>();
        }
    }
    bool enterCave() {
        logic->startPlaying(true);
        for (int i = 0; i < 600 && !logic->isGameRunning(); ++i) {
            game.frame();
        }
        for (int i = 0; i < 30; ++i) {
            game.frame();
        }
        ape->hasExtraLives(false);
        logic->switchArea(eArea::CAVE);
        // Down onto the cave's floor (its rest scene under the ape), running.
        mc().setPosition({ape->getPosition().x, groundLine() + 0.3f});
        for (int i = 0; i < 600; ++i) {
            game.frame();
            if (ape->getMoveState() == PlayerStates::Run && mc().isTouchingPlatform()) {
                return logic->currentAreaType == eArea::CAVE;
            }
        }
        return false;
    }
    // Every floor of the Cave gives way: the ape runs into a lava pit.
    void openLavaPit() {
        for (MRScene* s : scenes->activeSceneList()) {
            if (s->area != eArea::CAVE) {
                continue;
            }
            for (MRPlatforms& group : s->platformGroups) {
                if (group.collision) {
                    group.collision->setActive(false);
                }
            }
        }
    }
    MoveController& mc() { return *ape->moveController(); }
    float groundLine() const { return logic->currentYoffset + ConstantsMR::GROUND_HEIGHT; }
    bool burning() const {
        const engine::Animator* a = ape->defaultAnimator();
        return a && a->getBool(MoveController::BurnFlag);
    }

    engine::HeadlessPlatform platform;
    Game game{platform, GameOptions{5, {}, test::contentDir(), false, false}, marimboAssembly()};
    std::string problem;
    GameLogic* logic = nullptr;
    SceneManager* scenes = nullptr;
    GameStats* stats = nullptr;
    MainCharacter* ape = nullptr;
};

}  // namespace

// Lava does not kill: the ape burns, is thrown up out of the pit into the area it came
// from, invincible and with its input blocked until it is above that area's ground line,
// and runs on there.
TEST(LavaPit, AFallIntoLavaThrowsTheApeBurningBackUpIntoTheJungle) {
    CaveRun r;
    ASSERT_EQ(r.problem, "");
    ASSERT_NE(r.ape, nullptr);
    ASSERT_TRUE(r.enterCave());
    ASSERT_NE(r.ape->defaultAnimator(), nullptr);
    const float lavaLine = r.groundLine() + ConstantsMR::GROUND_WATER_DISTANCE;
    r.openLavaPit();
    int frames = 0;
    while (r.logic->currentAreaType == eArea::CAVE && frames++ < 300) {
        r.game.frame();
    }
    ASSERT_EQ(r.logic->currentAreaType, eArea::JUNGLE);
    EXPECT_LT(r.ape->getPosition().y, lavaLine);  // it was in the lava
    EXPECT_EQ(r.stats->getValue(Stats::COLLISION_WITH_LAVA), 1);
    EXPECT_TRUE(r.ape->isAlive());
    EXPECT_EQ(r.ape->deathType(), DeathType::None);

    // On the way up: burning, invincible, deaf to gestures.
    r.game.frame();
    EXPECT_TRUE(r.burning());
    EXPECT_TRUE(r.mc().isJumpingToSafety());
    EXPECT_TRUE(r.mc().isInvincible());
    EXPECT_GT(r.mc().getVelocity().y, 0.0f);
    EXPECT_EQ(r.mc().getMoveState(), PlayerStates::Jump);

    // Above the Jungle's ground line the burning ends.
    const float jungleGround = r.groundLine();
    frames = 0;
    while (r.ape->getPosition().y <= jungleGround && frames++ < 120) {
        r.game.frame();
    }
    ASSERT_GT(r.ape->getPosition().y, jungleGround);
    r.game.frame();
    EXPECT_FALSE(r.burning());
    EXPECT_FALSE(r.mc().isJumpingToSafety());

    // And lands in the Jungle, alive.
    frames = 0;
    while (r.ape->getMoveState() != PlayerStates::Run && frames++ < 240) {
        r.game.frame();
    }
    EXPECT_EQ(r.ape->getMoveState(), PlayerStates::Run);
    EXPECT_TRUE(r.ape->isAlive());
    EXPECT_EQ(r.logic->currentAreaType, eArea::JUNGLE);
    EXPECT_EQ(r.ape->deathType(), DeathType::None);
    EXPECT_NEAR(r.ape->getPosition().y, jungleGround, 0.5f);
}

// A trip that ends in the lava ends the run down there: no way back up, and the death
// stays the trip's.
TEST(LavaPit, ATripEndingInTheLavaEndsTheRunInTheCave) {
    CaveRun r;
    ASSERT_EQ(r.problem, "");
    ASSERT_TRUE(r.enterCave());
    r.ape->deathByTrip(false, false);
    r.openLavaPit();
    int frames = 0;
    while (!r.logic->IsOnGameOver() && frames++ < 600) {
        r.game.frame();
    }
    EXPECT_TRUE(r.logic->IsOnGameOver());
    EXPECT_EQ(r.logic->currentAreaType, eArea::CAVE);
    EXPECT_EQ(r.ape->deathType(), DeathType::Crash);
    EXPECT_EQ(r.stats->getValue(Stats::COLLISION_WITH_LAVA), 0);
}
