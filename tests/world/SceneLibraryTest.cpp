// A scene piece that does not load is left out of the library entirely: the game plays on
// without it while every key the generator asks for still has a piece, and refuses to
// start, naming the file and the JSON path, when one has none left.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/platform/headless/HeadlessPlatform.h"
#include "game/assembly/MarimboAssembly.h"
#include "game/bot/AutoPlayer.h"
#include "game/core/Game.h"
#include "game/core/GameLogic.h"
#include "game/progression/ProfileManager.h"
#include "support/TestSupport.h"

using namespace mr;
namespace fs = std::filesystem;

namespace {

// Copies the content and damages one field of one piece.
fs::path damagedContent(const test::TempDir& dir, const std::string& piece,
                        const std::function<void(nlohmann::json&)>& damage) {
    const fs::path to = dir.path() / "content";
    fs::copy(test::contentDir(), to, fs::copy_options::recursive);
    const fs::path file = to / "scenes" / piece;
    nlohmann::json doc = nlohmann::json::parse(test::readFile(file));
    damage(doc["components"][0]);
    test::writeFile(file, doc.dump());
    return to;
}

struct Damage {
    const char* what;
    std::function<void(nlohmann::json&)> apply;
    const char* path;
};

const Damage DAMAGES[] = {
    {"size as text", [](nlohmann::json& s) { s["platformGroups"][0]["size"] = "7"; },
     "/components/0: platformGroups/0/size"},
    {"negative size", [](nlohmann::json& s) { s["platformGroups"][0]["size"] = -3; },
     "/components/0: platformGroups/0/size"},
    {"huge size", [](nlohmann::json& s) { s["platformGroups"][0]["size"] = 1e9; },
     "/components/0: platformGroups/0/size"},
    {"maxX as text", [](nlohmann::json& s) { s["maxX"] = "wide"; }, "/components/0: maxX"},
    {"obstacles not a list", [](nlohmann::json& s) { s["obstacles"] = "none"; },
     "/components/0: obstacles"},
};

TEST(SceneLibrary, APieceThatDoesNotLoadIsLeftOutAndTheGamePlaysOn) {
    // One of the five ordinary Jungle pieces at difficulty 0.
    const std::string piece = "jungle/c1_d0_01.json";
    for (const Damage& d : DAMAGES) {
        SCOPED_TRACE(d.what);
        test::TempDir dir;
        const fs::path content = damagedContent(dir, piece, d.apply);
        for (std::uint64_t seed : {2u, 3u}) {
            engine::HeadlessPlatform platform;
            GameOptions options;
            options.seed = seed;
            options.contentDir = content;
            options.echoLog = false;
            options.logToFile = false;
            Game game(platform, options, marimboAssembly());
            game.log().setCapture(true);
            ASSERT_EQ(game.boot(), "");
            EXPECT_TRUE(game.log().contains("SceneManager: left out the scene piece " +
                                            (content / "scenes" / piece).string() + ": " + d.path));
            // Played far enough to lay out the Jungle's difficulty-0 pieces many times over
            // (by a player who has done the guided first run).
            game.frame();
            game.find<ProfileManager>()->setData(ProfileData::tutorialEnabled,
                                                 ProfileManager::TURNED_OFF);
            AutoPlayer bot(game, platform.gestures());
            const GameLogic* logic = game.find<GameLogic>();
            for (int f = 0; f < 60 * 40 && !logic->IsOnGameOver(); ++f) {
                bot.step();
                game.frame();
            }
            EXPECT_GT(logic->meters, 50.0f);
        }
    }
}

TEST(SceneLibrary, AKeyLeftWithoutAPieceStopsTheStartNamingTheFileAndPath) {
    // One of the Jungle's ride pieces at difficulty 0, left the last of its key: the others
    // are taken out of the copy.
    const std::string piece = "jungle/c10_d0_18.json";
    const Damage& d = DAMAGES[0];
    test::TempDir dir;
    const fs::path content = damagedContent(dir, piece, d.apply);
    int others = 0;
    for (const auto& e : fs::directory_iterator(content / "scenes" / "jungle")) {
        const std::string name = e.path().filename().string();
        if (name.rfind("c10_d0_", 0) == 0 && name != "c10_d0_18.json") {
            fs::remove(e.path());
            ++others;
        }
    }
    ASSERT_GE(others, 1);  // the library holds more than one piece for every ride key
    engine::HeadlessPlatform platform;
    GameOptions options;
    options.contentDir = content;
    options.echoLog = false;
    options.logToFile = false;
    Game game(platform, options, marimboAssembly());
    const std::string problem = game.boot();
    EXPECT_NE(problem.find("no piece for area JUNGLE difficulty 0 category 10"), std::string::npos)
        << problem;
    EXPECT_NE(problem.find((content / "scenes" / piece).string() + ": " + d.path),
              std::string::npos)
        << problem;
}

}  // namespace
