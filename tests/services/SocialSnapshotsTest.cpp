// The saved-games client behind the social manager: the permission check answers granted,
// the played time adds up across opens, and a deleted snapshot is gone with its files.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "services/SocialFixture.h"

namespace mr {
namespace {

TEST(SocialSnapshots, PlayedTimeAddsUpAndADeletedSnapshotIsGone) {
    test::TempDir machine;
    std::vector<std::pair<std::string, std::vector<std::uint8_t>>> loads;
    std::vector<std::string> saves;
    {
        test::PlayerGame g(machine.path(), "alice");
        g.lateStart();
        ASSERT_TRUE(g.social->isAuthenticated());
        g.social->SetSnapshotListeners(
            [&loads](const std::string& r, const std::vector<std::uint8_t>& d) {
                loads.emplace_back(r, d);
            },
            [&saves](const std::string& r) { saves.push_back(r); });
        const int checks = g.saved->permissionChecks();
        g.social->SaveSnapshot("Extra", "a second save", {1, 2, 3});
        g.frames(120);  // two seconds of game clock
        g.social->SaveSnapshot("Extra", "a second save", {4, 5});
        g.frames(1);
        EXPECT_EQ(g.saved->permissionChecks(), checks + 1);  // opened once, then kept open
        ASSERT_EQ(saves, (std::vector<std::string>{"Success", "Success"}));
        const auto meta = g.saved->storedMetadata("Extra");
        ASSERT_TRUE(meta.has_value());
        EXPECT_EQ(meta->description, "a second save");
        EXPECT_NEAR(meta->playedSeconds, 2.0, 0.05);
    }
    {
        // Opened again in a later session, the time counts on from what it had.
        test::PlayerGame g(machine.path(), "alice");
        g.lateStart();
        g.social->SetSnapshotListeners(
            [&loads](const std::string& r, const std::vector<std::uint8_t>& d) {
                loads.emplace_back(r, d);
            },
            [&saves](const std::string& r) { saves.push_back(r); });
        g.social->LoadSnapshot("Extra");
        g.frames(61);
        ASSERT_FALSE(loads.empty());
        EXPECT_EQ(loads.back().second, (std::vector<std::uint8_t>{4, 5}));
        g.social->SaveSnapshot("Extra", "a second save", {6});
        g.frames(1);
        EXPECT_NEAR(g.saved->storedMetadata("Extra")->playedSeconds, 3.0, 0.05);
        const auto folder = g.saved->snapshotFolder();
        EXPECT_EQ(folder, machine.path() / "cloud" / "profiles" / "alice");
        g.social->DeleteSnapshot("Extra");
        EXPECT_FALSE(std::filesystem::exists(folder / "Extra.snapshot"));
        EXPECT_FALSE(std::filesystem::exists(folder / "Extra.json"));
        EXPECT_FALSE(g.saved->sgMeta().has_value());
        // The main save is untouched.
        EXPECT_TRUE(std::filesystem::exists(folder / "MRSave.snapshot"));
        loads.clear();
        g.social->LoadSnapshot("Extra");
        g.frames(1);
        ASSERT_EQ(loads.size(), 1u);
        EXPECT_EQ(loads[0].first, "Success");
        EXPECT_TRUE(loads[0].second.empty());  // a new snapshot: no data yet
    }
}

}  // namespace
}  // namespace mr
