// The local game services keep the leaderboards the leaderboards screen lists: each local
// player's best, best first, across restarts, and a damaged leaderboard section is set
// aside as a damaged achievements file is.
#include <gtest/gtest.h>

#include <fstream>

#include "game/services/LocalGameServices.h"
#include "support/TestSupport.h"

namespace mr {
namespace {

const char* kDistance = "leaderboard_marimbo_distance";
const char* kBananas = "leaderboard_marimbo_bananas";

TEST(LeaderboardEntries, EachPlayerKeepsTheBestScoreBestFirstAcrossARestart) {
    test::TempDir dir;
    const auto file = dir.path() / "achievements.json";
    {
        LocalGameServices s({}, file);
        s.setPlayerName("ana");
        EXPECT_TRUE(s.publishScore(300, kDistance));
        EXPECT_TRUE(s.publishScore(200, kDistance));  // lower: the best stays
        s.setPlayerName("bo");
        EXPECT_TRUE(s.publishScore(450, kDistance));
        EXPECT_TRUE(s.publishScore(12, kBananas));
    }
    LocalGameServices again({}, file);
    const auto rows = again.getLeaderboardEntries(kDistance);
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0].name, "bo");
    EXPECT_EQ(rows[0].score, 450);
    EXPECT_EQ(rows[1].name, "ana");
    EXPECT_EQ(rows[1].score, 300);
    EXPECT_EQ(rows[1].leaderboardID, kDistance);
    ASSERT_EQ(again.getLeaderboardEntries(kBananas).size(), 1u);
    EXPECT_TRUE(again.getLeaderboardEntries("unknown").empty());
}

TEST(LeaderboardEntries, NothingIsPostedWhileSignedOut) {
    LocalGameServices s({});
    s.setSignedIn(false);
    EXPECT_FALSE(s.publishScore(10, kDistance));
    EXPECT_TRUE(s.getLeaderboardEntries(kDistance).empty());
}

TEST(LeaderboardEntries, ADamagedLeaderboardSectionIsSetAside) {
    test::TempDir dir;
    const auto file = dir.path() / "achievements.json";
    {
        std::ofstream out(file);
        out << R"({"achievements": {}, "leaderboards": {"leaderboard_marimbo_distance": {"ana": "far"}}})";
    }
    LocalGameServices s({}, file);
    EXPECT_TRUE(s.getLeaderboardEntries(kDistance).empty());
    EXPECT_FALSE(std::filesystem::exists(file));
    EXPECT_TRUE(s.publishScore(5, kDistance));
    EXPECT_EQ(s.getLeaderboardEntries(kDistance).size(), 1u);
}

}  // namespace
}  // namespace mr
