/*
 * Checks the rare pickups: balloon, treasure chest, magnet and rocket, each with the conditions
 * under which it shows and what it gives. Whether one shows is settled when it is placed, so
 * levels, distance and earlier visits have to be set before that. A refused chest or magnet comes
 * back already picked and is recognised by that, while a refused rocket is missing from the active
 * list. Pickups are then touched either by an objectUpdate call or by letting the ape run into
 * them.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/render/Renderable.h"
#include "game/objects/Balloon.h"
#include "game/objects/Magnet.h"
#include "game/objects/Rocket.h"
#include "game/objects/TreasureChest.h"
#include "objects/PickupHarness.h"

using namespace mr;
using mr::test::PickupHarness;

namespace {

bool spriteShown(const Pickup& p) {
    return p.spriteRenderer && p.spriteRenderer->enabled();
}

// Places `id` at `pos` until the power-ups let one show (at most `tries`); null if none did.
template <typename T>
T* placeShown(PickupHarness& h, MRId id, engine::Vec3 pos, int tries = 200) {
    for (int i = 0; i < tries; ++i) {
        T* p = h.place<T>(id, pos, false);
        if (p && !p->picked) {
            return p;
        }
        // A refused pickup goes back to its pool, so that many tries do not use up the pool.
        if (p) {
            p->StoreIntoPool();
        }
    }
    return nullptr;
}

}  // namespace

TEST(PickupRare, BalloonPaysItsBananasInTenPickupsBySnakeLevel) {
    struct Case {
        int snakeLevel;
        int each;  // before the run's multiplier of 2
    };
    // The balloon's 30 bananas make ten pickups of 3. Level 2 still pays that, level 3 doubles it
    // and level 4 triples it: 10 * 9 * 2 = 180 with the run's multiplier.
    for (const Case c : {Case{0, 3}, Case{2, 3}, Case{3, 6}, Case{4, 9}}) {
        PickupHarness h;
        h.setLevel(ShopItems::Snake, c.snakeLevel);
        h.startRun();
        h.frames(5);
        auto* b = h.place<Balloon>(MRId::BALLOON_SMALL, {h.feet().x + 1.5f, 3.0f, 0});
        ASSERT_NE(b, nullptr);
        EXPECT_FLOAT_EQ(b->gameObject().position().y, 0.0f);  // placed at height 0
        // The period and the starting phase are drawn at random, so only their bounds can be
        // checked.
        EXPECT_GE(b->frequency, b->frequencyRange[0]);
        EXPECT_LE(b->frequency, b->frequencyRange[1]);
        EXPECT_GE(b->timer, 0.0f);
        EXPECT_LE(b->timer, b->frequency);
        ASSERT_EQ(b->bananas, 30);
        // Bring it down to the ape's path, without bobbing.
        b->amplitude = 0.0f;
        // The balloon works out its height from startHeight in each update, so a position set
        // directly would be overwritten.
        b->startHeight = h.levelWithApe(b->collisionHeight);
        ASSERT_GT(h.framesUntil([&] { return b->picked; }, 120), 0) << c.snakeLevel;
        EXPECT_FALSE(b->inUse);  // popped balloons go back to their pool
        EXPECT_EQ(h.stat(Stats::COLLISION_WITH_BALLOON), 1);
        // A balloon that was hit must not count as avoided as well.
        EXPECT_EQ(h.stat(Stats::AVOIDED_BALLOONS), 0);
        // Read right after the frame of the hit, while all ten score bananas are still in flight.
        EXPECT_EQ(h.scoreValues(), std::vector<int>(10, c.each * 2)) << c.snakeLevel;
        EXPECT_EQ(h.stat(Stats::GRABBED_BANANAS), 10 * c.each * 2);
        EXPECT_EQ(h.heardCount("Balloon1"), 1);
    }
}

TEST(PickupRare, BalloonBobsDriftsAndCountsAsAvoidedOnce) {
    PickupHarness h;
    h.startRun();
    h.frames(5);
    auto* b = h.place<Balloon>(MRId::BALLOON_SMALL, {h.feet().x + 1.0f, 0.0f, 0});
    // At one unit per second a single frame moves the balloon by exactly customDt.
    b->horizontalVelocity = 1.0f;
    const float x0 = b->gameObject().position().x;
    h.frames(1);
    // Read after the frame, so the formula below uses the same phase as the update did.
    // `frequency` acts as a period: at a quarter of it the sine is 1 and the balloon stands at its
    // full amplitude.
    const float t = b->timer;
    EXPECT_NEAR(b->gameObject().position().y,
                b->amplitude * std::sin(t * 2.0f * 3.14159265f / b->frequency), 1e-4f);
    EXPECT_NEAR(b->gameObject().position().x, x0 + h.game.globals().customDt, 1e-4f);
    ASSERT_GT(h.framesUntil([&] { return h.stat(Stats::AVOIDED_BALLOONS) > 0; }, 300), 0);
    // Half a second longer, to show that a balloon left behind is not counted again.
    h.frames(30);
    EXPECT_EQ(h.stat(Stats::AVOIDED_BALLOONS), 1);
    EXPECT_FALSE(b->picked);
}

TEST(PickupRare, TreasureChestPaysFivePickupsByTreasureLevel) {
    struct Case {
        int level;
        int bananas;
    };
    // Level 4 pays no more than level 3; what it improves is the chance of a chest, which the next
    // test covers.
    for (const Case c : {Case{1, 100}, Case{2, 200}, Case{3, 300}, Case{4, 300}}) {
        PickupHarness h;
        h.setLevel(ShopItems::Treasure, c.level);
        h.startRun();
        h.frames(5);
        // Just past the limit of 1000, and set before placing, because the chest decides on its
        // distance at that point.
        h.stats->setValue(Stats::DISTANCE, 1001);
        auto* chest =
            placeShown<TreasureChest>(h, MRId::TREASURE, {h.feet().x, h.levelWithApe(0.3f), 0});
        ASSERT_NE(chest, nullptr) << c.level;
        chest->objectUpdate();
        ASSERT_TRUE(chest->picked);
        EXPECT_FALSE(spriteShown(*chest));
        EXPECT_EQ(h.heardCount("OpenChest"), 1);
        // Five pick-ups of a fifth each, doubled by the run's multiplier.
        EXPECT_EQ(h.scoreValues(), std::vector<int>(5, c.bananas / 5 * 2)) << c.level;
        // Counts the chest's worth without the multiplier: at level 1 it is 100, while the five
        // score bananas carry 40 each, 200 together.
        EXPECT_EQ(h.stat(Stats::GRABBED_BANANAS_TREASURE), c.bananas);
        EXPECT_EQ(h.stat(Stats::COLLISION_WITH_TREASURE), 1);
        // Spread from 0.5 left of the chest in steps of 0.2.
        std::vector<float> xs;
        for (const MRObject* o : h.spawner->activeList()) {
            if (o->mrId == MRId::BANANA_SCORE) {
                xs.push_back(o->gameObject().position().x - chest->gameObject().position().x);
            }
        }
        ASSERT_EQ(xs.size(), 5u);
        for (std::size_t i = 0; i < xs.size(); ++i) {
            // The offsets run -0.5, -0.3, -0.1, 0.1, 0.3. They can be read exactly because no
            // frame has moved the bananas, and in this order because the active list keeps the
            // order of their appearance.
            EXPECT_NEAR(xs[i], -0.5f + 0.2f * static_cast<float>(i), 1e-4f);
        }
    }
}

TEST(PickupRare, TreasureChestShowsBeyond1000MetresWithTheUpgradeByChance) {
    struct Case {
        int level;
        int metres;
        float share;  // expected share of places that show a chest
    };
    // 1000 metres is still too early and 1001 is enough. Without the upgrade no distance helps.
    for (const Case c : {Case{0, 5000, 0.0f}, Case{2, 1000, 0.0f}, Case{1, 1001, 0.25f},
                         Case{3, 2000, 0.25f}, Case{4, 2000, 0.6f}}) {
        PickupHarness h;
        h.setLevel(ShopItems::Treasure, c.level);
        h.startRun();
        h.stats->setValue(Stats::DISTANCE, c.metres);
        // With 400 places the standard deviation of the share is about 0.022 at 0.25 and 0.024 at
        // 0.6, so the tolerance of 0.07 spans nearly three of them.
        const int places = 400;
        int shown = 0;
        for (int i = 0; i < places; ++i) {
            auto* chest = h.place<TreasureChest>(MRId::TREASURE, {50.0f, 0, 0}, false);
            shown += chest->picked ? 0 : 1;
            // A refused chest is both picked and invisible, so the two always have to disagree.
            EXPECT_EQ(spriteShown(*chest), !chest->picked);
            chest->StoreIntoPool();
        }
        EXPECT_NEAR(static_cast<float>(shown) / places, c.share, 0.07f)
            << c.level << " " << c.metres;
    }
}

TEST(PickupRare, MagnetPickupStartsTheMagnetUnlessDeadOrOnTheCheetah) {
    struct Case {
        PlayerState state;
        bool activates;
    };
    for (const Case c : {Case{PlayerState::Normal, true}, Case{PlayerState::Cheeta, false},
                         Case{PlayerState::NormalDeath, false}}) {
        PickupHarness h;
        h.setLevel(ShopItems::Magnet, 2);
        h.startRun();
        h.frames(5);
        auto* m = placeShown<Magnet>(h, MRId::MAGNET, {h.feet().x, h.levelWithApe(0.22f), 0});
        ASSERT_NE(m, nullptr);
        // Changed only after placing, so the state affects the touch and not whether the magnet
        // shows.
        h.character->setPlayerState(c.state);
        m->objectUpdate();
        // The magnet is used up in each case; without effect it merely stays in sight.
        EXPECT_TRUE(m->picked);
        EXPECT_EQ(h.powerups->isMagnetActive(), c.activates);
        EXPECT_EQ(spriteShown(*m), !c.activates);
        EXPECT_EQ(h.stat(Stats::GRABBED_MAGNET), c.activates ? 1 : 0);
        if (c.activates) {
            EXPECT_FLOAT_EQ(h.powerups->magnetTimeRemaining(), 30.0f);
        }
    }
}

TEST(PickupRare, RocketAppearsOnlyAfterCaveAndUnderwaterAndEvery400Metres) {
    struct Case {
        int caveTotal;
        int underwaterTotal;
        int runCave;
        int runUnderwater;
        int metres;
        PlayerState ride;
        bool shows;
    };
    // The first three rows each lack at least one of the two places. After them a place counts
    // whether it was visited in an earlier run or in this one, and 400 metres is the first
    // distance that is enough.
    const Case cases[] = {
        {0, 0, 0, 0, 1000, PlayerState::Normal, false},
        {3, 0, 0, 0, 1000, PlayerState::Normal, false},
        {0, 2, 0, 0, 1000, PlayerState::Normal, false},
        {1, 0, 0, 1, 1000, PlayerState::Normal, true},  // this run's visit counts
        {0, 0, 1, 1, 1000, PlayerState::Normal, true},
        {2, 2, 0, 0, 399, PlayerState::Normal, false},
        {2, 2, 0, 0, 400, PlayerState::Normal, true},
        {2, 2, 0, 0, 1000, PlayerState::Hog, false},  // never while riding
        {2, 2, 0, 0, 1000, PlayerState::Toucan, false},
    };
    for (const Case& c : cases) {
        PickupHarness h;
        h.profile->setData(ProfileData::timesEnteredCaveTotal, c.caveTotal);
        h.profile->setData(ProfileData::underwaterAccess, c.underwaterTotal);
        h.startRun();
        h.frames(5);
        // Run statistics are set after startRun, so that the start of the run cannot overwrite
        // them; the profile's totals are in place before it.
        h.stats->setValue(Stats::ACCESS_CAVE, c.runCave);
        h.stats->setValue(Stats::ACCESS_UNDERWATER, c.runUnderwater);
        h.stats->setValue(Stats::DISTANCE, c.metres);
        h.character->setPlayerState(c.ride);
        // The result is not needed: a refused rocket does not stay on the active list, which is
        // what the count looks at. Eight units ahead, the ape does not touch it yet.
        h.place<Rocket>(MRId::BEACH_ROCKET, {h.feet().x + 8.0f, h.feet().y, 0});
        EXPECT_EQ(h.countLive(MRId::BEACH_ROCKET), c.shows ? 1 : 0)
            << c.caveTotal << " " << c.underwaterTotal << " " << c.metres;
    }
}

TEST(PickupRare, RocketsAreAtLeast400MetresApartAndAForcedOnePasses) {
    PickupHarness h;
    h.profile->setData(ProfileData::timesEnteredCaveTotal, 1);
    h.profile->setData(ProfileData::underwaterAccess, 1);
    h.startRun();
    h.frames(5);
    struct Step {
        int metres;
        bool shows;
    };
    // The rocket at 450 closes the way until 450 + 400 = 850, so 849 is refused and 850 passes. At
    // 900 only 50 metres have gone by since then.
    for (const Step s :
         {Step{450, true}, Step{700, false}, Step{849, false}, Step{850, true}, Step{900, false}}) {
        h.stats->setValue(Stats::DISTANCE, s.metres);
        // Rockets that were shown stay on the list, so each step looks at the increase and not at
        // the total.
        const int before = h.countLive(MRId::BEACH_ROCKET);
        h.place<Rocket>(MRId::BEACH_ROCKET, {h.feet().x + 8.0f, h.feet().y, 0});
        EXPECT_EQ(h.countLive(MRId::BEACH_ROCKET) - before, s.shows ? 1 : 0) << s.metres;
    }
    const int before = h.countLive(MRId::BEACH_ROCKET);
    h.powerups->forceSpawnRocket({h.feet().x + 9.0f, h.feet().y, 0});
    EXPECT_EQ(h.countLive(MRId::BEACH_ROCKET), before + 1);
    EXPECT_EQ(h.powerups->nextRocketRemaining(), 900);
    // A forced rocket passes even where the player has never been.
    PickupHarness fresh;
    fresh.startRun();
    fresh.powerups->forceSpawnRocket({fresh.feet().x + 8.0f, fresh.feet().y, 0});
    EXPECT_EQ(fresh.countLive(MRId::BEACH_ROCKET), 1);
}

TEST(PickupRare, RocketFliesTheApeFromTheJungleToTheBeach) {
    PickupHarness h;
    h.startRun();
    h.frames(30);
    h.powerups->forceSpawnRocket({h.feet().x + 2.0f, h.levelWithApe(0.6f), 0});
    Rocket* rocket = nullptr;
    for (MRObject* o : h.spawner->activeList()) {
        // Keeps the first rocket found and skips the cast from then on.
        rocket = rocket ? rocket : dynamic_cast<Rocket*>(o);
    }
    ASSERT_NE(rocket, nullptr);
    ASSERT_GT(h.framesUntil([&] { return rocket->picked; }, 120), 0);
    EXPECT_EQ(h.character->getPlayerState(), PlayerState::Rocket);
    EXPECT_FALSE(h.character->isVisible());
    EXPECT_TRUE(rocket->isFlying());
    EXPECT_EQ(h.stat(Stats::GRABBED_ROCKETS), 1);
    EXPECT_EQ(h.heardCount("rocketLaunch"), 1);
    // The flying part reaches the top of the view: the landing sequence takes over.
    ASSERT_GT(h.framesUntil([&] { return h.objects->rocketStep() != 0; }, 300), 0);
    EXPECT_FALSE(rocket->isFlying());
    EXPECT_EQ(h.character->getPlayerState(), PlayerState::Normal);
    // The centre of the view plus half its height is its top edge, which the flying part must have
    // reached before the landing begins.
    EXPECT_GE(rocket->flyingPart()->position().y,
              h.camera->cameraBounds.center.y + h.camera->cameraBounds.extents.y);
    // Each wait counts from the frame in which the one before it ended: 60 frames allow a second,
    // 120 allow two.
    ASSERT_GT(h.framesUntil([&] { return h.logic->currentAreaType == eArea::BEACH; }, 60), 0);
    ASSERT_GT(h.framesUntil([&] { return h.rocketFall->gameObject().activeSelf(); }, 60), 0);
    ASSERT_GT(h.framesUntil([&] { return h.heardCount("RocketCrash") == 1; }, 120), 0);
    EXPECT_FALSE(h.rocketFall->isFalling());
    ASSERT_GT(h.framesUntil([&] { return h.character->isVisible(); }, 120), 0);
    // Shown again, the ape is thrown up to safety, invincible until he lands.
    const MoveController* controller = h.character->moveController();
    ASSERT_NE(controller, nullptr);
    EXPECT_TRUE(controller->isJumpingToSafety());
    // An upward speed shows that the throw has only just begun.
    EXPECT_GT(controller->getVelocity().y, 0.0f);
    EXPECT_TRUE(controller->isInvincible());
}
