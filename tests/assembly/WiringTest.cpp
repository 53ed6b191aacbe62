#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "assembly/MainSceneGame.h"
#include "game/assembly/LinkReport.h"
#include "game/objects/ObjectManager.h"
#include "game/player/Rebirth.h"
#include "game/world/BananaWave.h"
#include "game/world/SceneManager.h"
#include "game/world/SpawnManager.h"

using namespace mr;

namespace {

// The parts of the game that are not built yet: each has a stand-in that binds its links.
// The list shrinks as the parts land and is empty when all have.
// The interface's placeholders are known once its layouts are built, after the wiring.
const std::vector<std::string> kNotBuiltYet = {"Sound"};

std::vector<std::string> unboundLinks(Game& game) {
    UnboundLinks unbound;
    collectUnboundLinks(game, unbound);
    return unbound.names();
}

}  // namespace

TEST(Wiring, TheMainSceneLeavesNoLinkUnboundDuringARun) {
    test::MainSceneGame g;
    ASSERT_EQ(g.problem, "");
    ASSERT_NE(g.ape, nullptr);
    EXPECT_EQ(unboundLinks(g.game), std::vector<std::string>{}) << "at the main menu";
    ASSERT_TRUE(g.startRunByTap());
    g.frames(30);
    ASSERT_NE(g.ape->moveController(), nullptr);
    EXPECT_EQ(unboundLinks(g.game), std::vector<std::string>{}) << "during the run";
}

TEST(Wiring, OnlyThePartsNotBuiltYetStandInAndEachSaysSoOnce) {
    test::MainSceneGame g;
    ASSERT_EQ(g.problem, "");
    g.frames(10);
    EXPECT_EQ(g.game.standIns(), kNotBuiltYet);
    // Each stand-in's line comes once; every part has one at least.
    std::map<std::string, int> sayings;
    for (const std::string& line : g.game.log().captured()) {
        if (line.find("not built") != std::string::npos) {
            ++sayings[line];
        }
    }
    for (const auto& [line, count] : sayings) {
        EXPECT_EQ(count, 1) << line;
    }
    EXPECT_GE(sayings.size(), kNotBuiltYet.size());
}

// The check names an entry nobody connected, in every bag it visits.
TEST(Wiring, TheCheckNamesAnEmptyLinkOfEveryBag) {
    struct Case {
        const char* name;
        void (*unbind)(Game&, MainCharacter&);
    };
    const Case cases[] = {
        {"MoveControllerLinks.waterSplash",
         [](Game&, MainCharacter& ape) { ape.links.waterSplash = nullptr; }},
        {"MainCharacterLinks.waterCrocodileFinalAttack",
         [](Game&, MainCharacter& ape) { ape.characterLinks.waterCrocodileFinalAttack = nullptr; }},
        {"ObjectManager.Links.jumpToSafety",
         [](Game& game, MainCharacter&) {
             game.find<ObjectManager>()->links.jumpToSafety = nullptr;
         }},
        {"Rebirth.Links.restartGame",
         [](Game& game, MainCharacter&) { game.find<Rebirth>()->links.restartGame = nullptr; }},
        {"SpawnManager.addCanopyRope",
         [](Game& game, MainCharacter&) { game.find<SpawnManager>()->addCanopyRope = nullptr; }},
        {"SceneManager.isDashing",
         [](Game& game, MainCharacter&) { game.find<SceneManager>()->isDashing = nullptr; }},
        {"BananaWave.setMovingSoundVolume",
         [](Game& game, MainCharacter&) {
             game.find<BananaWave>()->setMovingSoundVolume = nullptr;
         }},
        {"GameLogic.powerDashStep",
         [](Game& game, MainCharacter&) { game.find<GameLogic>()->powerDashStep = nullptr; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        test::MainSceneGame g;
        ASSERT_EQ(g.problem, "");
        ASSERT_NE(g.ape, nullptr);
        c.unbind(g.game, *g.ape);
        EXPECT_EQ(unboundLinks(g.game), std::vector<std::string>{c.name});
    }
}
