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

TEST(Wiring, EveryPartIsBuiltAndNoneStandsIn) {
    test::MainSceneGame g;
    ASSERT_EQ(g.problem, "");
    g.frames(10);
    EXPECT_EQ(g.game.standIns(), std::vector<std::string>{});
    for (const std::string& line : g.game.log().captured()) {
        EXPECT_EQ(line.find("not built"), std::string::npos) << line;
    }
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
