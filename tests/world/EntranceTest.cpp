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
#include "support/TestSupport.h"

using namespace mr;

namespace {

// The whole game booted from content/ on the headless backend.
struct BootedWorld {
    BootedWorld() {
        game.log().setCapture(true);
        problem = game.boot();
        game.frame();
        logic = game.instance<GameLogic>();
        scenes = game.instance<SceneManager>();
        stats = game.instance<GameStats>();
        profile = game.instance<ProfileManager>();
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
    int linesContaining(const std::string& text) const {
        int n = 0;
        for (const std::string& l : game.log().captured()) {
            n += l.find(text) != std::string::npos ? 1 : 0;
        }
        return n;
    }

    engine::HeadlessPlatform platform;
    Game game{platform, GameOptions{3, {}, test::contentDir(), false, false}, marimboAssembly()};
    std::string problem;
    GameLogic* logic = nullptr;
    SceneManager* scenes = nullptr;
    GameStats* stats = nullptr;
    ProfileManager* profile = nullptr;
    MainCharacter* ape = nullptr;
};

}  // namespace

// A pipe leads under water. While the ape cannot swim, the generator never lays one out,
// and says so once at start; the caves keep their rhythm.
TEST(Entrances, NoPipeIsOfferedWhileTheApeCannotSwim) {
    BootedWorld w;
    ASSERT_EQ(w.problem, "");
    ASSERT_NE(w.scenes, nullptr);
    ASSERT_NE(w.logic->mainCharacter(), nullptr);
    ASSERT_FALSE(w.logic->mainCharacter()->canSwim());
    EXPECT_EQ(w.linesContaining("the underwater area is not built yet"), 1);
    EXPECT_FALSE(w.scenes->canPipeAppear());

    // The library does hold pipes the generator could choose.
    bool libraryHasPipe = false;
    for (const MRScene* s : w.scenes->scenesDict().at({0, 1, 1})) {
        libraryHasPipe = libraryHasPipe || s->entrance == MRScene::eEntrance::PIPE;
    }
    ASSERT_TRUE(libraryHasPipe);

    // Forced entrances beyond 400 m, where caves and pipes would alternate: caves only.
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(w.place(450 + i, 2), MRScene::eEntrance::CAVE) << "entrance " << i;
    }
    // Drawn at random before 50 m, where a pipe would now and then be taken: never.
    int pipes = 0;
    for (int i = 0; i < 80; ++i) {
        pipes += w.place(20, 0) == MRScene::eEntrance::PIPE ? 1 : 0;
    }
    EXPECT_EQ(pipes, 0);
    // A new run does not bring them back.
    w.scenes->resetScenes(true);
    EXPECT_FALSE(w.scenes->canPipeAppear());
    EXPECT_EQ(w.linesContaining("the underwater area is not built yet"), 1);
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
