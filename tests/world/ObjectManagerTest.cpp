/*
 * Drives an ObjectManager inside a small built world and checks what it leaves behind: spawned
 * bananas, statistics, the frog chain, the sign at the best distance and the area switch after a
 * rocket landing. Inputs from the rest of the game are fed in through the `links` callbacks or by
 * setting state directly. Outcomes are read back from the spawner, the statistics, the scene or
 * the captured log. Every test builds its own harness, so nothing carries over from one to the
 * next.
 */
#include <gtest/gtest.h>

#include "engine/scene/Scene.h"
#include "game/objects/MRObject.h"
#include "objects/ObstacleHarness.h"
#include "world/WorldHarness.h"

using namespace mr;
using mr::test::ObstacleHarness;
using mr::test::WorldHarness;

TEST(ObjectManager, TheBananaTrailRunsFiveSubStepsPerFrame) {
    WorldHarness h;
    // 8 bananas at 0.03 s with 1/60 s frames: 3, 3, then the last 2.
    h.objects->setBananaCreator(8, 0.03f, 1.0f, 0.0f, 6.0f, 0.0f, 0.0f, 0.0f);
    std::vector<int> perFrame;
    int before = h.countLive(MRId::BANANA_SPAWN);
    for (int frame = 0; frame < 4; ++frame) {
        h.objects->updateBananaCreator(1.0f / 60.0f);
        const int now = h.countLive(MRId::BANANA_SPAWN);
        perFrame.push_back(now - before);
        before = now;
    }
    EXPECT_EQ(perFrame, (std::vector<int>{3, 3, 2, 0}));
    EXPECT_EQ(h.objects->bananaCreatorRemaining(), 0);
    // The trail lies ahead along the path: the last banana is 5 x 3 frames of motion away.
    float furthest = 0.0f;
    for (const MRObject* o : h.spawner->activeList()) {
        if (o->mrId == MRId::BANANA_SPAWN) {
            furthest = std::max(furthest, o->gameObject().position().x);
        }
    }
    // Start 1 plus speed 6 over 13 sub-steps of 1/60 s gives 2.3. At 0.03 s apart, the eighth
    // banana is due 0.21 s after the first, and 13 sub-steps (0.2167 s) are the first whole number
    // to reach that.
    EXPECT_NEAR(furthest, 1.0f + 6.0f * 13.0f / 60.0f, 1e-3f);
}

TEST(ObjectManager, PickingABananaCountsItByAreaWithTheMultipliers) {
    WorldHarness h;
    h.startRun();
    h.objects->links.bananaMultiplier = [] { return 2; };
    h.objects->links.powerUpBananaMultiplier = [] { return 3; };
    h.objects->links.magnetTime = [] { return 1.5f; };
    int valued = 0;
    // The id check in here proves nothing if the callback is not called; `valued` moving from 0 to
    // 6 shows that it was.
    h.objects->links.setScoreBananaValue = [&](MRObject& o, int v) {
        EXPECT_EQ(o.mrId, MRId::BANANA_SCORE);
        valued = v;
    };
    // One banana times the two multipliers, 2 and 3, makes the 6 expected in the score object and
    // the statistics alike.
    h.objects->onPickBanana({1.0f, 0.0f, 0.0f}, 1, true);
    EXPECT_EQ(valued, 6);
    EXPECT_EQ(h.stats->getValue(Stats::GRABBED_BANANAS), 6);
    EXPECT_EQ(h.stats->getValue(Stats::GRABBED_BANANAS_JUNGLE), 6);
    EXPECT_EQ(h.stats->getValue(Stats::GRABBED_BANANAS_MAGNET), 6);
    EXPECT_EQ(h.stats->getValue(Stats::GRABBED_BANANAS_SNAKE), 0);
    EXPECT_EQ(h.stats->getValue(Stats::GRABBED_BANANAS_AFTER_REVIVE), 0);
    EXPECT_EQ(h.countLive(MRId::BANANA_SCORE), 1);
    EXPECT_EQ(h.particles->activePool().size(), 1u);
}

// The chain reads the ape's last obstacle, as the contact dispatch leaves it.
TEST(ObjectManager, FrogsInARowAreCountedUntilTheApeTouchesGround) {
    ObstacleHarness h;
    h.startRun();
    h.character->lastHitId = MRId::NOT_ASSIGNED;
    h.objects->jumpOnFrogBananas(0.0f);  // the first frog: nothing before it
    h.character->lastHitId = MRId::BEACH_FROG;
    h.objects->jumpOnFrogBananas(0.0f);
    EXPECT_EQ(h.stats->getValue(Stats::CONSECUTIVE_FROGS), 2);
    h.objects->jumpOnFrogBananas(0.0f);
    EXPECT_EQ(h.stats->getValue(Stats::CONSECUTIVE_FROGS), 3);
    h.character->lastHitId = MRId::NOT_ASSIGNED;  // landed on a platform
    // With no frog as the last obstacle this jump starts a new chain, which leaves the counter at
    // 0.
    h.objects->jumpOnFrogBananas(0.0f);
    EXPECT_EQ(h.objects->consecutiveFrogs(), 0);
}

TEST(ObjectManager, TheBestDistanceSignStandsWhereTheRunReachesTheBest) {
    for (int best : {0, 250}) {
        WorldHarness h;
        auto& sign = h.game.scene().createObject("Sign");
        sign.setActive(false);
        // The sign is looked up when the manager wakes, as the main scene names it.
        auto& o = h.game.scene().createObject("Objects2");
        // The object stays inactive until the sign's name is set, because activation wakes the
        // component and the lookup happens then.
        o.setActive(false);
        auto& om = o.addComponent<ObjectManager>(h.game);
        om.bestDistanceSignName = "Sign";
        o.setActive(true);
        h.profile->setData(ProfileData::bestDistance, best);
        om.ShowBestDistanceSign();
        EXPECT_EQ(sign.activeSelf(), best != 0);
        if (best != 0) {
            EXPECT_NEAR(sign.position().x, 250.0f / 100.0f * 23.0f * 2.0f, 1e-3f);
            EXPECT_FLOAT_EQ(sign.position().y, -3.1f);
        }
    }
}

TEST(ObjectManager, ARocketLandingSwitchesBetweenJungleAndBeachOnly) {
    WorldHarness h;
    h.startRun();
    int falls = 0;
    h.objects->links.startRocketFall = [&] { ++falls; };
    h.objects->setGlow({0.0f, 0.0f, 0.0f});
    h.frames(24);  // 0.4 s
    h.frames(2);
    EXPECT_EQ(h.logic->currentAreaType, eArea::BEACH);
    h.frames(12);
    EXPECT_EQ(falls, 1);
    h.logic->switchArea(eArea::CAVE);
    h.objects->setGlow({0.0f, 0.0f, 0.0f});
    // The first landing had switched areas within 26 frames, so an unchanged area after 30 means
    // the switch was refused, not that it is still to come.
    h.frames(30);
    EXPECT_EQ(h.logic->currentAreaType, eArea::CAVE);
    EXPECT_TRUE(
        h.game.log().contains("no logic for areas that are not jungle or beach for rocket"));
}
