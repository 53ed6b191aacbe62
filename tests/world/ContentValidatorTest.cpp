/*
 * Runs the content validator over the project's own content, which has to pass, and over copies
 * damaged in one known way, where the report has to name the damage. The damaging tests share one
 * path: copy the content tree into a temporary directory, edit or delete files there, validate the
 * copy and search the report's errors or thin keys. The project's own tree is only read, so no
 * test sees another's damage. Before validating, the tests assert that the damage took place,
 * because an edit that matched nothing would leave good content and a misleading failure.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include <nlohmann/json.hpp>

#include "game/world/ContentValidator.h"
#include "support/TestSupport.h"

using namespace mr;
namespace fs = std::filesystem;

namespace {

// The returned path lies inside dir, so the caller keeps dir for as long as it uses the copy. The
// recursive option is needed because the scenes lie in nested folders, and a plain copy of a
// directory takes just the files at its top. A failed copy throws and so fails the test.
fs::path copyContent(const test::TempDir& dir) {
    const fs::path to = dir.path() / "content";
    fs::copy(test::contentDir(), to, fs::copy_options::recursive);
    return to;
}

// Both fragments have to stand in the same error, in either order. A file named in one error and a
// path named in another do not count as a match.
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
    // Adds one failure for each error, so a single run lists all the faults in the content instead
    // of stopping at the first.
    for (const std::string& e : r.errors) {
        ADD_FAILURE() << e;
    }
    // An empty list of errors would also come from a run that read nothing, so both counts have to
    // show real work.
    EXPECT_GT(r.templatesChecked, 50u);
    EXPECT_GT(r.scenesChecked, 50u);
}

TEST(ContentValidator, GapsFollowTheApesReach) {
    // A plain jump at 4.2 clears about 1.5; a glide adds about 1.6; the fast levels more.
    EXPECT_NEAR(ContentValidator::widestGapFor(0), 1.51f, 0.02f);
    // The plain jump's 1.51 and a glide of about 1.58 make 3.09.
    EXPECT_NEAR(ContentValidator::widestGapFor(2), 3.09f, 0.02f);
    // For the fast levels only the order is held, not the values.
    EXPECT_GT(ContentValidator::widestGapFor(3), ContentValidator::widestGapFor(2));
    EXPECT_GT(ContentValidator::widestGapFor(4), ContentValidator::widestGapFor(3));
}

TEST(ContentValidator, BrokenFilesAreNamedWithTheirJsonPath) {
    struct Case {
        const char* file;
        // Has to match the file's text exactly, spaces included. Only the first occurrence is
        // replaced.
        const char* from;
        const char* to;
        // A fragment of the expected message, not always the whole JSON path.
        const char* path;
    };
    // The replacements keep the files parseable, so the value is what gets reported and not the
    // syntax. The hats case shows how: the key gets the number 3, and its former array moves on to
    // a new key, "old".
    const Case cases[] = {
        {"scenes/jungle/c1_d0_00.json", "\"maxX\": 20.48", "\"maxX\": \"long\"", "maxX"},
        {"scenes/jungle/c1_d0_00.json", "\"posx\": 0.0", "\"posx\": -3.0", "/platformGroups"},
        {"scenes/jungle/c1_d0_01.json", "\"realSize\": 8.96", "\"realSize\": 7.0",
         "platformGroups/0/realSize"},
        {"objects.json", "\"halfSize\": 0.3", "\"halfSize\": -1", "/objectData/"},
        {"templates/jungle/LOG.json", "\"mrId\": 17", "\"mrId\": \"17\"", "/components/0"},
        // Numbers of the main scene that size or index something, and the item catalogue.
        {"main_scene.json", "\"startingArea\": 0", "\"startingArea\": 99", "startingArea"},
        {"main_scene.json", "\"startingArea\": 0", "\"startingArea\": -2", "startingArea"},
        {"main_scene.json", "\"reserve\": 512", "\"reserve\": 2000000000", "reserve"},
        {"main_scene.json", "\"area\": 2,", "\"area\": 7,", "/components/0: area"},
        {"items.json", "\"hats\": [", "\"hats\": 3, \"old\": [", "/hats"},
    };
    for (const Case& c : cases) {
        // A new copy for each case, so that the damage of earlier cases does not add up.
        test::TempDir dir;
        const fs::path content = copyContent(dir);
        const fs::path file = content / c.file;
        std::string text = test::readFile(file);
        const auto at = text.find(c.from);
        // Stops the whole test, later cases included, when the content no longer holds the text to
        // be replaced.
        ASSERT_NE(at, std::string::npos) << c.file << " lacks " << c.from;
        text.replace(at, std::string(c.from).size(), c.to);
        test::writeFile(file, text);
        const ContentReport r = ContentValidator::validate(content);
        EXPECT_FALSE(r.ok()) << c.file;
        // The emptiness check in the message matters: it is built when the expectation fails,
        // which is just when the list may have no first element.
        EXPECT_TRUE(mentions(r, c.file, c.path))
            << c.file << ": " << (r.errors.empty() ? "" : r.errors[0]);
    }
}

// The entrance rule needs a cave and a pipe piece among the Jungle's difficulty-1 pieces.
TEST(ContentValidator, AJungleWithoutACaveEntranceAtDifficultyOneIsReported) {
    test::TempDir dir;
    const fs::path content = copyContent(dir);
    int caves = 0;
    for (const auto& e : fs::directory_iterator(content / "scenes" / "jungle")) {
        // rfind with position 0 can match only at the start of the name, so this is a prefix test:
        // category 1, difficulty 1.
        if (e.path().filename().string().rfind("c1_d1_", 0) != 0) {
            continue;
        }
        std::string text = test::readFile(e.path());
        // Only pieces that hold the text are rewritten and counted; the others stay as copied.
        if (const auto at = text.find("\"entrance\": 1"); at != std::string::npos) {
            text.replace(at, std::string("\"entrance\": 1").size(), "\"entrance\": 0");
            test::writeFile(e.path(), text);
            ++caves;
        }
    }
    // With no entrance taken out the copy would still satisfy the rule, and the check below would
    // say nothing.
    ASSERT_GE(caves, 1);
    const ContentReport r = ContentValidator::validate(content);
    EXPECT_TRUE(mentions(r, "scenes", "cave entrance"));
}

// Jungle pits hold their crocodile, Cave holes their lava bubbles; a piece that lost them
// (or a hole added by hand without them) is named.
TEST(ContentValidator, AHoleWithoutItsCrocodileOrLavaIsReported) {
    struct Case {
        const char* file;
        int id;  // the hole piece taken out
        const char* what;
    };
    const Case cases[] = {
        {"scenes/jungle/c1_d0_01.json", 1, "has no crocodile"},
        {"scenes/jungle/c1_d4_27.json", 1, "has no crocodile"},  // a hand-made piece
        {"scenes/cave/c1_d0_11.json", 59, "has no lava bubbles"},
        {"scenes/cave/c1_d4_24.json", 59, "has no lava bubbles"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        test::TempDir dir;
        const fs::path content = copyContent(dir);
        const fs::path file = content / c.file;
        // Edited as parsed JSON, since dropping an array element as text would also mean repairing
        // commas. The changed layout of the dumped file has no effect on its meaning.
        nlohmann::json doc = nlohmann::json::parse(test::readFile(file));
        // On a non-const value operator[] adds a missing key as null, so a piece without this list
        // is caught by the array check and not by an exception here.
        nlohmann::json& other = doc["components"][0]["other"];
        ASSERT_TRUE(other.is_array());
        const auto before = other.size();
        // remove_if moves the kept elements to the front and erase cuts off the rest, so all
        // elements with the id go, not just the first. The const lookup requires an mrId in each
        // element.
        other.erase(std::remove_if(other.begin(), other.end(),
                                   [&](const nlohmann::json& p) { return p["mrId"] == c.id; }),
                    other.end());
        ASSERT_LT(other.size(), before);
        test::writeFile(file, doc.dump());
        const ContentReport r = ContentValidator::validate(content);
        EXPECT_FALSE(r.ok());
        EXPECT_TRUE(mentions(r, c.file, c.what));
    }
}

// Every key the generator asks for in the Jungle, the Cave and the Beach, on foot and on
// their rides, holds several distinct pieces; a key left with one is listed.
TEST(ContentValidator, KeysWithFewPiecesAreListed) {
    const ContentReport shipped = ContentValidator::validate(test::contentDir());
    for (const std::string& k : shipped.thinKeys) {
        // The space after each name makes it match as a whole word at the start of the key. A key
        // passes if it belongs to another area or to category 21.
        for (const char* area : {"JUNGLE ", "CAVE ", "BEACH "}) {
            const bool ride = k.find("category 21") != std::string::npos;  // the snake's
            EXPECT_TRUE(k.rfind(area, 0) != 0 || ride) << k;
        }
    }
    test::TempDir dir;
    const fs::path content = copyContent(dir);
    int removed = 0;
    for (const char* name : {"c1_d0_10.json", "c1_d0_11.json"}) {
        // fs::remove returns false for a file that does not exist, so the count reveals a renamed
        // piece.
        removed += fs::remove(content / "scenes" / "cave" / name) ? 1 : 0;
    }
    ASSERT_EQ(removed, 2);
    const ContentReport r = ContentValidator::validate(content);
    // A thin key is listed apart from the errors: with one piece left the content still counts as
    // valid.
    EXPECT_TRUE(r.ok());
    EXPECT_NE(std::find(r.thinKeys.begin(), r.thinKeys.end(),
                        "CAVE difficulty 0 category 1: 1 of 3 pieces"),
              r.thinKeys.end());
}

TEST(ContentValidator, AMissingKeyOfTheScheduleIsReported) {
    // Areas of the plain kind and of their own kinds (the Underwater area) alike.
    struct Case {
        const char* folder;
        // File names carry category and difficulty: c1_d3 stands for category 1, difficulty 3, as
        // in the expected message.
        const char* prefix;
        const char* message;
    };
    const Case cases[] = {
        {"cave", "c1_d3", "no scene for area CAVE difficulty 3 category 1"},
        {"underwater", "c1_d2", "no scene for area UNDERWATER difficulty 2 category 1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.folder);
        test::TempDir dir;
        const fs::path content = copyContent(dir);
        int removed = 0;
        for (const auto& e : fs::directory_iterator(content / "scenes" / c.folder)) {
            // All pieces with the prefix have to go, because a single one left would still supply
            // the key.
            if (e.path().filename().string().rfind(c.prefix, 0) == 0) {
                removed += fs::remove(e.path()) ? 1 : 0;
            }
        }
        ASSERT_GE(removed, 1);
        const ContentReport r = ContentValidator::validate(content);
        EXPECT_TRUE(mentions(r, c.message, "scenes"));
    }
}

// The guided first run plays all thirteen tutorial pieces (category 0, keys 0 to 12): a
// library without one of them is refused, naming that key and no other.
TEST(ContentValidator, EveryTutorialPieceIsRequiredAndAMissingOneIsNamed) {
    // The first key, one from the middle and the last, which has two digits.
    for (const char* file : {"c0_d0_00.json", "c0_d7_07.json", "c0_d12_12.json"}) {
        SCOPED_TRACE(file);
        test::TempDir dir;
        const fs::path content = copyContent(dir);
        ASSERT_TRUE(fs::remove(content / "scenes" / "tutorial" / file));
        // Skips the four characters "c0_d"; stoi then reads digits up to the underscore.
        // "c0_d12_12.json" leaves "12_12.json", which gives 12.
        const std::string key = std::to_string(std::stoi(std::string(file).substr(4)));
        const ContentReport r = ContentValidator::validate(content);
        EXPECT_FALSE(r.ok());
        // The space after the key ends the number, so key 1 could not match a message about key
        // 12.
        EXPECT_TRUE(mentions(r, "no tutorial scene piece for key " + key + " ", "scenes"));
        // Counts the tutorial errors to show that the one found above is the only one.
        int tutorialErrors = 0;
        for (const std::string& e : r.errors) {
            tutorialErrors += e.find("no tutorial scene piece") != std::string::npos ? 1 : 0;
        }
        EXPECT_EQ(tutorialErrors, 1) << "only the missing key is named";
    }
}

TEST(ContentValidator, AWorldObjectDrawnWithoutArtIsReported) {
    struct Case {
        const char* file;
        const char* from;
        const char* to;
        const char* path;  // the JSON path the report names
    };
    // Takes the place of both the type and the sprite, so the object is still drawn but names no
    // art.
    const char* flat = R"("type": "RectRenderer", "size": [0.7, 0.9], "color": "#8a5a2b")";
    // Some searched texts span a line break and the next line's indentation, so they depend on the
    // layout of the files. The expected paths end in the object's name, which for the template is
    // the child's, Wheel.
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
