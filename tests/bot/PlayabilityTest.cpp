// The content validator's playability mode: the bot gets through every scene piece of the
// project's content, each in its own area and each ride's piece on its ride, at both ends
// of its speed range; a piece with a gap nobody can clear is reported by name with how and
// where the ape died (or lost its ride).
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>

#include <nlohmann/json.hpp>

#include "game/world/ContentValidator.h"
#include "support/TestSupport.h"

using namespace mr;

namespace {

bool contains(const std::vector<std::string>& list, const std::string& what) {
    return std::any_of(list.begin(), list.end(),
                       [&](const std::string& s) { return s.find(what) != std::string::npos; });
}

int sceneFiles(const std::filesystem::path& content) {
    int n = 0;
    for (const auto& e : std::filesystem::recursive_directory_iterator(content / "scenes")) {
        n += e.path().extension() == ".json" ? 1 : 0;
    }
    return n;
}

// Keeps only the first metre of ground of a piece's first platform group and drops the
// others: the rest of the piece is open water (or lava).
void cutGround(const std::filesystem::path& piece) {
    nlohmann::json scene = nlohmann::json::parse(test::readFile(piece));
    nlohmann::json& groups = scene["components"][0]["platformGroups"];
    groups.erase(groups.begin() + 1, groups.end());
    groups[0]["realSize"] = 1.28;
    groups[0]["realSizeMinusRight"] = 1.28;
    groups[0]["size"] = 1;
    groups[0]["platforms"] = nlohmann::json::array({groups[0]["platforms"][0]});
    test::writeFile(piece, scene.dump(1));
}

bool flatTestGround() {
    const nlohmann::json mainScene =
        nlohmann::json::parse(test::readFile(test::contentDir() / "main_scene.json"));
    for (const nlohmann::json& o : mainScene["objects"]) {
        for (const nlohmann::json& c : o.value("components", nlohmann::json::array())) {
            if (c.value("type", "") == "MainCharacter" && c.value("flatGround", true)) {
                return true;
            }
        }
    }
    return false;
}

}  // namespace

TEST(ContentPlayability, TheBotGetsThroughEveryPieceOfEveryAreaAndRide) {
    const ContentValidator::PlayabilityReport r =
        ContentValidator::checkPlayability(test::contentDir());
    // Pieces the bot does not get through yet, each a known fault of the bot or the piece:
    // the list must match exactly, so a new failure and a fixed piece both show here.
    const std::vector<std::string> known = {
        "scenes/cave/c1_d3_21.json at speed 5.20",   // a lava hole the bot jumps too late
        "scenes/cave/c11_d4_34.json at speed 8.70",  // the boar's fifth knock at top speed
    };
    std::vector<std::string> unknown;
    int knownSeen = 0;
    for (const std::string& f : r.failures) {
        const bool isKnown = std::any_of(known.begin(), known.end(), [&](const std::string& k) {
            return f.find(k) != std::string::npos;
        });
        knownSeen += isKnown ? 1 : 0;
        if (!isKnown) {
            ADD_FAILURE() << f;
        }
    }
    EXPECT_EQ(knownSeen, static_cast<int>(known.size()))
        << "a known failure no longer fails: take it off the list";
    // Every piece of the library is either played or named with the part of the game this
    // build lacks for it.
    EXPECT_EQ(static_cast<int>(r.piecesChecked + r.piecesSkipped), sceneFiles(test::contentDir()));
    EXPECT_EQ(r.played.size(), r.piecesChecked);
    for (const std::string& s : r.skipped) {
        EXPECT_NE(s.find("not in this build"), std::string::npos) << s;
    }
    EXPECT_GT(r.piecesChecked, 40u);
    // The secondary areas and the rides are played, not only the Jungle and the Beach.
    EXPECT_TRUE(contains(r.played, "scenes/cave/c1_d0_10.json on foot"));
    EXPECT_TRUE(contains(r.played, "scenes/cave/c11_d0_25.json on boar"));
    if (!contains(r.skipped, "scenes/underwater/c1_d0_00.json")) {
        EXPECT_TRUE(contains(r.played, "scenes/underwater/c1_d0_00.json on swimming"));
    }
    if (!contains(r.skipped, "scenes/jungle/c10_d0_18.json")) {
        EXPECT_TRUE(contains(r.played, "scenes/jungle/c10_d0_18.json on toucan"));
    }
}

TEST(ContentPlayability, AnImpossibleGapIsReportedWithThePieceAndTheSpeed) {
    // While the ape still runs on the endless test ground there is no water to fall into.
    if (flatTestGround()) {
        GTEST_SKIP() << "the ape runs on the flat test ground";
    }
    test::TempDir dir;
    const std::filesystem::path content = dir.path() / "content";
    std::filesystem::copy(test::contentDir(), content, std::filesystem::copy_options::recursive);
    cutGround(content / "scenes" / "jungle" / "c1_d0_01.json");

    const ContentValidator::PlayabilityReport r = ContentValidator::checkPlayability(content);
    bool named = false;
    for (const std::string& f : r.failures) {
        named =
            named || (f.find("scenes/jungle/c1_d0_01.json at speed 4.20") != std::string::npos &&
                      f.find("water") != std::string::npos);
    }
    EXPECT_TRUE(named) << (r.failures.empty() ? std::string("no failure") : r.failures[0]);
}

TEST(ContentPlayability, ABoarPieceWithLavaAllAlongIsPlayedOnTheBoarAndReported) {
    if (flatTestGround()) {
        GTEST_SKIP() << "the ape runs on the flat test ground";
    }
    test::TempDir dir;
    const std::filesystem::path content = dir.path() / "content";
    std::filesystem::copy(test::contentDir(), content, std::filesystem::copy_options::recursive);
    cutGround(content / "scenes" / "cave" / "c11_d0_25.json");

    const ContentValidator::PlayabilityReport r = ContentValidator::checkPlayability(content);
    // The boar falls into the lava of the cave: the ride is lost there (the piece is
    // played in the cave, on the boar, not on foot in the Jungle).
    bool named = false;
    for (const std::string& f : r.failures) {
        named = named || (f.find("scenes/cave/c11_d0_25.json at speed 4.20") != std::string::npos &&
                          (f.find("lost the boar") != std::string::npos ||
                           f.find("fell out of the cave") != std::string::npos));
    }
    EXPECT_TRUE(named) << (r.failures.empty() ? std::string("no failure") : r.failures[0]);
    // The other pieces still pass (but the two known failures of the whole-library check).
    for (const std::string& f : r.failures) {
        if (f.find("c1_d3_21.json at speed 5.20") != std::string::npos ||
            f.find("c11_d4_34.json at speed 8.70") != std::string::npos) {
            continue;
        }
        EXPECT_NE(f.find("c11_d0_25"), std::string::npos) << f;
    }
}

TEST(ContentPlayability, APieceThatDoesNotBuildIsAFailureNamingItsFileAndPath) {
    test::TempDir dir;
    const std::filesystem::path content = dir.path() / "content";
    std::filesystem::copy(test::contentDir(), content, std::filesystem::copy_options::recursive);
    const std::filesystem::path piece = content / "scenes" / "jungle" / "c1_d0_01.json";
    nlohmann::json scene = nlohmann::json::parse(test::readFile(piece));
    scene["components"][0]["platformGroups"][0]["size"] = "7";
    test::writeFile(piece, scene.dump(1));

    const ContentValidator::PlayabilityReport r = ContentValidator::checkPlayability(content);
    bool named = false;
    for (const std::string& f : r.failures) {
        named = named || f.find(piece.string() + ": /components/0: platformGroups/0/size") !=
                             std::string::npos;
    }
    EXPECT_TRUE(named) << (r.failures.empty() ? std::string("no failure") : r.failures[0]);
}
