// The missions screen booted from the real content: the end-of-run flow with its tabs,
// completion animations, flying bananas and reward track, the skips, and the autoplay
// bot going through the end-of-run screens.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/platform/headless/HeadlessPlatform.h"
#include "engine/ui/UiLabel.h"
#include "game/bot/HeadlessRunner.h"
#include "game/gui/GuiController.h"
#include "game/gui/GuiMissions.h"
#include "game/gui/GuiSkipPopup.h"
#include "game/gui/ObjectThrower.h"
#include "game/gui/PopupManager.h"
#include "game/gui/SetNewMissionInfo.h"
#include "game/progression/MissionManager.h"
#include "game/progression/Missions.h"
#include "game/progression/ProfileData.h"
#include "game/progression/RewardManager.h"
#include "game/progression/ShopManager.h"
#include "support/BootedGame.h"
#include "support/GuiTaps.h"

namespace mr::test {
namespace {

// A game booted from the real content, optionally keeping its profile in `dataDir`.
struct MissionsGame : BootedGame {
    explicit MissionsGame(std::filesystem::path dataDir = {}) : BootedGame(5, std::move(dataDir)) {
        controller = game.find<GuiController>();
        screen = game.find<GuiMissions>();
        missions = game.find<MissionManager>();
        shop = game.find<ShopManager>();
        rewards = game.find<RewardManager>();
        auto* popups = game.find<PopupManager>();
        for (int i = 0; popups && i < 20; ++i) {
            if (popups->isPopupActive()) {
                popups->closePopup();
            }
            game.frame();
        }
        screen->nowSeconds = [this] { return now; };
        screen->links.showYesNoPopup = [this](const std::string& key,
                                              std::function<void(bool)> answer) {
            questions.push_back(key);
            answer(answerYes);
        };
    }
    template <typename F>
    bool until(F done, int frames) {
        return runUntil(game, done, frames);
    }
    bool settled() {
        return until([this] { return !controller->isMenuAnimating() && !screen->animating; }, 600);
    }
    // The run ends and the revive clock runs out: the end-of-run flow starts.
    void endRunIntoMissions() {
        logic->GameOver();
        controller->changeToMenu(MenuType::Revive);
        until([this] { return controller->getCurrentMenuType() == MenuType::Missions; }, 600);
    }
    Mission* slot(int i) {
        return missions->getCurrentMissions(false)[static_cast<std::size_t>(i)];
    }
    GuiController* controller = nullptr;
    GuiMissions* screen = nullptr;
    MissionManager* missions = nullptr;
    ShopManager* shop = nullptr;
    RewardManager* rewards = nullptr;
    int now = 500000000;
    bool answerYes = true;
    std::vector<std::string> questions;
};

struct TempDir {
    TempDir() {
        path = std::filesystem::temp_directory_path() /
               ("marimbo-missions-" + std::to_string(::getpid()) + "-" +
                std::to_string(reinterpret_cast<std::uintptr_t>(this)));
        std::filesystem::remove_all(path);
        std::filesystem::create_directories(path);
    }
    ~TempDir() { std::filesystem::remove_all(path); }
    std::filesystem::path path;
};

// A run wins the two one-run missions; the missions screen resolves both with their
// animations, throws ten bananas for each, and the second one completes a group of three:
// the track pays its reward (multiplier 2), the popup opens and the title moves on.
TEST(MissionsScreenTest, RunCompletingTwoMissionsResolvesBothAndPaysTheReward) {
    MissionsGame t;
    ASSERT_EQ(t.problem, "");
    t.profile->setData(ProfileData::completedMissionsSinceReward, 1);
    int popups = 0;
    engine::Subscription heard =
        t.rewards->onShowRewardPopup.subscribe([&](const RewardManager::Reward&) { ++popups; });
    int bananasArrived = 0;
    t.screen->bananaThrower()->bananaSound = [&] { ++bananasArrived; };
    t.startRun();
    Mission* first = t.slot(1);
    Mission* second = t.slot(2);
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    t.missions->winMission(first->getMissionIndex(), false);
    t.missions->winMission(second->getMissionIndex(), false);
    t.endRunIntoMissions();
    ASSERT_EQ(t.controller->getCurrentMenuType(), MenuType::Missions);
    EXPECT_TRUE(t.screen->isFromRun());
    EXPECT_FALSE(t.screen->isContinueShown());
    EXPECT_GT(t.controller->TempScore(), 0);  // committed when the flow began
    ASSERT_TRUE(t.until([&] { return t.screen->isContinueShown(); }, 1200));
    EXPECT_TRUE(first->isFinnished());
    EXPECT_TRUE(second->isFinnished());
    EXPECT_NE(t.slot(1), first);
    EXPECT_NE(t.slot(2), second);
    EXPECT_EQ(bananasArrived, 2 * ThrowObject::BANANAS);
    EXPECT_EQ(popups, 1);
    EXPECT_EQ(t.rewards->getMultiplier(), 2);
    EXPECT_EQ(t.rewards->getCompletedMissionsSinceReward(), 0);
    EXPECT_EQ(t.rewards->getCurrentRewardIndex(), 1);
    EXPECT_EQ(t.screen->currentRewardIndex, 1);  // the title shows the next reward
    EXPECT_FLOAT_EQ(t.screen->desiredMissionProgress, 0.0f);
    // The reward popup is closed, then Continue leads to the score screen.
    ASSERT_TRUE(tapButton(t.game, t.platform, "exitButton"));
    ASSERT_TRUE(t.until([&] { return tapButton(t.game, t.platform, "continueButton"); }, 60));
    ASSERT_TRUE(
        t.until([&] { return t.controller->getCurrentMenuType() == MenuType::ScoreScreen; }, 120));
}

// A cumulative mission to which the run added nothing counts in a single frame: "+0".
TEST(MissionsScreenTest, CumulativeTabWithNoIncreaseCountsInOneFrame) {
    MissionsGame t;
    t.startRun();
    ASSERT_NE(dynamic_cast<CumulativeMission*>(t.slot(0)), nullptr);
    t.game.find<GameStats>()->setValue(t.slot(0)->getLinkedStat(), 0);
    t.endRunIntoMissions();
    int between = 0;
    int full = 0;
    ASSERT_TRUE(t.until(
        [&] {
            const float f = t.screen->currentTabValueFactor;
            between += f > 0.0f && f < 1.0f ? 1 : 0;
            full += f >= 1.0f ? 1 : 0;
            return t.screen->isContinueShown();
        },
        1200));
    EXPECT_EQ(between, 0);
    EXPECT_EQ(full, 1);
    const auto* tab = findDescendant(t.screen->gameObject(), "currentAmountTabText1");
    ASSERT_NE(tab, nullptr);
    EXPECT_EQ(tab->getComponent<engine::ui::UiLabel>()->text(), "+0");
}

// Throws beyond the pool are dropped, each with the log line.
TEST(MissionsScreenTest, ThrowsBeyondThePoolAreDroppedWithALogLine) {
    const struct { int extra; } cases[] = {{0}, {1}, {3}};
    for (const auto& c : cases) {
        MissionsGame t;
        ObjectThrower* thrower = t.screen->bananaThrower();
        ASSERT_GT(thrower->poolSize(), 0u);
        engine::SceneObject& from = t.screen->gameObject();
        const int throws = static_cast<int>(thrower->poolSize()) + c.extra;
        int accepted = 0;
        for (int i = 0; i < throws; ++i) {
            accepted += thrower->throwParticle(&from, &from, 0.1f, 0.0f) ? 1 : 0;
        }
        EXPECT_EQ(accepted, static_cast<int>(thrower->poolSize()));
        EXPECT_EQ(t.linesContaining("BananaThrower: NOT ENOUGH BANANAS IN POOL"), c.extra);
    }
}

// A free skip for a video at S; after a restart, until S + 24 h every skip opens the
// paid skip popup with its countdown; a skip for bananas resolves the mission; too few
// bananas ask whether to buy some, and No leaves everything as it was.
TEST(MissionsScreenTest, SkipsFreeOncePerDayAcrossARestartAndForBananas) {
    TempDir dir;
    const int S = 500000000;
    Missions freed{};
    {
        MissionsGame t(dir.path);
        ASSERT_EQ(t.problem, "");
        t.screen->advertisingAvailable = true;
        t.screen->showSkipVideo = [](std::function<void()> done) {
            done();
            return true;
        };
        t.now = S;
        t.controller->changeToMenu(MenuType::Missions);
        ASSERT_TRUE(t.settled());
        Mission* m = t.slot(1);
        freed = m->getMissionIndex();
        ASSERT_TRUE(tapButton(t.game, t.platform, "skipButton2"));
        ASSERT_EQ(t.questions.size(), 1u);
        EXPECT_EQ(t.questions[0], "ctRewardSkipMission");
        ASSERT_TRUE(t.settled());
        EXPECT_TRUE(m->isFinnished());
        EXPECT_EQ(t.profile->getData(ProfileData::missionSkipedDateSeconds), S);
    }
    MissionsGame t(dir.path);
    ASSERT_EQ(t.problem, "");
    t.screen->advertisingAvailable = true;
    t.screen->showSkipVideo = [](std::function<void()> done) {
        done();
        return true;
    };
    EXPECT_EQ(t.profile->getData(ProfileData::missionSkipedDateSeconds), S);
    EXPECT_TRUE(t.missions->findMission(freed)->isFinnished());
    t.now = S + 100;
    t.controller->changeToMenu(MenuType::Missions);
    ASSERT_TRUE(t.settled());
    // Within the day: the paid popup with the time left.
    Mission* paid = t.slot(2);
    ASSERT_TRUE(tapButton(t.game, t.platform, "skipButton3"));
    GuiSkipPopup* popup = t.screen->getSkipPopup();
    ASSERT_TRUE(popup->isOpen());
    EXPECT_TRUE(t.questions.empty());
    t.game.frame();
    EXPECT_EQ(popup->skipTimeLabel()->text(), "23:58:20");
    t.shop->addBananas(popup->bananasNeededToSkip + 100 - t.shop->currentBananas());
    ASSERT_TRUE(t.until([&] { return !popup->isAnimating(); }, 120));
    ASSERT_TRUE(tapButton(t.game, t.platform, "skipNowButton"));
    EXPECT_EQ(t.shop->currentBananas(), 100);
    ASSERT_TRUE(t.settled());
    EXPECT_TRUE(paid->isFinnished());
    // Too few bananas: the question, and No changes nothing.
    Mission* kept = t.slot(2);
    t.answerYes = false;
    ASSERT_TRUE(tapButton(t.game, t.platform, "skipButton3"));
    ASSERT_TRUE(t.until([&] { return !popup->isAnimating(); }, 120));
    ASSERT_TRUE(tapButton(t.game, t.platform, "skipNowButton"));
    ASSERT_EQ(t.questions.size(), 1u);
    EXPECT_EQ(t.questions[0], "txtNotEnoughBananasSkip");
    ASSERT_TRUE(t.settled());
    EXPECT_EQ(t.shop->currentBananas(), 100);
    EXPECT_EQ(t.slot(2), kept);
    EXPECT_FALSE(kept->isFinnished());
    EXPECT_EQ(t.controller->getCurrentMenuType(), MenuType::Missions);
    // A day after the free skip: the free skip is offered again.
    t.now = S + GuiSkipPopup::secondsToNextSkip;
    t.answerYes = false;
    ASSERT_TRUE(tapButton(t.game, t.platform, "skipButton3"));
    ASSERT_EQ(t.questions.size(), 2u);
    EXPECT_EQ(t.questions[1], "ctRewardSkipMission");
    EXPECT_FALSE(popup->isOpen());
    EXPECT_FALSE(t.screen->animating);
}

// Ten autoplayed runs go through the revive, missions and score screens by tapping their
// buttons: missions are resolved, the multiplier grows, every run is counted once.
TEST(MissionsScreenTest, AutoplayTenRunsResolveMissionsAndCountEveryRun) {
    TempDir dir;
    engine::HeadlessPlatform platform;
    Game game(platform, GameOptions{3, dir.path, contentDir(), false, false}, marimboAssembly());
    game.log().setCapture(true);
    ASSERT_EQ(game.boot(), "");
    auto* shop = game.find<ShopManager>();
    const int hatsBefore = shop->countBoughtHats();
    const int heartsBefore = shop->currentHearts();
    auto* missions = game.find<MissionManager>();
    const MissionManager::Slots firstThree = missions->getCurrentMissions(false);
    RunnerOptions options;
    options.runs = 10;
    options.maxRunSeconds = 900.0;  // as the command line does
    options.maxFrames = 700000;
    HeadlessRunner runner(game, platform, options);
    const RunnerResult result = runner.run();
    ASSERT_EQ(result.runs.size(), 10u);
    auto* profile = game.find<ProfileManager>();
    EXPECT_EQ(profile->getData(ProfileData::timesPlayed), 10);
    EXPECT_GT(profile->getData(ProfileData::bestScore), 0);
    EXPECT_GT(game.find<RewardManager>()->getMultiplier(), 1);
    // A mission beyond the first three was resolved (status 2).
    int beyond = 0;
    for (int i = 0; i < missions->getMissionsCount(); ++i) {
        const Mission* m = missions->getMission(i);
        const bool first = std::find(firstThree.begin(), firstThree.end(), m) != firstThree.end();
        const int stored = game.settings().get(missionName(m->getMissionIndex()), -1);
        beyond += !first && stored == static_cast<int>(MissionStatus::Finnished) ? 1 : 0;
    }
    EXPECT_GT(beyond, 0);
    // Nothing was spent: no hat bought, no golden heart paid for a revive.
    EXPECT_EQ(shop->countBoughtHats(), hatsBefore);
    EXPECT_GE(shop->currentHearts(), heartsBefore);
}

}  // namespace
}  // namespace mr::test
