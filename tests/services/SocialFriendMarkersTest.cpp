// The friend markers: during a run, another player's best distance shows as a marker at
// that distance, the player's own best never does, and a marker far behind goes.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "engine/scene/SceneObject.h"
#include "engine/ui/UiLabel.h"
#include "engine/ui/UiRoot.h"
#include "game/gui/GuiController.h"
#include "game/gui/GuiOptions.h"
#include "game/objects/ObjectManager.h"
#include "game/player/MRCamera.h"
#include "game/progression/ProfileData.h"
#include "services/SocialFixture.h"

namespace mr {
namespace {

using K = ProfileData;
constexpr const char* DISTANCE = "leaderboard_marimbo_distance";

void postBest(const std::filesystem::path& machine, const std::string& name, int meters) {
    test::PlayerGame g(machine, name);
    g.lateStart();
    g.social->publishScore(meters, DISTANCE);
}

const FriendTabElement* shownMarker(const MRSocialManager& social, const std::string& name) {
    for (const FriendTabElement& m : social.friendScorePool()) {
        if (m.shown() && m.playerNameLabel->text() == name) {
            return &m;
        }
    }
    return nullptr;
}

// Screen x (pixels) of an interface object.
float screenXOfInterface(test::PlayerGame& g, const engine::SceneObject& o) {
    const engine::Camera2D* ui = g.game.uiRoot().camera();
    return ui->worldToScreen(engine::Vec2{o.position().x, o.position().y}).x;
}

TEST(SocialFriendMarkers, AFriendsBestStandsWhereTheirRunEndedAndTheOwnNever) {
    test::TempDir machine;
    postBest(machine.path(), "alice", 30);
    postBest(machine.path(), "carol", 9000);
    test::PlayerGame bob(machine.path(), "bob", {}, 3);
    ASSERT_EQ(bob.problem, "");
    // Bob's own best is alice's distance: his best-distance sign stands exactly there.
    bob.profileStore->setData(K::bestDistance, 30);
    bob.profileStore->setData(K::tutorialEnabled, ProfileManager::Configuration::TURNED_OFF);
    bob.lateStart();
    bob.social->publishScore(30, DISTANCE);
    ASSERT_TRUE(bob.social->showIngameScoreTabs);
    // The friends' scores are asked for on the manager's wait (5 s of real time at most).
    for (int i = 0; i < 400 && !bob.social->currentScores(); ++i) {
        bob.game.frame();
    }
    ASSERT_TRUE(bob.social->currentScores().has_value());
    ASSERT_EQ(bob.social->currentScores()->size(), 2u);  // alice and carol, not bob
    bob.logic->startPlaying(true);
    const FriendTabElement* alice = nullptr;
    for (int i = 0; i < 300 && !alice; ++i) {
        bob.game.frame();
        alice = shownMarker(*bob.social, "alice");
    }
    ASSERT_NE(alice, nullptr);
    EXPECT_EQ(alice->scoreLabel->text(), "30 m");
    EXPECT_EQ(shownMarker(*bob.social, "bob"), nullptr);
    EXPECT_EQ(shownMarker(*bob.social, "carol"), nullptr);  // far ahead yet
    // A few frames into the run, the marker and the best-distance sign share a screen x.
    bob.frames(30);
    const auto* objects = bob.game.find<ObjectManager>();
    ASSERT_NE(objects, nullptr);
    const engine::SceneObject* sign = objects->bestDistanceSign();
    ASSERT_TRUE(sign && sign->activeSelf());
    const auto* camera = bob.game.find<MRCamera>();
    const float signX =
        camera->mainCamera().worldToScreen(engine::Vec2{sign->position().x, 0.0f}).x;
    EXPECT_NEAR(screenXOfInterface(bob, *alice->object), signX, 1.5f);
    EXPECT_NEAR(sign->position().x, 30 * 0.46f, 1e-3f);
}

TEST(SocialFriendMarkers, AMarkerFarBehindTheCameraGoesBackToThePool) {
    test::TempDir machine;
    postBest(machine.path(), "alice", 10);
    test::PlayerGame bob(machine.path(), "bob", {}, 3);
    bob.profileStore->setData(K::tutorialEnabled, ProfileManager::Configuration::TURNED_OFF);
    bob.lateStart();
    for (int i = 0; i < 400 && !bob.social->currentScores(); ++i) {
        bob.game.frame();
    }
    bob.logic->startPlaying(true);
    const FriendTabElement* alice = nullptr;
    for (int i = 0; i < 300 && !alice; ++i) {
        bob.game.frame();
        alice = shownMarker(*bob.social, "alice");
    }
    ASSERT_NE(alice, nullptr);
    // Gone once 10 m (460 world pixels) is more than 300 behind the camera's left edge.
    const auto* camera = bob.game.find<MRCamera>();
    for (int i = 0; i < 3000 && alice->shown(); ++i) {
        bob.game.frame();
        if (alice->shown()) {
            EXPECT_GE(10 * 46.0, camera->cameraLeft * 100.0 - 300.0 - 1.0);
        }
    }
    EXPECT_FALSE(alice->shown());
    EXPECT_LT(10 * 46.0, camera->cameraLeft * 100.0 - 300.0);
    // A restart hides every marker and starts the list again.
    bob.social->resetSocialElements();
    EXPECT_EQ(bob.social->scoreTabCurrentIndex(), 0);
}

// The options' tutorial switch decides whether the markers show: off, they do.
TEST(SocialFriendMarkers, TheTutorialSwitchOfTheOptionsAllowsThem) {
    test::TempDir machine;
    test::PlayerGame g(machine.path(), "bob");
    g.lateStart();
    EXPECT_FALSE(g.social->showIngameScoreTabs);  // a new player has the tutorial on
    auto* gui = g.game.find<GuiController>();
    gui->changeToMenu(MenuType::Options);
    g.frames(60);
    auto* options = gui->menuAs<GuiOptions>(MenuType::Options);
    ASSERT_NE(options, nullptr);
    options->onClickTutorial();
    EXPECT_TRUE(g.social->showIngameScoreTabs);
    options->onClickTutorial();
    EXPECT_FALSE(g.social->showIngameScoreTabs);
}

}  // namespace
}  // namespace mr
