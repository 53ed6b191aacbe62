// The screen controller: switching with the part rules, the tween sets, the back key,
// focus, the animation wait and the last run's numbers.
#include <gtest/gtest.h>

#include "engine/anim/Animator.h"
#include "engine/ui/UiLabel.h"
#include "game/gui/GuiParts.h"
#include "gui/GuiFixture.h"

using namespace mr;
using test::CountingScreen;
using test::GuiGame;
using test::Sets;

TEST(ScreenController, StartsOnTheMainMenuWithEveryLayoutBuilt) {
    GuiGame g;
    ASSERT_EQ(g.booted.problem, "");
    ASSERT_NE(g.controller, nullptr);
    EXPECT_EQ(g.controller->getCurrentMenuType(), MenuType::MainMenu);
    EXPECT_FALSE(g.controller->layouts().empty());
    for (MenuPartType part :
         {MenuPartType::BackButton, MenuPartType::GreenBackground, MenuPartType::Fps,
          MenuPartType::BlackBackground, MenuPartType::Popup, MenuPartType::BlockInputBackground}) {
        SCOPED_TRACE(std::string(menuPartTypeName(part)));
        // The part exists from boot and is only switched on later, so having it and showing it are
        // checked separately.
        EXPECT_NE(g.controller->menuPart(part), nullptr);
        EXPECT_FALSE(g.partActive(part));  // the scene does not ask for the frame rate
    }
}

TEST(ScreenController, TheFrameRateOptionShowsItsReadout) {
    engine::HeadlessPlatform platform;
    Game game(platform, GameOptions{1, {}, test::contentDir(), false, false}, marimboAssembly());
    // Set before boot. GuiGame comes up already booted, so this test builds the Game by hand.
    game.interfaceOptions().showFps = true;
    ASSERT_EQ(game.boot(), "");
    for (int i = 0; i < 40; ++i) {
        game.frame();
    }
    auto* fps = game.find<GuiController>()->menuPart(MenuPartType::Fps);
    ASSERT_NE(fps, nullptr);
    EXPECT_TRUE(fps->gameObject().activeSelf());
    auto* label = fps->gameObject().findChild("fpsLabel");
    ASSERT_NE(label, nullptr);
    // Only the unit is matched, so the test does not depend on the measured rate.
    EXPECT_NE(label->getComponent<engine::ui::UiLabel>()->text().find(" FPS"), std::string::npos);
}

TEST(ScreenController, AnUnregisteredScreenChangesNothing) {
    GuiGame g;
    // Every screen of the game has its layout; the count past the last type has none.
    g.controller->changeToMenu(MenuType::MAX);
    EXPECT_EQ(g.controller->getCurrentMenuType(), MenuType::MainMenu);
    // The refusal is logged exactly once.
    EXPECT_EQ(g.booted.linesContaining("Unregistered menu type MAX"), 1);
}

// Which shared parts come up and go down between two screens.
TEST(ScreenController, PartsFollowWhatTheNextScreenShows) {
    // What the first screen shows (from) and what the second one shows (to), each for the back
    // button and the green background.
    struct Case {
        const char* name;
        bool fromBack, fromGreen;
        bool toBack, toGreen;
    } cases[] = {
        {"none to both", false, false, true, true},
        {"both to none", true, true, false, false},
        {"back to green", true, false, false, true},
        {"both to both", true, true, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new game for each case, so no part is left up or down by the case before.
        GuiGame g;
        // The three flags ask for the back button, the green background and the info bar, in that
        // order. Where a pair of numbers follows, it gives the lengths in seconds of the show and
        // hide tween sets.
        auto& from = g.addScreen(MenuType::Stats, c.fromBack, c.fromGreen, false);
        auto& to = g.addScreen(MenuType::Options, c.toBack, c.toGreen, false);
        g.controller->changeToMenu(MenuType::Stats);
        ASSERT_TRUE(g.settle());
        EXPECT_EQ(g.partActive(MenuPartType::BackButton), c.fromBack);
        EXPECT_EQ(g.partActive(MenuPartType::GreenBackground), c.fromGreen);
        // The screen itself asks to leave here, so its hide tweens are part of the way to the next
        // one.
        from.leaveTo(MenuType::Options);
        ASSERT_TRUE(g.settle());
        EXPECT_EQ(g.controller->getCurrentMenuType(), MenuType::Options);
        EXPECT_EQ(g.controller->getLastMenuType(), MenuType::Stats);
        EXPECT_EQ(g.partActive(MenuPartType::BackButton), c.toBack);
        EXPECT_EQ(g.partActive(MenuPartType::GreenBackground), c.toGreen);
        EXPECT_TRUE(to.gameObject().activeSelf());
        EXPECT_FALSE(from.gameObject().activeSelf());
    }
}

TEST(ScreenController, TheInfoBarStaysUpWithoutReplayingItsShowTweens) {
    GuiGame g;
    auto& bar = g.addPart(MenuPartType::InfoBar);
    // The 0.3 s hide set makes leaving take several frames, time in which a bar wrongly taken down
    // would play its End set.
    auto& a = g.addScreen(MenuType::Stats, false, false, true, {0.0f, 0.3f});
    g.addScreen(MenuType::Options, false, false, true);
    g.addScreen(MenuType::Credits, false, false, false);
    g.controller->changeToMenu(MenuType::Stats);
    ASSERT_TRUE(g.settle());
    EXPECT_EQ(bar.plays[MenuTweenType::Begin], 1);
    a.leaveTo(MenuType::Options);
    ASSERT_TRUE(g.settle());
    EXPECT_TRUE(bar.gameObject().activeSelf());
    // Still the one play from the first screen. Together with End at 0 this shows the bar was left
    // alone, not hidden and brought back within the switch.
    EXPECT_EQ(bar.plays[MenuTweenType::Begin], 1);
    EXPECT_EQ(bar.plays[MenuTweenType::End], 0);
    // Towards a screen without it: it fades with the screen, then goes.
    g.controller->goToNextMenu(MenuType::Credits);
    // Read before another frame runs: the End set is started inside goToNextMenu, while the bar
    // goes inactive only once everything has settled.
    EXPECT_EQ(bar.plays[MenuTweenType::End], 1);
    ASSERT_TRUE(g.settle());
    EXPECT_FALSE(bar.gameObject().activeSelf());
}

TEST(ScreenController, ClosingThePartsTowardsNoScreenOrAnUnknownOneHidesThemAll) {
    for (MenuType next : {MenuType::None, MenuType::MAX}) {
        SCOPED_TRACE(std::string(menuTypeName(next)));
        GuiGame g;
        g.addScreen(MenuType::Stats, true, true, false);
        g.controller->changeToMenu(MenuType::Stats);
        ASSERT_TRUE(g.settle());
        g.controller->closeGuiParts(next);
        ASSERT_TRUE(g.settle());
        EXPECT_FALSE(g.partActive(MenuPartType::BackButton));
        EXPECT_FALSE(g.partActive(MenuPartType::GreenBackground));
        // None is a valid target and logs nothing, while MAX is reported once. The parts go down
        // in both cases.
        EXPECT_EQ(g.booted.linesContaining("Unregistered menu type MAX"),
                  next == MenuType::MAX ? 1 : 0);
    }
}

TEST(ScreenController, ChangingToTheCurrentScreenRunsItsSetUpAgain) {
    GuiGame g;
    auto& s = g.addScreen(MenuType::Stats, false, false, false);
    g.controller->changeToMenu(MenuType::Stats);
    // The same type again is not skipped: the first change enables the screen once, this one
    // brings the count to 2.
    g.controller->changeToMenu(MenuType::Stats);
    EXPECT_EQ(s.enables, 2);
    EXPECT_TRUE(s.gameObject().activeSelf());
}

TEST(ScreenController, AnEmptySetFinishesAtOnceWithOneCallback) {
    GuiGame g;
    auto& s = g.addScreen(MenuType::Stats, false, false, false);
    g.controller->changeToMenu(MenuType::Stats);
    int calls = 0;
    // No lengths were given, so the End set holds no tween and the callback runs inside this call,
    // before any frame.
    s.playTweens(MenuTweenType::End, [&calls] { ++calls; });
    EXPECT_EQ(calls, 1);
    EXPECT_FALSE(s.isAnimating());
    // These frames would reveal a second callback coming from the per-frame update.
    g.frames(5);
    EXPECT_EQ(calls, 1);
}

TEST(ScreenController, AHideSetOutlastingItsLengthKeepsTheScreenAnimating) {
    GuiGame g;
    auto& s = g.addScreen(MenuType::Stats, false, false, false, {0.0f, 0.2f});
    g.controller->changeToMenu(MenuType::Stats);
    // The length was cached when the set was built, so the change to the tween below does not
    // reach it.
    ASSERT_EQ(s.tweensCacheDuration(MenuTweenType::End), 0.2f);
    // The tween now runs a second, its set's cached length stays 0.2 s.
    s.tweens(MenuTweenType::End).front()->duration = 1.0f;
    int calls = 0;
    s.playTweens(MenuTweenType::End, [&calls] { ++calls; });
    g.frames(30);  // half a second
    // At 0.5 s the cached 0.2 s is long past, but the tween has another half second to go.
    // Animating therefore has to follow the tweens themselves; going by the cached length would
    // call back too early.
    EXPECT_TRUE(s.isAnimating());
    EXPECT_TRUE(g.controller->isMenuAnimating());
    EXPECT_EQ(calls, 0);
    // About 30 more frames are needed; 120 is only the limit that keeps a stuck tween from hanging
    // the test.
    ASSERT_TRUE(test::runUntil(
        g.game(), [&s] { return !s.isAnimating(); }, 120));
    EXPECT_EQ(calls, 1);
}

TEST(ScreenController, ASecondCacheOfATagIsRefused) {
    GuiGame g;
    // Makes cacheTweens callable from the test.
    struct Recaching : CountingScreen {
        using CountingScreen::CountingScreen;
        void recache(MenuTweenType type) { cacheTweens(type); }
    };
    auto& s = g.addScreen<Recaching>(MenuType::Stats, false, false, false, {0.3f, 0.0f});
    // The screen cached its Begin set when it was added, so this is already the second request.
    s.recache(MenuTweenType::Begin);
    EXPECT_EQ(g.booted.linesContaining("tweens for type Begin already cached"), 1);
    // The refused call leaves the set as it was: one tween, not the same one listed twice.
    EXPECT_EQ(s.tweens(MenuTweenType::Begin).size(), 1u);
}

// The back key: each rule in order, the first that matches acts.
TEST(ScreenController, BackKeyRules) {
    // 1: an open yes/no closes without an answer; a conditional one stays.
    {
        GuiGame g;
        int answers = 0;
        // Both answers raise the same counter, so 0 afterwards means that neither Yes nor No was
        // called.
        g.popups->showPopup(
            PopupType::YES_NO_POPUP, "closeGameMessage", [&answers] { ++answers; },
            [&answers] { ++answers; });
        g.pressBack();
        EXPECT_FALSE(g.popups->isPopupActive());
        EXPECT_EQ(answers, 0);
        // The condition returns false whenever it is asked, so the popup cannot end through it and
        // must still be open after the press.
        g.popups->showPopup(
            "ctConnectingToGooglePlay", nullptr, [] { return false; }, nullptr, nullptr, nullptr);
        g.pressBack();
        EXPECT_TRUE(g.popups->isPopupActive());
        EXPECT_EQ(g.popups->getCurrentType(), PopupType::CONDITIONAL_POPUP);
    }
    // 3: a screen on the move takes the press and nothing happens (no quit question).
    {
        GuiGame g;
        // The half-second show set keeps the screen moving while the first press comes in.
        auto& s = g.addScreen(MenuType::Stats, true, false, false, {0.5f, 0.0f});
        g.controller->changeToMenu(MenuType::Stats);
        ASSERT_TRUE(g.controller->isMenuAnimating());
        g.pressBack();
        // Neither the screen's handler nor the quit question reacts: the press is used up, not
        // passed to a later rule.
        EXPECT_EQ(s.backs, 0);
        EXPECT_FALSE(g.popups->isPopupActive());
        // 4: once it stands still, its own back handler.
        ASSERT_TRUE(g.settle());
        g.pressBack();
        EXPECT_EQ(s.backs, 1);
    }
    // 5: during a run the press belongs to the run (pause / resume), not to the menus.
    {
        GuiGame g;
        g.booted.logic->startPlaying(true);
        g.frames(2);
        ASSERT_TRUE(g.booted.logic->isWaitingForStart());
        // Puts the main menu up while the run waits for its start. Without the run's rule coming
        // first, this press would reach rule 7 and open the quit question.
        g.controller->changeToMenu(MenuType::MainMenu);
        g.pressBack();
        EXPECT_FALSE(g.popups->isPopupActive());
    }
    // 6: the missions screen with its Continue button showing goes on to the score screen.
    {
        GuiGame g;
        auto& missions = g.addScreen(MenuType::Missions, false, false, false);
        // A plain object with this name under the screen is enough for the rule; it needs no
        // button component.
        g.game().scene().createObject("continueButton", &missions.gameObject());
        g.booted.logic->startPlaying(true);
        // The run is started and ended first, so rule 5 no longer claims the press.
        g.booted.logic->GameOver();
        g.controller->changeToMenu(MenuType::Missions);
        g.frames(1);
        g.pressBack();
        ASSERT_TRUE(g.settle());
        EXPECT_EQ(g.controller->getCurrentMenuType(), MenuType::ScoreScreen);
    }
    // 7: the main menu asks whether to quit; yes quits.
    {
        GuiGame g;
        // The menu has to stand still first, or rule 3 would take the press.
        ASSERT_TRUE(g.settle());
        g.pressBack();
        ASSERT_TRUE(g.popups->isPopupActive());
        EXPECT_EQ(g.popups->getCurrentPopup().title, "closeGameMessage");
        // Half a second for the popup to come in before its button is tapped.
        g.frames(30);
        ASSERT_TRUE(test::tapButton(g.booted, "YesButton"));
        EXPECT_TRUE(g.game().engine().quitRequested());
    }
}

TEST(ScreenController, ABackPressDuringTheInputLockerIsDroppedEvenAfterIt) {
    GuiGame g;
    auto& s = g.addScreen(MenuType::Stats, true, false, false);
    g.controller->changeToMenu(MenuType::Stats);
    ASSERT_TRUE(g.settle());
    g.controller->showBlackScreen(true);
    // Showing the locker pauses the run loop, and hiding it below releases that pause.
    EXPECT_TRUE(g.booted.logic->isPaused());
    g.pressBack();
    g.controller->showBlackScreen(false);
    EXPECT_FALSE(g.booted.logic->isPaused());
    // A press that had been stored rather than dropped would reach the screen in these frames.
    g.frames(3);
    EXPECT_EQ(s.backs, 0);
    g.pressBack();
    // The count is 1, not 2: the key works again and the earlier press has not been added.
    EXPECT_EQ(s.backs, 1);
}

TEST(ScreenController, TheInputLockerUnpausesOnlyWhatItPaused) {
    GuiGame g;
    // Paused before the locker appears, so this pause is not the locker's to release.
    g.booted.logic->Pause(true);
    g.controller->showBlackScreen(true);
    g.controller->showBlackScreen(false);
    EXPECT_TRUE(g.booted.logic->isPaused());
    EXPECT_EQ(g.booted.linesContaining("Input locker screen active: True"), 1);
}

TEST(ScreenController, LosingFocusPausesOffTheMainMenuOnly) {
    // On the main menu nothing happens either way.
    {
        GuiGame g;
        // The change is only queued here; the next frame delivers it to the game.
        g.booted.platform.queueFocus(false);
        g.frames(1);
        EXPECT_FALSE(g.booted.logic->isPaused());
    }
    // After a run (score screen) the run loop pauses, and coming back unpauses it.
    {
        GuiGame g;
        g.booted.startRun();
        g.booted.logic->GameOver();
        ASSERT_TRUE(g.booted.logic->IsOnGameOver());
        g.booted.platform.queueFocus(false);
        g.frames(1);
        EXPECT_TRUE(g.booted.logic->isPaused());
        g.booted.platform.queueFocus(true);
        g.frames(1);
        EXPECT_FALSE(g.booted.logic->isPaused());
    }
    // During a run's pause screen countdown the pause screen opens again; the run stays
    // paused, also when the focus comes back.
    {
        GuiGame g;
        // The one-second hide set stands for the countdown. The show set is empty, so the
        // animation checked below can only come from the hide set.
        auto& pause = g.addScreen(MenuType::Pause, false, false, false, {0.0f, 1.0f});
        g.booted.startRun();
        g.booted.logic->Pause(true);
        g.controller->changeToMenu(MenuType::Pause);
        pause.playTweens(MenuTweenType::End, nullptr, MenuType::Hud);
        ASSERT_TRUE(g.controller->isMenuAnimating());
        const int before = pause.enables;
        g.booted.platform.queueFocus(false);
        g.frames(1);
        // One more set-up than before the focus was lost: the screen was opened anew, not merely
        // left standing.
        EXPECT_EQ(pause.enables, before + 1);
        g.booted.platform.queueFocus(true);
        g.frames(1);
        // Unlike on the score screen, the returning focus does not lift the pause, as the player
        // paused this run.
        EXPECT_TRUE(g.booted.logic->isPaused());
    }
}

TEST(ScreenController, CommitStatsKeepsTheFirstNumbers) {
    GuiGame g;
    g.booted.startRun();
    const int before = g.booted.profile->getData(ProfileData::distanceTotal);
    g.booted.stats->setValue(Stats::DISTANCE, 120);
    g.booted.stats->setValue(Stats::GRABBED_BANANAS, 7);
    // Read before the first commit and before the distance grows, so it is the score the
    // controller has to keep.
    const int score = g.booted.stats->getScore();
    g.controller->commitStats();
    g.booted.stats->addValue(Stats::DISTANCE, 5);
    g.controller->commitStats();
    // 120, not 125: the later 5 metres reach the profile but not the kept numbers.
    EXPECT_EQ(g.controller->TempDistance(), 120);
    EXPECT_EQ(g.controller->TempBananas(), 7);
    EXPECT_EQ(g.controller->TempScore(), score);
    // The second call still commits what the run added since (nothing is counted twice).
    EXPECT_EQ(g.booted.profile->getData(ProfileData::distanceTotal), before + 120 + 5);
    g.controller->ResetTempStats();
    EXPECT_EQ(g.controller->TempDistance(), 0);
}

TEST(ScreenController, TheAnimationWaitRunsOnTheStateOrAfterItsFailSafe) {
    GuiGame g;
    engine::SceneObject* intro = g.game().scene().find("IntroApe");
    ASSERT_NE(intro, nullptr);
    auto* animator = intro->getComponent<engine::Animator>();
    ASSERT_NE(animator, nullptr);
    // In the state already: on the next frame.
    int calls = 0;
    // Passing the state the animator is in now makes the condition true from the start, whatever
    // that state is called.
    g.controller->callbackAfterAnimation([&calls] { ++calls; }, animator,
                                         animator->currentStateName());
    g.frames(1);
    EXPECT_EQ(calls, 1);
    // Never in the state: not before 5 s, then once.
    g.controller->callbackAfterAnimation([&calls] { ++calls; }, animator, "NoSuchState");
    g.frames(290);  // 4.83 s
    EXPECT_EQ(calls, 1);
    // 310 frames in all, about 5.17 s, which is just past the limit.
    g.frames(20);
    EXPECT_EQ(calls, 2);
    // Another second shows that the wait was removed after it ran and does not fire again.
    g.frames(60);
    EXPECT_EQ(calls, 2);
}

TEST(ScreenController, TheBackButtonPartDoesWhatTheBackKeyDoes) {
    GuiGame g;
    auto& s = g.addScreen(MenuType::Stats, true, false, false);
    g.controller->changeToMenu(MenuType::Stats);
    // The part has to be up and the screen still before the tap can count as a back press.
    ASSERT_TRUE(g.settle());
    ASSERT_TRUE(test::tapButton(g.booted, "backButton"));
    EXPECT_EQ(s.backs, 1);
}

TEST(ScreenController, TheBackdropIsBlueInTheBeachCaveAndUnderwater) {
    for (eArea area :
         {eArea::JUNGLE, eArea::TREE_TOP, eArea::CAVE, eArea::UNDERWATER, eArea::BEACH}) {
        GuiGame g;
        // The area is set before the screen opens, so the backdrop already finds it when it is
        // shown.
        g.booted.logic->switchArea(area);
        g.addScreen(MenuType::Stats, false, true, false);
        g.controller->changeToMenu(MenuType::Stats);
        auto* backdrop =
            g.controller->partAs<GuiPartGreenBackground>(MenuPartType::GreenBackground);
        ASSERT_NE(backdrop, nullptr);
        const bool blue = area == eArea::BEACH || area == eArea::CAVE || area == eArea::UNDERWATER;
        // The area's number is printed on failure, as the loop has no trace of its own.
        EXPECT_EQ(backdrop->showingBlue(), blue) << static_cast<int>(area);
    }
}
