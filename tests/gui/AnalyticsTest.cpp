/*
 * Checks the in-memory analytics recording twice: first alone, as a bounded list that drops its
 * oldest entries, then inside a booted game. In the second test an event goes in through the
 * IAnalytics service and is read back from the game's recording.
 */
#include <gtest/gtest.h>

#include <string>

#include "game/services/RecordingAnalytics.h"
#include "support/BootedGame.h"
#include "support/RecentAnalytics.h"

using namespace mr;

TEST(Analytics, TheRecordingKeepsTheLastEntriesInOrder) {
    RecordingAnalytics a;
    // Five events over capacity plus the screen entry below make CAPACITY + 6 entries, so label0
    // to label5 drop out and label6 becomes entry 0.
    const int n = static_cast<int>(RecordingAnalytics::CAPACITY) + 5;
    for (int i = 0; i < n; ++i) {
        a.RegisterEvent("Ingame", "Step", "label" + std::to_string(i), i);
    }
    a.RegisterScreen("Hud");
    ASSERT_EQ(a.size(), RecordingAnalytics::CAPACITY);
    EXPECT_EQ(a.total(), n + 1);
    EXPECT_EQ(a.at(0).label, "label6");  // the six oldest are gone
    EXPECT_EQ(a.at(0).value, 6);
    EXPECT_TRUE(a.at(0).hasValue);
    ASSERT_NE(a.last(), nullptr);
    EXPECT_TRUE(a.last()->isScreen);
    EXPECT_EQ(a.last()->category, "Hud");
    EXPECT_EQ(a.countScreens("Hud"), 1);
    EXPECT_EQ(a.countEvents("label5"), 0);
    EXPECT_EQ(a.countEvents("label7"), 1);
}

TEST(Analytics, TheGameRecordsItsEvents) {
    test::BootedGame g(2);
    ASSERT_EQ(g.problem, "");
    auto* analytics = g.game.find<IAnalytics>();
    ASSERT_NE(analytics, nullptr);
    analytics->RegisterEvent("Engagement", "Complete Mission", "M1");
    const RecordingAnalytics* recording = test::recentAnalytics(g.game);
    ASSERT_NE(recording, nullptr);
    EXPECT_EQ(recording->countEvents("M1"), 1);
    EXPECT_FALSE(g.game.hasStandIn("Analytics"));
}
