// Profiles on one machine: names from outside are checked before they name a folder, each
// profile keeps its own progress, and every profile signs in as itself.
#include <gtest/gtest.h>

#include <string>

#include "game/gui/GuiController.h"
#include "game/gui/GuiProfileChooser.h"
#include "game/gui/MenuSupport.h"
#include "game/progression/ProfileData.h"
#include "services/SocialFixture.h"

namespace mr {
namespace {

using K = ProfileData;

TEST(SocialProfiles, ANameThatCouldBeAPathOrIsTooLongIsRefused) {
    const struct {
        const char* name;
        bool valid;
    } cases[] = {
        {"alice", true},
        {"Bob-2_x", true},
        {"", false},
        {".", false},
        {"..", false},
        {"../alice", false},
        {"a/b", false},
        {"/etc", false},
        {"bad name", false},
        {"tab\tname", false},
        {"caf\xc3\xa9", false},
        {"nul\0x", true},  // the literal stops at the NUL: "nul" is a name
        {"abcdefghijklmnopqrstuvwxyz012345", true},    // 32
        {"abcdefghijklmnopqrstuvwxyz0123456", false},  // 33
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(profiles::validProfileName(c.name), c.valid);
        if (!c.valid) {
            EXPECT_FALSE(profiles::checkProfileName(c.name).empty());
        }
    }
    // A name with a NUL inside is not a name.
    EXPECT_FALSE(profiles::validProfileName(std::string("a\0b", 3)));
}

TEST(SocialProfiles, OnlyFoldersWithProfileNamesAreListed) {
    test::TempDir machine;
    for (const char* folder : {"alice", "bob", "not a name", ".hidden"}) {
        std::filesystem::create_directories(machine.path() / "profiles" / folder);
    }
    test::writeFile(machine.path() / "profiles" / "carol", "a file, not a profile");
    EXPECT_EQ(profiles::listProfiles(machine.path()), (std::vector<std::string>{"alice", "bob"}));
}

TEST(SocialProfiles, EachProfileKeepsItsOwnProgressAndName) {
    test::TempDir machine;
    {
        test::PlayerGame alice(machine.path(), "alice");
        ASSERT_EQ(alice.problem, "");
        alice.profileStore->setData(K::bananaTotal, 500);
        alice.profileStore->saveData(false);
        EXPECT_EQ(alice.services->playerName(), "alice");
    }
    test::PlayerGame bob(machine.path(), "bob");
    ASSERT_EQ(bob.problem, "");
    EXPECT_EQ(bob.profileStore->getData(K::bananaTotal), 0);
    EXPECT_EQ(bob.services->playerName(), "bob");
    EXPECT_TRUE(std::filesystem::exists(machine.path() / "profiles" / "alice" / "settings.txt"));
    // Both share the machine's cloud folder; their snapshots do not mix.
    EXPECT_EQ(bob.saved->folder(), machine.path() / "cloud");
    EXPECT_EQ(bob.saved->snapshotFolder(), machine.path() / "cloud" / "profiles" / "bob");
}

// The automatic sign-in at the late start: only when the player has not refused or left
// it, and not on a device short of memory; an unknown value is taken as 0.
TEST(SocialSignIn, TheLateStartSignsInUnlessAvoided) {
    const struct {
        int avoidStartSignIn;
        bool lowMemory;
        bool signsIn;
        int storedAfter;
    } cases[] = {
        {0, false, true, 0}, {1, false, false, 1}, {5, false, true, 0}, {0, true, false, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.avoidStartSignIn) + (c.lowMemory ? " low memory" : ""));
        test::TempDir machine;
        QualitySettings q;
        q.hasLowMemory = c.lowMemory;
        test::PlayerGame g(machine.path(), "p", q);
        ASSERT_EQ(g.problem, "");
        g.profileStore->setData(K::avoidStartSignIn, c.avoidStartSignIn);
        g.lateStart();
        EXPECT_EQ(g.social->isAuthenticated(), c.signsIn);
        EXPECT_EQ(g.profileStore->getData(K::avoidStartSignIn), c.storedAfter);
        EXPECT_TRUE(g.logged("Local Social Manager Subscribed events"));
        EXPECT_EQ(g.logged("Pre Pop Up (LOGIN)"), c.signsIn);
    }
}

TEST(SocialSignIn, ASignOutHoldsUntilTheNextSignInAcrossRestarts) {
    test::TempDir machine;
    {
        test::PlayerGame g(machine.path(), "p");
        g.lateStart();
        ASSERT_TRUE(g.social->isAuthenticated());
        g.social->logout();
        EXPECT_FALSE(g.social->isAuthenticated());
        EXPECT_EQ(g.profileStore->getData(K::avoidStartSignIn), 1);
        // Signed out, the services take nothing: no score, no achievement.
        g.social->publishScore(999, "leaderboard_marimbo_distance");
        EXPECT_TRUE(g.services->getLeaderboardEntries("leaderboard_marimbo_distance").empty());
    }
    test::PlayerGame again(machine.path(), "p");
    again.lateStart();
    EXPECT_FALSE(again.social->isAuthenticated());
    // Showing the leaderboards asks for a sign-in instead; it succeeds and clears the flag.
    again.social->showLeaderboards();
    again.frames(2);
    EXPECT_TRUE(again.social->isAuthenticated());
    EXPECT_EQ(again.profileStore->getData(K::avoidStartSignIn), 0);
}

// The wait popup shows on a low-quality device only, and goes when the sign-in ends.
TEST(SocialSignIn, TheWaitPopupShowsWithoutHighQualityUntilTheSignInEnds) {
    for (const bool hq : {true, false}) {
        SCOPED_TRACE(hq ? "high quality" : "low quality");
        test::TempDir machine;
        QualitySettings q;
        q.useHQ = hq;
        test::PlayerGame g(machine.path(), "p", q);
        g.logic->OnMainMenuIntroFinished();
        auto* local = dynamic_cast<MRLocalSocialManager*>(g.social->activeSocialManager());
        ASSERT_NE(local, nullptr);
        EXPECT_EQ(local->popupWaiting(), !hq);
        EXPECT_EQ(g.logged("Show Pop Up"), !hq);
        for (int i = 0; i < 30 && local->popupWaiting(); ++i) {
            g.game.frame();
        }
        g.frames(3);  // the popup closes on the frame after the wait ends
        EXPECT_FALSE(local->popupWaiting());
        EXPECT_TRUE(g.social->isAuthenticated());
        EXPECT_EQ(g.logged("Finish Waiting Popup"), !hq);
    }
}

}  // namespace
}  // namespace mr

namespace mr {
namespace {

// The options' profile chooser steps through the machine's profiles and a new one, and
// plays as the one shown through the executable's restart.
TEST(SocialProfileChooser, StepsThroughTheProfilesAndPlaysAsTheOneShown) {
    test::TempDir machine;
    std::filesystem::create_directories(machine.path() / "profiles" / "alice");
    test::PlayerGame g(machine.path(), "bob");
    std::vector<std::string> asked;
    g.game.profileOptions().switchProfile = [&asked](const std::string& n) { asked.push_back(n); };
    auto* gui = g.game.find<GuiController>();
    gui->changeToMenu(MenuType::Options);
    g.frames(2);
    GuiProfileChooser* chooser = nullptr;
    for (auto* layout : gui->layouts()) {
        if (auto* found = findComponent<GuiProfileChooser>(*layout, "GuiProfileChooser")) {
            chooser = found;
        }
    }
    ASSERT_NE(chooser, nullptr);
    EXPECT_EQ(chooser->choices(), (std::vector<std::string>{"", "alice", "bob", "player-1"}));
    EXPECT_EQ(chooser->shown(), "bob");
    chooser->useShown();  // already playing as bob: nothing
    EXPECT_TRUE(asked.empty());
    chooser->step(1);
    EXPECT_EQ(chooser->shown(), "player-1");
    chooser->step(1);
    EXPECT_EQ(chooser->shown(), "");  // round to the default profile
    chooser->step(-1);
    chooser->step(-1);
    chooser->step(-1);
    EXPECT_EQ(chooser->shown(), "alice");
    chooser->useShown();
    EXPECT_EQ(asked, (std::vector<std::string>{"alice"}));
}

}  // namespace
}  // namespace mr
