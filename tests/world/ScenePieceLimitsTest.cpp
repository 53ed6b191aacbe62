// A scene piece holds a bounded number of objects: every one is queued on the spawner each
// time the piece is laid out, so a piece of 100,000 bananas would slow every run down.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/platform/headless/HeadlessPlatform.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Template.h"
#include "game/assembly/MarimboAssembly.h"
#include "game/core/Game.h"
#include "game/world/MRScene.h"
#include "support/TestSupport.h"

using namespace mr;

namespace {

// The real piece with the most objects (66: 2 groups, 27 tiles, 4 obstacles, 32 bananas,
// a pickup), built through the game's own factory after a real boot.
class ScenePieceLimits : public ::testing::Test {
  protected:
    ScenePieceLimits() : game(platform, options(), marimboAssembly()) {
        EXPECT_EQ(game.boot(), "");
        std::string problem =
            engine::readJsonFile(test::contentDir() / "scenes" / "jungle" / "c1_d3_29.json", piece);
        EXPECT_EQ(problem, "");
        library = &game.scene().createObject("TestLibrary");
        library->setActive(false);
    }
    static GameOptions options() {
        GameOptions o;
        o.contentDir = test::contentDir();
        o.logToFile = false;
        o.echoLog = false;
        return o;
    }
    nlohmann::json& scene() { return piece["components"][0]; }
    // Builds the piece; the MRScene, or nullptr with `error` set.
    MRScene* build(std::string& error) {
        const engine::Template t("jungle/c1_d3_29", piece);
        engine::SceneObject* o = t.instantiate(game.scene(), game.factory(), library, error);
        return o ? o->getComponent<MRScene>() : nullptr;
    }
    void addBananas(std::size_t n) {
        const nlohmann::json banana = scene()["bananas"][0];
        for (std::size_t i = 0; i < n; ++i) {
            scene()["bananas"].push_back(banana);
        }
    }

    engine::HeadlessPlatform platform;
    Game game;
    nlohmann::json piece;
    engine::SceneObject* library = nullptr;
};

}  // namespace

TEST_F(ScenePieceLimits, APieceOfUpToTheCapIsBuilt) {
    ASSERT_EQ(scene()["type"], "MRScene");
    std::string error;
    const MRScene* asShipped = build(error);
    ASSERT_NE(asShipped, nullptr) << error;
    EXPECT_EQ(asShipped->bananas.size(), 32u);

    addBananas(MRScene::MAX_OBJECTS - 66);
    const MRScene* full = build(error);
    ASSERT_NE(full, nullptr) << error;
    EXPECT_EQ(full->bananas.size(), 32u + MRScene::MAX_OBJECTS - 66);
}

TEST_F(ScenePieceLimits, OneObjectMoreIsRefusedNamingTheListWhereTheCountPassesTheCap) {
    addBananas(MRScene::MAX_OBJECTS - 66 + 1);
    std::string error;
    EXPECT_EQ(build(error), nullptr);
    // Counted in the order groups, tiles, obstacles, bananas, ...: the piece's one pickup
    // comes after the bananas and is the 1001st.
    EXPECT_NE(error.find("/components/0: pickups: the piece holds 1001 objects up to here, more "
                         "than the 1000 one piece may hold"),
              std::string::npos)
        << error;
}

TEST_F(ScenePieceLimits, AHugeListIsRefusedWhereverItIs) {
    struct Case {
        const char* name;
        const char* list;  // a list of the scene, or "" for group 0's tiles
        const char* expected;
    };
    const Case cases[] = {
        {"100,000 bananas", "bananas", "/components/0: bananas: the piece holds 100033 objects"},
        {"100,000 tiles in a group", "", "/components/0: platformGroups/0/platforms: the piece"},
        {"100,000 canopy poles", "canopyPoles", "/components/0: canopyPoles: the piece holds"},
    };
    const nlohmann::json original = piece;
    for (const Case& c : cases) {
        piece = original;
        nlohmann::json& list =
            *c.list ? scene()[c.list] : scene()["platformGroups"][0]["platforms"];
        const nlohmann::json one = {{"mrId", 35}, {"pos", {1.0, 0.5, 0.0}}};
        list = nlohmann::json::array();
        for (int i = 0; i < 100000; ++i) {
            list.push_back(one);
        }
        std::string error;
        EXPECT_EQ(build(error), nullptr) << c.name;
        EXPECT_NE(error.find(c.expected), std::string::npos) << c.name << ": " << error;
    }
}

TEST(ScenePieceLimitsAtBoot, TheGameNamesTheFileAndTheJsonPathOfAnOversizedPiece) {
    test::TempDir dir;
    const auto content = dir.path() / "content";
    std::filesystem::copy(test::contentDir(), content, std::filesystem::copy_options::recursive);
    const auto file = content / "scenes" / "jungle" / "c1_d3_29.json";
    nlohmann::json piece;
    ASSERT_EQ(engine::readJsonFile(file, piece), "");
    nlohmann::json& bananas = piece["components"][0]["bananas"];
    const nlohmann::json banana = bananas[0];
    for (int i = 0; i < 1000; ++i) {
        bananas.push_back(banana);
    }
    test::writeFile(file, piece.dump());

    engine::HeadlessPlatform platform;
    GameOptions options;
    options.contentDir = content;
    options.logToFile = false;
    options.echoLog = false;
    Game game(platform, options, marimboAssembly());
    game.log().setCapture(true);
    game.boot();
    EXPECT_TRUE(game.log().contains(
        file.string() + ": /components/0: bananas: the piece holds 1065 objects up to here"));
}
