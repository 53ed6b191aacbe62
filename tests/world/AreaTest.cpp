// The five areas of the real game (content/main_scene.json): the backdrop hold when an
// area is left, the Treetop's own palm world, the Underwater crocodile and background
// fish, the Beach's balloons and the cave entrance's sign.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "assembly/MainSceneGame.h"
#include "engine/scene/SceneObject.h"
#include "game/core/GameStats.h"
#include "game/objects/Balloon.h"
#include "game/objects/MRObject.h"
#include "game/objects/PoolManager.h"
#include "game/objects/PowerupManager.h"
#include "game/player/MoveController.h"
#include "game/progression/ItemIds.h"
#include "game/progression/ProfileManager.h"
#include "game/services/RecordingAnalytics.h"
#include "game/world/Beach.h"
#include "game/world/CaveSign.h"
#include "game/world/Jungle.h"
#include "game/world/MRScene.h"
#include "game/world/SceneManager.h"
#include "game/world/SpawnManager.h"
#include "game/world/Treetop.h"
#include "game/world/UnderWater.h"
#include "support/RecentAnalytics.h"

using namespace mr;

namespace {

// The shipped game with a run under way: the ape has been running for half a second.
struct RunningGame : test::MainSceneGame {
    RunningGame() {
        ok = problem.empty() && ape && startRunByTap();
        frames(30);
        // The tests look at what the areas do, not at how long the ape survives.
        if (logic) {
            logic->DebugNoDeath = true;
        }
    }
    template <typename T>
    T* area(eArea a) const {
        return dynamic_cast<T*>(logic->getArea(a));
    }
    GameStats* stats() { return game.find<GameStats>(); }
    int countLive(MRId id) {
        int n = 0;
        for (const MRObject* o : game.find<SpawnManager>()->activeList()) {
            n += o->mrId == id ? 1 : 0;
        }
        return n;
    }
    bool ok = false;
};

}  // namespace

TEST(Areas, TheMainSceneHoldsEachKind) {
    RunningGame g;
    ASSERT_TRUE(g.ok) << g.problem;
    EXPECT_NE(g.area<Jungle>(eArea::JUNGLE), nullptr);
    EXPECT_NE(g.area<Beach>(eArea::BEACH), nullptr);
    EXPECT_NE(g.area<Treetop>(eArea::TREE_TOP), nullptr);
    EXPECT_NE(g.area<UnderWater>(eArea::UNDERWATER), nullptr);
    ASSERT_NE(g.logic->getArea(eArea::CAVE), nullptr);
    EXPECT_TRUE(g.logic->getArea(eArea::JUNGLE)->isActive());
    EXPECT_NE(g.area<Treetop>(eArea::TREE_TOP)->giraffe(), nullptr);
}

// Leaving the Jungle for the Cave keeps the jungle's backdrop for 2 s while the camera
// moves down; leaving it for the Beach (the other primary area) resets it at once.
TEST(Areas, TheJungleBackdropStaysTwoSecondsForTheCaveAndGoesAtOnceForTheBeach) {
    {
        RunningGame g;
        ASSERT_TRUE(g.ok) << g.problem;
        Area* jungle = g.logic->getArea(eArea::JUNGLE);
        int lateDisables = 0;
        auto token = jungle->onLateAreaDisable.subscribe([&] { ++lateDisables; });
        const int before = jungle->backgroundResets();
        g.logic->switchArea(eArea::CAVE);
        EXPECT_TRUE(jungle->isWaitingForResetBGs());
        EXPECT_FLOAT_EQ(jungle->resetBGsTimer, Area::TIME_TO_RESET_BGS_SECONDARY_AREA);
        float waited = 0.0f;
        while (jungle->isWaitingForResetBGs() && waited < 5.0f) {
            g.game.frame();
            if (jungle->isWaitingForResetBGs()) {
                waited += g.game.globals().customDt;
                EXPECT_EQ(jungle->backgroundResets(), before) << "after " << waited << " s";
            }
        }
        EXPECT_NEAR(waited, 2.0f, 0.05f);
        EXPECT_EQ(jungle->backgroundResets(), before + 1);
        EXPECT_EQ(lateDisables, 1);
    }
    {
        RunningGame g;
        ASSERT_TRUE(g.ok) << g.problem;
        Area* jungle = g.logic->getArea(eArea::JUNGLE);
        int lateDisables = 0;
        auto token = jungle->onLateAreaDisable.subscribe([&] { ++lateDisables; });
        const int before = jungle->backgroundResets();
        g.logic->switchArea(eArea::BEACH);
        EXPECT_FALSE(jungle->isWaitingForResetBGs());
        EXPECT_GT(jungle->backgroundResets(), before);
        EXPECT_EQ(lateDisables, 1);
    }
}

// A full reset while a secondary area's backdrop is waiting resets it at once.
TEST(Areas, AFullResetDuringTheWaitResetsTheBackdropAtOnce) {
    RunningGame g;
    ASSERT_TRUE(g.ok) << g.problem;
    Area* cave = g.logic->getArea(eArea::CAVE);
    g.logic->switchArea(eArea::CAVE);
    g.frames(10);
    g.logic->switchArea(eArea::JUNGLE);  // the cave's backdrop waits 2 s
    ASSERT_TRUE(cave->isWaitingForResetBGs());
    const int before = cave->backgroundResets();
    g.frames(5);
    EXPECT_EQ(cave->backgroundResets(), before);
    g.logic->restart(false, true);
    EXPECT_FALSE(cave->isWaitingForResetBGs());
    EXPECT_EQ(cave->backgroundResets(), before + 1);
    EXPECT_EQ(g.logic->currentAreaType, eArea::JUNGLE);
}

// In the Treetop, with no dash, the palm gaps widen by 0.011 a frame: 0.66 units per second
// at 60 frames per second. A dash stops the palms for good.
TEST(Treetop, PalmGapsWidenBy066PerSecondAndADashStopsThePalms) {
    RunningGame g;
    ASSERT_TRUE(g.ok) << g.problem;
    auto* treetop = g.area<Treetop>(eArea::TREE_TOP);
    g.logic->switchArea(eArea::TREE_TOP);
    EXPECT_EQ(g.logic->currentAreaType, eArea::TREE_TOP);
    EXPECT_FALSE(g.game.find<SceneManager>()->updateEnabled())
        << "the treetop lays out its own world";
    ASSERT_TRUE(g.framesUntil([&] { return treetop->updating(); }, 300));
    const float start = treetop->proggresiveSeparation();
    float seconds = 0.0f;
    for (int f = 0; f < 60; ++f) {
        g.game.frame();
        seconds += g.game.clock().deltaTime();
    }
    ASSERT_EQ(g.logic->currentAreaType, eArea::TREE_TOP);
    EXPECT_NEAR(seconds, 1.0f, 1e-3f);
    EXPECT_NEAR(treetop->proggresiveSeparation() - start, 0.66f, 1e-4f);
    EXPECT_GT(treetop->palmsSpawned(), 0);
    EXPECT_GT(g.countLive(MRId::PALM_TREE), 0);

    // A power dash: the palms stop and the separation no longer grows.
    g.game.find<PowerupManager>()->setPowerDashFull();
    g.swipe(engine::Swipe::Right);
    ASSERT_TRUE(g.framesUntil([&] { return g.ape->isTackling(); }, 30));
    g.game.frame();
    EXPECT_TRUE(treetop->palmsStopped());
    const float stoppedAt = treetop->proggresiveSeparation();
    const int palms = treetop->palmsSpawned();
    g.frames(30);
    if (g.logic->currentAreaType == eArea::TREE_TOP) {
        EXPECT_FLOAT_EQ(treetop->proggresiveSeparation(), stoppedAt);
    }
    EXPECT_EQ(treetop->palmsSpawned(), palms);
}

// The treetop piece's difficulty follows the gap c to the next palm.
TEST(Treetop, TheGapGivesTheDifficulty) {
    struct Case {
        float c;
        int difficulty;
    };
    for (const Case& k :
         {Case{0.3f, 0}, Case{2.0f, 0}, Case{3.99f, 0}, Case{4.0f, 1}, Case{5.0f, 1}, Case{6.0f, 2},
          Case{8.5f, 3}, Case{9.99f, 3}, Case{10.0f, 4}, Case{25.0f, 4}}) {
        EXPECT_EQ(Treetop::difficultyForGap(k.c), k.difficulty) << "c = " << k.c;
    }
}

// With c = 5 a difficulty-1 treetop piece is laid out half of the time, into the
// treetop's own list; leaving the area frees them all and gives the fill back.
TEST(Treetop, AGapOfFiveGetsADifficultyOnePieceHalfOfTheTime) {
    RunningGame g;
    ASSERT_TRUE(g.ok) << g.problem;
    auto* treetop = g.area<Treetop>(eArea::TREE_TOP);
    auto* scenes = g.game.find<SceneManager>();
    g.logic->switchArea(eArea::TREE_TOP);
    const int trials = 400;
    int placed = 0;
    float x = scenes->lastSceneX + 100.0f;
    for (int i = 0; i < trials; ++i) {
        const std::size_t before = treetop->treetopScenes().size();
        if (treetop->tryGapScene(x, 5.0f)) {
            ++placed;
            ASSERT_EQ(treetop->treetopScenes().size(), before + 1);
            const MRScene* s = treetop->treetopScenes().back();
            EXPECT_EQ(s->difficulty, 1);
            EXPECT_EQ(s->category, Treetop::TREETOP_CATEGORY);
            EXPECT_NEAR(s->gameObject().position().x - s->minX, x, 1e-3f);
        }
        x += 20.0f;
    }
    EXPECT_NEAR(placed, trials / 2, trials / 10);
    for (const MRScene* s : scenes->activeSceneList()) {
        EXPECT_NE(s->category, Treetop::TREETOP_CATEGORY) << "not in the scene manager's list";
    }
    g.logic->switchArea(eArea::JUNGLE);
    EXPECT_TRUE(treetop->treetopScenes().empty());
    EXPECT_TRUE(scenes->updateEnabled());
    EXPECT_FLOAT_EQ(treetop->proggresiveSeparation(), 0.0f);
}

// The water crocodile comes 200 m into the visit, however long the run has been.
TEST(UnderWater, TheCrocodileComesNotBefore200MetresOfTheVisit) {
    RunningGame g;
    ASSERT_TRUE(g.ok) << g.problem;
    auto* water = g.area<UnderWater>(eArea::UNDERWATER);
    engine::SceneObject* crocodile = g.game.scene().find("WaterCrocodile");
    ASSERT_NE(crocodile, nullptr);
    for (int runMetres : {0, 1500, 9000}) {
        g.stats()->setValue(Stats::DISTANCE, runMetres);
        g.logic->switchArea(eArea::UNDERWATER);
        ASSERT_EQ(g.logic->areaStartMeters, runMetres);
        EXPECT_EQ(water->streamCounter, 0);
        for (int m : {0, 100, 199}) {
            g.stats()->setValue(Stats::DISTANCE, runMetres + m);
            water->updateUnderWater();
            EXPECT_FALSE(water->crocodileActive()) << runMetres << " + " << m;
            EXPECT_FALSE(crocodile->activeSelf()) << runMetres << " + " << m;
        }
        g.stats()->setValue(Stats::DISTANCE, runMetres + 200);
        water->updateUnderWater();
        EXPECT_TRUE(water->crocodileActive()) << runMetres;
        EXPECT_TRUE(crocodile->activeSelf()) << runMetres;
        g.logic->switchArea(eArea::JUNGLE);
        EXPECT_FALSE(crocodile->activeSelf());
        EXPECT_FLOAT_EQ(water->crocodileSignPosition().x, -15.0f);
        g.stats()->setValue(Stats::DISTANCE, runMetres + 5000);
    }
}

// Little fish swim through the background every 0.5 to 1.7 s of the visit.
TEST(UnderWater, LittleFishComeEveryHalfToOnePointSevenSeconds) {
    RunningGame g;
    ASSERT_TRUE(g.ok) << g.problem;
    auto* water = g.area<UnderWater>(eArea::UNDERWATER);
    g.logic->switchArea(eArea::UNDERWATER);
    EXPECT_FLOAT_EQ(water->spawnFishTime(), 0.0f);
    const int before = water->fishSpawned();
    water->updateBackgroundFish(0.0f);  // the first one at once
    EXPECT_EQ(water->fishSpawned(), before + 1);
    for (int i = 0; i < 50; ++i) {
        const float wait = water->spawnFishTime();
        EXPECT_GE(wait, UnderWater::FISH_TIME_MIN);
        EXPECT_LE(wait, UnderWater::FISH_TIME_MAX);
        const int n = water->fishSpawned();
        water->updateBackgroundFish(wait - 0.01f);
        EXPECT_EQ(water->fishSpawned(), n);
        water->updateBackgroundFish(0.01f);
        EXPECT_EQ(water->fishSpawned(), n + 1);
    }
}

// A scene of the snake's category at difficulty 3 brings a big balloon drifting right at
// 0.7 x the ape's desired speed; at 2 a small one; at other difficulties none.
TEST(Beach, TheSnakesScenesBringBalloonsAtDifficultyTwoAndThree) {
    RunningGame g;
    ASSERT_TRUE(g.ok) << g.problem;
    auto* beach = g.area<Beach>(eArea::BEACH);
    auto* scenes = g.game.find<SceneManager>();
    g.logic->switchArea(eArea::BEACH);
    struct Case {
        int difficulty;
        int small;
        int big;
    };
    for (const Case& k :
         {Case{0, 0, 0}, Case{1, 0, 0}, Case{2, 1, 0}, Case{3, 0, 1}, Case{4, 0, 0}}) {
        const int small = g.countLive(MRId::BALLOON_SMALL);
        const int big = g.countLive(MRId::BALLOON_BIG);
        float cursor = scenes->lastSceneX + 2.0f;
        MRScene* s = scenes->addRandomScene(beach->animalCategory, cursor, k.difficulty, true);
        ASSERT_NE(s, nullptr) << "no snake scene at " << k.difficulty;
        EXPECT_EQ(g.countLive(MRId::BALLOON_SMALL) - small, k.small) << k.difficulty;
        EXPECT_EQ(g.countLive(MRId::BALLOON_BIG) - big, k.big) << k.difficulty;
        if (k.big + k.small > 0) {
            const MRObject* last = g.game.find<SpawnManager>()->activeList().back();
            const auto* balloon = dynamic_cast<const Balloon*>(last);
            ASSERT_NE(balloon, nullptr);
            EXPECT_NEAR(balloon->horizontalVelocity, 0.7f * g.ape->getDesiredVelocity(), 1e-4f);
            EXPECT_NEAR(last->gameObject().position().x, s->gameObject().position().x, 1e-4f);
        }
    }
    // Back in the Jungle nothing brings balloons.
    g.logic->switchArea(eArea::JUNGLE);
    const int big = g.countLive(MRId::BALLOON_BIG);
    beach->newBeachScene(*scenes->activeSceneList().back());
    float cursor = scenes->lastSceneX + 2.0f;
    scenes->addRandomScene(1, cursor, 3, true);
    EXPECT_EQ(g.countLive(MRId::BALLOON_BIG), big);
}

// The cave entrance's sign shows while the power dash is ready, until the player has been
// in the cave once.
TEST(CaveSign, TheSignIsHiddenOnceThePlayerHasBeenInTheCave) {
    RunningGame g;
    ASSERT_TRUE(g.ok) << g.problem;
    auto* pool = g.game.find<PoolManager>();
    const engine::Vec2 at = g.ape->getPosition();
    MRObject* cave = pool->spawnObject(MRId::CAVE, {at.x + 12.0f, at.y, 0.0f}, true);
    MRObject* pipe = pool->spawnObject(MRId::PIPE, {at.x + 24.0f, at.y, 0.0f}, true);
    ASSERT_NE(cave, nullptr);
    ASSERT_NE(pipe, nullptr);
    auto* caveSign = cave->gameObject().getComponentInChildren<CaveSign>();
    auto* pipeSign = pipe->gameObject().getComponentInChildren<CaveSign>();
    ASSERT_NE(caveSign, nullptr);
    ASSERT_NE(pipeSign, nullptr);
    auto* powerups = g.game.find<PowerupManager>();
    powerups->setPowerDashValue(0.0f);
    g.game.frame();
    EXPECT_FALSE(caveSign->signShown()) << "no dash to enter with";
    powerups->setPowerDashFull();
    g.game.frame();
    EXPECT_TRUE(caveSign->signShown());
    EXPECT_TRUE(pipeSign->signShown());
    g.logic->switchArea(eArea::CAVE);
    g.game.frame();
    EXPECT_EQ(g.game.find<ProfileManager>()->getData(ProfileData::caveShowMsg), 1);
    EXPECT_FALSE(caveSign->signShown());
    EXPECT_TRUE(pipeSign->signShown()) << "the pipe's hint is its own";
}

// Each area's music and background loop follow the area, and every visit is reported.
TEST(Areas, MusicLoopsAndVisitsFollowTheArea) {
    RunningGame g;
    ASSERT_TRUE(g.ok) << g.problem;
    std::vector<std::string> heard;
    for (eArea a : {eArea::CAVE, eArea::JUNGLE, eArea::TREE_TOP, eArea::UNDERWATER, eArea::BEACH}) {
        Area* area = g.logic->getArea(a);
        area->links.playMusic = [&heard](const std::string& music, const std::string& second) {
            heard.push_back("music " + music + " " + second);
        };
        area->links.setBackgroundLoop = [&heard](std::string_view loop, bool on) {
            heard.push_back(std::string(loop) + (on ? " on" : " off"));
        };
    }
    auto* analytics = test::recentAnalytics(g.game);
    ASSERT_NE(analytics, nullptr);
    struct Case {
        eArea to;
        std::vector<std::string> sounds;
        const char* visit;
    };
    const Case cases[] = {
        {eArea::TREE_TOP,
         {"music music_treetop music_jungle_ride", "jungle off", "treetop on"},
         "405_Visit_TreeTop"},
        {eArea::JUNGLE,
         {"music music_jungle music_jungle_ride", "treetop off", "jungle on"},
         nullptr},
        {eArea::CAVE, {"music music_cave music_cave_ride", "jungle off"}, "406_Visit_Cave"},
        {eArea::JUNGLE, {"music music_jungle music_jungle_ride", "jungle on"}, nullptr},
        {eArea::BEACH, {"music music_beach music_beach_ride", "jungle off"}, "408_Visit_Beach"},
        {eArea::UNDERWATER,
         {"music music_underwater music_underwater_ride"},
         "407_Visit_Underwater"},
    };
    for (const Case& k : cases) {
        heard.clear();
        const int visits = k.visit ? analytics->countEvents(k.visit) : 0;
        g.logic->switchArea(k.to);
        EXPECT_EQ(heard, k.sounds) << areaName(k.to);
        if (k.visit) {
            EXPECT_EQ(analytics->countEvents(k.visit), visits + 1) << k.visit;
        }
    }
}
