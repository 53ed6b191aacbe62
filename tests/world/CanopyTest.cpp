#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <string>
#include <vector>

#include "assembly/MainSceneGame.h"
#include "game/core/ConstantsMR.h"
#include "game/core/GameStats.h"
#include "game/objects/Animal.h"
#include "game/objects/Balloon.h"
#include "game/objects/ObjectManager.h"
#include "game/objects/PoolManager.h"
#include "game/player/MRCamera.h"
#include "game/player/MoveController.h"
#include "game/world/CanopyManager.h"
#include "game/world/CanopyRope.h"
#include "game/world/ContentValidator.h"
#include "game/world/MRScene.h"
#include "game/world/SceneManager.h"
#include "game/world/SpawnManager.h"

using namespace mr;

// The allocation counter of this test executable (support/AllocationCounter.h, included by
// one other source of it): the same inline variables, seen from here.
inline std::atomic<long> g_allocations{0};
inline std::atomic<bool> g_counting{false};

namespace {

constexpr float kDegToRad = 3.14159265358979f / 180.0f;

// The shipped game, running, with the canopy of the main scene and the ape's fast sounds
// heard. Ropes are laid around the ape, who stands still between the checks (no frames run
// unless a check asks for them).
struct CanopyGame {
    CanopyGame() {
        ok = g.problem.empty() && g.ape && g.startRunByTap();
        canopy = g.game.find<CanopyManager>();
        ok = ok && canopy;
        if (ok) {
            g.ape->links.playFastSound = [this](std::string_view s) { sounds.emplace_back(s); };
            // A whole number, so distances built from it are exact.
            x0 = std::floor(g.ape->getPosition().x);
        }
    }

    int ropeChanges() const {
        return g.game.find<GameStats>()->getValue(Stats::CANOPY_ROPE_CHANGED);
    }
    int vineSounds() const {
        int n = 0;
        for (const std::string& s : sounds) {
            n += s == "SnakeHitVine" ? 1 : 0;
        }
        return n;
    }
    // Feet at a height that catches a rope at `ropeHeight` (1 below it, inside 0.8..1.2).
    static engine::Vec2 feetUnder(float x, float ropeHeight) { return {x, ropeHeight - 1.0f}; }
    void tick(float dt) {
        g.game.globals().customDt = dt;
        canopy->updateCanopy();
    }

    test::MainSceneGame g;
    CanopyManager* canopy = nullptr;
    std::vector<std::string> sounds;
    float x0 = 0.0f;
    bool ok = false;
};

}  // namespace

// A scene pole within 1 unit in x of a standing pole is not added, unless the pole added
// just before it was a start pole; a skipped pole leaves that mark as it was.
TEST(Canopy, APoleTooCloseToAnotherIsSkippedUnlessTheLastWasAStartPole) {
    struct Pole {
        float dx;
        bool start;
    };
    struct Case {
        const char* name;
        std::vector<Pole> poles;
        std::size_t standing;
    };
    const Case cases[] = {
        {"0.9 apart", {{0.0f, false}, {0.9f, false}}, 1},
        {"1 apart", {{0.0f, false}, {1.0f, false}}, 2},
        {"0.9 to the left", {{0.0f, false}, {-0.9f, false}}, 1},
        {"after a start pole", {{0.0f, true}, {0.5f, false}}, 2},
        {"after a scene pole after a start pole", {{0.0f, true}, {0.5f, false}, {0.7f, false}}, 2},
        {"a skipped pole keeps the start mark", {{0.0f, false}, {6.0f, true}, {0.3f, false}}, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CanopyGame t;
        ASSERT_TRUE(t.ok);
        for (const Pole& p : c.poles) {
            t.canopy->addPole({t.x0 + p.dx, -2.64f, 0.0f}, p.start);
        }
        EXPECT_EQ(t.canopy->poles().size(), c.standing);
    }
}

// The snake placed at (x, y): the first start pole stands at (x, y - 2.81) and the first
// start rope runs level from (x, y - 0.38) to (x + 6, y - 0.38), with the next pole at its
// right end; while the start canopy grows, one 6-unit section is added per frame until its
// last pole is beyond the camera's right edge.
TEST(Canopy, TheStartCanopyHangsBelowTheSnakeWithPolesEverySixUnits) {
    CanopyGame t;
    ASSERT_TRUE(t.ok);
    const engine::Vec3 snake{t.x0 + 3.0f, 0.5f, 0.0f};
    t.canopy->showStartCanopy(snake);
    ASSERT_EQ(t.canopy->poles().size(), 2u);
    ASSERT_EQ(t.canopy->ropes().size(), 1u);
    const engine::Vec3 pole = t.canopy->poles()[0]->gameObject().position();
    EXPECT_FLOAT_EQ(pole.x, snake.x);
    EXPECT_NEAR(pole.y, snake.y - 2.81f, 1e-5f);
    EXPECT_FLOAT_EQ(t.canopy->poles()[1]->gameObject().position().x, snake.x + 6.0f);
    const CanopyRope& rope = *t.canopy->ropes()[0];
    EXPECT_FLOAT_EQ(rope.startPoint.x, snake.x);
    EXPECT_FLOAT_EQ(rope.startPoint.y, snake.y - 0.38f);
    EXPECT_FLOAT_EQ(rope.endPoint.x, snake.x + 6.0f);
    EXPECT_FLOAT_EQ(rope.endPoint.y, snake.y - 0.38f);
    EXPECT_TRUE(t.canopy->isStartingCanopy());

    const float right = t.g.game.find<MRCamera>()->cameraRight;
    int frames = 0;
    for (; frames < 20 && t.canopy->lastStartPolePosition < right; ++frames) {
        const std::size_t before = t.canopy->ropes().size();
        t.tick(0.0f);
        EXPECT_EQ(t.canopy->ropes().size(), before + 1) << "one section per frame";
    }
    EXPECT_GE(t.canopy->lastStartPolePosition, right);
    t.tick(0.0f);
    EXPECT_EQ(t.canopy->ropes().size(), 1u + static_cast<std::size_t>(frames)) << "no more";
    for (std::size_t i = 1; i < t.canopy->ropes().size(); ++i) {
        EXPECT_FLOAT_EQ(t.canopy->ropes()[i]->startPoint.x, t.canopy->ropes()[i - 1]->endPoint.x);
    }
}

// The first rope of the snake's scenes ends the start canopy: it is joined to the last
// start rope by a bridging rope, and no more start sections grow.
TEST(Canopy, TheFirstSceneRopeIsBridgedToTheLastStartRope) {
    CanopyGame t;
    ASSERT_TRUE(t.ok);
    t.canopy->showStartCanopy({t.x0, 0.5f, 0.0f});
    const engine::Vec2 lastEnd = t.canopy->ropes().back()->endPoint;
    // Through the scene layout's link, as a laid-out scene hands its ropes over.
    auto* spawner = t.g.game.find<SpawnManager>();
    ASSERT_TRUE(spawner->addCanopyRope);
    spawner->addCanopyRope({lastEnd.x + 9.0f, 1.0f}, {lastEnd.x + 3.0f, 0.4f});
    ASSERT_EQ(t.canopy->ropes().size(), 3u);
    const CanopyRope& scene = *t.canopy->ropes()[1];
    EXPECT_FLOAT_EQ(scene.startPoint.x, lastEnd.x + 3.0f) << "ordered left to right";
    EXPECT_FLOAT_EQ(scene.startPoint.y, 0.4f);
    const CanopyRope& bridge = *t.canopy->ropes()[2];
    EXPECT_FLOAT_EQ(bridge.startPoint.x, lastEnd.x);
    EXPECT_FLOAT_EQ(bridge.startPoint.y, lastEnd.y);
    EXPECT_FLOAT_EQ(bridge.endPoint.x, scene.startPoint.x);
    EXPECT_FLOAT_EQ(bridge.endPoint.y, scene.startPoint.y);
    EXPECT_FALSE(t.canopy->isStartingCanopy());
    t.tick(0.0f);
    EXPECT_EQ(t.canopy->ropes().size(), 3u);
    spawner->addCanopyRope({lastEnd.x + 9.0f, 1.0f}, {lastEnd.x + 15.0f, 1.0f});
    EXPECT_EQ(t.canopy->ropes().size(), 4u) << "later ropes are not bridged";
}

// Moving from a rope onto one that continues it (its left end less than 1 away in x and
// less than 0.1 in y from the last right end) counts no rope change and plays no sound; a
// gap of 1 or more, or a step of 0.1 or more, counts one. The first rope always counts.
TEST(Canopy, OnlyARopeThatDoesNotContinueTheLastCountsAsAChange) {
    struct Case {
        float dx, dy;
        int counted;
    };
    const Case cases[] = {{0.0f, 0.0f, 0}, {0.5f, 0.05f, 0}, {0.99f, -0.09f, 0}, {1.0f, 0.0f, 1},
                          {0.5f, 0.1f, 1}, {0.5f, -0.1f, 1}, {2.0f, 0.5f, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "dx " << c.dx << " dy " << c.dy);
        CanopyGame t;
        ASSERT_TRUE(t.ok);
        const float end = t.x0 + 4.0f;
        t.canopy->addRope({t.x0 - 4.0f, 1.0f}, {end, 1.0f}, false);
        t.canopy->addRope({end + c.dx, 1.0f + c.dy}, {end + 8.0f, 1.0f + c.dy}, false);
        ASSERT_TRUE(t.canopy->checkRopeCollision(CanopyGame::feetUnder(t.x0, 1.0f)));
        EXPECT_EQ(t.ropeChanges(), 1);
        EXPECT_EQ(t.vineSounds(), 1);
        // The ape runs off the first rope and falls onto the second.
        EXPECT_FALSE(t.canopy->isOnRope(end + 0.01f));
        ASSERT_TRUE(
            t.canopy->checkRopeCollision(CanopyGame::feetUnder(end + c.dx + 0.5f, 1.0f + c.dy)));
        EXPECT_EQ(t.canopy->currentRope(), t.canopy->ropes()[1]);
        EXPECT_EQ(t.ropeChanges(), 1 + c.counted);
        EXPECT_EQ(t.vineSounds(), 1 + c.counted);
    }
}

// Right after a jump off a rope, that rope cannot be caught again for 0.3 s, even when the
// ape falls back onto it; after 0.3 s it can, and that counts as a rope change.
TEST(Canopy, ARopeJumpedOffCannotBeCaughtForThreeTenthsOfASecond) {
    CanopyGame t;
    ASSERT_TRUE(t.ok);
    t.canopy->addRope({t.x0 - 10.0f, 1.0f}, {t.x0 + 10.0f, 1.0f}, false);
    const engine::Vec2 feet = CanopyGame::feetUnder(t.x0, 1.0f);
    ASSERT_TRUE(t.canopy->checkRopeCollision(feet));
    t.canopy->loseRope(true, false);
    EXPECT_EQ(t.canopy->currentRope(), nullptr);
    EXPECT_FLOAT_EQ(t.canopy->ropeAvoidTimer(), 0.3f);
    EXPECT_FALSE(t.canopy->checkRopeCollision(feet)) << "at once";
    t.tick(0.1f);
    t.tick(0.1f);
    t.tick(0.09f);
    EXPECT_FALSE(t.canopy->checkRopeCollision(feet)) << "after 0.29 s";
    EXPECT_EQ(t.ropeChanges(), 1);
    t.tick(0.02f);
    EXPECT_TRUE(t.canopy->checkRopeCollision(feet)) << "after 0.31 s";
    EXPECT_EQ(t.ropeChanges(), 2) << "the same rope caught again counts";
    EXPECT_EQ(t.vineSounds(), 2);
}

// Catching: the rope must span the ape's x and lie 0.8 to 1.2 above his feet; a miss
// changes nothing.
TEST(Canopy, ARopeIsCaughtBetweenPointEightAndOnePointTwoAboveTheFeet) {
    struct Case {
        float above;
        float dx;
        bool caught;
    };
    const Case cases[] = {{0.8f, 0.0f, true},   {1.2f, 0.0f, true},   {1.0f, 0.0f, true},
                          {0.75f, 0.0f, false}, {1.25f, 0.0f, false}, {1.0f, 5.5f, false},
                          {1.0f, -5.5f, false}, {1.0f, 5.0f, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "above " << c.above << " dx " << c.dx);
        CanopyGame t;
        ASSERT_TRUE(t.ok);
        t.canopy->addRope({t.x0 - 5.0f, 1.0f}, {t.x0 + 5.0f, 1.0f}, false);
        EXPECT_EQ(t.canopy->checkRopeCollision({t.x0 + c.dx, 1.0f - c.above}), c.caught);
        EXPECT_EQ(t.canopy->currentRope() != nullptr, c.caught);
        EXPECT_EQ(t.ropeChanges(), c.caught ? 1 : 0);
    }
}

// After a fast fall from a rope at height 5, a rope at 4.3 is passed through (less than
// 0.8 below) and one at 4.2 is caught; the gap is forgotten once a rope is caught.
TEST(Canopy, AfterAFastFallOnlyARopeAtLeastPointEightLowerIsCaught) {
    struct Case {
        float lower;
        bool caught;
    };
    for (const Case& c : {Case{4.3f, false}, Case{4.2f, true}, Case{3.0f, true}}) {
        SCOPED_TRACE(c.lower);
        CanopyGame t;
        ASSERT_TRUE(t.ok);
        t.canopy->addRope({t.x0 - 10.0f, 5.0f}, {t.x0 + 10.0f, 5.0f}, false);
        t.canopy->addRope({t.x0 - 10.0f, c.lower}, {t.x0 + 10.0f, c.lower}, false);
        ASSERT_TRUE(t.canopy->checkRopeCollision(CanopyGame::feetUnder(t.x0, 5.0f)));
        t.canopy->loseRope(true, true);
        EXPECT_EQ(t.canopy->checkRopeCollision(CanopyGame::feetUnder(t.x0, c.lower)), c.caught);
    }
    // A plain jump sets no gap: the rope at 4.3 is caught.
    CanopyGame t;
    ASSERT_TRUE(t.ok);
    t.canopy->addRope({t.x0 - 10.0f, 5.0f}, {t.x0 + 10.0f, 5.0f}, false);
    t.canopy->addRope({t.x0 - 10.0f, 4.3f}, {t.x0 + 10.0f, 4.3f}, false);
    ASSERT_TRUE(t.canopy->checkRopeCollision(CanopyGame::feetUnder(t.x0, 5.0f)));
    t.canopy->loseRope(true, false);
    EXPECT_TRUE(t.canopy->checkRopeCollision(CanopyGame::feetUnder(t.x0, 4.3f)));
}

// The riding speed follows the slope of the rope held: 1.2 below -10 degrees, 1 - 0.2 x
// min(r, 10) / 10 otherwise; without a rope the last factor stays.
TEST(Canopy, TheRidingSpeedFactorFollowsTheRopesSlope) {
    struct Case {
        float degrees;
        float factor;
    };
    const Case cases[] = {{-15.0f, 1.2f}, {-10.0f, 1.2f}, {-5.0f, 1.1f}, {0.0f, 1.0f},
                          {5.0f, 0.9f},   {10.0f, 0.8f},  {30.0f, 0.8f}};
    CanopyGame t;
    ASSERT_TRUE(t.ok);
    EXPECT_FLOAT_EQ(t.canopy->getSpeedMultiplier(), 1.0f) << "no rope after a reset";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.degrees);
        t.canopy->reset();
        const float a = c.degrees * kDegToRad;
        t.canopy->addRope({t.x0 - 1.0f, 1.0f},
                          {t.x0 - 1.0f + 10.0f * std::cos(a), 1.0f + 10.0f * std::sin(a)}, false);
        EXPECT_NEAR(t.canopy->ropes()[0]->rotation(), c.degrees, 1e-3f);
        ASSERT_TRUE(t.canopy->forceRope(t.x0));
        EXPECT_NEAR(t.canopy->getSpeedMultiplier(), c.factor, 1e-5f);
        t.canopy->loseRope(true, false);
        EXPECT_NEAR(t.canopy->getSpeedMultiplier(), c.factor, 1e-5f) << "kept without a rope";
    }
}

// A rope of length 10 with segment widths 4 and 3 and a filler of 1 is drawn as 4, 4 and
// then, with 2 left, the filler twice; the pieces lie along the rope, turned to its slope.
TEST(Canopy, ARopeIsDrawnWithTheLongestPieceThatFitsThenTheFiller) {
    CanopyGame t;
    ASSERT_TRUE(t.ok);
    auto* pool = t.g.game.find<PoolManager>();
    auto* rope =
        dynamic_cast<CanopyRope*>(pool->spawnObject(MRId::CANOPY_ROPE, {t.x0, 0.0f, 0.0f}, false));
    ASSERT_NE(rope, nullptr);
    rope->ropeSegments = {MRId::CANOPY_ROPE_SEGMENT1, MRId::CANOPY_ROPE_SEGMENT2,
                          MRId::CANOPY_ROPE_SEGMENT6};
    rope->ropeWidth = {4.0f, 3.0f, 1.0f};
    struct Case {
        float degrees;
        std::vector<MRId> ids;
        std::vector<float> centres;  // along the rope
    };
    const Case cases[] = {
        {0.0f,
         {MRId::CANOPY_ROPE_SEGMENT1, MRId::CANOPY_ROPE_SEGMENT1, MRId::CANOPY_ROPE_SEGMENT6,
          MRId::CANOPY_ROPE_SEGMENT6},
         {2.0f, 6.0f, 8.5f, 9.5f}},
        {20.0f,
         {MRId::CANOPY_ROPE_SEGMENT1, MRId::CANOPY_ROPE_SEGMENT1, MRId::CANOPY_ROPE_SEGMENT6,
          MRId::CANOPY_ROPE_SEGMENT6},
         {2.0f, 6.0f, 8.5f, 9.5f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.degrees);
        const float a = c.degrees * kDegToRad;
        const engine::Vec2 start{t.x0, 1.0f};
        const engine::Vec2 dir{std::cos(a), std::sin(a)};
        rope->configureRope(start, start + dir * 10.0f);
        ASSERT_EQ(rope->ropeParts().size(), c.ids.size());
        for (std::size_t i = 0; i < c.ids.size(); ++i) {
            const MRObject& part = *rope->ropeParts()[i];
            EXPECT_EQ(part.mrId, c.ids[i]) << i;
            const engine::Vec3 p = part.gameObject().position();
            EXPECT_NEAR(p.x, start.x + dir.x * c.centres[i], 1e-4f) << i;
            EXPECT_NEAR(p.y, start.y + dir.y * c.centres[i], 1e-4f) << i;
            EXPECT_NEAR(part.gameObject().transform().localRotation, c.degrees, 1e-3f) << i;
            EXPECT_EQ(part.gameObject().parent(), &rope->gameObject());
        }
        rope->resetRope();
        EXPECT_TRUE(rope->ropeParts().empty());
    }
    // A piece that is back in its pool is handed out again.
    rope->configureRope({t.x0, 1.0f}, {t.x0 + 4.0f, 1.0f});
    EXPECT_EQ(pool->instances(MRId::CANOPY_ROPE_SEGMENT1).size(), 2u);
}

// The content's rope: a start section of 6 is two pieces (4 and 2); a rope without length
// shows none, has no direction and reads its start height everywhere.
TEST(Canopy, TheShippedRopeDrawsAStartSectionInTwoPiecesAndNothingWithoutLength) {
    CanopyGame t;
    ASSERT_TRUE(t.ok);
    t.canopy->addRope({t.x0, 1.0f}, {t.x0 + 6.0f, 1.0f}, false);
    const CanopyRope& six = *t.canopy->ropes()[0];
    ASSERT_EQ(six.ropeParts().size(), 2u);
    EXPECT_EQ(six.ropeParts()[0]->mrId, MRId::CANOPY_ROPE_SEGMENT1);
    EXPECT_EQ(six.ropeParts()[1]->mrId, MRId::CANOPY_ROPE_SEGMENT2);
    t.canopy->addRope({t.x0, 2.0f}, {t.x0, 2.0f}, false);
    const CanopyRope& none = *t.canopy->ropes()[1];
    EXPECT_TRUE(none.ropeParts().empty());
    EXPECT_FLOAT_EQ(none.direction().x, 0.0f);
    EXPECT_FLOAT_EQ(none.direction().y, 0.0f);
    EXPECT_FLOAT_EQ(none.getRopeHigh(t.x0 + 50.0f), 2.0f);
}

// The height on a rope is its start's height plus the distance in x times the unit
// direction's y: for a rope from (0, 0) to (3, 4) that is 2.4 at x 3, not 4.
TEST(Canopy, TheHeightOnARopeUsesTheUnitDirection) {
    CanopyGame t;
    ASSERT_TRUE(t.ok);
    t.canopy->addRope({t.x0 + 3.0f, 4.0f}, {t.x0, 0.0f}, false);
    const CanopyRope& rope = *t.canopy->ropes()[0];
    EXPECT_FLOAT_EQ(rope.startPoint.x, t.x0);
    EXPECT_NEAR(rope.getRopeHigh(t.x0 + 3.0f), 2.4f, 1e-5f);
    EXPECT_NEAR(rope.getRopeHigh(t.x0 + 1.5f), 1.2f, 1e-5f);
    ASSERT_TRUE(t.canopy->forceRope(t.x0 + 1.0f));
    EXPECT_NEAR(t.canopy->getRopeHigh(t.x0 + 1.0f), 0.8f, 1e-5f);
}

// After a reset the snake scenes' difficulties run 0, 1, 2, 3, 4, then 0, 1, 2, 3, 3, 4
// over and over; the scene manager reads them through its link.
TEST(Canopy, TheSnakeScenesDifficultiesRunTheirTwoRows) {
    CanopyGame t;
    ASSERT_TRUE(t.ok);
    const std::vector<int> expected = {0, 1, 2, 3, 4, 0, 1, 2, 3, 3, 4, 0, 1, 2, 3, 3, 4, 0, 1};
    auto* scenes = t.g.game.find<SceneManager>();
    ASSERT_TRUE(scenes->canopyDifficulty);
    for (int round = 0; round < 2; ++round) {
        std::vector<int> got;
        for (std::size_t i = 0; i < expected.size(); ++i) {
            got.push_back(scenes->canopyDifficulty());
        }
        EXPECT_EQ(got, expected);
        t.canopy->reset();
    }
}

// Running past the right end of the rope held drops the ape in that same step: the answer
// is "no rope" and he is falling; the left end plays no part.
TEST(Canopy, RunningPastTheRightEndDropsTheApeInTheSameStep) {
    CanopyGame t;
    ASSERT_TRUE(t.ok);
    MoveController* controller = t.g.ape->moveController();
    ASSERT_NE(controller, nullptr);
    const float end = t.x0 + 2.0f;
    t.canopy->addRope({t.x0 - 2.0f, 1.0f}, {end, 1.0f}, false);
    ASSERT_TRUE(t.canopy->forceRope(t.x0));
    controller->setFalling(false);
    EXPECT_TRUE(t.canopy->isOnRope(t.x0 - 30.0f)) << "left of the left end";
    EXPECT_TRUE(t.canopy->isOnRope(end));
    EXPECT_FALSE(controller->isFalling());
    EXPECT_FALSE(t.canopy->isOnRope(end + 0.001f));
    EXPECT_TRUE(controller->isFalling());
    EXPECT_EQ(t.canopy->currentRope(), nullptr);
    EXPECT_FALSE(t.canopy->isOnRope(t.x0));
    EXPECT_EQ(t.canopy->ropeAvoidTimer(), 0.0f) << "running off is no jump";
}

// Touching ground on the snake: the rope spanning x becomes the current one, without a
// count; with none there nothing changes (the ape stays on the ground when none is held).
TEST(Canopy, TouchingGroundPutsTheApeOnTheRopeAboveWithoutACount) {
    CanopyGame t;
    ASSERT_TRUE(t.ok);
    MoveControllerLinks& links = t.g.ape->links;
    float height = -99.0f;
    EXPECT_FALSE(links.forceCanopyRope(t.x0, height)) << "no rope at all";
    EXPECT_FLOAT_EQ(height, -99.0f);
    t.canopy->addRope({t.x0 - 2.0f, 1.0f}, {t.x0 + 2.0f, 1.5f}, false);
    ASSERT_TRUE(links.forceCanopyRope(t.x0, height));
    EXPECT_NEAR(height, t.canopy->ropes()[0]->getRopeHigh(t.x0), 1e-6f);
    EXPECT_EQ(t.canopy->lastRope(), t.canopy->ropes()[0]);
    EXPECT_EQ(t.ropeChanges(), 0);
    EXPECT_TRUE(t.sounds.empty());
    EXPECT_FALSE(t.canopy->forceRope(t.x0 + 10.0f));
    EXPECT_EQ(t.canopy->currentRope(), t.canopy->ropes()[0]) << "the rope held stays";
}

// Behind the camera (its left edge - 1) ropes and poles go back to the pools; a ride's end
// drops what lies ahead and the balloons beyond the right edge; a reset or an area switch
// stores everything.
TEST(Canopy, RopesPolesAndBalloonsGoBackToThePools) {
    CanopyGame t;
    ASSERT_TRUE(t.ok);
    const auto* camera = t.g.game.find<MRCamera>();
    const float left = camera->cameraLeft;
    const float right = camera->cameraRight;
    t.canopy->addRope({left - 8.0f, 1.0f}, {left - 1.5f, 1.0f}, false);  // behind
    t.canopy->addRope({left - 8.0f, 1.5f}, {left + 1.0f, 1.5f}, false);  // on screen
    t.canopy->addRope({right - 2.0f, 1.0f}, {right + 4.0f, 1.0f}, false);
    t.canopy->addRope({right + 1.0f, 1.0f}, {right + 7.0f, 1.0f}, false);  // ahead
    for (float x : {left - 1.5f, left + 0.5f, right + 4.0f, right + 5.0f, right + 7.0f}) {
        t.canopy->addPole({x, -2.64f, 0.0f}, false);
    }
    auto* pool = t.g.game.find<PoolManager>();
    auto* near = dynamic_cast<Balloon*>(
        pool->spawnObject(MRId::BALLOON_SMALL, {right - 1.0f, 0.0f, 0.0f}, true));
    auto* far = dynamic_cast<Balloon*>(
        pool->spawnObject(MRId::BALLOON_BIG, {right + 3.0f, 0.0f, 0.0f}, true));
    ASSERT_TRUE(near && far);
    EXPECT_EQ(t.canopy->activeBalloons().size(), 2u) << "placed balloons register";
    const CanopyRope* behind = t.canopy->ropes()[0];

    t.tick(0.0f);
    EXPECT_EQ(t.canopy->ropes().size(), 3u);
    EXPECT_FALSE(behind->inUse);
    EXPECT_EQ(t.canopy->poles().size(), 4u);

    t.canopy->removeOffScreenObjects();
    ASSERT_EQ(t.canopy->ropes().size(), 2u) << "the rope starting ahead is dropped";
    // The largest right end left is right + 4: poles from right + 5 on go.
    EXPECT_EQ(t.canopy->poles().size(), 2u);
    EXPECT_TRUE(near->inUse);
    EXPECT_FALSE(far->inUse);
    EXPECT_EQ(t.canopy->activeBalloons().size(), 1u);
    EXPECT_EQ(t.canopy->currentRope(), nullptr);

    t.canopy->addRope({left, 1.0f}, {right, 1.0f}, false);
    t.g.logic->onSwitchArea.fire(eArea::BEACH);
    EXPECT_TRUE(t.canopy->ropes().empty());
    EXPECT_TRUE(t.canopy->poles().empty());
    EXPECT_TRUE(t.canopy->activeBalloons().empty());
    EXPECT_FALSE(near->inUse);
    for (MRObject* part : pool->instances(MRId::CANOPY_ROPE_SEGMENT1)) {
        EXPECT_FALSE(part->inUse);
    }
}

// A snake placed from the pool lays its start canopy at its position; one that goes back
// unridden ends the start canopy's growth.
TEST(Canopy, ThePlacedSnakeLaysItsStartCanopyAndEndsItWhenItGoesUnridden) {
    CanopyGame t;
    ASSERT_TRUE(t.ok);
    auto* pool = t.g.game.find<PoolManager>();
    const engine::Vec3 at{t.x0 + 4.0f, 0.6f, 0.0f};
    auto* snake = dynamic_cast<Snake*>(pool->spawnObject(MRId::ANIMAL_BEACH, at, true));
    ASSERT_NE(snake, nullptr);
    ASSERT_EQ(t.canopy->ropes().size(), 1u);
    EXPECT_FLOAT_EQ(t.canopy->ropes()[0]->startPoint.x, at.x);
    EXPECT_FLOAT_EQ(t.canopy->ropes()[0]->startPoint.y, at.y - 0.38f);
    EXPECT_TRUE(t.canopy->isStartingCanopy());
    snake->StoreIntoPool();
    EXPECT_FALSE(t.canopy->isStartingCanopy());
    const std::size_t ropes = t.canopy->ropes().size();
    t.tick(0.0f);
    EXPECT_EQ(t.canopy->ropes().size(), ropes) << "no more start sections";
}

namespace {

// How far the ape on the snake carries in a plain jump from a rope at `from` until his feet
// are back at the hanging height of a rope at `to` (jump 10.8, gravity -36), at `speed`.
float jumpReach(float from, float to, float speed) {
    const float v = ConstantsMR::JUMP_STRENGTH;
    const float g = -ConstantsMR::WORLD_GRAVITY;
    const float t = (v + std::sqrt(v * v + 2.0f * g * (from - to))) / g;
    return speed * t;
}

}  // namespace

// The shipped snake pieces: at least two per difficulty; each lays its rope line from its
// start to its end at the height where the start canopy's poles tie it (so the pieces and
// the start canopy join as one line), keeps its ropes and poles inside itself, and leaves
// no gap between ropes that a plain jump at the slowest speed of its difficulty cannot
// cross with half a unit to spare for the tap.
TEST(Canopy, TheSnakePiecesJoinAsOneLineWithJumpableGaps) {
    test::MainSceneGame g;
    ASSERT_EQ(g.problem, "");
    const float ground = 0.46f;
    const float line = ground + CanopyManager::START_POLE_BELOW_ROPE;
    const auto& dict = g.game.find<SceneManager>()->scenesDict();
    for (int d = 0; d <= 4; ++d) {
        const auto it =
            dict.find({static_cast<int>(eArea::BEACH), d, SceneManager::CANOPY_CATEGORY});
        ASSERT_NE(it, dict.end()) << "difficulty " << d;
        EXPECT_GE(it->second.size(), 2u) << "difficulty " << d;
        for (const MRScene* s : it->second) {
            SCOPED_TRACE(s->templateKey);
            ASSERT_FALSE(s->canopyRopes.empty());
            std::vector<MRSceneCanopyRope> ropes = s->canopyRopes;
            for (MRSceneCanopyRope& r : ropes) {
                if (r.endPos.x < r.startPos.x) {
                    std::swap(r.startPos, r.endPos);
                }
                EXPECT_GE(r.startPos.x, s->minX - 1e-4f);
                EXPECT_LE(r.endPos.x, s->maxX + 1e-4f);
            }
            std::sort(ropes.begin(), ropes.end(),
                      [](const auto& a, const auto& b) { return a.startPos.x < b.startPos.x; });
            EXPECT_NEAR(ropes.front().startPos.x, s->minX, 1e-4f);
            EXPECT_NEAR(ropes.front().startPos.y, line, 1e-4f);
            const auto last = std::max_element(
                ropes.begin(), ropes.end(),
                [](const auto& a, const auto& b) { return a.endPos.x < b.endPos.x; });
            EXPECT_NEAR(last->endPos.x, s->maxX, 1e-4f);
            EXPECT_NEAR(last->endPos.y, line, 1e-4f);
            engine::Vec2 reached = ropes.front().endPos;
            for (const MRSceneCanopyRope& r : ropes) {
                const float gap = r.startPos.x - reached.x;
                if (gap > 0.0f) {
                    const float reach =
                        jumpReach(reached.y, r.startPos.y, ContentValidator::slowestSpeedFor(d));
                    EXPECT_LE(gap, reach - 0.5f) << "gap at x " << reached.x;
                }
                if (r.endPos.x > reached.x) {
                    reached = r.endPos;
                }
            }
            for (const MRScenePiece& pole : s->canopyPoles) {
                EXPECT_EQ(pole.mrId, MRId::CANOPY_POLE_VISUAL);
                EXPECT_GE(pole.pos.x, s->minX - 1e-4f);
                EXPECT_LE(pole.pos.x, s->maxX + 1e-4f);
            }
        }
    }
}

// A steady ride allocates nothing: once the pools hold their pieces (and every rope has
// held as many segment pieces as it will, since the pieces move from rope to rope as
// children), laying ropes and poles, catching and leaving ropes and returning them behind
// the camera reuse what is there.
TEST(Canopy, ASteadyRideAllocatesNothing) {
    CanopyGame t;
    ASSERT_TRUE(t.ok);
    const float behind = t.g.game.find<MRCamera>()->cameraLeft - 30.0f;
    auto cycle = [&] {
        for (int i = 0; i < 4; ++i) {
            const float x = behind + 6.0f * static_cast<float>(i);
            t.canopy->addPole({x, -2.64f, 0.0f}, i == 0);
            t.canopy->addRope({x, 1.0f}, {x + 6.0f, 1.0f + 0.3f * static_cast<float>(i)}, i == 0);
        }
        t.canopy->checkRopeCollision(CanopyGame::feetUnder(behind + 1.0f, 1.0f));
        t.canopy->getSpeedMultiplier();
        t.canopy->isOnRope(behind + 2.0f);
        t.canopy->loseRope(true, true);
        t.canopy->getCurrentDifficulty();
        t.tick(0.1f);  // everything is behind the camera: back to the pools
        // What a frame does after the run's events: the objects enabled start.
        t.g.game.scene().runPendingStarts();
    };
    cycle();
    cycle();
    ASSERT_TRUE(t.canopy->ropes().empty());
    t.sounds.reserve(256);
    g_allocations = 0;
    g_counting = true;
    for (int i = 0; i < 200; ++i) {
        cycle();
    }
    g_counting = false;
    EXPECT_EQ(g_allocations.load(), 0);
    EXPECT_TRUE(t.canopy->ropes().empty());
}
