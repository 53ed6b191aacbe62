#include <gtest/gtest.h>

#include <filesystem>

#include "game/world/ContentValidator.h"
#include "support/TestSupport.h"

using namespace mr;
namespace fs = std::filesystem;

namespace {

fs::path copyContent(const test::TempDir& dir) {
    const fs::path to = dir.path() / "content";
    fs::copy(test::contentDir(), to, fs::copy_options::recursive);
    return to;
}

bool mentions(const ContentReport& r, const std::string& a, const std::string& b) {
    for (const std::string& e : r.errors) {
        if (e.find(a) != std::string::npos && e.find(b) != std::string::npos) {
            return true;
        }
    }
    return false;
}

}  // namespace

TEST(ContentValidator, TheProjectsContentIsValid) {
    const ContentReport r = ContentValidator::validate(test::contentDir());
    for (const std::string& e : r.errors) {
        ADD_FAILURE() << e;
    }
    EXPECT_GT(r.templatesChecked, 50u);
    EXPECT_GT(r.scenesChecked, 50u);
}

TEST(ContentValidator, GapsFollowTheApesReach) {
    // A plain jump at 4.2 clears about 1.5; a glide adds about 1.6; the fast levels more.
    EXPECT_NEAR(ContentValidator::widestGapFor(0), 1.51f, 0.02f);
    EXPECT_NEAR(ContentValidator::widestGapFor(2), 3.09f, 0.02f);
    EXPECT_GT(ContentValidator::widestGapFor(3), ContentValidator::widestGapFor(2));
    EXPECT_GT(ContentValidator::widestGapFor(4), ContentValidator::widestGapFor(3));
}

TEST(ContentValidator, BrokenFilesAreNamedWithTheirJsonPath) {
    struct Case {
        const char* file;
        const char* from;
        const char* to;
        const char* path;
    };
    const Case cases[] = {
        {"scenes/jungle/c1_d0_00.json", "\"maxX\": 20.48", "\"maxX\": \"long\"", "maxX"},
        {"scenes/jungle/c1_d0_00.json", "\"posx\": 0.0", "\"posx\": -3.0", "/platformGroups"},
        {"scenes/jungle/c1_d0_01.json", "\"realSize\": 8.96", "\"realSize\": 7.0",
         "platformGroups/0/realSize"},
        {"objects.json", "\"halfSize\": 0.3", "\"halfSize\": -1", "/objectData/"},
        {"templates/jungle/LOG.json", "\"mrId\": 17", "\"mrId\": \"17\"", "/components/0"},
        {"scenes/jungle/c1_d1_07.json", "\"entrance\": 1", "\"entrance\": 0", "cave entrance"},
        // Numbers of the main scene that size or index something, and the item catalogue.
        {"main_scene.json", "\"startingArea\": 0", "\"startingArea\": 99", "startingArea"},
        {"main_scene.json", "\"startingArea\": 0", "\"startingArea\": -2", "startingArea"},
        {"main_scene.json", "\"reserve\": 512", "\"reserve\": 2000000000", "reserve"},
        {"main_scene.json", "\"area\": 2,", "\"area\": 7,", "/components/0: area"},
        {"items.json", "\"hats\": [", "\"hats\": 3, \"old\": [", "/hats"},
    };
    for (const Case& c : cases) {
        test::TempDir dir;
        const fs::path content = copyContent(dir);
        const fs::path file = content / c.file;
        std::string text = test::readFile(file);
        const auto at = text.find(c.from);
        ASSERT_NE(at, std::string::npos) << c.file << " lacks " << c.from;
        text.replace(at, std::string(c.from).size(), c.to);
        test::writeFile(file, text);
        const ContentReport r = ContentValidator::validate(content);
        EXPECT_FALSE(r.ok()) << c.file;
        const std::string named = std::string(c.path) == "cave entrance" ? "scenes" : c.file;
        EXPECT_TRUE(mentions(r, named, c.path))
            << c.file << ": " << (r.errors.empty() ? "" : r.errors[0]);
    }
}

TEST(ContentValidator, AMissingKeyOfTheScheduleIsReported) {
    test::TempDir dir;
    const fs::path content = copyContent(dir);
    for (const auto& e : fs::directory_iterator(content / "scenes" / "cave")) {
        if (e.path().filename().string().rfind("c1_d3", 0) == 0) {
            fs::remove(e.path());
        }
    }
    const ContentReport r = ContentValidator::validate(content);
    EXPECT_TRUE(mentions(r, "no scene for area CAVE difficulty 3 category 1", "scenes"));
}

TEST(ContentValidator, AWorldObjectDrawnWithoutArtIsReported) {
    struct Case {
        const char* file;
        const char* from;
        const char* to;
        const char* path;  // the JSON path the report names
    };
    const char* flat = R"("type": "RectRenderer", "size": [0.7, 0.9], "color": "#8a5a2b")";
    const Case cases[] = {
        // A main-scene object drawn as a flat rectangle.
        {"main_scene.json", "\"type\": \"SpriteRenderer\",\n          \"sprite\": \"start_barrel\"",
         flat, "/components/1: StartBarrel1"},
        // A main-scene sprite that the art lacks.
        {"main_scene.json", "\"sprite\": \"best_distance_sign\"", "\"sprite\": \"best_sign\"",
         "/components/0/sprite: BestDistanceSign"},
        // A template's child drawn as a flat rectangle.
        {"templates/jungle/LOG_NEW.json",
         "\"type\": \"SpriteRenderer\",\n     \"sprite\": \"rolling_log\"", flat,
         "/children/0/components/0: Wheel"},
    };
    for (const Case& c : cases) {
        test::TempDir dir;
        const fs::path content = copyContent(dir);
        const fs::path file = content / c.file;
        std::string text = test::readFile(file);
        const auto at = text.find(c.from);
        ASSERT_NE(at, std::string::npos) << c.file << " lacks " << c.from;
        text.replace(at, std::string(c.from).size(), c.to);
        test::writeFile(file, text);
        const ContentReport r = ContentValidator::validate(content);
        EXPECT_TRUE(mentions(r, c.file, c.path))
            << c.file << ": " << (r.errors.empty() ? "no error" : r.errors[0]);
    }
}
