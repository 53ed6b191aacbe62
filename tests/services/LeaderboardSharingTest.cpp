// The leaderboards of everyone who shares the cloud folder: two profiles of one machine see
// each other's bests, and a damaged file from the folder is reported and skipped without
// touching the player's own.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/gui/GuiController.h"
#include "game/gui/GuiLeaderboardBase.h"
#include "game/progression/ProfileData.h"
#include "game/services/LeaderboardFile.h"
#include "services/SocialFixture.h"

namespace mr {
namespace {

using K = ProfileData;
// These ids are also the keys of the "scores" object in the shared files, so the JSON written by
// hand below has to spell them the same way.
constexpr const char* DISTANCE = "leaderboard_marimbo_distance";
constexpr const char* BANANAS = "leaderboard_marimbo_bananas";

// A player's run ends with these bests: the score screen's posting, signed in.
void playerWithBests(const std::filesystem::path& machine, const std::string& name, int meters,
                     int bananas) {
    // The game is gone when this function returns, so the next player can learn of these bests
    // only through what was left under the machine's folder.
    test::PlayerGame g(machine, name);
    ASSERT_EQ(g.problem, "");
    g.lateStart();
    ASSERT_TRUE(g.social->isAuthenticated());
    g.social->publishScore(meters, DISTANCE);
    g.social->publishScore(bananas, BANANAS);
}

// Opens the leaderboards menu, gives it two frames, then reads the rows it shows. A missing screen
// gives an empty list, which makes the callers' size checks fail instead of crashing on a null
// pointer.
std::vector<GuiLeaderboardBase::ShownRow> shownOnTheScreen(test::PlayerGame& g, bool distance) {
    auto* gui = g.game.find<GuiController>();
    gui->changeToMenu(MenuType::Leaderboards);
    g.frames(2);
    auto* screen = gui->menuAs<GuiLeaderboardBase>(MenuType::Leaderboards);
    return screen ? screen->shownRows(distance) : std::vector<GuiLeaderboardBase::ShownRow>{};
}

TEST(LeaderboardSharing, TwoProfilesOfOneMachineAreOnEachOthersBoards) {
    test::TempDir machine;
    playerWithBests(machine.path(), "alice", 1200, 40);
    test::PlayerGame bob(machine.path(), "bob");
    // Bob's bests go into his profile store before lateStart, and the test never calls
    // publishScore for him; the boards must pick them up from the store.
    bob.profileStore->setData(K::bestDistance, 800);
    bob.profileStore->setData(K::bananaBest, 95);
    bob.lateStart();
    const auto distance = shownOnTheScreen(bob, true);
    ASSERT_EQ(distance.size(), 2u);
    EXPECT_EQ(distance[0].name, "alice");
    EXPECT_EQ(distance[0].score, "1200 m");
    EXPECT_EQ(distance[1].name, "bob");
    EXPECT_EQ(distance[1].score, "800 m");
    const auto bananas = shownOnTheScreen(bob, false);
    ASSERT_EQ(bananas.size(), 2u);
    // The order is reversed here, 95 against 40, which shows that each board is sorted by its own
    // scores.
    EXPECT_EQ(bananas[0].name, "bob");
    EXPECT_EQ(bananas[1].name, "alice");
    // The friends are the others, lowest first.
    const auto friends = bob.social->activeSocialManager()->getFriendScores(DISTANCE);
    // The result is optional, so it is checked before use. Bob himself is not among his friends,
    // hence one entry where the board has two.
    ASSERT_TRUE(friends.has_value());
    ASSERT_EQ(friends->size(), 1u);
    EXPECT_EQ((*friends)[0].name, "alice");
}

// The score screen's leaderboard button opens the leaderboards screen, and back returns.
TEST(LeaderboardSharing, TheScoreScreensButtonOpensTheLeaderboards) {
    test::TempDir machine;
    test::PlayerGame g(machine.path(), "p");
    g.lateStart();
    auto* gui = g.game.find<GuiController>();
    g.logic->startPlaying(true);
    g.frames(2);
    // The score screen has to be the current menu before the leaderboards open, since it is the
    // one that back must return to.
    gui->changeToMenu(MenuType::ScoreScreen);
    g.frames(2);
    g.social->showLeaderboard(DISTANCE);
    // The menu change takes some frames. The loop is bounded, so a change that does not happen
    // ends in a failed check rather than a hang.
    for (int i = 0; i < 300 && gui->getCurrentMenuType() != MenuType::Leaderboards; ++i) {
        g.game.frame();
    }
    ASSERT_EQ(gui->getCurrentMenuType(), MenuType::Leaderboards);
    // Lets the opening transition finish before back is pressed.
    for (int i = 0; i < 300 && gui->isMenuAnimating(); ++i) {
        g.game.frame();
    }
    gui->onPressBackButton();
    for (int i = 0; i < 300 && gui->getCurrentMenuType() == MenuType::Leaderboards; ++i) {
        g.game.frame();
    }
    EXPECT_EQ(gui->getCurrentMenuType(), MenuType::ScoreScreen);
}

// Alice plays normally, then damaged files are put beside hers. Bob plays one session to post 700
// and starts a second one, in which the reported problems, the board and his rewritten file are
// checked.
TEST(LeaderboardSharing, ADamagedSharedFileIsReportedAndSkippedAndTheOwnBestsStay) {
    test::TempDir machine;
    playerWithBests(machine.path(), "alice", 1200, 40);
    const std::filesystem::path scores = machine.path() / "cloud" / "scores";
    // Each row holds a file, its content and a fragment its problem text must contain. Eve's file
    // is well formed but carries alice's name, so the name is refused; -5 and 1e40 fall outside
    // the score range; the huge file is one byte over the limit.
    const struct {
        const char* file;
        std::string bytes;
        const char* problem;
    } bad[] = {
        {"mallory.json", "{not json", "not valid JSON"},
        {"eve.json", R"({"name": "alice", "scores": {"leaderboard_marimbo_distance": 99999}})",
         "/name"},
        {"trudy.json", R"({"name": "trudy", "scores": {"leaderboard_marimbo_distance": -5}})",
         "/scores/leaderboard_marimbo_distance"},
        {"oscar.json", R"({"name": "oscar", "scores": {"leaderboard_marimbo_distance": 1e40}})",
         "/scores/leaderboard_marimbo_distance"},
        {"huge.json", std::string(LeaderboardFile::MAX_BYTES + 1, ' '), "huge.json"},
    };
    for (const auto& b : bad) {
        test::writeFile(scores / b.file, b.bytes);
    }
    // The player's own shared file is damaged too: their bests are their own store's.
    test::writeFile(scores / "bob.json", "garbage");
    {
        // This session posts 700 while bob.json is garbage, then closes, so the second session can
        // find the score only in what was saved.
        test::PlayerGame bob(machine.path(), "bob");
        bob.lateStart();
        bob.social->publishScore(700, DISTANCE);
    }
    test::PlayerGame bob(machine.path(), "bob");
    bob.lateStart();
    for (const auto& b : bad) {
        SCOPED_TRACE(b.file);
        bool named = false;
        for (const std::string& p : bob.services->sharedProblems()) {
            // Both fragments must be in the same problem text; a file name in one and a reason in
            // another does not count.
            named = named ||
                    (p.find(b.file) != std::string::npos && p.find(b.problem) != std::string::npos);
        }
        EXPECT_TRUE(named);
        // The log line is required for each bad file except huge.json, for which the reported
        // problem above is enough.
        EXPECT_TRUE(
            bob.logged(std::string("skipped a shared score file: ") + (scores / b.file).string()) ||
            std::string(b.file) == "huge.json");
    }
    const auto rows = bob.services->getLeaderboardEntries(DISTANCE);
    // Two rows show that trudy and oscar were dropped entirely, not listed with a corrected score.
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0].name, "alice");
    EXPECT_EQ(rows[0].score, 1200);  // not eve's claim
    EXPECT_EQ(rows[1].name, "bob");
    EXPECT_EQ(rows[1].score, 700);
    // Bob's own file in the folder was written again, whole.
    const std::string own = test::readFile(scores / "bob.json");
    // parse takes bytes, so the text is copied into a byte vector first.
    const std::vector<std::uint8_t> bytes(own.begin(), own.end());
    const auto parsed = LeaderboardFile::parse(bytes, "bob.json", "bob", nullptr);
    ASSERT_TRUE(parsed.file) << parsed.error;
    EXPECT_EQ(parsed.file->scores.at(DISTANCE), 700);
}

// Zero and 2147483647, the largest 32-bit signed value, are both accepted as the ends of the
// range. The unknown board is left out without an error, so two of the three scores remain.
TEST(LeaderboardFileParse, KeepsOnlyTheKnownBoardsWithinTheirRange) {
    const std::string text =
        R"({"name": "zed", "scores": {"leaderboard_marimbo_distance": 2147483647,
            "leaderboard_marimbo_bananas": 0, "some_other_board": 5}})";
    const std::vector<std::uint8_t> bytes(text.begin(), text.end());
    const auto parsed =
        LeaderboardFile::parse(bytes, "zed.json", "zed", &LocalGameServices::knownLeaderboard);
    ASSERT_TRUE(parsed.file) << parsed.error;
    EXPECT_EQ(parsed.file->scores.size(), 2u);
    EXPECT_EQ(parsed.file->scores.at(DISTANCE), 2147483647);
    // One more than the maximum refuses the whole file. No board filter is passed, so the made-up
    // board x reaches the range check, and the error names the file and the JSON path of the bad
    // value.
    const std::string over = R"({"name": "zed", "scores": {"x": 2147483648}})";
    const std::vector<std::uint8_t> overBytes(over.begin(), over.end());
    const auto refused = LeaderboardFile::parse(overBytes, "zed.json", "zed", nullptr);
    EXPECT_FALSE(refused.file);
    EXPECT_EQ(refused.error, "zed.json: /scores/x: must be between 0 and 2147483647");
}

}  // namespace
}  // namespace mr
