// Counts heap allocations of the whole test executable while a run is in its steady state:
// a generated Jungle run with the spawner churning scene pieces through the pools, and ten
// minutes of the real game played by the autoplay bot.
#include <gtest/gtest.h>

#include <vector>

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <new>

#include "engine/platform/headless/HeadlessPlatform.h"
#include "game/bot/AutoPlayer.h"
#include "game/gui/GuiController.h"
#include "game/gui/GuiHud.h"
#include "game/gui/Tutorial.h"
#include "game/objects/PowerupManager.h"
#include "game/player/MainCharacter.h"
#include "game/progression/ProfileManager.h"
#include "game/progression/ShopManager.h"
#include "support/AllocationCounter.h"
#include "support/BootedGame.h"
#include "world/WorldHarness.h"

using namespace mr;

TEST(SteadyRun, AGeneratedJungleRunAllocatesNothingOnceThePoolsAreWarm) {
    test::WorldHarness h;
    h.startRun();
    h.frames(1500);  // warm-up: every kind of piece has been through the pools
    const auto scenesBefore = h.scenes->activeSceneList();
    const float xBefore = h.logic->mainCharacterObject()->position().x;
    g_allocations = 0;
    g_counting = true;
    for (int i = 0; i < 300; ++i) {
        h.game.frame();
    }
    g_counting = false;
    const long allocations = g_allocations.load();
    // The run was really generating: the ape moved on and scenes kept coming and going.
    EXPECT_TRUE(h.logic->isGameRunning());
    EXPECT_GT(h.logic->mainCharacterObject()->position().x, xBefore + 15.0f);
    const auto& scenesAfter = h.scenes->activeSceneList();
    const bool sceneChanged =
        scenesAfter.size() != scenesBefore.size() ||
        !std::equal(scenesAfter.begin(), scenesAfter.end(), scenesBefore.begin());
    EXPECT_TRUE(sceneChanged);
    EXPECT_GT(h.spawner->activeList().size(), 10u);
    EXPECT_EQ(allocations, 0);
}

// The real main scene played by the bot from the first frame: once the first minute is
// over, no playing frame allocates (the pools were sized at start for everything the scene
// library can ask of them at once). Counted until the run ends or ten minutes are played.
TEST(SteadyRun, AutoplayAllocatesNothingAfterTheFirstMinute) {
    constexpr int kFrames = 36000;  // ten minutes at 60 frames a second
    constexpr int kFirstMinute = 3600;
    // Which seed plays a long run or reaches the Cave changes whenever the world or the bot
    // does: each case plays its seeds in turn until one gives the run it needs. Every frame
    // counted, of every seed played, must allocate nothing.
    struct Case {
        const char* what;
        std::vector<std::uint64_t> seeds;
        int minCountedFrames;
        eArea visits;
        bool guided = false;  // a new player's profile: the guided first run comes first
    };
    const Case cases[] = {
        {"ten minutes in one run",
         {13, 15, 1, 3, 9, 11, 8, 7},
         kFrames - kFirstMinute,
         eArea::NUMBER_OF_FLOORS},  // in whichever areas the run goes through
        {"a run through the Cave", {2, 3, 8, 9, 5, 13, 4}, 12000, eArea::CAVE},
        // The lessons, the rock and the hand-over to the generated world, then that world.
        {"a guided first run", {3, 8, 5, 13}, 6000, eArea::NUMBER_OF_FLOORS, true},
    };
    for (const Case& c : cases) {
        bool played = false;
        for (std::uint64_t seed : c.seeds) {
            engine::HeadlessPlatform platform;
            GameOptions options;
            options.seed = seed;
            options.contentDir = test::contentDir();
            options.logToFile = false;
            options.echoLog = false;
            Game game(platform, options, marimboAssembly());
            ASSERT_EQ(game.boot(), "");
            game.frame();
            auto* tutorial = game.find<Tutorial>();
            ASSERT_NE(tutorial, nullptr);
            if (!c.guided) {
                // The generated world's steady frames: a player who has done the guided run.
                game.find<ProfileManager>()->setData(ProfileData::tutorialEnabled,
                                                     ProfileManager::TURNED_OFF);
            }
            bool guided = false;
            AutoPlayer bot(game, platform.gestures());
            const auto* logic = game.find<GameLogic>();
            ASSERT_NE(logic, nullptr);
            long allocations = 0;
            int allocatingFrames = 0;
            int firstAllocatingFrame = -1;
            int counted = 0;
            bool visited = false;
            PlayerState lastState = PlayerState::Normal;
            eArea lastArea = logic->currentAreaType;
            for (int f = 0; f < kFrames; ++f) {
                bot.step();
                guided = guided || tutorial->isRunning();
                const bool steady = f >= kFirstMinute;
                const long before = g_allocations.load();
                g_counting = steady;
                game.frame();
                g_counting = false;
                if (!steady) {
                    continue;
                }
                // The death sequence and the game over's end-of-run flow are not steady
                // frames: the count ends with the frame in which the ape starts to die.
                const IMainCharacter* ape = logic->mainCharacter();
                const PlayerState state = ape ? ape->getPlayerState() : PlayerState::Normal;
                const MainCharacter* character =
                    logic->mainCharacterObject()
                        ? logic->mainCharacterObject()->getComponent<MainCharacter>()
                        : nullptr;
                if (!logic->isGameRunning() || state == PlayerState::TripDeath ||
                    state == PlayerState::NormalDeath ||
                    (character && character->deathType() != DeathType::None)) {
                    break;
                }
                // A ride that starts or ends changes the movement controller's profile, and
                // a mode may allocate as it starts or ends; a switch of area hands the world
                // to other parts: such a frame is not a steady one.
                const bool modeChanged = state != lastState || logic->currentAreaType != lastArea;
                lastState = state;
                lastArea = logic->currentAreaType;
                const long n = modeChanged ? 0 : g_allocations.load() - before;
                if (n > 0) {
                    allocations += n;
                    ++allocatingFrames;
                    firstAllocatingFrame = firstAllocatingFrame < 0 ? f : firstAllocatingFrame;
                }
                visited = visited || c.visits == eArea::NUMBER_OF_FLOORS ||
                          logic->currentAreaType == c.visits;
                ++counted;
            }
            EXPECT_EQ(allocations, 0)
                << c.what << ", seed " << seed << ": " << allocatingFrames
                << " frames allocated, the first at frame " << firstAllocatingFrame;
            const bool guidedAsAsked =
                !c.guided ||
                (guided && game.find<ProfileManager>()->getData(ProfileData::tutorialEnabled) ==
                               ProfileManager::TURNED_OFF);
            if (counted >= c.minCountedFrames && visited && guidedAsAsked) {
                played = true;
                break;
            }
        }
        EXPECT_TRUE(played) << c.what << ": none of its seeds gave such a run";
    }
}

// The real main scene with the full HUD: the run started from the HUD with the side
// elements on show (the magnet, both cheetah boosts until 40 m, the ride bar), bananas counting
// and pulsing, the power-dash bar filling, metres and score changing. Once the first
// second is over no frame allocates.
TEST(SteadyRun, TheFullHudAllocatesNothingWhileItsNumbersChange) {
    test::BootedGame g(5);
    ASSERT_EQ(g.problem, "");
    auto* gui = g.game.find<GuiController>();
    auto* shop = g.game.find<ShopManager>();
    auto* powerups = g.game.find<PowerupManager>();
    ASSERT_NE(gui, nullptr);
    ASSERT_NE(shop, nullptr);
    ASSERT_NE(powerups, nullptr);
    for (ShopItems item : {ShopItems::SimpleBoost, ShopItems::DoubleBoost, ShopItems::Magnet}) {
        shop->setProfileValue(static_cast<ProfileData>(item), 1);
    }
    gui->changeToMenu(MenuType::Hud);
    g.startRun();
    auto* hud = gui->menuAs<GuiHud>(MenuType::Hud);
    ASSERT_NE(hud, nullptr);
    powerups->activateMagnet();
    gui->hudShowMagnet();
    gui->hudShowBoarBar();
    // Warm-up: the counters' glyphs and the labels' buffers are made once, and the banana
    // missions within reach are won (a win saves the profile, which is no steady frame).
    for (int i = 0; i < 60; ++i) {
        g.stats->addValue(Stats::GRABBED_BANANAS, 25);
        g.game.frame();
    }
    const int metersBefore = g.stats->getMeters();
    const int bananasBefore = g.stats->getBananas();
    g_allocations = 0;
    g_counting = true;
    for (int i = 0; i < 300; ++i) {
        if (i % 3 == 0) {
            g.stats->addValue(Stats::GRABBED_BANANAS, 1);
            powerups->updatePowerDashValue(1);
        }
        if (i % 50 == 0) {
            gui->hudUpdateValueBoarBar(300 - i, 300);
        }
        g.game.frame();
    }
    g_counting = false;
    const long allocations = g_allocations.load();
    ASSERT_TRUE(g.logic->isGameRunning());
    EXPECT_GT(g.stats->getMeters(), metersBefore + 10) << "the run moved on";
    EXPECT_GE(g.stats->getBananas(), bananasBefore + 100);
    EXPECT_TRUE(hud->element("boarBar")->activeInHierarchy());
    EXPECT_TRUE(hud->element("hudLeftElements")->activeInHierarchy());
    EXPECT_GT(hud->bananaScale(), 1.0f);
    EXPECT_EQ(allocations, 0);
}
