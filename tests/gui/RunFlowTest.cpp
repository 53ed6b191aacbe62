// A run starts and ends through the screens, driven by taps on their buttons.
#include <gtest/gtest.h>

#include "engine/ui/UiButton.h"
#include "game/player/InputManager.h"
#include "gui/GuiFixture.h"

using namespace mr;
using test::GuiGame;

namespace {

// Counts the game's taps (the gestures the ape hears).
struct TapCounter {
    // The callback writes through this, so a counter must stay where it was built for as long as
    // its subscription is live.
    explicit TapCounter(Game& game) {
        if (auto* input = game.find<InputManager>()) {
            token = input->onTapEvent.subscribe([this](engine::Vec2) { ++taps; });
        }
    }
    int taps = 0;
    engine::Subscription token;
};

// Sends no touches, so the run has to end without a single jump. The limit is 60 * 300 = 18000
// frames, five minutes at 60 frames a second.
bool playUntilGameOver(GuiGame& g) {
    return test::runUntil(
        g.game(), [&g] { return g.booted.logic->IsOnGameOver(); }, 60 * 300);
}

}  // namespace

TEST(RunFlow, PlayStartsTheRunAndItsTapIsNoJump) {
    GuiGame g;
    // Subscribed before Play is tapped, so that tap would be counted if it also reached the game.
    TapCounter counter(g.game());
    ASSERT_TRUE(test::tapButton(g.booted, "PlayButton"));
    ASSERT_TRUE(g.settle());
    EXPECT_EQ(g.controller->getCurrentMenuType(), MenuType::Hud);
    EXPECT_EQ(g.controller->getLastMenuType(), MenuType::MainMenu);
    // The HUD can be up before the run is under way, so the tap count is read only after this
    // wait.
    EXPECT_TRUE(test::runUntil(
        g.game(), [&g] { return g.booted.logic->isGameRunning(); }, 600));
    EXPECT_EQ(counter.taps, 0);
}

// A button on the screen during the run takes its taps; a tap beside it is a jump.
TEST(RunFlow, ATapOnAButtonDuringTheRunDoesNotMakeTheApeJump) {
    GuiGame g;
    ASSERT_TRUE(test::tapButton(g.booted, "PlayButton"));
    ASSERT_TRUE(test::runUntil(
        g.game(), [&g] { return g.booted.logic->isGameRunning(); }, 600));
    auto& object = g.game().scene().createObject("TestRunButton", g.game().interfaceObject());
    object.setLocalPosition({-400.0f, 200.0f, 0.0f});
    auto& button =
        object.addComponent<engine::ui::UiButton>(g.game().renderSystem(), g.game().uiRoot());
    button.size = {120.0f, 120.0f};
    button.raycastTarget = true;
    // The new button goes through two frames before it is tapped.
    g.frames(2);
    // Created after the run has started, so the Play tap cannot be in its count.
    TapCounter counter(g.game());
    int clicks = 0;
    // The callback writes to clicks, which is declared first and therefore outlives this
    // subscription.
    engine::Subscription heard = button.onClick.subscribe([&clicks] { ++clicks; });
    ASSERT_TRUE(test::tapButton(g.booted, "TestRunButton"));
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(counter.taps, 0);
    // The same touch beside the button is the game's.
    engine::Vec2 at;
    ASSERT_TRUE(test::buttonScreenPosition(g.game(), "TestRunButton", at));
    // Only x moves. A button 120 units wide reaches 60 units either side of its centre, so 300
    // clears it unless a unit covers five pixels or more.
    at.x += 300.0f;
    g.booted.platform.queueTouch({5, engine::TouchPhase::Began, at});
    // Press and release get a frame each, with the same finger id 5 and the same position, so they
    // form one tap.
    g.frames(1);
    g.booted.platform.queueTouch({5, engine::TouchPhase::Ended, at});
    g.frames(1);
    EXPECT_EQ(counter.taps, 1);
}

TEST(RunFlow, TheEndOfARunCommitsItOnceThenPlayAgainOrHome) {
    // Each button gets a freshly booted game, so the second pass does not start with the first
    // one's distance in its profile.
    for (const char* button : {"PlayAgainButton", "HomeButton"}) {
        SCOPED_TRACE(button);
        GuiGame g;
        ASSERT_TRUE(test::tapButton(g.booted, "PlayButton"));
        ASSERT_TRUE(playUntilGameOver(g));
        const int meters = g.booted.stats->getMeters();
        // With zero metres the checks below would hold even if nothing had been committed.
        ASSERT_GT(meters, 0);
        ASSERT_TRUE(test::runUntil(
            g.game(), [&g] { return g.controller->getCurrentMenuType() == MenuType::ScoreScreen; },
            60 * 10));
        EXPECT_EQ(g.controller->TempDistance(), meters);
        // The total starts at zero here, so it equals this one run. A second commit of a 120 metre
        // run would make it 240.
        EXPECT_EQ(g.booted.profile->getData(ProfileData::distanceTotal), meters);
        ASSERT_TRUE(g.settle());
        ASSERT_TRUE(test::tapButton(g.booted, button));
        ASSERT_TRUE(g.settle());
        EXPECT_EQ(g.controller->TempDistance(), 0);
        // Leaving the screen clears the controller's distance but must neither commit the run
        // again nor undo it.
        EXPECT_EQ(g.booted.profile->getData(ProfileData::distanceTotal), meters);
        // Compared as a std::string because == on two char pointers compares addresses, not text.
        if (std::string(button) == "PlayAgainButton") {
            EXPECT_EQ(g.controller->getCurrentMenuType(), MenuType::Hud);
            // The new run may still be waiting for its start once the screens have settled, so
            // both states pass.
            EXPECT_TRUE(g.booted.logic->isWaitingForStart() || g.booted.logic->isGameRunning());
        } else {
            EXPECT_EQ(g.controller->getCurrentMenuType(), MenuType::MainMenu);
            EXPECT_TRUE(g.booted.logic->isOnMainMenu());
        }
    }
}

TEST(RunFlow, TheBackKeyOnTheScoreScreenGoesHome) {
    GuiGame g;
    ASSERT_TRUE(test::tapButton(g.booted, "PlayButton"));
    ASSERT_TRUE(playUntilGameOver(g));
    ASSERT_TRUE(test::runUntil(
        g.game(), [&g] { return g.controller->getCurrentMenuType() == MenuType::ScoreScreen; },
        60 * 10));
    ASSERT_TRUE(g.settle());
    g.pressBack();
    ASSERT_TRUE(g.settle());
    EXPECT_EQ(g.controller->getCurrentMenuType(), MenuType::MainMenu);
    EXPECT_TRUE(g.booted.logic->isOnMainMenu());
}

TEST(RunFlow, ClosingTheGameOnTheGameOverSavesTheRun) {
    GuiGame g;
    ASSERT_TRUE(test::tapButton(g.booted, "PlayButton"));
    ASSERT_TRUE(playUntilGameOver(g));
    // Shows that reaching game over has not committed the run, so the saved total below must come
    // from the quit.
    ASSERT_FALSE(g.booted.stats->isCommitted());
    g.booted.platform.queueQuit();
    g.frames(1);
    // Rules out the equality below passing as 0 == 0.
    EXPECT_GT(g.controller->TempDistance(), 0);
    EXPECT_EQ(g.booted.profile->getData(ProfileData::distanceTotal), g.controller->TempDistance());
}

// Screens shown again after their hide tweens look and answer as the first time.
TEST(RunFlow, ThreeRunsInARowThroughTheSameScreens) {
    GuiGame g;
    // Only the first run comes from the main menu; each later one is started by the
    // PlayAgainButton tap of the pass before.
    ASSERT_TRUE(test::playFromMainMenu(g.booted));
    for (int run = 0; run < 3; ++run) {
        SCOPED_TRACE(run);
        ASSERT_TRUE(test::runUntil(
            g.game(), [&g] { return g.booted.logic->isGameRunning(); }, 600));
        // Ends the run directly, since this test is about the screens and not about how a run is
        // lost.
        g.booted.logic->GameOver();
        ASSERT_TRUE(test::runUntil(
            g.game(), [&g] { return g.controller->getCurrentMenuType() == MenuType::ScoreScreen; },
            60 * 10));
        ASSERT_TRUE(g.settle());
        ASSERT_TRUE(test::tapButton(g.booted, "PlayAgainButton"));
        ASSERT_TRUE(g.settle());
        EXPECT_EQ(g.controller->getCurrentMenuType(), MenuType::Hud);
    }
}
