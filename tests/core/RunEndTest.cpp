// A run that has ended is in the profile on disk however the session goes on: closed on
// the game over, left there until the revive offer runs out, or played again at once;
// and one data directory serves one game at a time.
#include <gtest/gtest.h>

#include <memory>

#include "engine/platform/headless/HeadlessPlatform.h"
#include "game/assembly/MarimboAssembly.h"
#include "game/core/Game.h"
#include "game/core/GameLogic.h"
#include "game/core/GameStats.h"
#include "game/progression/ProfileData.h"
#include "game/progression/ProfileManager.h"
#include "support/GuiTaps.h"
#include "support/TestSupport.h"

using namespace mr;

namespace {

struct Session {
    explicit Session(const std::filesystem::path& dataDir) {
        GameOptions options;
        options.seed = 5;
        options.contentDir = test::contentDir();
        options.dataDir = dataDir;
        options.echoLog = false;
        game = std::make_unique<Game>(platform, options, marimboAssembly());
        bootProblem = game->boot();
        // The profile is loaded when the scene has started, on the way to the main menu.
        for (int f = 0; f < 30 && bootProblem.empty() && !logic().isOnMainMenu(); ++f) {
            game->frame();
        }
        // A player who has done the guided first run: a run with no input ends.
        if (bootProblem.empty()) {
            game->find<ProfileManager>()->setData(ProfileData::tutorialEnabled,
                                                  ProfileManager::TURNED_OFF);
        }
    }
    GameLogic& logic() { return *game->find<GameLogic>(); }
    int profile(ProfileData key) { return game->find<ProfileManager>()->getData(key); }

    // Plays from the main menu (its Play button) with no input until the run is over;
    // false if it never ends.
    bool playUntilGameOver() {
        if (!test::playFromMainMenu(*game, platform)) {
            return false;
        }
        for (int f = 0; f < 60 * 300; ++f) {
            if (!game->frame()) {
                return false;
            }
            if (logic().IsOnGameOver()) {
                meters = game->find<GameStats>()->getMeters();
                bananas = game->find<GameStats>()->getBananas();
                return true;
            }
        }
        return false;
    }

    engine::HeadlessPlatform platform;
    std::unique_ptr<Game> game;
    std::string bootProblem;
    // The end-of-run screens take the run's numbers into the profile once the revive
    // offer is over; false if that never happens within a bound.
    bool waitUntilCommitted() {
        return test::runUntil(
            *game, [this] { return profile(ProfileData::distanceTotal) > 0; }, kEndOfRunFrames);
    }
    // Seconds of frames the revive offer and the screens' tweens take, with room to spare.
    static constexpr int kEndOfRunFrames = 60 * 12;

    int meters = 0;
    int bananas = 0;
};

TEST(RunEnd, AFinishedRunIsSavedHoweverTheSessionEnds) {
    enum class Then { CloseAtOnce, WaitOutTheReviveOffer };
    for (Then then : {Then::CloseAtOnce, Then::WaitOutTheReviveOffer}) {
        SCOPED_TRACE(then == Then::CloseAtOnce ? "closed on the game over" : "left on it");
        test::TempDir dir;
        int meters = 0;
        int bananas = 0;
        {
            Session s(dir.path());
            ASSERT_EQ(s.bootProblem, "");
            ASSERT_TRUE(s.playUntilGameOver());
            ASSERT_GT(s.meters, 0);
            meters = s.meters;
            bananas = s.bananas;
            if (then == Then::CloseAtOnce) {
                s.platform.queueQuit();
                EXPECT_FALSE(s.game->frame());
            } else {
                EXPECT_TRUE(s.waitUntilCommitted());
            }
            // The game object goes away without another save, as a killed process would.
        }
        Session next(dir.path());
        ASSERT_EQ(next.bootProblem, "");
        EXPECT_EQ(next.profile(ProfileData::distanceTotal), meters);
        EXPECT_EQ(next.profile(ProfileData::bestDistance), meters);
        EXPECT_EQ(next.profile(ProfileData::bananaTotal), bananas);
    }
}

TEST(RunEnd, PlayingAgainAfterTheRunWasSavedDoesNotCountItTwice) {
    test::TempDir dir;
    Session s(dir.path());
    ASSERT_EQ(s.bootProblem, "");
    ASSERT_TRUE(s.playUntilGameOver());
    ASSERT_TRUE(s.waitUntilCommitted());
    auto* screens = s.game->find<GuiController>();
    ASSERT_TRUE(test::runUntil(
        *s.game,
        [&s, screens] {
            // The missions screen is left by its Continue button, as a player does.
            if (screens->getCurrentMenuType() == MenuType::Missions &&
                !screens->isMenuAnimating()) {
                test::tapButton(*s.game, s.platform, "continueButton", 1);
            }
            return test::findActiveButton(*s.game, "PlayAgainButton") != nullptr &&
                   !screens->isMenuAnimating();
        },
        Session::kEndOfRunFrames));
    ASSERT_TRUE(test::tapButton(*s.game, s.platform, "PlayAgainButton"));
    s.game->frame();
    EXPECT_FALSE(s.logic().IsOnGameOver());
    EXPECT_EQ(s.profile(ProfileData::distanceTotal), s.meters);
}

TEST(RunEnd, ASecondGameOnTheSameDataDirectoryIsRefused) {
    test::TempDir dir;
    Session first(dir.path());
    ASSERT_EQ(first.bootProblem, "");
    Session second(dir.path());
    EXPECT_NE(second.bootProblem.find("already using the data directory"), std::string::npos)
        << second.bootProblem;
    first.game.reset();
    Session third(dir.path());
    EXPECT_EQ(third.bootProblem, "");
}

TEST(RunEnd, AProfileFromANewerVersionStopsTheStartAndIsKept) {
    test::TempDir dir;
    const std::string newer = "marimbo-settings 7\nwhatever comes later\n";
    test::writeFile(dir.path() / "settings.txt", newer);
    Session s(dir.path());
    EXPECT_NE(s.bootProblem.find("saved by a newer version of the game"), std::string::npos)
        << s.bootProblem;
    s.game.reset();
    EXPECT_EQ(test::readFile(dir.path() / "settings.txt"), newer);
}

TEST(RunEnd, AProfileDamagedBeyondItsBackupComesBackFromTheCloudCopy) {
    test::TempDir dir;
    int meters = 0;
    {
        Session s(dir.path());
        ASSERT_EQ(s.bootProblem, "");
        ASSERT_TRUE(s.playUntilGameOver());
        meters = s.meters;
        s.platform.queueQuit();
        s.game->frame();
    }
    ASSERT_TRUE(std::filesystem::exists(dir.path() / "cloud" / "MRSave.snapshot"));
    test::writeFile(dir.path() / "settings.txt", "damaged");
    test::writeFile(dir.path() / "settings.txt.bak", "damaged too");
    Session next(dir.path());
    ASSERT_EQ(next.bootProblem, "");
    for (int f = 0; f < 120; ++f) {
        next.game->frame();
    }
    EXPECT_EQ(next.profile(ProfileData::distanceTotal), meters);
}

}  // namespace
