// The cloud-sync question of the first main-menu visit, asked and answered on screen.
#include <gtest/gtest.h>

#include <memory>

#include "game/progression/ProfileData.h"
#include "game/progression/ProfileManager.h"
#include "gui/GuiFixture.h"

using namespace mr;

namespace {

// One booted game on its own data folder; the test builds two that share a cloud folder. The
// platform is declared before the game, so it is built first and destroyed last. The raw pointers
// lead into the game and are good only while it lives.
struct Device {
    explicit Device(const std::filesystem::path& dataDir) {
        GameOptions options;
        options.seed = 9;
        options.contentDir = test::contentDir();
        options.dataDir = dataDir;
        options.logToFile = false;
        options.echoLog = false;
        game = std::make_unique<Game>(platform, options, marimboAssembly());
        problem = game->boot();
        popups = game->find<PopupManager>();
        controller = game->find<GuiController>();
    }
    int profile(ProfileData key) { return game->find<ProfileManager>()->getData(key); }
    // Runs until the popup with `title` is on screen and its show tweens are over.
    bool waitForPopup(const std::string& title) {
        return test::runUntil(
            *game,
            [this, &title] {
                // The order matters: the current popup is read only after one is known to be
                // active. Waiting for the tweens to end means a following tap meets a popup at
                // rest.
                return popups->isPopupActive() && popups->getCurrentPopup().title == title &&
                       !controller->menuPart(MenuPartType::Popup)->isAnimating();
            },
            600);
    }

    engine::HeadlessPlatform platform;
    std::unique_ptr<Game> game;
    std::string problem;
    PopupManager* popups = nullptr;
    GuiController* controller = nullptr;
};

}  // namespace

TEST(CloudQuestion, AFoundSnapshotIsAskedAboutOnceOnTheMainMenuAndBothAnswersHold) {
    // Each answer gets fresh folders and devices, so nothing saved under "YesButton" carries over
    // to "NoButton".
    for (const char* answer : {"YesButton", "NoButton"}) {
        SCOPED_TRACE(answer);
        test::TempDir first;
        test::TempDir second;
        {
            // The first device signs in and uploads its profile: no question there.
            Device a(first.path());
            ASSERT_EQ(a.problem, "");
            ASSERT_TRUE(a.waitForPopup("notification_alert"));
            ASSERT_TRUE(test::tapButton(*a.game, a.platform, "NoButton"));
            // The second device has something to find only once this file exists, so the first one
            // runs until the upload is on disk.
            ASSERT_TRUE(test::runUntil(
                *a.game,
                [&first] {
                    return std::filesystem::exists(first.path() / "cloud" / "MRSave.snapshot");
                },
                600));
            a.game->frame();
            EXPECT_FALSE(a.popups->isPopupActive());
        }
        // Written before the second device is built, because the constructor already boots the
        // game.
        test::writeFile(second.path() / "config.json",
                        "{\"cloudFolder\": \"" + (first.path() / "cloud").string() + "\"}");
        Device b(second.path());
        ASSERT_EQ(b.problem, "");
        ASSERT_TRUE(b.waitForPopup("notification_alert"));
        ASSERT_TRUE(test::tapButton(*b.game, b.platform, "NoButton"));
        ASSERT_TRUE(b.waitForPopup("icloud_sync_alert"));
        // The flag is already set while the question is still unanswered.
        EXPECT_EQ(b.profile(ProfileData::showICloudMsg), 1);
        const int tutorialBefore = b.profile(ProfileData::tutorialEnabled);
        // If the tutorial were off already, the two answers would leave the same value and the
        // check below could not tell them apart.
        ASSERT_NE(tutorialBefore, ProfileManager::TURNED_OFF);
        ASSERT_TRUE(test::tapButton(*b.game, b.platform, answer));
        b.game->frame();
        EXPECT_FALSE(b.popups->isPopupActive());
        const bool yes = std::string(answer) == "YesButton";
        EXPECT_EQ(b.profile(ProfileData::cloudEnabled),
                  yes ? ProfileManager::TURNED_ON : ProfileManager::TURNED_OFF);
        // Yes leaves the tutorial turned off; No leaves the value read before the tap.
        EXPECT_EQ(b.profile(ProfileData::tutorialEnabled),
                  yes ? ProfileManager::TURNED_OFF : tutorialBefore);
        // Asked once: more time on the menu asks nothing more.
        for (int f = 0; f < 120; ++f) {
            b.game->frame();
        }
        EXPECT_FALSE(b.popups->isPopupActive());
    }
}
