// The autoplay bot in each special mode, on real scene pieces of the content: it lets go
// of a liana inside the boost's angle, dashes from a liana up into the treetop and into a
// cave entrance when the power dash is ready, keeps clear of a pipe while the ape cannot
// swim, rides the boar through the boar's pieces, keeps the toucan under its height
// limit and swims through an underwater piece without drowning.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "game/bot/AutoPlayer.h"
#include "game/bot/PieceTrial.h"
#include "game/core/Game.h"
#include "game/core/GameLogic.h"
#include "game/objects/PoolManager.h"
#include "game/player/MainCharacter.h"
#include "game/player/MoveController.h"
#include "game/world/Area.h"
#include "support/TestSupport.h"

using namespace mr;

namespace {

PieceTrial::Setup setupFor(const std::string& key, eArea area, int category, float speed) {
    PieceTrial::Setup s;
    s.contentDir = test::contentDir();
    s.key = key;
    s.area = area;
    s.category = category;
    s.speed = speed;
    return s;
}

eArea areaOf(PieceTrial& t) {
    const auto* logic = t.game().find<GameLogic>();
    return logic ? logic->currentAreaType : eArea::NUMBER_OF_FLOORS;
}

}  // namespace

TEST(AutoPlayerModes, LetsGoOfALianaWithTheBoost) {
    // The liana of this piece hangs too high to reach from the ground: a bounce off the
    // flower before it carries the ape up to it.
    for (float speed : {4.2f, 7.1f}) {
        PieceTrial trial(setupFor("jungle/c1_d2_11", eArea::JUNGLE, 1, speed));
        bool wasOnRope = false;
        bool left = false;
        float angleBefore = 0.0f;
        float leftWith = 0.0f;
        float runSpeed = 0.0f;
        trial.onFrame = [&](PieceTrial& t) {
            const MoveController* mc = t.ape() ? t.ape()->moveController() : nullptr;
            if (!mc || left) {
                return;
            }
            if (mc->getMoveState() == PlayerStates::Rope) {
                wasOnRope = true;
                angleBefore = mc->ropeAngle();
            } else if (wasOnRope) {
                left = true;
                leftWith = mc->getVelocity().x;
                runSpeed = mc->getDesiredVelocity();
            }
        };
        const PieceTrial::Result r = trial.run();
        EXPECT_TRUE(r.passed) << "speed " << speed << ": " << r.how;
        ASSERT_TRUE(wasOnRope) << "speed " << speed << ": the bot never took the liana";
        ASSERT_TRUE(left) << "speed " << speed;
        EXPECT_GE(angleBefore, 14.0f) << "speed " << speed;
        EXPECT_LE(angleBefore, 54.0f) << "speed " << speed;
        // Twice the run speed, less what the speed approach has already taken off.
        EXPECT_GT(leftWith, 1.8f * runSpeed) << "speed " << speed;
        EXPECT_GE(trial.bot().counters().ropeBoosts, 1) << "speed " << speed;
    }
}

TEST(AutoPlayerModes, DashesFromALianaUpIntoTheTreetopWhenThePowerDashIsReady) {
    PieceTrial::Setup s = setupFor("jungle/c1_d2_11", eArea::JUNGLE, 1, 6.0f);
    s.dashReady = true;
    s.mayLeaveArea = true;
    PieceTrial trial(s);
    bool treetop = false;
    trial.onFrame = [&](PieceTrial& t) { treetop = treetop || areaOf(t) == eArea::TREE_TOP; };
    trial.run();
    EXPECT_TRUE(treetop);
    EXPECT_GE(trial.bot().counters().lianaDashes, 1);
}

TEST(AutoPlayerModes, DashesIntoACaveEntranceWhenThePowerDashIsReady) {
    PieceTrial::Setup s = setupFor("jungle/c1_d1_07", eArea::JUNGLE, 1, 4.2f);
    s.dashReady = true;
    s.mayLeaveArea = true;
    PieceTrial trial(s);
    bool cave = false;
    trial.onFrame = [&](PieceTrial& t) { cave = cave || areaOf(t) == eArea::CAVE; };
    const PieceTrial::Result r = trial.run();
    EXPECT_TRUE(cave) << r.how;
    EXPECT_GE(trial.bot().counters().entranceDashes, 1);
    EXPECT_TRUE(r.passed) << r.how;
}

TEST(AutoPlayerModes, APipeLeadsUnderWaterOnlyWhenTheApeCanSwim) {
    PieceTrial::Setup s = setupFor("jungle/c1_d1_08", eArea::JUNGLE, 1, 4.2f);
    s.dashReady = true;
    s.mayLeaveArea = true;
    PieceTrial trial(s);
    bool underwater = false;
    long framesUnderwater = 0;
    trial.onFrame = [&](PieceTrial& t) {
        if (areaOf(t) == eArea::UNDERWATER) {
            underwater = true;
            ++framesUnderwater;
        }
    };
    const PieceTrial::Result r = trial.run();
    const MainCharacter* ape = trial.ape();
    ASSERT_NE(ape, nullptr);
    if (!ape->profiles().find(CharacterProfileId::Water)) {
        // Without swimming the water behind the pipe drowns the ape: the bot goes over it.
        EXPECT_FALSE(underwater);
        EXPECT_TRUE(r.passed) << r.how;
    } else {
        EXPECT_TRUE(underwater);
        // Swimming on through the underwater world past the piece's end; no drowning.
        EXPECT_TRUE(r.passed) << r.how;
        EXPECT_GT(framesUnderwater, 60);
    }
}

TEST(AutoPlayerModes, RidesTheBoarThroughEveryBoarPieceOfTheCave) {
    for (const char* key : {"cave/c11_d0_25", "cave/c11_d2_29", "cave/c11_d4_33"}) {
        PieceTrial trial(setupFor(key, eArea::CAVE, 11, 8.7f));
        long onBoar = 0;
        long frames = 0;
        trial.onFrame = [&](PieceTrial& t) {
            ++frames;
            onBoar += t.ape() && t.ape()->getPlayerState() == PlayerState::Hog ? 1 : 0;
        };
        const PieceTrial::Result r = trial.run();
        EXPECT_TRUE(r.passed) << key << ": " << r.how;
        EXPECT_EQ(trial.ride(), MRId::ANIMAL_PIG) << key;
        EXPECT_EQ(onBoar, frames) << key << ": the piece is played on the boar all along";
    }
}

TEST(AutoPlayerModes, KeepsTheToucanUnderItsHeightLimit) {
    PieceTrial trial(setupFor("jungle/c10_d4_22", eArea::JUNGLE, 10, 8.7f));
    float highest = -1.0e9f;
    float ground = 0.0f;
    trial.onFrame = [&](PieceTrial& t) {
        const MoveController* mc = t.ape() ? t.ape()->moveController() : nullptr;
        if (mc && t.ape()->getPlayerState() == PlayerState::Toucan) {
            ground = mc->groundHeight();
            highest = std::max(highest, mc->position().y - ground);
        }
    };
    const PieceTrial::Result r = trial.run();
    if (!r.skipped.empty()) {
        GTEST_SKIP() << r.skipped;
    }
    EXPECT_TRUE(r.passed) << r.how;
    EXPECT_GT(trial.bot().counters().flaps, 3);
    // The limit holds a rising toucan at 4.04; one step may carry it a little over.
    EXPECT_LE(highest, MoveController::SCREEN_HEIGHT_LIMIT_TOUCAN + 0.15f);
    EXPECT_GT(highest, 0.5f) << "it flies";
}

TEST(AutoPlayerModes, SwimsThroughAnUnderwaterPieceWithoutDrowning) {
    for (const char* key : {"underwater/c1_d2_04", "underwater/c1_d4_08"}) {
        PieceTrial trial(setupFor(key, eArea::UNDERWATER, 1, 8.7f));
        bool swam = false;
        trial.onFrame = [&](PieceTrial& t) {
            const MoveController* mc = t.ape() ? t.ape()->moveController() : nullptr;
            swam = swam || (mc && mc->getMoveState() == PlayerStates::Swim);
        };
        const PieceTrial::Result r = trial.run();
        if (!r.skipped.empty()) {
            GTEST_SKIP() << r.skipped;
        }
        EXPECT_TRUE(r.passed) << key << ": " << r.how;
        EXPECT_TRUE(swam) << key;
        EXPECT_GT(trial.bot().counters().strokes, 0) << key;
    }
}

TEST(AutoPlayerModes, MountsTheBoarItMeetsAndRidesItOn) {
    // A cave piece on foot, with the cave's boar waiting on the ground ahead, where the
    // scene manager places it.
    PieceTrial trial(setupFor("cave/c1_d0_10", eArea::CAVE, 1, 6.0f));
    const PieceTrial::Result ready = trial.prepare();
    ASSERT_EQ(ready.how, "");
    ASSERT_EQ(ready.skipped, "");
    auto* pool = trial.game().find<PoolManager>();
    const auto* logic = trial.game().find<GameLogic>();
    ASSERT_NE(pool, nullptr);
    Area* cave = logic->getArea(eArea::CAVE);
    ASSERT_NE(cave, nullptr);
    ASSERT_EQ(cave->animal, MRId::ANIMAL_PIG);
    pool->spawnObject(MRId::ANIMAL_PIG,
                      {trial.pieceStart() + 4.0f, cave->AreaBottom + cave->getAnimalHeight(), 0.0f},
                      true);
    bool mounted = false;
    trial.onFrame = [&](PieceTrial& t) {
        mounted = mounted || (t.ape() && t.ape()->getPlayerState() == PlayerState::Hog);
    };
    const PieceTrial::Result r = trial.play();
    EXPECT_TRUE(mounted) << "the bot never got on the boar";
    EXPECT_TRUE(r.passed) << r.how;
    EXPECT_EQ(trial.ape()->getPlayerState(), PlayerState::Hog) << "still on it at the end";
}

TEST(AutoPlayerModes, JumpsTheCavesLavaPitsUntilItMeansToLeaveThroughOne) {
    // The cave is left only by falling into its lava: the bot crosses the pits of a piece
    // with two of them, or, once it has had enough of the cave, takes one out.
    for (const bool leave : {false, true}) {
        PieceTrial::Setup s = setupFor("cave/c1_d3_21", eArea::CAVE, 1, 5.2f);
        s.mayLeaveArea = true;
        PieceTrial trial(s);
        ASSERT_EQ(trial.prepare().how, "");
        trial.bot().leaveCaveAfter = leave ? 0.0f : 1.0e9f;
        bool leftCave = false;
        trial.onFrame = [&](PieceTrial& t) { leftCave = leftCave || areaOf(t) != eArea::CAVE; };
        const PieceTrial::Result r = trial.play();
        EXPECT_EQ(leftCave, leave) << (leave ? "stayed in the cave" : "fell out of the cave");
        if (!leave) {
            EXPECT_TRUE(r.passed) << r.how;  // out of the cave nothing is laid out by hand
        }
    }
}
