#include <gtest/gtest.h>

#include <string>

#include "engine/physics/BoxTrigger.h"
#include "engine/platform/headless/HeadlessPlatform.h"
#include "engine/scene/SceneObject.h"
#include "game/assembly/MarimboAssembly.h"
#include "game/core/Game.h"
#include "game/core/GameLogic.h"
#include "game/core/GameStats.h"
#include "game/objects/MRObject.h"
#include "game/objects/PoolManager.h"
#include "game/player/MainCharacter.h"
#include "game/progression/ProfileManager.h"
#include "game/world/MRScene.h"
#include "game/world/SceneManager.h"
#include "support/BootedGame.h"
#include "support/TestSupport.h"

using namespace mr;

namespace {

// The whole game booted from content/ on the headless backend.
struct BootedWorld : test::BootedGame {
    BootedWorld() : BootedGame(3) {}
    // Runs into the side of an entrance placed on the ground just ahead, without a dash or
    // an extra life; true when the run paused for the entrance's hint.
    bool crashInto(MRId entrance) {
        startRun();
        ape->hasExtraLives(false);
        for (int i = 0; i < 30; ++i) {
            game.frame();
        }
        const engine::Vec2 p = ape->getPosition();
        if (!game.instance<PoolManager>()->spawnObject(entrance, {p.x + 1.5f, p.y, 0.0f}, true)) {
            return false;
        }
        bool hint = false;
        for (int i = 0; i < 600 && !logic->IsOnGameOver(); ++i) {
            game.frame();
            hint = hint || logic->isShowingGameTutorial();
        }
        return hint;
    }
    MRScene::eEntrance place(int meters, int cycles) {
        stats->setValue(Stats::DISTANCE, meters);
        scenes->setSchedule(meters >= 400 ? 1 : 0, 1, cycles);  // section 1: difficulty 1
        float cursor = scenes->lastSceneX;
        const MRScene* s = scenes->addRandomScene(1, cursor, -1, true);
        return s ? s->entrance : MRScene::eEntrance::MAX;
    }
};

}  // namespace

// A pipe leads under water. The ape swims, so the generator lays pipes out beside the
// caves: forced entrances beyond 400 m alternate between the two, and a new run keeps them.
TEST(Entrances, PipesAreOfferedBecauseTheApeSwims) {
    BootedWorld w;
    ASSERT_EQ(w.problem, "");
    ASSERT_NE(w.scenes, nullptr);
    ASSERT_NE(w.logic->mainCharacter(), nullptr);
    ASSERT_TRUE(w.logic->mainCharacter()->canSwim());
    EXPECT_EQ(w.linesContaining("the underwater area is not built yet"), 0);
    EXPECT_TRUE(w.scenes->canPipeAppear());

    int pipes = 0;
    int caves = 0;
    for (int i = 0; i < 4; ++i) {
        const MRScene::eEntrance e = w.place(450 + i, 2);
        pipes += e == MRScene::eEntrance::PIPE ? 1 : 0;
        caves += e == MRScene::eEntrance::CAVE ? 1 : 0;
    }
    EXPECT_GT(pipes, 0);
    EXPECT_GT(caves, 0);
    w.scenes->resetScenes(true);
    EXPECT_TRUE(w.scenes->canPipeAppear());
}

// Entering the Cave or the Underwater area marks its entrance's hint as seen, so a crash
// into that entrance only pauses for the hint until the player has once been inside.
TEST(Entrances, EnteringTheAreaBehindAnEntranceEndsItsHint) {
    struct Case {
        eArea area;
        ProfileData key;
        ProfileData other;
    };
    for (const Case c :
         {Case{eArea::CAVE, ProfileData::caveShowMsg, ProfileData::pipeShowMsg},
          Case{eArea::UNDERWATER, ProfileData::pipeShowMsg, ProfileData::caveShowMsg}}) {
        BootedWorld w;
        ASSERT_EQ(w.problem, "");
        EXPECT_EQ(w.profile->getData(c.key), 0);
        w.startRun();
        w.logic->switchArea(c.area);
        EXPECT_EQ(w.profile->getData(c.key), 1) << areaName(c.area);
        EXPECT_EQ(w.profile->getData(c.other), 0) << areaName(c.area);
    }
}

TEST(Entrances, ACrashIntoTheCaveEntrancePausesForItsHintOnlyBeforeTheFirstVisit) {
    BootedWorld w;
    ASSERT_EQ(w.problem, "");
    ASSERT_NE(w.ape, nullptr);
    EXPECT_TRUE(w.crashInto(MRId::CAVE));  // never inside yet: the hint
    EXPECT_EQ(w.ape->deathType(), DeathType::Crash);
    EXPECT_TRUE(w.logic->IsOnGameOver());

    w.logic->restart(false, true);
    w.startRun();
    w.logic->switchArea(eArea::CAVE);  // once inside the cave
    for (int run = 0; run < 2; ++run) {
        w.logic->restart(false, true);
        EXPECT_FALSE(w.crashInto(MRId::CAVE)) << "run " << run;
        EXPECT_EQ(w.ape->deathType(), DeathType::Crash);
        EXPECT_TRUE(w.logic->IsOnGameOver());
    }
}
