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
    // Every piece of every area and ride is played, at both ends of its speed range, and
    // passes: a failure names the piece, the speed, how and where.
    for (const std::string& f : r.failures) {
        ADD_FAILURE() << f;
    }
    for (const std::string& s : r.skipped) {
        ADD_FAILURE() << "skipped " << s;
    }
    EXPECT_EQ(static_cast<int>(r.piecesChecked), sceneFiles(test::contentDir()));
    EXPECT_EQ(r.piecesSkipped, 0u);
    EXPECT_EQ(r.played.size(), r.piecesChecked);
    EXPECT_GT(r.piecesChecked, 40u);
    // The secondary areas and the rides are played, not only the Jungle and the Beach.
    EXPECT_TRUE(contains(r.played, "scenes/cave/c1_d0_10.json on foot"));
    EXPECT_TRUE(contains(r.played, "scenes/cave/c11_d0_25.json on boar"));
    EXPECT_TRUE(contains(r.played, "scenes/underwater/c1_d0_00.json on swimming"));
    EXPECT_TRUE(contains(r.played, "scenes/jungle/c10_d0_18.json on toucan"));
    // The snake's pieces are played on the snake, along their ropes: jumps across the gaps,
    // drops onto lower ropes, the plants and crabs.
    for (const char* piece :
         {"scenes/beach/c21_d0_canopy2.json on snake", "scenes/beach/c21_d3_07.json on snake",
          "scenes/beach/c21_d4_canopy1.json on snake"}) {
        EXPECT_TRUE(contains(r.played, piece)) << piece;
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

    const ContentValidator::PlayabilityReport r =
        ContentValidator::checkPlayability(content, {"jungle/c1_d0_01"});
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

    // The broken piece and its neighbours on the boar.
    const ContentValidator::PlayabilityReport r = ContentValidator::checkPlayability(
        content, {"cave/c11_d0_25", "cave/c11_d0_26", "cave/c11_d4_34"});
    EXPECT_EQ(r.piecesChecked, 3u);
    // The boar falls into the lava of the cave: the ride is lost there (the piece is
    // played in the cave, on the boar, not on foot in the Jungle).
    bool named = false;
    for (const std::string& f : r.failures) {
        named = named || (f.find("scenes/cave/c11_d0_25.json at speed 4.20") != std::string::npos &&
                          (f.find("lost the boar") != std::string::npos ||
                           f.find("fell out of the cave") != std::string::npos));
    }
    EXPECT_TRUE(named) << (r.failures.empty() ? std::string("no failure") : r.failures[0]);
    // The other pieces still pass.
    for (const std::string& f : r.failures) {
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

    // Asked for by name, the piece that did not build is not played, and that is a failure
    // too, not a pass.
    const ContentValidator::PlayabilityReport r =
        ContentValidator::checkPlayability(content, {"jungle/c1_d0_01", "jungle/c1_d0_02"});
    bool named = false;
    bool missing = false;
    for (const std::string& f : r.failures) {
        named = named || f.find(piece.string() + ": /components/0: platformGroups/0/size") !=
                             std::string::npos;
        missing = missing || f == "scenes/jungle/c1_d0_01.json: no such piece in the library";
    }
    EXPECT_TRUE(named) << (r.failures.empty() ? std::string("no failure") : r.failures[0]);
    EXPECT_TRUE(missing);
    EXPECT_EQ(r.piecesChecked, 1u);
    EXPECT_EQ(r.failures.size(), 2u);
}
