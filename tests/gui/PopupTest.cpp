// The popup queue, its popup part and the reward panel; the questions other parts ask.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/render/Sprite.h"
#include "engine/ui/UiButton.h"
#include "engine/ui/UiLabel.h"
#include "engine/ui/UiSprite.h"
#include "game/gui/GuiPartPopup.h"
#include "game/gui/GuiRewardPopup.h"
#include "game/progression/ShopManager.h"
#include "gui/GuiFixture.h"

using namespace mr;
using test::GuiGame;

namespace {

// Gives the title as it was requested, before any translation. An empty string means that the part
// is missing or hidden, so tests use it for "no popup on screen".
std::string shownTitle(GuiGame& g) {
    auto* part = g.controller->partAs<GuiPartPopup>(MenuPartType::Popup);
    if (!part || !part->gameObject().activeSelf()) {
        return "";
    }
    return part->currentPopupConfig.title;
}

// Lets the popup part's show tweens end, so its buttons take taps.
void settlePopup(GuiGame& g) {
    auto* part = g.controller->menuPart(MenuPartType::Popup);
    // The outcome of the wait is not checked here. If the tweens have not ended after 120 frames,
    // the tap that follows is what fails. The popup part must exist, as the lambda uses the
    // pointer unchecked.
    test::runUntil(
        g.game(), [part] { return !part->isAnimating(); }, 120);
}

}  // namespace

// The first request is on screen as soon as showPopup() returns, without a frame in between. The
// second waits for as long as the first is open, however many frames pass.
TEST(Popups, TheQueueShowsOneAtATimeInArrivalOrder) {
    GuiGame g;
    g.popups->showPopup(PopupType::CONTINUE_POPUP, "first");
    g.popups->showPopup(PopupType::CONTINUE_POPUP, "second");
    EXPECT_EQ(shownTitle(g), "first");
    g.frames(3);
    EXPECT_EQ(shownTitle(g), "first");
    g.popups->closePopup();
    EXPECT_EQ(shownTitle(g), "");  // the next one comes a frame later
    g.frames(1);
    EXPECT_EQ(shownTitle(g), "second");
    g.popups->closePopup();
    g.frames(2);
    EXPECT_FALSE(g.popups->isPopupActive());
    EXPECT_EQ(shownTitle(g), "");
}

// The forced flag is the last argument. It does not act within the call: the old popup is still
// shown right after it, and the change comes with the next frame.
TEST(Popups, AForcedRequestReplacesTheOpenPopupOrWaitsBehindTheQueue) {
    {
        GuiGame g;
        int answers = 0;
        // Both answers raise the same counter, so a 0 at the end rules out the yes and the no
        // callback together.
        g.popups->showPopup(
            PopupType::YES_NO_POPUP, "open", [&answers] { ++answers; }, [&answers] { ++answers; });
        g.popups->showPopup(PopupType::CONTINUE_POPUP, "forced", nullptr, nullptr, nullptr, true);
        EXPECT_EQ(shownTitle(g), "open");
        g.frames(1);
        EXPECT_EQ(shownTitle(g), "forced");
        EXPECT_EQ(answers, 0);  // the replaced popup's callbacks never run
    }
    {
        GuiGame g;
        g.popups->showPopup(PopupType::CONTINUE_POPUP, "open");
        g.popups->showPopup(PopupType::CONTINUE_POPUP, "queued");
        g.popups->showPopup(PopupType::CONTINUE_POPUP, "forced", nullptr, nullptr, nullptr, true);
        g.frames(1);
        // Nobody called closePopup(), yet "open" is gone: the forced request removed it. The popup
        // already in the queue still goes first, and "forced" follows once that one is closed.
        EXPECT_EQ(shownTitle(g), "queued");
        g.popups->closePopup();
        g.frames(1);
        EXPECT_EQ(shownTitle(g), "forced");
    }
}

TEST(Popups, AConditionalPopupClosesItselfSuccessFirst) {
    // The first row makes both conditions true at once to show that success wins. The last makes
    // neither true, so the popup has to stay open without an outcome.
    struct Case {
        bool succeed, fail;
        const char* outcome;
    } cases[] = {{true, true, "success"}, {false, true, "failure"}, {false, false, ""}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.outcome);
        GuiGame g;
        std::string outcome;
        int updates = 0;
        // The callbacks go in as update, success test, failure test, success action, failure
        // action. The outcome is appended to, so an action that ran twice, or both actions
        // running, would give a longer text than expected.
        g.popups->showPopup(
            "ctConnectingToGooglePlay", [&updates] { ++updates; }, [&c] { return c.succeed; },
            [&c] { return c.fail; }, [&outcome] { outcome += "success"; },
            [&outcome] { outcome += "failure"; });
        EXPECT_EQ(g.booted.linesContaining("Showing Pop Up"), 1);
        g.frames(3);
        EXPECT_EQ(outcome, c.outcome);
        EXPECT_EQ(g.popups->isPopupActive(), std::string(c.outcome).empty());
        // The update runs once per frame while the popup is open, hence 3 after three frames. When
        // a condition is met it has still run in the first frame, before the popup closed, hence
        // 1.
        EXPECT_EQ(updates, std::string(c.outcome).empty() ? 3 : 1);
    }
}

// The request to stay open is used up by the first closePopup(): that call leaves the popup and
// its title in place, and the second one closes it.
TEST(Popups, AvoidNextPopupCloseKeepsItOpenOnce) {
    GuiGame g;
    g.popups->showPopup(PopupType::CONTINUE_POPUP, "Rateme_new_1");
    g.popups->avoidNextPopupClose();
    g.popups->closePopup();
    EXPECT_TRUE(g.popups->isPopupActive());
    EXPECT_EQ(shownTitle(g), "Rateme_new_1");
    g.popups->closePopup();
    EXPECT_FALSE(g.popups->isPopupActive());
}

// The buttons each type shows, and what a tap on each does.
TEST(Popups, EachTypeShowsItsButtonsAndTheyAnswerOnce) {
    struct Case {
        PopupType type;
        const char* tap;
        std::vector<const char*> shown;
        const char* answer;
    } cases[] = {
        {PopupType::YES_NO_POPUP, "YesButton", {"YesButton", "NoButton"}, "yes"},
        {PopupType::YES_NO_POPUP, "NoButton", {"YesButton", "NoButton"}, "no"},
        {PopupType::CONTINUE_POPUP, "ContinueButton", {"ContinueButton"}, "continue"},
        {PopupType::TEXT_BUTTON_YES_NO_POPUP,
         "TextYesButton",
         {"TextYesButton", "TextNoButton"},
         "yes"},
        {PopupType::TEXT_BUTTON_YES_NO_POPUP,
         "TextNoButton",
         {"TextYesButton", "TextNoButton"},
         "no"},
    };
    // Each case looks for all five names, so a button that belongs to another type and is wrongly
    // visible fails as well as one that is missing.
    const char* all[] = {"YesButton", "NoButton", "TextYesButton", "TextNoButton",
                         "ContinueButton"};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.tap);
        GuiGame g;
        std::string answers;
        PopupConfig config;
        config.type = c.type;
        config.title = "msgVideoAdBanana";
        config.yesButtonText = "btnYesVideoAd";
        config.noButtonText = "btnNoVideoAd";
        // The answers are appended and not assigned, so a callback that fired twice would read
        // "yesyes" and fail the comparison.
        config.yesCallback = [&answers] { answers += "yes"; };
        config.noCallback = [&answers] { answers += "no"; };
        config.continueCallback = [&answers] { answers += "continue"; };
        g.popups->showOrQueuePopup(config);
        for (const char* name : all) {
            const bool expected =
                std::find_if(c.shown.begin(), c.shown.end(), [name](const char* s) {
                    return std::string(s) == name;
                }) != c.shown.end();
            EXPECT_EQ(test::findActiveButton(g.game(), name) != nullptr, expected) << name;
        }
        // A tap while it comes in does nothing; after, the one answer and the popup goes.
        ASSERT_TRUE(g.controller->menuPart(MenuPartType::Popup)->isAnimating());
        test::tapButton(g.booted, c.tap, 0);
        EXPECT_EQ(answers, "");
        settlePopup(g);
        ASSERT_TRUE(test::tapButton(g.booted, c.tap));
        EXPECT_EQ(answers, c.answer);
        EXPECT_FALSE(g.popups->isPopupActive());
    }
}

// The popup is given keys, and each label must show the text the localisation table holds for its
// key.
TEST(Popups, TheTextButtonLabelsShowTheLocalisedTexts) {
    GuiGame g;
    g.popups->showTextButtonPopup("Rate_me_popup2", "msgRateButton", "msgNotNowButton", nullptr,
                                  nullptr);
    auto* part = g.controller->partAs<GuiPartPopup>(MenuPartType::Popup);
    ASSERT_NE(part, nullptr);
    const auto& texts = g.game().localization();
    EXPECT_EQ(part->CenteredLabel->text(), texts.get("Rate_me_popup2"));
    EXPECT_EQ(part->TextYesLabel->text(), texts.get("msgRateButton"));
    EXPECT_EQ(part->TextNoLabel->text(), texts.get("msgNotNowButton"));
    EXPECT_NE(part->TextYesLabel->text(), "msgRateButton");  // the table has the key
}

TEST(Popups, TheRewardPanelWearsAWonHatAtOnce) {
    GuiGame g;
    GuiRewardPopup* panel = g.controller->rewardPopup();
    ASSERT_NE(panel, nullptr);
    auto* shop = g.game().find<ShopManager>();
    ASSERT_NE(shop, nullptr);
    const Hat* hat = shop->getHat(static_cast<Hats>(2));
    ASSERT_NE(hat, nullptr);
    // The last number, 2, picks the same hat that was looked up through getHat() above, which is
    // why its icon and title can be compared with hat.
    panel->setPopupInfo({RewardManager::RewardType::HatUnlock, 1, 2}, false);
    EXPECT_TRUE(panel->isVisible());
    // The item's own icon and title.
    const engine::SceneObject* icon = panel->gameObject().findChild("ItemIcon");
    ASSERT_NE(icon, nullptr);
    EXPECT_TRUE(icon->activeInHierarchy());
    const auto* sprite = icon->getComponent<engine::ui::UiSprite>();
    ASSERT_NE(sprite->sprite, nullptr);
    EXPECT_EQ(sprite->sprite->name, hat->iconSpriteName);
    EXPECT_EQ(panel->rewardDescription->text(), g.game().localization().get(hat->title));
    ASSERT_NE(test::findActiveButton(g.game(), "equipNowButton"), nullptr);
    g.frames(60);
    // One tap does two things that are checked separately: it closes the panel and makes the won
    // hat the equipped one.
    ASSERT_TRUE(test::tapButton(g.booted, "equipNowButton"));
    EXPECT_FALSE(panel->isVisible());
    EXPECT_EQ(shop->equippedHat(), hat);
    // Other rewards show no equip button; the back key closes the panel.
    panel->setPopupInfo({RewardManager::RewardType::Banana, 250, -1}, false);
    // The same panel object is used again, so the button shown for the hat has to be hidden when
    // the next reward is not a hat.
    EXPECT_EQ(test::findActiveButton(g.game(), "equipNowButton"), nullptr);
    g.pressBack();
    EXPECT_FALSE(panel->isVisible());
}

TEST(Popups, TheNotificationQuestionOfTheFirstMenuIsAnsweredOnScreen) {
    for (const char* answer : {"YesButton", "NoButton"}) {
        SCOPED_TRACE(answer);
        GuiGame g(3, false);
        // The question is not requested by the test but comes up by itself, so the game runs until
        // it appears, for 240 frames at most.
        ASSERT_TRUE(test::runUntil(
            g.game(), [&g] { return g.popups->isPopupActive(); }, 240));
        EXPECT_EQ(g.popups->getCurrentPopup().title, "notification_alert");
        settlePopup(g);
        ASSERT_TRUE(test::tapButton(g.booted, answer));
        g.frames(2);
        // Yes asks the platform, whose desktop side grants at once; No refuses.
        EXPECT_EQ(g.booted.profile->getData(ProfileData::notificationsOn),
                  std::string(answer) == "NoButton" ? 1 : 2);
        EXPECT_FALSE(g.popups->isPopupActive());
    }
}

// A conditional popup shows only its message, a black screen shows nothing; the back key
// leaves both open.
TEST(Popups, ConditionalAndBlackScreenPopupsShowNoButton) {
    const char* buttons[] = {"YesButton", "NoButton", "TextYesButton", "TextNoButton",
                             "ContinueButton"};
    for (PopupType type : {PopupType::CONDITIONAL_POPUP, PopupType::BLACK_SCREEN}) {
        SCOPED_TRACE(static_cast<int>(type));
        GuiGame g;
        // The conditional type is opened here without any conditions, so nothing can close it by
        // itself, and a popup that is gone after the back key was closed by that key.
        g.popups->showPopup(type, "ctConnectingToGooglePlay");
        for (const char* name : buttons) {
            EXPECT_EQ(test::findActiveButton(g.game(), name), nullptr) << name;
        }
        auto* part = g.controller->partAs<GuiPartPopup>(MenuPartType::Popup);
        ASSERT_NE(part, nullptr);
        // The message label is what tells the two types apart: visible for the conditional popup,
        // hidden for the black screen.
        EXPECT_EQ(part->CenteredLabel->gameObject().activeSelf(),
                  type == PopupType::CONDITIONAL_POPUP);
        g.pressBack();
        EXPECT_TRUE(g.popups->isPopupActive());
    }
}
