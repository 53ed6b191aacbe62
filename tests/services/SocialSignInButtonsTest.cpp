// The sign-in buttons of the screens take the same path as the automatic sign-in at the
// late start: the wait popup on a device without high quality, none with it.
#include <gtest/gtest.h>

#include "game/gui/GuiController.h"
#include "game/gui/PopupManager.h"
#include "services/SocialFixture.h"
#include "support/GuiTaps.h"

namespace mr {
namespace {

// Checks that a player who starts signed out can sign in by tapping, whichever button starts it.
// Each case builds a fresh game in its own temporary folder, brings the wanted menu to rest with
// showStill, and taps a button by name. The log and the popup manager are read right after the
// tap, then the game runs until the sign-in is done and no popup is left. The menu must be at rest
// before the tap, and the signed-out state is asserted first, since a player already signed in
// would prove nothing.
struct SignInButton {
    const char* name;
    MenuType screen;
};

// The main menu standing still on `screen`, with the first launch's question gone.
bool showStill(test::PlayerGame& g, MenuType screen) {
    auto* controller = g.game.find<GuiController>();
    auto* popups = g.game.find<PopupManager>();
    if (!controller || !popups) {
        return false;
    }
    // The result is ignored on purpose: a start that shows no popup within the limit is fine, and
    // the loop below then does nothing.
    test::runUntil(
        g.game, [popups] { return popups->isPopupActive(); }, 300);
    while (popups->isPopupActive()) {
        popups->closePopup();
    }
    if (screen != MenuType::MainMenu) {
        test::runUntil(
            g.game, [controller] { return !controller->isMenuAnimating(); }, 300);
        // The change is asked for only once the current menu has stopped animating; the wait below
        // then covers the new menu's own animation.
        controller->changeToMenu(screen);
    }
    return test::runUntil(
        g.game,
        [controller, screen] {
            return !controller->isMenuAnimating() && controller->getCurrentMenuType() == screen;
        },
        300);
}

TEST(SocialSignInButtons, GoThroughTheWaitPopupAsTheSignInAtStart) {
    const SignInButton buttons[] = {
        {"googlePlayIcon", MenuType::MainMenu},
        {"gameCenterButton", MenuType::MainMenu},
        {"_loginButton", MenuType::Options},
    };
    for (const SignInButton& button : buttons) {
        // Three buttons times two qualities give six runs, and SCOPED_TRACE names the failing one.
        for (const bool hq : {false, true}) {
            SCOPED_TRACE(std::string(button.name) + (hq ? ", high quality" : ", low quality"));
            test::TempDir machine;
            // Low on memory: no automatic sign-in, so the player starts signed out.
            QualitySettings q;
            q.useHQ = hq;
            q.hasLowMemory = true;
            test::PlayerGame g(machine.path(), "p", q);
            ASSERT_EQ(g.problem, "");
            ASSERT_TRUE(showStill(g, button.screen));
            auto* local = dynamic_cast<MRLocalSocialManager*>(g.social->activeSocialManager());
            auto* popups = g.game.find<PopupManager>();
            ASSERT_NE(local, nullptr);
            ASSERT_FALSE(g.social->isAuthenticated());
            // Taken before the tap, so a line found afterwards must come from the tap itself.
            ASSERT_FALSE(g.logged("Show Pop Up"));

            ASSERT_TRUE(test::tapButton(g.game, g.platform, button.name));
            EXPECT_TRUE(g.logged("Pre Pop Up (LOGIN)"));
            // With hq false both the log line and an active popup are expected; with hq true,
            // neither.
            EXPECT_EQ(g.logged("Show Pop Up"), !hq);
            EXPECT_EQ(popups->isPopupActive(), !hq);
            if (!hq) {
                EXPECT_EQ(popups->getCurrentPopup().title, "ctConnectingToGooglePlay");
            }
            // The popup goes on the frame after the sign-in and its load end.
            EXPECT_TRUE(test::runUntil(
                g.game,
                [&] {
                    return g.social->isAuthenticated() && !local->popupWaiting() &&
                           !popups->isPopupActive();
                },
                60));
            EXPECT_EQ(g.logged("Finish Waiting Popup"), !hq);
        }
    }
}

TEST(SocialSignInButtons, TurningTheCloudOnSignedOutSignsInThroughTheWaitPopup) {
    for (const bool hq : {false, true}) {
        SCOPED_TRACE(hq ? "high quality" : "low quality");
        test::TempDir machine;
        QualitySettings q;
        q.useHQ = hq;
        q.hasLowMemory = true;
        test::PlayerGame g(machine.path(), "p", q);
        ASSERT_EQ(g.problem, "");
        // Set to off before the tap, because the button toggles: from TURNED_OFF one tap must give
        // TURNED_ON.
        g.profileStore->setData(ProfileData::cloudEnabled, ProfileManager::TURNED_OFF);
        ASSERT_TRUE(showStill(g, MenuType::Options));
        auto* popups = g.game.find<PopupManager>();
        ASSERT_FALSE(g.social->isAuthenticated());

        ASSERT_TRUE(test::tapButton(g.game, g.platform, "_toggleCloud"));
        EXPECT_EQ(g.profileStore->getData(ProfileData::cloudEnabled), ProfileManager::TURNED_ON);
        EXPECT_TRUE(g.logged("Pre Pop Up (LOGIN)"));
        EXPECT_EQ(popups->isPopupActive(), !hq);
        EXPECT_TRUE(test::runUntil(
            g.game, [&] { return g.social->isAuthenticated() && !popups->isPopupActive(); }, 60));
    }
}

}  // namespace
}  // namespace mr
