// The analytics front of the shipped game: its debug lines, its ring of recent reports, the
// JSON-lines file behind the option, and events the other parts send through it.

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "engine/scene/SceneObject.h"
#include "game/gui/GuiController.h"
#include "game/gui/GuiMenuPartBase.h"
#include "game/progression/Hat.h"
#include "game/progression/ShopManager.h"
#include "game/services/AnalyticsFileSink.h"
#include "game/services/AnalyticsHelper.h"
#include "game/services/AnalyticsManager.h"
#include "support/BootedGame.h"
#include "support/GuiTaps.h"
#include "support/RecentAnalytics.h"
#include "support/TestSupport.h"

namespace mr::test {
namespace {

// Copies the captured log lines from index from onward, so lines logged later do not change the
// result. The index has to be a size read earlier from the same capture; one past the end would
// make an invalid range.
std::vector<std::string> linesAfter(const Game& game, std::size_t from) {
    const auto& all = game.log().captured();
    return {all.begin() + static_cast<std::ptrdiff_t>(from), all.end()};
}

// Each flag value gets its own booted game, so neither the ring nor the captured log carries
// anything over from the other round.
TEST(AnalyticsManager, WritesTheDebugLinesOnlyWithItsDebugFlag) {
    for (const bool debug : {true, false}) {
        BootedGame g(3);
        ASSERT_EQ(g.problem, "");
        auto* analytics = g.game.find<AnalyticsManager>();
        ASSERT_NE(analytics, nullptr);
        // Counted over the whole capture, because this line was logged during the boot, before the
        // test sets the flag.
        EXPECT_EQ(g.linesContaining("Start Session"), 1);
        analytics->debug = debug;
        // The mark is taken after the boot and before the first report, so the comparison below
        // sees only what these five calls log.
        const std::size_t before = g.game.log().captured().size();
        analytics->RegisterEvent("Ingame", "Start Run", "400_Play");
        analytics->RegisterEvent("Ingame", "End Run", "409_Distance_Reached", 321);
        analytics->RegisterScreen("Score Screen");
        analytics->forceSendData();
        // Adds neither a log line nor a ring entry: the expected list has four lines for five
        // calls, and the newest entry in the ring is still the screen.
        analytics->RegisterTransaction("t1", "shop", 0.99, "EUR");
        const std::vector<std::string> expected =
            debug ? std::vector<std::string>{"GoogleAnalytics Registered Event 400_Play",
                                             "GoogleAnalytics Registered Event "
                                             "409_Distance_Reached with Value 321",
                                             "GoogleAnalytics Registered Screen Score Screen",
                                             "GoogleAnalytics Dispatch Hits"}
                  : std::vector<std::string>{};
        // Whole lists are compared, so an extra or reordered line fails as well as a missing one.
        EXPECT_EQ(linesAfter(g.game, before), expected) << debug;
        // The ring keeps them either way, in order.
        const RecordingAnalytics* recent = recentAnalytics(g.game);
        ASSERT_NE(recent, nullptr);
        // Guards the unsigned size() - 2 below from wrapping. The newest three entries are
        // 400_Play, 409_Distance_Reached and the screen, so the second from the end is the event
        // with the value 321.
        ASSERT_GE(recent->size(), 3u);
        const RecordingAnalytics::Entry& value = recent->at(recent->size() - 2);
        EXPECT_EQ(value.label, "409_Distance_Reached");
        EXPECT_TRUE(value.hasValue);
        EXPECT_EQ(value.value, 321);
        EXPECT_TRUE(recent->last()->isScreen);
    }
}

// Off by default; with the option every report is one JSON line in the data directory.
TEST(AnalyticsManager, TheJsonLinesFileIsWrittenOnlyWithTheOption) {
    // A fresh directory for each round means a file found there can only come from that round's
    // game.
    for (const bool on : {false, true}) {
        TempDir dir;
        engine::HeadlessPlatform platform;
        GameOptions options{4, dir.path(), contentDir(), false, false};
        options.analyticsFile = on;
        {
            // The game lives in an inner block and is destroyed before the file is read, so
            // nothing can still be writing to it. The directory is declared outside and outlives
            // the game.
            Game game(platform, options, marimboAssembly());
            game.log().setCapture(true);
            ASSERT_EQ(game.boot(), "");
            // Lets the run loop make its own report before the ones below; the last check of this
            // test expects it as the first row.
            game.frame();
            auto* analytics = game.find<AnalyticsManager>();
            ASSERT_NE(analytics, nullptr);
            EXPECT_EQ(analytics->writesFile(), on);
            // A fixed clock makes the "t" field predictable: 1800000000 seconds since the epoch
            // must appear as exactly that number.
            analytics->now = [] {
                return std::chrono::system_clock::time_point(std::chrono::seconds(1800000000));
            };
            // The quotes and the line break have to be escaped in the file. A raw line break would
            // split this report over two lines, and neither half would parse.
            analytics->RegisterEvent("Flow", "Social Interaction", "505_Post \"Twitter\"\n");
            analytics->RegisterEvent("Engagement", "Not Enough Bananas", "Number of Bananas Needed",
                                     -12);
            analytics->RegisterScreen("Shop Hats");
            analytics->forceSendData();
        }
        const std::filesystem::path file = dir.path() / AnalyticsFileSink::FILE_NAME;
        // With the option off the file must not even be created, and that round ends here.
        ASSERT_EQ(std::filesystem::exists(file), on);
        if (!on) {
            continue;
        }
        std::istringstream lines(readFile(file));
        std::vector<nlohmann::json> rows;
        for (std::string line; std::getline(lines, line);) {
            // parse throws on a malformed line, so each line has to be a complete JSON document by
            // itself.
            rows.push_back(nlohmann::json::parse(line));
        }
        ASSERT_GE(rows.size(), 3u);
        // Rows are counted from the end because the start of the game wrote some first: the plain
        // event is third from last, the event with a value second from last, the screen last.
        // forceSendData adds no row.
        const nlohmann::json& text = rows[rows.size() - 3];
        EXPECT_EQ(text["kind"], "event");
        EXPECT_EQ(text["label"], "505_Post \"Twitter\"\n");
        EXPECT_EQ(text["t"], 1800000000);
        // An event registered without a value leaves the key out, so a reader can tell it from an
        // event whose value is 0.
        EXPECT_FALSE(text.contains("value"));
        const nlohmann::json& value = rows[rows.size() - 2];
        EXPECT_EQ(value["category"], "Engagement");
        EXPECT_EQ(value["value"], -12);
        const nlohmann::json& screen = rows.back();
        EXPECT_EQ(screen["kind"], "screen");
        EXPECT_EQ(screen["name"], "Shop Hats");
        // The start of the game came first: the run loop's "finished loading".
        EXPECT_EQ(rows.front()["label"], "109_Finish_Loading");
    }
}

// The first manager of a game is the one; a second on the scene switches itself off.
TEST(AnalyticsManager, ALaterManagerDeactivatesItself) {
    BootedGame g(3);
    ASSERT_EQ(g.problem, "");
    auto* first = g.game.find<AnalyticsManager>();
    engine::SceneObject& object = g.game.scene().createObject("SecondAnalytics");
    auto& second = object.addComponent<AnalyticsManager>(g.game);
    // The checks come after one full frame, so the second manager has had its chance to start and
    // notice the first.
    g.game.frame();
    EXPECT_FALSE(second.isInstance());
    // The whole scene object is switched off, not just the component on it.
    EXPECT_FALSE(object.activeSelf());
    EXPECT_EQ(g.game.find<AnalyticsManager>(), first);
    // A lookup by the interface has to give the same manager as a lookup by the class, since
    // callers may use either.
    EXPECT_EQ(g.game.find<IAnalytics>(), static_cast<IAnalytics*>(first));
}

TEST(AnalyticsHelper, ReportsTheRunsSinceTheLastBananaItemOnlyWhenThereIsOne) {
    struct Case {
        int boughtAt;
        int timesPlayed;
        bool reported;
        long runs;
    };
    // The runs are timesPlayed minus boughtAt: 10 - 4 = 6. Bought in the current run gives 0,
    // which is still reported. A boughtAt of 0 stands for no purchase, and 11 of 10 would give a
    // negative count; both report nothing.
    for (const Case c : {Case{0, 10, false, 0}, Case{4, 10, true, 6}, Case{10, 10, true, 0},
                         Case{11, 10, false, 0}}) {
        RecordingAnalytics a;
        AnalyticsHelper::ReportNumberOfRunsSinceLastBananaItem(a, "hat3", c.boughtAt,
                                                               c.timesPlayed);
        // Has to stop the test on a mismatch, as last() is dereferenced next.
        ASSERT_EQ(a.size(), c.reported ? 1u : 0u) << c.boughtAt;
        if (c.reported) {
            EXPECT_EQ(a.last()->category, "Engagement");
            EXPECT_EQ(a.last()->action, "Runs since last Banana Purchase (hat3)");
            EXPECT_EQ(a.last()->label, "Number of Runs");
            EXPECT_EQ(a.last()->value, c.runs);
        }
    }
    RecordingAnalytics a;
    // The two numbers are added with their signs: 1200 + (-300) = 900.
    AnalyticsHelper::ReportStashWhenPurchasing(a, 1200, -300);
    ASSERT_EQ(a.size(), 1u);
    EXPECT_EQ(a.last()->action, "Bananas inventory before Banana Purchase");
    EXPECT_EQ(a.last()->label, "Number of Bananas Owned");
    EXPECT_EQ(a.last()->value, 900);
}

// Events of other parts reach the front: the end of loading, the answer to the notification
// question, Play, and a purchase in the shop.
TEST(AnalyticsManager, ThePartsReportThroughIt) {
    BootedGame g(6);
    ASSERT_EQ(g.problem, "");
    // Fetched once and read again after each step; the counts below grow as the game reports.
    const RecordingAnalytics* recent = recentAnalytics(g.game);
    ASSERT_NE(recent, nullptr);
    EXPECT_EQ(recent->countEvents("109_Finish_Loading"), 1);
    auto* gui = g.game.find<GuiController>();
    // The popup has to be active and done animating before its button is tapped. The part may be
    // null at first, which counts as not ready, and the limit of 300 keeps a missing popup from
    // hanging the test.
    ASSERT_TRUE(runUntil(
        g.game,
        [&] {
            const GuiMenuPartBase* part = gui->menuPart(MenuPartType::Popup);
            return part && part->gameObject().activeInHierarchy() && !part->isAnimating();
        },
        300));
    ASSERT_TRUE(tapButton(g, "NoButton"));
    EXPECT_EQ(recent->countEvents("108_Reject_Notifications"), 1);
    ASSERT_TRUE(playFromMainMenu(g));
    EXPECT_EQ(recent->countEvents("400_Play"), 1);
    auto* shop = g.game.find<ShopManager>();
    // Enough bananas that the price cannot be what makes buy() fail.
    shop->addBananas(100000);
    Item* hat = shop->getHat(static_cast<Hats>(1));
    ASSERT_NE(hat, nullptr);
    ASSERT_TRUE(hat->buy());
    // The transaction is recognised by its category, so the ring is walked by hand; countEvents is
    // given labels elsewhere in this test.
    int transactions = 0;
    for (std::size_t i = 0; i < recent->size(); ++i) {
        transactions += recent->at(i).category == "Transaction" ? 1 : 0;
    }
    EXPECT_EQ(transactions, 1);
    // The same purchase also reports the stash, under the label that ReportStashWhenPurchasing
    // uses.
    EXPECT_EQ(recent->countEvents("Number of Bananas Owned"), 1);
}

}  // namespace
}  // namespace mr::test
