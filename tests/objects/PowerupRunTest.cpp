/*
 * Checks how shop stock and random counters become power-ups over a run. The tests build a fresh
 * PickupHarness, set shop levels or profile data, and then call startRun, since the run takes its
 * stock and draws its counters from what is set by then. After that they read PowerupManager, the
 * shop and the stats. With logic->restart, a second argument of true begins a new run that takes
 * stock again, while false is a revive that keeps the run's multiplier and heart price but resets
 * the place counters.
 */
#include <gtest/gtest.h>

#include <set>
#include <vector>

#include "objects/PickupHarness.h"

using namespace mr;
using mr::test::PickupHarness;

// The multiplier is 1 outside a run and 2 within it. The 2 comes without any stock, so
// USED_DOUBLE_BANANA has to stay at 0.
TEST(PowerupRun, EveryRunStartsWithAMultiplierOf2AndOneExtraLife) {
    PickupHarness h;
    EXPECT_EQ(h.powerups->getPowerUpBananaMultiplier(), 1);
    h.startRun();
    EXPECT_EQ(h.powerups->getPowerUpBananaMultiplier(), 2);
    EXPECT_EQ(h.character->extraLives(), 1);
    EXPECT_FALSE(h.powerups->hasWaterBounce());
    EXPECT_FALSE(h.powerups->hasBananaDash());
    EXPECT_EQ(h.stat(Stats::USED_DOUBLE_BANANA), 0);
}

TEST(PowerupRun, OneDoubleBananaUtilityMakesAMultiplierOf4ForOneRun) {
    PickupHarness h;
    // For this item the shop level is a stock count: starting the run takes it from 1 to 0.
    h.setLevel(ShopItems::DoubleBanana, 1);
    h.startRun();
    EXPECT_EQ(h.powerups->getPowerUpBananaMultiplier(), 4);
    EXPECT_EQ(h.shop->getItemLevel(ShopItems::DoubleBanana), 0);
    EXPECT_EQ(h.stat(Stats::USED_DOUBLE_BANANA), 1);
    h.frames(5);
    h.objects->onPickBanana({0, 0, 0}, 1, false);
    // One pick gives 4 in both stats and as a single score entry; the doubled stat takes the whole
    // 4, not just the extra part.
    EXPECT_EQ(h.stat(Stats::GRABBED_BANANAS), 4);
    EXPECT_EQ(h.stat(Stats::GRABBED_BANANAS_DOUBLE), 4);
    EXPECT_EQ(h.scoreValues(), std::vector<int>{4});
    // A revive keeps the run's multiplier; the next run has none left.
    h.logic->restart(true, false);
    EXPECT_EQ(h.powerups->getPowerUpBananaMultiplier(), 4);
    h.logic->restart(true, true);
    h.frames(1);
    EXPECT_EQ(h.powerups->getPowerUpBananaMultiplier(), 2);
}

TEST(PowerupRun, WaterBounceAndBananaDashAreTakenFromTheStockForTheRun) {
    PickupHarness h;
    // Two in stock last for two runs and one for a single run, so the second run below tells the
    // two items apart.
    h.setLevel(ShopItems::WaterBounce, 2);
    h.setLevel(ShopItems::BananaDash, 1);
    h.startRun();
    EXPECT_TRUE(h.powerups->hasWaterBounce());
    EXPECT_TRUE(h.powerups->hasBananaDash());
    EXPECT_EQ(h.shop->getItemLevel(ShopItems::WaterBounce), 1);
    EXPECT_EQ(h.shop->getItemLevel(ShopItems::BananaDash), 0);
    h.logic->restart(true, true);
    h.frames(1);
    EXPECT_TRUE(h.powerups->hasWaterBounce());
    EXPECT_FALSE(h.powerups->hasBananaDash());
    EXPECT_EQ(h.shop->getItemLevel(ShopItems::WaterBounce), 0);
}

// The reserved places until the first magnet, with the magnet level and none active.
static int placesUntilMagnet(PowerupManager& p) {
    // Asking is what counts a place down, so this loop uses places up. The limit of 20 lies well
    // above the largest gap of 9, and the -1 for no magnet fails both callers' checks.
    for (int place = 1; place <= 20; ++place) {
        if (p.canShowMagnet()) {
            return place;
        }
    }
    return -1;
}

TEST(PowerupRun, MagnetShowsAtTheSeventhToNinthPlaceAndNeverAtLevel0) {
    {
        PickupHarness h;
        h.startRun();
        // 50 places would hold at least five magnets if level 0 drew gaps of up to 9.
        for (int i = 0; i < 50; ++i) {
            EXPECT_FALSE(h.powerups->canShowMagnet());
        }
    }
    std::set<int> seen;
    for (std::uint64_t seed = 1; seed <= 30; ++seed) {
        PickupHarness h(seed);
        h.setLevel(ShopItems::Magnet, 1);
        h.startRun();
        // Must be read before placesUntilMagnet counts it down. With 7 drawn, six calls refuse and
        // the seventh shows the magnet.
        const int first = h.powerups->nextMagnetRemaining();
        ASSERT_GE(first, 7);
        ASSERT_LE(first, 9);
        EXPECT_EQ(placesUntilMagnet(*h.powerups), first);
        seen.insert(first);
        // The next one follows after 7 to 9 more places.
        const int next = placesUntilMagnet(*h.powerups);
        EXPECT_GE(next, 7);
        EXPECT_LE(next, 9);
    }
    // Equality asks for two things: no gap outside 7 to 9, and each of the three drawn at least
    // once over the 30 seeds.
    EXPECT_EQ(seen, (std::set<int>{7, 8, 9}));
}

TEST(PowerupRun, NoMagnetShowsWhileOneIsActiveButTheCounterStillResets) {
    PickupHarness h;
    h.setLevel(ShopItems::Magnet, 1);
    h.startRun();
    h.powerups->activateMagnet();
    const int places = h.powerups->nextMagnetRemaining();
    // Stops one place short: with 8 places left this makes seven calls, and the eighth is the
    // magnet's turn.
    for (int i = 1; i < places; ++i) {
        EXPECT_FALSE(h.powerups->canShowMagnet());
    }
    EXPECT_FALSE(h.powerups->canShowMagnet());  // its turn, refused while active
    EXPECT_GE(h.powerups->nextMagnetRemaining(), 7);
    EXPECT_LE(h.powerups->nextMagnetRemaining(), 9);
}

TEST(PowerupRun, MagnetLastsTenSecondsPerLevelStep) {
    struct Case {
        int level;
        float seconds;
    };
    // The time is 10 s times the level plus one, so level 2 gives 30 s. Level 0 still gives 10 s
    // here, because activateMagnet is called without asking canShowMagnet.
    for (const Case c : {Case{0, 10.0f}, Case{1, 20.0f}, Case{2, 30.0f}, Case{3, 40.0f}}) {
        PickupHarness h;
        h.setLevel(ShopItems::Magnet, c.level);
        h.startRun();
        float announced = 0.0f;
        h.powerups->onMagnetActivated.add([&](float s) { announced = s; });
        h.powerups->activateMagnet();
        EXPECT_FLOAT_EQ(h.powerups->magnetTimeRemaining(), c.seconds);
        EXPECT_FLOAT_EQ(announced, c.seconds);
        if (c.level == 2) {
            // One level is enough to show that the timer runs down in game time. Whole frames are
            // summed, so the total may pass 30 s slightly.
            float t = 0.0f;
            while (h.powerups->isMagnetActive()) {
                h.frames(1);
                t += h.game.globals().customDt;
            }
            EXPECT_NEAR(t, 30.0f, 0.05f);
        }
    }
}

TEST(PowerupRun, RainbowBananaAtLevel3ShowsEveryThirdToFifthPlace) {
    std::set<int> gaps;
    for (std::uint64_t seed = 1; seed <= 20; ++seed) {
        PickupHarness h(seed);
        h.setLevel(ShopItems::Rainbow_Banana, 3);
        h.startRun();
        int last = 0;
        for (int place = 1; place <= 60; ++place) {
            if (h.powerups->canShowRainbowBanana()) {
                // The first gap counts from the start of the run, as last begins at 0. Bananas at
                // places 4 and 7 record the gaps 4 and 3.
                gaps.insert(place - last);
                last = place;
            }
        }
        EXPECT_GT(last, 0);
    }
    EXPECT_EQ(gaps, (std::set<int>{3, 4, 5}));
    PickupHarness none;
    none.startRun();
    for (int i = 0; i < 30; ++i) {
        EXPECT_FALSE(none.powerups->canShowRainbowBanana());
    }
}

TEST(PowerupRun, CountersResetWhenTheRunStartsMovingAndOnEveryReset) {
    PickupHarness h;
    h.setLevel(ShopItems::Magnet, 1);
    h.profile->setData(ProfileData::timesEnteredCaveTotal, 1);
    h.profile->setData(ProfileData::underwaterAccess, 1);
    h.startRun();
    h.powerups->activateMagnet();
    h.stats->setValue(Stats::DISTANCE, 500);
    // The rocket counter has to stand above 0 before the revive, or the 0 read afterwards would
    // show no reset.
    ASSERT_TRUE(h.powerups->canShowRocket());
    // Uses up one place: a counter drawn as 7 drops to 6, which the lower bound below rejects
    // unless the revive draws again.
    h.powerups->canShowMagnet();
    EXPECT_EQ(h.powerups->nextRocketRemaining(), 500);
    h.logic->restart(true, false);  // a revive
    EXPECT_FALSE(h.powerups->isMagnetActive());
    EXPECT_EQ(h.powerups->nextRocketRemaining(), 0);
    EXPECT_GE(h.powerups->nextMagnetRemaining(), 7);
    EXPECT_LE(h.powerups->nextMagnetRemaining(), 9);
}

TEST(PowerupRun, RevivePriceDoublesWithinARunAndAFullResetReturnsItTo1) {
    PickupHarness h;
    h.startRun();
    std::vector<int> prices;
    for (int revive = 0; revive < 3; ++revive) {
        // The price is read before it is doubled, so three revives record 1, 2 and 4. The full
        // restart then has to clear a pending 8.
        prices.push_back(h.powerups->getGolderHeartsNeeded());
        h.powerups->setNewGolderHeartsPrice();
        h.logic->restart(true, false);
        h.frames(2);
    }
    EXPECT_EQ(prices, (std::vector<int>{1, 2, 4}));
    h.logic->restart(true, true);
    EXPECT_EQ(h.powerups->getGolderHeartsNeeded(), 1);
}
