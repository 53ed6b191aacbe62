/*
 * Checks what an obstacle does when the ape hits it: the bananas it pays, its looks and collider,
 * the statistics it moves and the areas it opens. The tests start a run, set up one obstacle and
 * then call onPlayerHit or countObstacleStat directly, so no result depends on the physics finding
 * a collision. Table tests build a new harness for each row, because statistics, live objects and
 * the area would otherwise carry over into the next one.
 */
#include <gtest/gtest.h>

#include "game/objects/Obstacle.h"
#include "objects/ObstacleHarness.h"

using namespace mr;
using mr::test::ObstacleHarness;

namespace {

// A plain obstacle as a template would give it, standing on the ground ahead of the ape.
Obstacle& plainObstacle(ObstacleHarness& h, MRId id, int bananas, bool kills, float x = 6.0f) {
    auto& o = h.game.scene().createObject("Obstacle");
    // Kept inactive until the id, the payment and the collider are set, so activation meets a
    // finished obstacle. After that reset comes before onInit, as in the harness's place.
    o.setActive(false);
    o.setTag("Obstacle");
    o.setPosition({x, -2.64f, 0.0f});
    auto& obstacle = o.addComponent<Obstacle>(h.game);
    obstacle.mrId = id;
    obstacle.bananas = bananas;
    obstacle.killonHit = kills;
    // The box is lifted by half its height, so its lower edge rests on the ground line: -2.64 +
    // 0.3 - 0.3 = -2.64.
    o.addComponent<engine::BoxTrigger>(h.game.engine().triggers(), engine::Vec2{0.0f, 0.3f},
                                       engine::Vec2{0.6f, 0.6f});
    o.setActive(true);
    obstacle.reset();
    obstacle.onInit();
    return obstacle;
}

// The bar is filled first so that dashAction has a dash to spend. A failed ASSERT only leaves this
// helper: the test is marked as failed, but the caller carries on.
void dash(ObstacleHarness& h) {
    h.powerups->setPowerDashFull();
    ASSERT_TRUE(h.mc().dashAction());
    ASSERT_TRUE(h.character->isTackling());
}

}  // namespace

TEST(Obstacle, BananasArePaidInAtMostFivePickupsAndOnlyWhereTheRulesAllow) {
    struct Case {
        const char* name;
        MRId id;
        int bananas;
        bool kills;
        bool dashing;
        // Score bananas expected on the active list right after the hit.
        int pickups;
        // Worth before the run's multiplier: 12 bananas in five pickups give 12 / 5 = 2 each, so
        // 10 here and 20 in the statistic.
        int grabbed;
    };
    const Case cases[] = {
        {"twelve: five pickups worth two, the rest is lost", MRId::ROCK, 12, false, false, 5, 10},
        {"four: four pickups worth one", MRId::ROCK, 4, false, false, 4, 4},
        {"killing obstacle without the banana dash", MRId::ROCK, 5, true, false, 0, 0},
        {"killing obstacle dashed without the banana dash", MRId::ROCK, 5, true, true, 0, 0},
        {"the banana rock pays even though it kills", MRId::BANANA_ROCK, 3, true, false, 3, 3},
        {"nothing to pay", MRId::ROCK, 0, false, false, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ObstacleHarness h;
        h.startRun();
        if (c.dashing) {
            dash(h);
        }
        Obstacle& o = plainObstacle(h, c.id, c.bananas, c.kills);
        o.onPlayerHit(false);
        EXPECT_EQ(h.countLive(MRId::BANANA_SCORE), c.pickups);
        // Every run pays its bananas twice over (the run's power-up multiplier).
        ASSERT_EQ(h.powerups->getPowerUpBananaMultiplier(), 2);
        EXPECT_EQ(h.stats->getValue(Stats::GRABBED_BANANAS), c.grabbed * 2);
        // Holds in every row, since the one row that dashes pays nothing at all.
        EXPECT_EQ(h.stats->getValue(Stats::GRABBED_BANANAS_DASH), 0);
        for (const MRObject* b : h.spawner->activeList()) {
            if (b->mrId == MRId::BANANA_SCORE) {
                const engine::Vec3 d = b->gameObject().position() - o.gameObject().position();
                // No frame has run since the hit, so the bananas are still where they appeared,
                // within 0.2 of the obstacle. Squares are compared to spare the root, and the
                // small addend absorbs rounding at the rim.
                EXPECT_LE(d.x * d.x + d.y * d.y + d.z * d.z, 0.2f * 0.2f + 1e-5f);
            }
        }
    }
}

TEST(Obstacle, AHitSwitchesTheLooksAndTheColliderUntilReuse) {
    ObstacleHarness h;
    h.startRun();
    Obstacle& o = plainObstacle(h, MRId::ROCK, 0, false);
    auto& live = h.game.scene().createObject("Live", &o.gameObject());
    auto& dead = h.game.scene().createObject("Dead", &o.gameObject());
    o.liveSprite = &live;
    o.deathSprite = &dead;
    o.destructionSoundId = 16;
    // plainObstacle ran its reset before the two sprites were assigned, so another one is needed
    // to bring them into the starting state.
    o.reset();
    EXPECT_TRUE(live.activeSelf());
    EXPECT_FALSE(dead.activeSelf());
    o.onPlayerHit(false);
    EXPECT_FALSE(o.collider()->enabled());
    EXPECT_FALSE(live.activeSelf());
    EXPECT_TRUE(dead.activeSelf());
    EXPECT_TRUE(h.heard("BreakRock"));
    EXPECT_GT(h.camera->shakeDuration(), 0.0f);
    // Counted before the reset, so the last check of alreadyCollided covers an obstacle that has
    // been both hit and counted.
    o.countObstacleStat(true);
    o.reset();
    EXPECT_TRUE(o.collider()->enabled());
    EXPECT_TRUE(live.activeSelf());
    EXPECT_FALSE(dead.activeSelf());
    EXPECT_FALSE(o.alreadyCollided);
}

TEST(Obstacle, StatisticsAreCountedOncePerObstacleByItsId) {
    struct Case {
        MRId id;
        bool destroyed;
        bool dashing;
        Stats own;  // NONE: no statistic of its own
        int ownCount;
        // Whether the shared obstacle counters move as well.
        bool generic;
    };
    // The two ROCK rows differ only in `destroyed`: the rock's own counter needs the rock broken,
    // while the shared collision counter moves either way. The castle and the crab count on their
    // own even when they are left standing.
    const Case cases[] = {
        {MRId::ROCK, true, false, Stats::COLLISION_WITH_ROCKS, 1, true},
        {MRId::ROCK, false, false, Stats::COLLISION_WITH_ROCKS, 0, true},
        {MRId::SPIKE, true, true, Stats::COLLISION_WITH_STALACTITAS, 1, true},
        {MRId::SPIDER_WEB, true, false, Stats::COLLISION_WITH_WEBS, 1, false},
        {MRId::BEACH_CASTLE, false, false, Stats::COLLISION_WITH_BEACH_CASTLE, 1, false},
        {MRId::BEACH_CRAB_STATIC, false, false, Stats::COLLISION_WITH_CRABS, 1, true},
        {MRId::PIG_ROCK, true, false, Stats::COLLISION_WITH_HOG_ROCKS, 1, false},
        {MRId::BEACH_COCO, true, false, Stats::COLLISION_WITH_BEACH_COCONUT, 1, true},
        {MRId::AZTEC, true, true, Stats::NONE, 0, true},
        {MRId::LOG, true, false, Stats::NONE, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.id));
        ObstacleHarness h;
        h.startRun();
        if (c.dashing) {
            dash(h);
        }
        Obstacle& o = plainObstacle(h, c.id, 0, false);
        o.countObstacleStat(c.destroyed);
        o.countObstacleStat(c.destroyed);  // the next physics step reports again
        // NONE stands for the absence of a counter, so there is nothing to read for it.
        if (c.own != Stats::NONE) {
            EXPECT_EQ(h.stats->getValue(c.own), c.ownCount);
        }
        EXPECT_EQ(h.stats->getValue(Stats::COLLISION_WITH_OBSTACLES), c.generic ? 1 : 0);
        EXPECT_EQ(h.stats->getValue(Stats::DESTROYED_OBSTACLES), c.generic && c.destroyed ? 1 : 0);
        // Tackling depends on the dash and not on the destruction. The SPIKE row thus moves all
        // four counters by one, the LOG row none of them.
        EXPECT_EQ(h.stats->getValue(Stats::TACKLED_OBSTACLES), c.generic && c.dashing ? 1 : 0);
    }
}

TEST(Obstacle, TheSlowBarrelGivesOneBananaOnce) {
    ObstacleHarness h;
    h.startRun();
    Obstacle& o = plainObstacle(h, MRId::SLOW_BARREL, 0, false);
    // The obstacle holds 0 bananas and is never hit here, so the banana comes from the counting
    // itself; the second call must add neither a count nor a banana.
    o.countObstacleStat(true);
    o.countObstacleStat(true);
    EXPECT_EQ(h.stats->getValue(Stats::COLLISION_WITH_SLOWBARREL), 1);
    // One banana, at the run's multiplier of 2.
    EXPECT_EQ(h.stats->getValue(Stats::GRABBED_BANANAS), 2);
    EXPECT_EQ(h.stats->getValue(Stats::COLLISION_WITH_OBSTACLES), 0);
}

TEST(Obstacle, AnAreaEntranceSwitchesTheRunOnlyWhenDashedOrSurvived) {
    struct Case {
        const char* name;
        MRId id;
        bool dashing;
        // Handed to onPlayerHit, where true means that the ape lives through the hit.
        bool survives;
        eArea area;
    };
    const Case cases[] = {
        {"cave dashed", MRId::CAVE, true, false, eArea::CAVE},
        {"cave with an extra life", MRId::CAVE, false, true, eArea::CAVE},
        {"cave head-on", MRId::CAVE, false, false, eArea::JUNGLE},
        {"pipe dashed", MRId::PIPE, true, false, eArea::UNDERWATER},
        {"pipe head-on", MRId::PIPE, false, false, eArea::JUNGLE},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ObstacleHarness h;
        h.startRun();
        if (c.dashing) {
            dash(h);
        }
        Obstacle& o = plainObstacle(h, c.id, 0, false);
        o.onPlayerHit(c.survives);
        // Leaves room for a switch that is carried out by the frame update and not inside
        // onPlayerHit.
        h.frames(2);
        // A run starts in the jungle, so JUNGLE in the table means that the entrance did not open.
        EXPECT_EQ(h.logic->currentAreaType, c.area);
    }
}
