/*
 * Checks how bananas are reached, pulled by the magnet, paid and counted. Some tests lay bananas
 * ahead of the ape and run frames until he has passed; others call objectUpdate by hand, so that
 * exactly one update is measured at known positions, or call onPickBanana to skip the pickup
 * altogether. A paid pickup shows up twice: at once in the statistics, already doubled by the
 * run's multiplier, and as a score banana whose arrival at the counter fills one step of the
 * power-dash bar.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/render/Renderable.h"
#include "game/objects/Banana.h"
#include "game/objects/BananaSpawn.h"
#include "objects/PickupHarness.h"

using namespace mr;
using mr::test::PickupHarness;

namespace {

// A pickup without a renderer counts as not shown.
bool spriteShown(const Pickup& p) {
    return p.spriteRenderer && p.spriteRenderer->enabled();
}

}  // namespace

TEST(PickupBanana, TwelveBananasOfWhichFiveOnTheApesPathPayFivePickupsOfTwo) {
    PickupHarness h;
    h.startRun();
    const float x0 = h.feet().x + 2.0f;
    std::vector<Banana*> onPath;
    std::vector<Banana*> outOfReach;
    for (int i = 0; i < 12; ++i) {
        const bool reachable = i % 5 == 0 || i == 3 || i == 7;  // 0, 3, 5, 7, 10
        // The 0.15 is the banana's collision height, which brings its centre level with the ape's.
        // The other seven hang 1.2 higher, well beyond the reach of 0.56.
        const float y = h.levelWithApe(0.15f) + (reachable ? 0.0f : 1.2f);
        Banana* b = h.place<Banana>(MRId::BANANA, {x0 + 0.8f * static_cast<float>(i), y, 0});
        ASSERT_NE(b, nullptr);
        (reachable ? onPath : outOfReach).push_back(b);
    }
    ASSERT_EQ(onPath.size(), 5u);
    // The last banana on the path is number 10, 8 units beyond the first, so once it is picked the
    // ape has gone past the other four.
    ASSERT_GT(h.framesUntil([&] { return onPath.back()->picked; }), 0);
    for (const Banana* b : onPath) {
        EXPECT_FALSE(spriteShown(*b));
    }
    for (const Banana* b : outOfReach) {
        EXPECT_FALSE(b->picked);
        EXPECT_TRUE(spriteShown(*b));
    }
    // Each pick-up of 1 is doubled by the run's multiplier of 2.
    EXPECT_EQ(h.stat(Stats::GRABBED_BANANAS), 10);
    EXPECT_EQ(h.stat(Stats::GRABBED_BANANAS_JUNGLE), 10);
    EXPECT_EQ(h.heardCount("PickBanana"), 5);
    // The score bananas fly to the counter; each arrival is one step of the power-dash bar.
    ASSERT_GT(h.framesUntil([&] { return h.countLive(MRId::BANANA_SCORE) == 0; }, 240), 0);
    // Five steps, less the slow drain of a partly filled bar during the flights.
    EXPECT_LE(h.powerups->getPowerDashValue(), 5.0f / 11.0f);
    // The bar has eleven steps. The lower bound lets the drain take at most a tenth of one step
    // during the flights.
    EXPECT_GT(h.powerups->getPowerDashValue(), 4.9f / 11.0f);
}

TEST(PickupBanana, CollectedWhenTheApesCentreComesWithinRadiusPlusPickupRadius) {
    struct Case {
        float offset;  // vertical distance between the two centres as the ape passes
        bool picked;
    };
    // The reach is 0.56, so 0.5 is just inside and 0.6 just outside, both above and below the ape.
    for (const Case c : {Case{0.0f, true}, Case{0.5f, true}, Case{-0.5f, true}, Case{0.6f, false},
                         Case{-0.6f, false}}) {
        PickupHarness h;
        h.startRun();
        auto* b =
            h.place<Banana>(MRId::BANANA, {h.feet().x + 2.0f, h.levelWithApe(0.15f) + c.offset, 0});
        ASSERT_NE(b, nullptr);
        // Stored as a square, so that it can be held against a squared distance without taking a
        // root.
        EXPECT_FLOAT_EQ(b->distToCheckSqr, 0.56f * 0.56f);
        const float x = b->gameObject().position().x;
        // One unit past the banana is more than the reach, so a banana still unpicked by then has
        // been missed for good.
        ASSERT_GT(h.framesUntil([&] { return h.feet().x > x + 1.0f; }), 0);
        EXPECT_EQ(b->picked, c.picked) << c.offset;
        EXPECT_EQ(h.stat(Stats::GRABBED_BANANAS), c.picked ? 2 : 0) << c.offset;
    }
}

TEST(PickupBanana, NothingIsPickedRightOfTheCameraEdge) {
    PickupHarness h;
    h.startRun();
    auto* b = h.place<Banana>(MRId::BANANA, {h.feet().x, h.levelWithApe(0.15f), 0}, false);
    // The banana lies at the ape's feet, well within reach, but 0.1 beyond the edge, so only the
    // edge can hold it back. The value written here stays in force because no frame runs before
    // the update.
    h.camera->cameraRight = h.feet().x - 0.1f;
    b->objectUpdate();
    EXPECT_FALSE(b->picked);
    h.camera->cameraRight = h.feet().x + 10.0f;
    b->objectUpdate();
    EXPECT_TRUE(b->picked);
}

TEST(PickupBanana, MagnetReachesBananasWithin1Point8AndPullsThemForGood) {
    struct Case {
        float distance;
        bool magnetized;
    };
    // 1.8 is the limit itself and still counts; 1.9 lies just past it.
    for (const Case c : {Case{1.8f, true}, Case{1.9f, false}, Case{1.0f, true}}) {
        PickupHarness h;
        h.startRun();
        h.frames(30);
        h.powerups->activateMagnet();
        ASSERT_TRUE(h.character->isMagnetActive());
        const engine::Vec2 f = h.feet();
        auto* b = h.place<Banana>(MRId::BANANA, {f.x + c.distance, f.y, 0}, false);
        b->objectUpdate();
        EXPECT_EQ(b->magnetized, c.magnetized) << c.distance;
        if (!c.magnetized) {
            // Outside the field the update must leave the banana exactly where it was.
            EXPECT_FLOAT_EQ(b->gameObject().position().x, f.x + c.distance);
            continue;
        }
        // Far away again, it still flies to the ape.
        b->gameObject().setPosition({f.x + 6.0f, f.y + 2.0f, 0});
        b->objectUpdate();
        EXPECT_TRUE(b->magnetized);
        EXPECT_LT(b->gameObject().position().x, f.x + 6.0f);
    }
}

TEST(PickupBanana, MagnetizedBananaFliesAt16Point8RelativeToTheApe33Point6OnTheTurtle) {
    struct Case {
        PlayerState state;
        float speed;
    };
    // The turtle doubles the pull: 2 * 16.8 = 33.6.
    for (const Case c : {Case{PlayerState::Normal, 16.8f}, Case{PlayerState::Turtle, 33.6f}}) {
        PickupHarness h;
        h.startRun();
        h.frames(30);
        h.powerups->activateMagnet();
        h.character->setPlayerState(c.state);
        const engine::Vec2 f = h.feet();
        auto* b = h.place<Banana>(MRId::BANANA, {f.x + 1.2f, f.y + 1.0f, 0}, false);
        // Taken before the update moves the banana, because both the direction and the distance
        // travelled are worked out from the starting point.
        const engine::Vec3 before = b->gameObject().position();
        b->objectUpdate();
        const float desired = h.character->getDesiredVelocity();
        ASSERT_GT(desired, 0.0f);
        // The banana's velocity includes the ape's forward speed, so that it can catch him while
        // he runs. Taking that out of x leaves the pull alone.
        const engine::Vec2 relative{b->_velocity.x - desired, b->_velocity.y};
        EXPECT_NEAR(relative.length(), c.speed, 1e-3f);
        // Towards the ape's centre.
        const engine::Vec2 toCentre{f.x - before.x, f.y + 0.44f - before.y};
        // The aim is 0.44 above the feet. From 1.2 to the right and 1.0 up the way is (-1.2,
        // -0.56), 1.324 long, which gives a direction of about (-0.906, -0.423).
        EXPECT_NEAR(relative.x / c.speed, toCentre.x / toCentre.length(), 1e-4f);
        EXPECT_NEAR(relative.y / c.speed, toCentre.y / toCentre.length(), 1e-4f);
        const float dt = h.game.globals().customDt;
        // One update moves the banana by one customDt of the velocity it has just set.
        EXPECT_NEAR(b->gameObject().position().x, before.x + b->_velocity.x * dt, 1e-4f);
        // A dead ape stops the pull.
        h.character->setPlayerState(PlayerState::TripDeath);
        b->objectUpdate();
        EXPECT_FLOAT_EQ(b->_velocity.length(), 0.0f);
    }
}

TEST(PickupBanana, OnTheCheetahOrTheRocketBananasAreSpentUnpaid) {
    for (const PlayerState state : {PlayerState::Cheeta, PlayerState::Rocket}) {
        PickupHarness h;
        h.startRun();
        h.frames(10);
        const engine::Vec2 f = h.feet();
        auto* b = h.place<Banana>(MRId::BANANA, {f.x, h.levelWithApe(0.15f), 0}, false);
        // A second ordinary banana at the same spot, left without an update until the ape is on
        // foot again.
        auto* rainbowSlot = h.place<Banana>(MRId::BANANA, {f.x, h.levelWithApe(0.15f), 0}, false);
        h.character->setPlayerState(state);
        b->objectUpdate();
        EXPECT_TRUE(b->picked);
        EXPECT_TRUE(spriteShown(*b));  // it stays in sight
        h.character->setPlayerState(PlayerState::Normal);
        // Updated again on foot to show that a banana spent during the ride is not paid
        // afterwards.
        b->objectUpdate();
        EXPECT_EQ(h.stat(Stats::GRABBED_BANANAS), 0) << static_cast<int>(state);
        EXPECT_EQ(h.countLive(MRId::BANANA_SCORE), 0);
        // A banana touched on foot right after is paid.
        rainbowSlot->objectUpdate();
        EXPECT_EQ(h.stat(Stats::GRABBED_BANANAS), 2);
    }
}

TEST(PickupBanana, RainbowBananaPaysTenPickupsOfThreeOnlyWhenAllowed) {
    PickupHarness h;
    h.setLevel(ShopItems::Rainbow_Banana, 4);  // 7 - 4 + (-1..1): every 2nd to 4th place
    h.startRun();
    h.frames(5);
    std::vector<Banana*> rainbows;
    const engine::Vec2 f = h.feet();
    // An interval of 2 to 4 lets a rainbow show within four places. An interval of 2 could show
    // two, so the exact count below rests on the harness's fixed seed.
    for (int i = 0; i < 4; ++i) {
        rainbows.push_back(
            h.place<Banana>(MRId::BANANA_RAINBOW, {f.x + 0.3f, h.levelWithApe(0.17f), 0}, false));
    }
    int shown = 0;
    for (Banana* r : rainbows) {
        ASSERT_NE(r, nullptr);
        ASSERT_TRUE(r->isRainbow);
        if (spriteShown(*r)) {
            ++shown;
            EXPECT_FALSE(r->picked);
        } else {
            EXPECT_TRUE(r->picked);  // refused: invisible and never collected
        }
    }
    ASSERT_EQ(shown, 1);
    // The refused ones are updated too and must add nothing, because they already count as picked.
    for (Banana* r : rainbows) {
        r->objectUpdate();
    }
    EXPECT_EQ(h.stat(Stats::GRABBED_RAINBOW_BANANAS), 1);
    EXPECT_EQ(h.stat(Stats::GRABBED_BANANAS), 10 * 3 * 2);
    // Ten score bananas, each worth 3 * 2 = 6, which makes the 60 of the statistic above.
    EXPECT_EQ(h.scoreValues(), std::vector<int>(10, 6));
    EXPECT_EQ(h.heardCount("rainbowBanana"), 1);
}

TEST(PickupBanana, TrailBananaPaysOneCountedPickupAndGoesBackToItsPool) {
    PickupHarness h;
    h.startRun();
    h.frames(5);
    h.character->setPlayerState(PlayerState::Snake);
    // Handed to the spawner, unlike most bananas updated by hand here, so that the live count
    // below can show it has left the list.
    auto* b = h.place<BananaSpawn>(MRId::BANANA_SPAWN, {h.feet().x, h.levelWithApe(0.15f), 0});
    ASSERT_NE(b, nullptr);
    b->objectUpdate();
    EXPECT_FALSE(b->inUse);
    EXPECT_EQ(h.countLive(MRId::BANANA_SPAWN), 0);
    EXPECT_EQ(h.stat(Stats::GRABBED_BANANAS), 2);
    EXPECT_EQ(h.stat(Stats::GRABBED_BANANAS_SNAKE), 2);  // counted towards the snake ride
    // An ordinary banana is not counted for the snake.
    auto* plain = h.place<Banana>(MRId::BANANA, {h.feet().x, h.levelWithApe(0.15f), 0}, false);
    plain->objectUpdate();
    // The total rises from 2 to 4 while the snake's own counter stays at 2.
    EXPECT_EQ(h.stat(Stats::GRABBED_BANANAS), 4);
    EXPECT_EQ(h.stat(Stats::GRABBED_BANANAS_SNAKE), 2);
}

TEST(PickupBanana, ScoreBananaFliesToTheTopLeftOfTheViewAndFillsOneStep) {
    PickupHarness h;
    h.startRun();
    h.frames(30);
    h.objects->onPickBanana({h.feet().x, h.feet().y, 0}, 1, false);
    ASSERT_EQ(h.countLive(MRId::BANANA_SCORE), 1);
    auto* score = dynamic_cast<scoreBanana*>(h.spawner->activeList().back());
    ASSERT_NE(score, nullptr);
    EXPECT_EQ(score->bananaValue, 2);
    // The left edge of the view, and its centre plus half its height, which is the top edge.
    const engine::Vec2 corner{h.camera->cameraLeft,
                              h.camera->cameraBounds.center.y + h.camera->cameraBounds.extents.y};
    const engine::Vec2 target = score->targetPoint();
    EXPECT_NEAR(target.x, corner.x, 1e-3f);
    EXPECT_NEAR(target.y, corner.y, 1e-3f);
    // Larger than any real distance, so the first comparison passes.
    float lastDistance = 1e9f;
    bool closing = true;
    const int frames = h.framesUntil([&] {
        // Stops before measuring once the banana is back in its pool, so `closing` judges only the
        // frames in flight.
        if (!score->inUse) {
            return true;
        }
        const engine::Vec3 p = score->gameObject().position();
        // The target is asked for anew in each frame because the view moves along with the ape.
        const float d = (score->targetPoint() - engine::Vec2{p.x, p.y}).length();
        // Latches: a single frame without progress leaves it false to the end.
        closing = closing && d < lastDistance;
        lastDistance = d;
        return false;
    });
    ASSERT_GT(frames, 1);
    EXPECT_TRUE(closing);
    EXPECT_NEAR(h.powerups->getPowerDashValue(), 1.0f / 11.0f, 1e-4f);
    // Reused, it starts again from the template's speed.
    h.objects->onPickBanana({h.feet().x, h.feet().y, 0}, 1, false);
    auto* again = dynamic_cast<scoreBanana*>(h.spawner->activeList().back());
    // The first flight must leave no trace in the speed of a reused score banana.
    EXPECT_FLOAT_EQ(again->speed, 20.0f);
}

TEST(PickupBanana, ScoreBananaOutsideARunGoesBackAtOnceWithoutAStep) {
    PickupHarness h;
    // There is no startRun here, so the score banana appears while the game is still in the menu.
    h.objects->onPickBanana({0, 0, 0}, 1, false);
    ASSERT_EQ(h.countLive(MRId::BANANA_SCORE), 1);
    h.frames(1);
    EXPECT_EQ(h.countLive(MRId::BANANA_SCORE), 0);
    EXPECT_FLOAT_EQ(h.powerups->getPowerDashValue(), 0.0f);
}

TEST(PickupBanana, BookkeepingCountsByAreaReviveAndMagnet) {
    PickupHarness h;
    h.startRun();
    h.frames(5);
    // Set directly, without an entrance; the pickup is booked under the area that is current at
    // that moment.
    h.logic->currentAreaType = eArea::CAVE;
    h.objects->onPickBanana({0, 0, 0}, 1, false);
    EXPECT_EQ(h.stat(Stats::GRABBED_BANANAS_CAVE), 2);
    EXPECT_EQ(h.stat(Stats::GRABBED_BANANAS_MAGNET), 0);
    h.powerups->activateMagnet();
    h.objects->onPickBanana({0, 0, 0}, 3, false);
    // Only the second pickup falls under the magnet: 3 * 2 = 6. With the 2 from before it, the
    // total comes to 8.
    EXPECT_EQ(h.stat(Stats::GRABBED_BANANAS_MAGNET), 6);
    EXPECT_EQ(h.stat(Stats::GRABBED_BANANAS_AFTER_REVIVE), 0);
    EXPECT_EQ(h.stat(Stats::GRABBED_BANANAS), 8);
}
