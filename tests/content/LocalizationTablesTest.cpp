// The shipped text tables (content/localization): English and Spanish carry the same keys,
// every key the game names is there (missions, shop items, achievements, statistics rows,
// the keys the screens and popups use), mission texts state their mission's target, and the
// colour markup and "%d" placeholders agree between the two languages.

#include <gtest/gtest.h>

#include <cctype>
#include <filesystem>
#include <optional>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/platform/headless/HeadlessPlatform.h"
#include "game/assembly/GameWiring.h"
#include "game/assembly/MarimboAssembly.h"
#include "game/core/Game.h"
#include "game/core/GameStats.h"
#include "game/progression/ItemCatalogue.h"
#include "game/progression/MRAchievementManager.h"
#include "game/progression/Mission.h"
#include "game/progression/MissionManager.h"
#include "game/progression/ProfileData.h"
#include "game/progression/ProfileManager.h"
#include "support/TestSupport.h"

namespace mr {
namespace {

using nlohmann::json;

// Holds the shipped English and Spanish text tables against each other and against the places that
// name text keys: a hand-kept interface list, the layout files, shop items, achievements,
// statistics rows and missions. Each table is parsed once, on first use, and the tests then walk
// both through one list of languages. Two small checkers judge colour markup and "%d"
// placeholders, and have a test of their own because other tests rely on their verdicts. Malformed
// JSON throws out of the parse and so fails the test that first asks for the table.
json loadTable(const char* file) {
    return json::parse(test::readFile(test::contentDir() / "localization" / file));
}

// The function-local static keeps the table alive for the whole program, so references into it
// stay valid across tests.
const json& english() {
    static const json t = loadTable("english.json");
    return t;
}

const json& spanish() {
    static const json t = loadTable("spanish.json");
    return t;
}

// `table` is a function and not the table itself, so building the list reads no file. `name` is
// the value the table must carry under "@language".
struct Language {
    const char* file;
    const json& (*table)();
    const char* name;
};

// The order matters to the key comparison below, which takes index 0 as English and index 1 as
// Spanish.
const std::vector<Language>& languages() {
    static const std::vector<Language> l = {{"english.json", english, "ENGLISH"},
                                            {"spanish.json", spanish, "SPANISH"}};
    return l;
}

// Keys the interface uses: the screens, popups, notifications, the tutorial's hints and the
// credits. `placeholders` is the number of "%d" the text must carry (the share texts take
// the run's metres).
struct UiKey {
    const char* key;
    int placeholders;
};

// Kept by hand: a key newly used by the interface has to be added here to be checked, and may
// appear only once. Just the two share texts carry a placeholder.
const std::vector<UiKey> kInterfaceKeys = {
    // Popups
    {"closeGameMessage", 0},
    {"ctRewardSkipMission", 0},
    {"txtNotEnoughBananasSkip", 0},
    {"ctNobananasPowerUps", 0},
    {"Rateme_new_1", 0},
    {"Rate_me_popup2", 0},
    {"msgRateButton", 0},
    {"msgNotNowButton", 0},
    {"msgVideoAdBanana", 0},
    {"msgVideoAdHeart", 0},
    {"btnYesVideoAd", 0},
    {"btnNoVideoAd", 0},
    {"msgFailedToLoadVideoAd", 0},
    {"msgCongratulationsVideoAdHearts", 0},
    {"notification_alert", 0},
    {"icloud_sync_alert", 0},
    {"ctConnectingToGooglePlay", 0},
    {"btnYes", 0},
    {"btnNo", 0},
    {"btnContinue", 0},
    // Shop
    {"ctStoreStore", 0},
    {"btnMorebananasStore", 0},
    {"btnGoldenHearts", 0},
    {"btnParachuteStore", 0},
    {"btnHatStore", 0},
    {"txtAnimals", 0},
    {"btnPowerupsStore", 0},
    {"btnBuyPowerUps", 0},
    {"btnEquip", 0},
    {"btnUnequip", 0},
    {"btnGet", 0},
    {"freeHeartButton", 0},
    {"ctAreyousurePowerUps", 0},
    {"txtCompleteMissionsToUnlock", 0},
    // Missions, rewards and the pause screen
    {"txtInOneRun", 0},
    {"txtLeft", 0},
    {"ctRewardDone", 0},
    {"ctRewardMultiplier", 0},
    {"ctRewardBananas", 0},
    {"ctRewardGoldenHearts", 0},
    {"txtRewardSingularGoldenHeart", 0},
    {"ctRewardScores", 0},
    {"ctCurrentmissionPause", 0},
    {"txtAllMissionsComplete", 0},
    {"btnSkip", 0},
    {"txtNextFreeSkip", 0},
    {"txtSkipForBananas", 0},
    {"txtRewardTitle", 0},
    {"btnEquipNow", 0},
    {"txtVideoRewardBananas", 0},
    {"txtVideoRewardGoldenHeart", 0},
    // Main menu, pause, revive, no golden hearts, score
    {"btnPlay", 0},
    {"btnShop", 0},
    {"btnMissions", 0},
    {"btnStats", 0},
    {"btnLeaderboards", 0},
    {"btnOptions", 0},
    {"btnResume", 0},
    {"btnRestart", 0},
    {"btnMainMenu", 0},
    {"txtBestScore", 0},
    {"txtReviveTitle", 0},
    {"btnRevive", 0},
    {"txtYourGoldenHearts", 0},
    {"txtNotEnoughGoldenHearts", 0},
    {"txtFreeGoldenHeart", 0},
    {"txtNoFreeHearts", 0},
    {"txtScore", 0},
    {"txtNewBestScore", 0},
    {"txtBananas", 0},
    {"btnPlayAgain", 0},
    {"btnHome", 0},
    {"btnShare", 0},
    {"txtResultCopied", 0},
    {"lumo_twitter_text_android", 1},
    {"lumo_email_recommendation_header", 0},
    {"lumo_email_recommendation_text_android", 1},
    // Options, statistics, credits, leaderboards
    {"ctOptionsOptions", 0},
    {"btnTutorialoffOptions", 0},
    {"btnTutorialonOptions", 0},
    {"cloud_menu_button_off", 0},
    {"cloud_menu_button_on", 0},
    {"btnMusic", 0},
    {"btnSound", 0},
    {"btnCredits", 0},
    {"btnSignIn", 0},
    {"btnSignOut", 0},
    {"btnPrivacyPolicy", 0},
    {"btnMoreGames", 0},
    {"ctStatsStats", 0},
    {"btnAchievements", 0},
    {"ctCreditsCredits", 0},
    {"txtCreditsText", 0},
    {"txtVersion", 0},
    {"txtLeaderboardsTitle", 0},
    {"txtLeaderboardDistance", 0},
    {"txtLeaderboardBananas", 0},
    {"txtLeaderboardEmpty", 0},
    // Notifications, the ride sign and the tutorial's hints
    {"push_note_1", 0},
    {"push_note_2", 0},
    {"push_note_3", 0},
    {"animalRide", 0},
    {"tutJump1", 0},
    {"tutJump2", 0},
    {"tutSwipeDown", 0},
    {"tutHold", 0},
    {"tutCollect", 0},
    {"tutSwipeRight", 0},
    {"tutPowerDash", 0},
    {"tutGoodLuck", 0},
};

// Entries such as "@language" and "@font" describe the table and are not texts for the player, so
// the checks on texts pass over them. An empty key counts as an ordinary one.
bool isMeta(const std::string& key) {
    return !key.empty() && key[0] == '@';
}

// Empty when the colour markup is well formed: every "[" opens "[rrggbb]" or closes "[-]",
// and every colour is closed before the text ends. Else what is wrong.
std::string markupProblem(const std::string& text) {
    // Counts the colours still open. Nesting is allowed, as a second colour may open before the
    // first is closed.
    int open = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '[') {
            continue;
        }
        // compare() stops at the end of the text, so a trailing "[-" simply fails to match and is
        // reported further down.
        if (text.compare(i, 3, "[-]") == 0) {
            // Checked at once and not only at the end, so that a close before its open is caught
            // even if the totals balance. For "closed[-]" the count drops to -1 at position 6.
            if (--open < 0) {
                return "\"[-]\" at " + std::to_string(i) + " closes nothing";
            }
            // Two characters here and one from the loop step over the whole "[-]".
            i += 2;
            continue;
        }
        // The length test comes first and protects the read of the closing bracket. In
        // "[ffef7]short[-]" the character seven places on is "s", not "]", so five digits are no
        // colour.
        bool colour = i + 7 < text.size() && text[i + 7] == ']';
        for (std::size_t j = i + 1; colour && j < i + 7; ++j) {
            // The cast is needed because isxdigit is undefined for negative values, which the
            // bytes of accented letters can be where char is signed. The loop condition ends the
            // scan at the first character that is not a hex digit.
            colour = std::isxdigit(static_cast<unsigned char>(text[j])) != 0;
        }
        if (!colour) {
            return "\"[\" at " + std::to_string(i) + " is neither a colour nor \"[-]\"";
        }
        ++open;
        // Lands on the "]", and the loop's own step moves past it.
        i += 7;
    }
    return open == 0 ? "" : std::to_string(open) + " colour(s) left open";
}

// The number of "%d" in a text, or nothing when it holds any other "%" sequence.
std::optional<int> placeholderCount(const std::string& text) {
    int count = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '%') {
            // A "%" as the last character is refused as well, so "100%" gives nothing instead of
            // 0. "%%" is refused too: a text cannot show a literal percent sign under this rule.
            if (i + 1 >= text.size() || text[i + 1] != 'd') {
                return std::nullopt;
            }
            ++count;
            // Skips the "d" just counted.
            ++i;
        }
    }
    return count;
}

// Each text goes through both checkers, so a case also shows that a fault in the markup leaves the
// placeholder count alone, and the other way round.
TEST(LocalizationTables, MarkupAndPlaceholderChecksSeeTheFaults) {
    struct Case {
        const char* text;
        bool markupOk;
        std::optional<int> placeholders;
    };
    const std::vector<Case> cases = {
        {"[ffef74]In one run[-]\nCollect 100 bananas", true, 0},
        {"[ffef74]open", false, 0},
        {"closed[-]", false, 0},
        {"[ffef7]short[-]", false, 0},
        {"[zzzzzz]not hex[-]", false, 0},
        {"[ffef74]a[-][00ff00]b[-]", true, 0},
        {"I ran %d m", true, 1},
        {"%d and %d", true, 2},
        {"100%", true, std::nullopt},
        {"%s m", true, std::nullopt},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(markupProblem(c.text).empty(), c.markupOk) << c.text;
        EXPECT_EQ(placeholderCount(c.text), c.placeholders) << c.text;
    }
}

TEST(LocalizationTables, BothLanguagesHaveTheSameKeysAndOnlyNonEmptyTexts) {
    std::set<std::string> keys[2];
    for (std::size_t l = 0; l < languages().size(); ++l) {
        const Language& lang = languages()[l];
        const json& table = lang.table();
        ASSERT_TRUE(table.is_object()) << lang.file;
        // The contains() test has to come first: reading a missing key from a const json object
        // with [] is undefined.
        ASSERT_TRUE(table.contains("@language") && table["@language"].is_string()) << lang.file;
        EXPECT_EQ(table["@language"].get<std::string>(), lang.name) << lang.file;
        ASSERT_TRUE(table.contains("@font") && table["@font"].is_string()) << lang.file;
        for (const auto& [key, text] : table.items()) {
            // Ends the test on a value that is not a string, as the get() below would throw on it.
            ASSERT_TRUE(text.is_string()) << lang.file << ": " << key;
            if (!isMeta(key)) {
                EXPECT_FALSE(text.get<std::string>().empty()) << lang.file << ": " << key;
                keys[l].insert(key);
            }
        }
    }
    // Both directions are walked, so a failure names the language that has the extra key.
    for (const std::string& key : keys[0]) {
        EXPECT_TRUE(keys[1].count(key)) << "only in english.json: " << key;
    }
    for (const std::string& key : keys[1]) {
        EXPECT_TRUE(keys[0].count(key)) << "only in spanish.json: " << key;
    }
    // Two tables that were both empty would agree with each other; this floor keeps the comparison
    // from passing on nothing.
    EXPECT_GT(keys[0].size(), 500u);
}

TEST(LocalizationTables, MarkupBalancesAndPlaceholdersMatchBetweenLanguages) {
    for (const auto& [key, text] : english().items()) {
        // A key missing from Spanish is passed over so that it is reported once, and so that the
        // [] below never meets a missing key.
        if (isMeta(key) || !spanish().contains(key)) {
            continue;  // the key sets are compared above
        }
        const std::string en = text.get<std::string>();
        const std::string es = spanish()[key].get<std::string>();
        EXPECT_EQ(markupProblem(en), "") << "english.json: " << key;
        EXPECT_EQ(markupProblem(es), "") << "spanish.json: " << key;
        const auto enCount = placeholderCount(en);
        const auto esCount = placeholderCount(es);
        // Must end the test before the counts are dereferenced. A stray "%" therefore also hides
        // the texts that come after it until it is corrected.
        ASSERT_TRUE(enCount.has_value()) << "english.json: " << key << ": a \"%\" that is not %d";
        ASSERT_TRUE(esCount.has_value()) << "spanish.json: " << key << ": a \"%\" that is not %d";
        EXPECT_EQ(*enCount, *esCount) << key;
    }
}

TEST(LocalizationTables, EveryKeyTheInterfaceUsesIsThereWithItsPlaceholders) {
    std::set<std::string> seen;
    for (const UiKey& k : kInterfaceKeys) {
        // insert() reports false for a key already in the set, which is how a double entry in the
        // list shows.
        EXPECT_TRUE(seen.insert(k.key).second) << "listed twice: " << k.key;
        for (const Language& lang : languages()) {
            ASSERT_TRUE(lang.table().contains(k.key)) << lang.file << ": " << k.key;
            // An empty optional is unequal to any number, so a text with a stray "%" fails here
            // too, even where no placeholder is expected.
            EXPECT_EQ(placeholderCount(lang.table()[k.key].get<std::string>()), k.placeholders)
                << lang.file << ": " << k.key;
        }
    }
}

// Every text a screen's layout names by its key is in both tables: a layout edited
// without its texts would show the bare key to a player.
TEST(LocalizationTables, EveryKeyALayoutNamesIsInBothTables) {
    std::vector<std::string> keys;
    // A lambda cannot name itself, so it is handed in as `self` for the recursion. The return type
    // is written out because it could not be deduced while the body already calls itself.
    const auto collect = [&keys](const json& node, const auto& self) -> void {
        if (node.is_object()) {
            for (auto it = node.begin(); it != node.end(); ++it) {
                // Only a string under the name "key" is collected, at any depth. The walk still
                // goes into every member, and a plain value ends it, being neither object nor
                // array.
                if (it.key() == "key" && it->is_string()) {
                    keys.push_back(it->get<std::string>());
                }
                self(*it, self);
            }
        } else if (node.is_array()) {
            for (const json& child : node) {
                self(child, self);
            }
        }
    };
    int files = 0;
    for (const auto& entry :
         std::filesystem::recursive_directory_iterator(test::contentDir() / "ui")) {
        // This also picks up stats_rows.json, which adds to the file count but yields no keys,
        // because its rows hold only "title" and "value"; a separate test below covers them.
        if (entry.path().extension() == ".json") {
            collect(json::parse(test::readFile(entry.path())), collect);
            ++files;
        }
    }
    // The two floors catch a folder that has lost its layouts or a walk that finds nothing, either
    // of which would let the loop below pass without checking anything.
    EXPECT_GT(files, 20);
    EXPECT_GT(keys.size(), 20u);
    for (const std::string& key : keys) {
        for (const Language& lang : languages()) {
            EXPECT_TRUE(lang.table().contains(key)) << lang.file << ": " << key;
        }
    }
}

TEST(LocalizationTables, EveryShopItemTextIsThere) {
    ItemCatalogue items;
    ASSERT_EQ(loadItemCatalogue(test::contentDir() / "items.json", items), "");
    const std::vector<std::string> keys = items.textKeys();
    // The floor works out as 2 * 71 = 142 keys, so a catalogue that loads without an error but
    // lost entries is noticed.
    ASSERT_GE(keys.size(), 2u * (38 + 17 + 9 + 7));
    for (const std::string& key : keys) {
        for (const Language& lang : languages()) {
            EXPECT_TRUE(lang.table().contains(key)) << lang.file << ": " << key;
        }
    }
}

TEST(LocalizationTables, EveryAchievementHasATitleAndADescription) {
    // An exact count: adding or removing an achievement means changing it here along with the
    // texts.
    ASSERT_EQ(MRAchievementManager::table().size(), 62u);
    for (const auto& info : MRAchievementManager::table()) {
        for (const char* part : {"Title", "Description"}) {
            // The key is built from the achievement's name: one called "Foo" needs
            // "achievementFooTitle" and "achievementFooDescription". Renaming an achievement
            // therefore means renaming its texts in both tables.
            const std::string key = std::string("achievement") + info.name + part;
            for (const Language& lang : languages()) {
                EXPECT_TRUE(lang.table().contains(key)) << lang.file << ": " << key;
            }
        }
    }
}

TEST(LocalizationTables, EveryStatisticsRowNamesAProfileKeyAndATitleText) {
    const json rows = json::parse(test::readFile(test::contentDir() / "ui" / "stats_rows.json"));
    ASSERT_TRUE(rows.is_array());
    EXPECT_GE(rows.size(), 20u);
    std::set<std::string> titles;
    std::set<std::string> values;
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const json& row = rows[i];
        // Two members, together with the two checks that follow, mean exactly "title" and "value";
        // a misspelt or additional member is refused.
        ASSERT_TRUE(row.is_object() && row.size() == 2u) << "row " << i;
        ASSERT_TRUE(row.contains("title") && row["title"].is_string()) << "row " << i;
        ASSERT_TRUE(row.contains("value") && row["value"].is_string()) << "row " << i;
        const std::string title = row["title"];
        const std::string value = row["value"];
        EXPECT_TRUE(titles.insert(title).second) << "title twice: " << title;
        EXPECT_TRUE(values.insert(value).second) << "profile key twice: " << value;
        // The row names its profile entry as plain text, so a typing error in the file can only be
        // found by looking the name up.
        EXPECT_TRUE(profileDataFromName(value).has_value()) << "not a profile key: " << value;
        for (const Language& lang : languages()) {
            EXPECT_TRUE(lang.table().contains(title)) << lang.file << ": " << title;
        }
    }
}

// The mission texts come from the real catalogue: every mission's key is in both tables, and
// a mission counting towards a number says that number.
class MissionTexts : public ::testing::Test {
  protected:
    // Sets up only the statistics, profile and missions on one object, without booting the game.
    // The parts are wired together once all three exist, and the profile data is initialised last.
    MissionTexts() : game(platform, options(), marimboAssembly()) {
        auto& o = game.scene().createObject("managers");
        o.addComponent<GameStats>(game);
        profile = &o.addComponent<ProfileManager>(game);
        missions = &o.addComponent<MissionManager>(game);
        wireGameParts(game);
        profile->initProfileData();
    }
    // Static because the constructor calls it in its initialiser list, before the game and the
    // pointers are set up.
    static GameOptions options() {
        GameOptions o;
        o.echoLog = false;
        o.logToFile = false;
        return o;
    }

    // Has to stay declared before `game`: members are built in this order and destroyed in
    // reverse, so the platform exists before the game that is given it and outlives it.
    engine::HeadlessPlatform platform;
    Game game;
    // Both point at components added to the scene's object; the fixture does not delete them.
    ProfileManager* profile = nullptr;
    MissionManager* missions = nullptr;
};

TEST_F(MissionTexts, EveryMissionTextIsThereAndStatesItsTarget) {
    // An exact count, to be changed together with the mission catalogue.
    ASSERT_EQ(missions->getMissionsCount(), 173);
    std::set<std::string> keys;
    for (int i = 0; i < missions->getMissionsCount(); ++i) {
        const Mission* m = missions->getMission(i);
        const std::string& key = m->getTitleTextKey();
        EXPECT_TRUE(keys.insert(key).second) << "text key twice: " << key;
        const int target = m->getValueToCompare();
        // The target must stand as a number of its own: for 50, "Collect 50 bananas" matches,
        // while "150" and "500" do not. The "^" and "$" allow it at either end of the text. Digits
        // have to be unbroken, so a target of 1000 written as "1,000" would not be found.
        const std::regex number("(^|[^0-9])" + std::to_string(target) + "([^0-9]|$)");
        for (const Language& lang : languages()) {
            ASSERT_TRUE(lang.table().contains(key)) << lang.file << ": " << key;
            const std::string text = lang.table()[key].get<std::string>();
            // Targets of 0 and 1 are exempt, so such a text need not contain a digit.
            if (target >= 2) {
                EXPECT_TRUE(std::regex_search(text, number))
                    << lang.file << ": " << key << " \"" << text << "\" does not say " << target;
            }
        }
    }
}

}  // namespace
}  // namespace mr
