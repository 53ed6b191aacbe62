// Every move between areas of the real game through what triggers it in play: a dash into
// a cave entrance or a pipe, a power dash on a liana, a rocket, a fall into the lava or out
// of the treetop, the water crocodile's bite, and a full reset.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "assembly/MainSceneGame.h"
#include "engine/scene/SceneObject.h"
#include "game/core/ConstantsMR.h"
#include "game/core/GameStats.h"
#include "game/objects/MRObject.h"
#include "game/objects/PoolManager.h"
#include "game/objects/PowerupManager.h"
#include "game/objects/Rope.h"
#include "game/player/MoveController.h"
#include "game/progression/ProfileManager.h"
#include "game/world/Area.h"
#include "game/world/MRScene.h"
#include "game/world/SceneManager.h"
#include "game/world/SpawnManager.h"
#include "game/world/WaterCrocodile.h"

using namespace mr;

namespace {

struct MovesGame : test::MainSceneGame {
    MovesGame() {
        ok = problem.empty() && ape && startRunByTap();
        frames(30);
        if (logic) {
            logic->DebugNoDeath = true;  // the moves are the subject, not survival
        }
    }
    MRObject* placeAhead(MRId id, float ahead, float lift = 0.0f) {
        const engine::Vec2 at = ape->getPosition();
        const float ground = logic->currentYoffset + ConstantsMR::GROUND_HEIGHT;
        return game.find<PoolManager>()->spawnObject(id, {at.x + ahead, ground + lift, 0.0f}, true);
    }
    void dash() {
        game.find<PowerupManager>()->setPowerDashFull();
        swipe(engine::Swipe::Right);
    }
    bool reaches(eArea area, int maxFrames) {
        return framesUntil([&] { return logic->currentAreaType == area; }, maxFrames);
    }
    int stat(Stats s) { return game.find<GameStats>()->getValue(s); }
    bool ok = false;
};

}  // namespace

// Jungle to Cave and Jungle to Underwater: a dash into the entrance, or running into it
// while the run's extra life takes the hit.
TEST(AreaMoves, CaveEntrancesAndPipesLeadDownWhenDashedIntoOrHitWithAnExtraLife) {
    struct Case {
        MRId entrance;
        bool dashing;
        eArea to;
    };
    for (const Case& k :
         {Case{MRId::CAVE, true, eArea::CAVE}, Case{MRId::CAVE, false, eArea::CAVE},
          Case{MRId::PIPE, true, eArea::UNDERWATER}, Case{MRId::PIPE, false, eArea::UNDERWATER}}) {
        MovesGame g;
        ASSERT_TRUE(g.ok) << g.problem;
        const std::string what = std::string(k.entrance == MRId::CAVE ? "cave" : "pipe") +
                                 (k.dashing ? ", dashing" : ", with the extra life");
        ASSERT_GT(g.ape->extraLives(), 0) << what;
        ASSERT_NE(g.placeAhead(k.entrance, k.dashing ? 5.0f : 3.0f), nullptr);
        if (k.dashing) {
            g.dash();
            ASSERT_TRUE(g.ape->isTackling()) << what;
        }
        EXPECT_TRUE(g.reaches(k.to, 120)) << what;
        EXPECT_EQ(g.logic->previousArea, g.logic->getArea(eArea::JUNGLE)) << what;
    }
}

// Jungle (or Beach) to Treetop: a power dash while hanging on a liana.
TEST(AreaMoves, APowerDashOnALianaThrowsTheApeIntoTheTreetop) {
    for (eArea from : {eArea::JUNGLE, eArea::BEACH}) {
        MovesGame g;
        ASSERT_TRUE(g.ok) << g.problem;
        g.logic->switchArea(from);
        g.frames(30);
        const float ground = g.logic->currentYoffset + ConstantsMR::GROUND_HEIGHT;
        // A liana hanging down to just above the running ape's head: he jumps into it.
        MRObject* liana = g.placeAhead(MRId::ROPE, 2.2f, 2.6f);
        ASSERT_NE(liana, nullptr);
        g.tap();
        ASSERT_TRUE(g.framesUntil([&] { return g.ape->getMoveState() == PlayerStates::Rope; }, 90))
            << areaName(from) << ": the ape never caught the liana";
        g.dash();
        EXPECT_TRUE(g.reaches(eArea::TREE_TOP, 10)) << areaName(from);
        EXPECT_EQ(g.logic->previousArea, g.logic->getArea(from));
        // Thrown up above the treetop's floor, he lands on it.
        EXPECT_TRUE(g.framesUntil(
            [&] {
                return g.ape->getMoveState() == PlayerStates::Run &&
                       g.ape->getPosition().y > g.logic->currentYoffset;
            },
            240))
            << areaName(from) << ": from the ground at " << ground;
    }
}

// Jungle to Beach and back: a rocket, through the landing sequence after its flight.
TEST(AreaMoves, ARocketFliesFromTheJungleToTheBeachAndBack) {
    MovesGame g;
    ASSERT_TRUE(g.ok) << g.problem;
    auto* powerups = g.game.find<PowerupManager>();
    for (eArea to : {eArea::BEACH, eArea::JUNGLE}) {
        const engine::Vec2 at = g.ape->getPosition();
        const int rockets = g.stat(Stats::GRABBED_ROCKETS);
        powerups->forceSpawnRocket({at.x + 2.0f, at.y + 0.4f, 0.0f});
        ASSERT_TRUE(g.framesUntil([&] { return g.stat(Stats::GRABBED_ROCKETS) > rockets; }, 60))
            << "the rocket to the " << areaName(to) << " was never picked";
        EXPECT_TRUE(g.reaches(to, 900)) << areaName(to);
        // He comes down on his feet in the new area.
        EXPECT_TRUE(g.framesUntil(
            [&] {
                return g.ape->getPlayerState() == PlayerState::Normal &&
                       g.ape->getMoveState() == PlayerStates::Run;
            },
            600))
            << areaName(to);
    }
}

// Cave to the area before: a fall into the lava.
TEST(AreaMoves, AFallIntoTheLavaLeavesTheCave) {
    MovesGame g;
    ASSERT_TRUE(g.ok) << g.problem;
    g.logic->switchArea(eArea::CAVE);
    const float caveGround = g.logic->currentYoffset + ConstantsMR::GROUND_HEIGHT;
    ASSERT_TRUE(g.framesUntil(
        [&] {
            return g.ape->getMoveState() == PlayerStates::Run &&
                   g.ape->getPosition().y < caveGround + 0.05f;
        },
        120));
    // The ground under him gives way, as at a lava pit: the floors' collision boxes go.
    for (MRScene* scene : g.game.find<SceneManager>()->activeSceneList()) {
        for (MRPlatforms& group : scene->platformGroups) {
            if (group.collision) {
                group.collision->setActive(false);
            }
        }
    }
    const int lava = g.stat(Stats::COLLISION_WITH_LAVA);
    EXPECT_TRUE(g.reaches(eArea::JUNGLE, 120));
    EXPECT_EQ(g.stat(Stats::COLLISION_WITH_LAVA), lava + 1);
}

// Treetop to the area before: a fall out of the treetop once the giraffe has no bounce
// left; with a bounce the giraffe throws him back up first.
TEST(AreaMoves, FallingOutOfTheTreetopEndsItOnceTheGiraffeHasNoBounceLeft) {
    for (int giraffeLevel : {0, 1}) {
        MovesGame g;
        ASSERT_TRUE(g.ok) << g.problem;
        g.game.find<ProfileManager>()->setData(ProfileData::giraffePowerup, giraffeLevel);
        g.logic->switchArea(eArea::TREE_TOP);
        const float treetopGround = g.logic->currentYoffset + ConstantsMR::GROUND_HEIGHT;
        // Nobody taps: he runs off the end of the treetop's rest floor between palms.
        const bool out = g.framesUntil(
            [&] {
                return g.logic->currentAreaType != eArea::TREE_TOP ||
                       g.stat(Stats::BOUNCES_GIRAFFE) > 0;
            },
            900);
        ASSERT_TRUE(out) << "giraffe level " << giraffeLevel;
        if (giraffeLevel == 0) {
            EXPECT_EQ(g.logic->currentAreaType, eArea::JUNGLE);
            EXPECT_EQ(g.stat(Stats::BOUNCES_GIRAFFE), 0);
            continue;
        }
        EXPECT_EQ(g.logic->currentAreaType, eArea::TREE_TOP) << "the giraffe's bounce";
        EXPECT_EQ(g.stat(Stats::BOUNCES_GIRAFFE), 1);
        EXPECT_GT(g.ape->getPosition().y, treetopGround - 0.6f);
        EXPECT_TRUE(g.reaches(eArea::JUNGLE, 900)) << "no bounce left the second time";
        EXPECT_EQ(g.stat(Stats::BOUNCES_GIRAFFE), 1);
    }
}

// Underwater to the area before: the water crocodile's bite.
TEST(AreaMoves, TheWaterCrocodilesBiteThrowsTheApeOutOfTheWater) {
    MovesGame g;
    ASSERT_TRUE(g.ok) << g.problem;
    g.logic->switchArea(eArea::UNDERWATER);
    engine::SceneObject* crocObject = g.game.scene().find("WaterCrocodile");
    ASSERT_NE(crocObject, nullptr);
    crocObject->setActive(true);
    auto* croc = crocObject->getComponent<WaterCrocodile>();
    croc->finalAttack();
    EXPECT_TRUE(g.reaches(eArea::JUNGLE, 120));
    EXPECT_FALSE(crocObject->activeSelf()) << "the crocodile stays in the water";
}

// Any area to the starting one: a full reset of the run.
TEST(AreaMoves, AFullResetGoesBackToTheStartingArea) {
    for (eArea from : {eArea::CAVE, eArea::TREE_TOP, eArea::UNDERWATER, eArea::BEACH}) {
        MovesGame g;
        ASSERT_TRUE(g.ok) << g.problem;
        g.logic->switchArea(from);
        g.frames(5);
        g.logic->restart(false, true);
        EXPECT_EQ(g.logic->currentAreaType, g.logic->startingArea) << areaName(from);
        EXPECT_TRUE(g.logic->getArea(g.logic->startingArea)->isActive()) << areaName(from);
        EXPECT_FALSE(g.logic->getArea(from)->isActive()) << areaName(from);
    }
}

// The Jungle's and the Beach's rocket pieces: once the player has been in the Cave and
// under water, the rocket a piece brings takes him to the other primary area.
TEST(AreaMoves, TheRocketPiecesCarryTheApeBetweenTheJungleAndTheBeach) {
    MovesGame g;
    ASSERT_TRUE(g.ok) << g.problem;
    auto* stats = g.game.find<GameStats>();
    stats->addValue(Stats::ACCESS_CAVE, 1);
    stats->addValue(Stats::ACCESS_UNDERWATER, 1);
    auto* scenes = g.game.find<SceneManager>();
    for (eArea to : {eArea::BEACH, eArea::JUNGLE}) {
        const eArea from = g.logic->currentAreaType;
        MRScene* piece = nullptr;
        for (MRScene* s : scenes->scenesDict().at({static_cast<int>(from), 0, 1})) {
            for (const MRScenePiece& p : s->pickups) {
                piece = p.mrId == MRId::BEACH_ROCKET ? s : piece;
            }
        }
        ASSERT_NE(piece, nullptr) << "no rocket piece in the " << areaName(from);
        // Far enough into the run for the next rocket, laid out just ahead of the ape.
        stats->setValue(Stats::DISTANCE, stats->getValue(Stats::DISTANCE) + 500);
        float cursor = g.ape->getPosition().x - 8.0f;
        ASSERT_NE(scenes->addScene(*piece, cursor, true), nullptr);
        EXPECT_TRUE(g.reaches(to, 900)) << "from the " << areaName(from);
        g.frames(300);
    }
}
