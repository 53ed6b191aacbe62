// The end-of-run screens booted from the real content: the pause countdown and tabs, the
// revive clock and price, the no-golden-hearts screen, the score screen's best score and
// rating prompt, and Play again.

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/ui/UiLabel.h"
#include "game/core/MRUtils.h"
#include "game/gui/GuiController.h"
#include "game/gui/GuiMissions.h"
#include "game/gui/GuiMoreHeartsPopup.h"
#include "game/gui/GuiPause.h"
#include "game/gui/GuiRevive.h"
#include "game/gui/GuiScoreScreen.h"
#include "game/gui/PopupManager.h"
#include "game/objects/PowerupManager.h"
#include "game/progression/ProfileData.h"
#include "game/progression/ShopManager.h"
#include "game/services/GameServices.h"
#include "support/BootedGame.h"
#include "support/GuiTaps.h"

namespace mr::test {
namespace {

constexpr double kFrame = 1.0 / 60.0;

// The booted game with the screens at hand and their analytics recorded.
struct RunScreens : BootedGame {
    RunScreens() : BootedGame(11) {
        controller = game.find<GuiController>();
        pause = game.find<GuiPause>();
        revive = game.find<GuiRevive>();
        hearts = game.find<GuiMoreHeartsPopup>();
        score = game.find<GuiScoreScreen>();
        shop = game.find<ShopManager>();
        auto record = [this](const std::string&, const std::string&, const std::string& label,
                             long long) { events.push_back(label); };
        for (RunScreenLinks* l : {&pause->links, &revive->links, &hearts->links, &score->links}) {
            l->registerEvent = record;
        }
        dismissPopups();
    }
    // The first launch asks its questions in popups: they are answered away.
    void dismissPopups() {
        auto* popups = game.find<PopupManager>();
        for (int i = 0; popups && i < 20; ++i) {
            if (popups->isPopupActive()) {
                popups->closePopup();
            }
            game.frame();
        }
    }
    int eventCount(const std::string& label) const {
        int n = 0;
        for (const std::string& e : events) {
            n += e == label ? 1 : 0;
        }
        return n;
    }
    MenuType screen() const { return controller->getCurrentMenuType(); }
    bool settle() {
        return runUntil(
            *this,
            [this] { return controller->getCurrentMenu() && !controller->isMenuAnimating(); }, 120);
    }
    // A run that has just ended, on the screen the HUD would open.
    void endRunOn(MenuType type) {
        if (!logic->isGameRunning()) {
            startRun();
        }
        for (int i = 0; i < 30; ++i) {
            game.frame();
        }
        logic->GameOver();
        controller->changeToMenu(type);
        game.frame();
    }
    void openPause() {
        startRun();
        logic->Pause(true);
        controller->changeToMenu(MenuType::Pause);
        game.frame();
    }

    GuiController* controller = nullptr;
    GuiPause* pause = nullptr;
    GuiRevive* revive = nullptr;
    GuiMoreHeartsPopup* hearts = nullptr;
    GuiScoreScreen* score = nullptr;
    ShopManager* shop = nullptr;
    std::vector<std::string> events;
};

TEST(RunScreensTest, BootsWithEveryScreen) {
    RunScreens t;
    ASSERT_EQ(t.problem, "");
    EXPECT_NE(t.pause, nullptr);
    EXPECT_NE(t.revive, nullptr);
    EXPECT_NE(t.hearts, nullptr);
    EXPECT_NE(t.score, nullptr);
    EXPECT_NE(t.game.find<GuiMissions>(), nullptr);
    EXPECT_EQ(t.linesContaining("Run screens: no advertising manager"), 0);
    EXPECT_TRUE(t.hearts->advertisingAvailable);
}

// Resume ticks three times, 0.65 s apart, a back press during the countdown changes
// nothing, and the run stays paused until the countdown's tweens have ended.
TEST(RunScreensTest, ResumeCountsDownThreeTicksAndUnpausesAtTheEnd) {
    RunScreens t;
    t.openPause();
    ASSERT_TRUE(t.settle());
    std::vector<double> ticks;
    t.pause->playPauseThreeTwo = [&] { ticks.push_back(t.platform.realtimeSeconds()); };
    t.pause->playPauseOne = [&] { ticks.push_back(t.platform.realtimeSeconds()); };
    ASSERT_TRUE(tapButton(t, "resumeButton"));
    EXPECT_EQ(t.eventCount("403_Continue"), 1);
    bool pausedThroughout = true;
    bool backQueued = false;
    ASSERT_TRUE(runUntil(
        t,
        [&] {
            if (t.screen() == MenuType::Pause) {
                pausedThroughout = pausedThroughout && t.logic->isPaused();
                if (!backQueued && ticks.size() == 2) {
                    t.platform.queueBackKey();
                    backQueued = true;
                }
            }
            return t.screen() == MenuType::Hud;
        },
        400));
    EXPECT_TRUE(backQueued);
    EXPECT_TRUE(pausedThroughout);
    EXPECT_FALSE(t.logic->isPaused());
    ASSERT_EQ(ticks.size(), 3u);
    EXPECT_NEAR(ticks[1] - ticks[0], 0.65, kFrame + 1e-6);
    EXPECT_NEAR(ticks[2] - ticks[0], 1.3, 2 * kFrame + 1e-6);
    EXPECT_EQ(t.eventCount("403_Continue"), 1);  // the back press did not resume again
}

// The game's arrangement [cumulative, one-run, one-run]: exactly one tab opens, 0.5 s
// after the pause screen opens.
TEST(RunScreensTest, PauseOpensOneTabHalfASecondAfterOpening) {
    RunScreens t;
    t.openPause();
    const double opened = t.platform.realtimeSeconds();
    double tabAt = -1.0;
    ASSERT_TRUE(runUntil(
        t,
        [&] {
            if (tabAt < 0.0 && t.pause->openedTabs() == 1) {
                tabAt = t.platform.realtimeSeconds();
            }
            return t.platform.realtimeSeconds() - opened > 2.0;
        },
        200));
    EXPECT_TRUE(t.pause->tabsOpened());
    EXPECT_EQ(t.pause->openedTabs(), 1);
    EXPECT_NEAR(tabAt - opened, 0.5, 2 * kFrame + 1e-6);
}

TEST(RunScreensTest, ReviveClockRunningOutPausesAndGoesToTheMissions) {
    RunScreens t;
    t.endRunOn(MenuType::Revive);
    const double opened = t.platform.realtimeSeconds();
    ASSERT_TRUE(runUntil(
        t, [&] { return t.screen() == MenuType::Missions; }, 400));
    EXPECT_GE(t.platform.realtimeSeconds() - opened, GuiRevive::POPUP_REBIRTH_TIME);
    EXPECT_TRUE(t.logic->isPaused());
    EXPECT_TRUE(t.logic->IsOnGameOver());
}

// Three revives in one run cost 1, 2 and 4 golden hearts.
TEST(RunScreensTest, RevivePriceDoublesWithEveryRevive) {
    RunScreens t;
    t.shop->addHearts(7 - t.shop->currentHearts());
    const struct {
        int price;
        int heartsAfter;
    } cases[] = {{1, 6}, {2, 4}, {4, 0}};
    for (const auto& c : cases) {
        t.endRunOn(MenuType::Revive);
        ASSERT_TRUE(t.settle());
        EXPECT_EQ(t.revive->revivePrice(), c.price);
        ASSERT_TRUE(tapButton(t, "reviveButton"));
        ASSERT_TRUE(runUntil(
            t, [&] { return t.logic->isGameRunning(); }, 600))
            << c.price;
        EXPECT_EQ(t.shop->currentHearts(), c.heartsAfter);
    }
    EXPECT_EQ(t.eventCount("431_Revive_GoldenHeart"), 3);
}

// Too few golden hearts lead to the no-golden-hearts screen (its video offer shown); a
// free heart there starts the revive at once, and the next one costs 2.
TEST(RunScreensTest, TooFewHeartsLeadToTheNoGoldenHeartsScreen) {
    RunScreens t;
    t.shop->substractHearts(t.shop->currentHearts());
    t.endRunOn(MenuType::Revive);
    ASSERT_TRUE(t.settle());
    ASSERT_TRUE(tapButton(t, "reviveButton"));
    ASSERT_TRUE(runUntil(
        t, [&] { return t.screen() == MenuType::NoGoldenHearts; }, 120));
    ASSERT_TRUE(t.settle());
    EXPECT_TRUE(t.hearts->isFreeHeartPromoShown());
    t.hearts->reviveHeartComplete();
    EXPECT_EQ(t.shop->currentHearts(), 1);
    EXPECT_EQ(t.profile->getData(ProfileData::usedVideoPromoHeart), 1);
    ASSERT_TRUE(runUntil(
        t, [&] { return t.logic->isGameRunning(); }, 600));
    EXPECT_EQ(t.shop->currentHearts(), 0);
    EXPECT_EQ(t.game.find<PowerupManager>()->getGolderHeartsNeeded(), 2);
}

// A score above the best is a new best; an equal one is not.
TEST(RunScreensTest, NewBestScoreOnlyWhenAboveTheBest) {
    const struct {
        int bestOffset;  // the stored best, relative to the run's score
        bool newBest;
    } cases[] = {{-1, true}, {0, false}, {1, false}};
    for (const auto& c : cases) {
        RunScreens t;
        t.endRunOn(MenuType::Hud);
        t.controller->commitStats();
        const int runScore = t.controller->TempScore();
        ASSERT_GT(runScore, 0);
        t.profile->setData(ProfileData::bestScore, runScore + c.bestOffset);
        t.controller->changeToMenu(MenuType::ScoreScreen);
        t.game.frame();
        EXPECT_EQ(t.score->isNewBestShown(), c.newBest) << c.bestOffset;
        EXPECT_EQ(t.profile->getData(ProfileData::bestScore),
                  std::max(runScore, runScore + c.bestOffset));
        EXPECT_EQ(t.profile->getData(ProfileData::timesPlayed), 1);
    }
}

// The score screen posts the profile's best distance and most bananas to the game
// services' two leaderboards, where the leaderboards screen reads them.
TEST(RunScreensTest, TheScoreScreenPublishesTheBestsToTheLeaderboards) {
    RunScreens t;
    t.endRunOn(MenuType::Hud);
    t.controller->commitStats();
    t.profile->setData(ProfileData::bestDistance, 1234);
    t.profile->setData(ProfileData::bananaBest, 56);
    t.controller->changeToMenu(MenuType::ScoreScreen);
    t.game.frame();
    const auto* services = t.game.find<IGameServices>();
    ASSERT_NE(services, nullptr);
    const struct {
        const char* board;
        std::int64_t best;
    } boards[] = {{"leaderboard_marimbo_distance", 1234}, {"leaderboard_marimbo_bananas", 56}};
    for (const auto& b : boards) {
        const auto rows = services->getLeaderboardEntries(b.board);
        ASSERT_FALSE(rows.empty()) << b.board;
        EXPECT_EQ(rows.front().score, b.best) << b.board;
    }
}

// The rating prompt: from the fifth run's score screen on, with a new best, no popup open
// and never after Rate.
TEST(RunScreensTest, RatingPromptConditions) {
    const struct {
        int timesPlayed;
        int alreadyRated;
        bool popupOpen;
        bool newBest;
        bool prompt;
    } cases[] = {
        {4, 0, false, true, true},  {3, 0, false, true, false}, {9, 0, false, true, true},
        {4, 1, false, true, false}, {4, 0, true, true, false},  {4, 0, false, false, false},
    };
    for (const auto& c : cases) {
        RunScreens t;
        int prompts = 0;
        std::function<void(bool)> answer;
        t.score->links.isPopupOpen = [&] { return c.popupOpen; };
        t.score->links.showTextButtonPopup = [&](const std::string& key, const std::string&,
                                                 const std::string&, std::function<void(bool)> a) {
            EXPECT_EQ(key, "Rate_me_popup2");
            ++prompts;
            answer = std::move(a);
        };
        t.profile->setData(ProfileData::timesPlayed, c.timesPlayed);
        t.profile->setData(ProfileData::alreadyRated, c.alreadyRated);
        t.endRunOn(MenuType::Hud);
        t.controller->commitStats();
        t.profile->setData(ProfileData::bestScore, t.controller->TempScore() - (c.newBest ? 1 : 0));
        t.controller->changeToMenu(MenuType::ScoreScreen);
        t.game.frame();
        EXPECT_EQ(prompts, c.prompt ? 1 : 0) << c.timesPlayed << " " << c.alreadyRated;
        if (!c.prompt) {
            continue;
        }
        // Rate: 500 bananas, the project's page, and never again.
        const int bananas = t.shop->currentBananas();
        answer(true);
        EXPECT_EQ(t.shop->currentBananas(), bananas + GuiScoreScreen::RATE_REWARD_BANANAS);
        EXPECT_EQ(t.profile->getData(ProfileData::alreadyRated), c.alreadyRated + 1);
        ASSERT_EQ(t.platform.openedUrls().size(), 1u);
        EXPECT_EQ(t.platform.openedUrls()[0], t.score->storePageUrl);
        t.profile->setData(ProfileData::bestScore, 0);
        EXPECT_FALSE(t.score->rateProcess());
        EXPECT_EQ(prompts, 1);
    }
}

TEST(RunScreensTest, SecondPlayAgainTapDoesNothing) {
    RunScreens t;
    t.endRunOn(MenuType::Hud);
    t.controller->commitStats();
    t.controller->changeToMenu(MenuType::ScoreScreen);
    ASSERT_TRUE(t.settle());
    ASSERT_TRUE(tapButton(t, "PlayAgainButton"));
    EXPECT_TRUE(t.score->isRestarting());
    tapButton(t.game, t.platform, "PlayAgainButton", 2);  // during the hide tweens
    EXPECT_EQ(t.eventCount("400_Play"), 1);
    ASSERT_TRUE(runUntil(
        t, [&] { return t.screen() == MenuType::Hud; }, 120));
    EXPECT_EQ(t.controller->TempScore(), 0);
    EXPECT_FALSE(t.score->isScoreScreenLoaded());
}

// Share puts the result with the run's metres on the clipboard.
TEST(RunScreensTest, ShareCopiesTheResultText) {
    RunScreens t;
    t.endRunOn(MenuType::Hud);
    t.controller->commitStats();
    t.controller->changeToMenu(MenuType::ScoreScreen);
    ASSERT_TRUE(t.settle());
    // No video offer now (the offer window starts later): the share button is shown.
    ASSERT_TRUE(t.score->promoClicked);
    t.profile->setData(ProfileData::promoUnlockRun,
                       t.profile->getData(ProfileData::timesPlayed) + 5);
    t.profile->setData(ProfileData::promoLockedHour,
                       static_cast<int>(MRUtils::getHoursSince1601()));
    t.score->initScoreScreen();
    ASSERT_TRUE(tapButton(t, "shareButton"));
    const std::string metres = std::to_string(t.controller->TempDistance());
    EXPECT_NE(t.platform.clipboardText().find(metres + " m"), std::string::npos)
        << t.platform.clipboardText();
    EXPECT_EQ(t.platform.clipboardText().find("%d"), std::string::npos);
}

}  // namespace
}  // namespace mr::test
