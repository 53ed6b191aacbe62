// The content validator's playability mode: the bot gets through every on-foot scene
// piece of the project's content at both ends of its speed range, and a piece with a gap
// nobody can clear is reported by name with how and where the ape died.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include <nlohmann/json.hpp>

#include "game/world/ContentValidator.h"
#include "support/TestSupport.h"

using namespace mr;

TEST(ContentPlayability, TheBotGetsThroughEveryOnFootPiece) {
    const ContentValidator::PlayabilityReport r =
        ContentValidator::checkPlayability(test::contentDir());
    EXPECT_GT(r.piecesChecked, 10u);
    for (const std::string& f : r.failures) {
        ADD_FAILURE() << f;
    }
}

TEST(ContentPlayability, AnImpossibleGapIsReportedWithThePieceAndTheSpeed) {
    // While the ape still runs on the endless test ground there is no water to fall into.
    const nlohmann::json mainScene =
        nlohmann::json::parse(test::readFile(test::contentDir() / "main_scene.json"));
    for (const nlohmann::json& o : mainScene["objects"]) {
        for (const nlohmann::json& c : o.value("components", nlohmann::json::array())) {
            if (c.value("type", "") == "MainCharacter" && c.value("flatGround", true)) {
                GTEST_SKIP() << "the ape runs on the flat test ground";
            }
        }
    }
    test::TempDir dir;
    const std::filesystem::path content = dir.path() / "content";
    std::filesystem::copy(test::contentDir(), content, std::filesystem::copy_options::recursive);
    const std::filesystem::path piece = content / "scenes" / "jungle" / "c1_d0_01.json";
    nlohmann::json scene = nlohmann::json::parse(test::readFile(piece));
    nlohmann::json& groups = scene["components"][0]["platformGroups"];
    ASSERT_EQ(groups.size(), 2u);
    // Keep only the first metre of ground: the rest of the piece is open water.
    groups.erase(groups.begin() + 1);
    groups[0]["realSize"] = 1.28;
    groups[0]["realSizeMinusRight"] = 1.28;
    groups[0]["size"] = 1;
    groups[0]["platforms"] = nlohmann::json::array({groups[0]["platforms"][0]});
    test::writeFile(piece, scene.dump(1));

    const ContentValidator::PlayabilityReport r = ContentValidator::checkPlayability(content);
    bool named = false;
    for (const std::string& f : r.failures) {
        named =
            named || (f.find("scenes/jungle/c1_d0_01.json at speed 4.20") != std::string::npos &&
                      f.find("water") != std::string::npos);
    }
    EXPECT_TRUE(named) << (r.failures.empty() ? std::string("no failure") : r.failures[0]);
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
