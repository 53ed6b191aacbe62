/*
 * Drives the main character through its animal rides and checks what a hit costs in each state.
 * Each test builds its own RideHarness, whose constructor already has the ape running, then calls
 * methods such as pickAnimal, onHitAnimal or enterWater directly and reads back state, lives, box,
 * statistics and sounds. State carries over from one line to the next inside a test, so mounts and
 * hits must stay in their order. Where an effect needs simulated time, such as landing after a
 * throw, the test steps frames before it looks.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/physics/BoxTrigger.h"
#include "engine/scene/SceneObject.h"
#include "game/objects/Giraffe.h"
#include "game/objects/Obstacle.h"
#include "player/MoveControllerTestSupport.h"

using namespace mr;
using mr::test::ApeHarness;

namespace {

// The ape running on the flat ground with the ride profiles of this build.
struct RideHarness {
    // The ten frames let the ape settle into running: RideBoxesAndRefusals expects isRunning
    // without stepping any frames of its own.
    RideHarness() {
        h.startRun();
        h.frames(10);
    }
    MainCharacter& ape() { return *h.character; }
    engine::Vec2 boxSize() const { return h.character->playerCollider()->size(); }
    ApeHarness h;
};

}  // namespace

TEST(Rides, TheBoarAtLevelZeroTakesFiveHitsThenThrowsTheApeToSafety) {
    RideHarness r;
    ASSERT_TRUE(r.ape().pickAnimal(MRId::ANIMAL_PIG));
    EXPECT_EQ(r.ape().getPlayerState(), PlayerState::Hog);
    EXPECT_EQ(r.ape().boarLives(), 5);
    EXPECT_TRUE(r.ape().isOnAnimal());
    EXPECT_FALSE(r.ape().isVisible());  // the on-foot figure is hidden
    EXPECT_EQ(r.h.stats->getValue(Stats::GRABBED_HOGS), 1);
    EXPECT_EQ(r.h.profile->getData(ProfileData::hogShowMsg), 1);
    EXPECT_TRUE(r.h.heard("PickPig"));
    r.h.frames(20);
    EXPECT_TRUE(r.h.mc().isRunning());  // the boar runs on the same ground
    // Hits 1 to 4 return false and leave 4, 3, 2 and 1 lives. The fifth returns true, which tells
    // the caller that the ride is over.
    for (int hit = 1; hit <= 4; ++hit) {
        EXPECT_FALSE(r.ape().onHitAnimal(false)) << hit;
        EXPECT_EQ(r.ape().boarLives(), 5 - hit);
    }
    EXPECT_TRUE(r.ape().onHitAnimal(false));
    EXPECT_EQ(r.ape().getPlayerState(), PlayerState::Normal);
    EXPECT_EQ(r.ape().boarLives(), 5);  // back to the initial lives
    EXPECT_TRUE(r.ape().isVisible());
    // No frame has run since the last hit, so the jump and its invincibility must be set inside
    // onHitAnimal itself.
    EXPECT_TRUE(r.h.mc().isJumpingToSafety());
    EXPECT_TRUE(r.h.mc().isInvincible());
    // Landing takes simulated time; the limit of 300 frames makes a jump that never ends fail
    // here.
    ASSERT_GT(r.h.framesUntil([&] { return r.h.mc().isRunning(); }, 300), 0);
    EXPECT_FALSE(r.h.mc().isJumpingToSafety());
    EXPECT_TRUE(r.ape().isAlive());
}

TEST(Rides, RideBoxesAndRefusals) {
    RideHarness r;
    EXPECT_FALSE(r.ape().pickAnimal(MRId::ANIMAL_TURTLE));  // only while swimming
    EXPECT_FALSE(r.ape().pickAnimal(MRId::BANANA));
    // A refused pick must leave the ape as it was, still on foot and running, or the toucan pick
    // below would start from a half-changed state.
    EXPECT_EQ(r.ape().getPlayerState(), PlayerState::Normal);
    EXPECT_TRUE(r.h.mc().isRunning());
    ASSERT_TRUE(r.ape().pickAnimal(MRId::ANIMAL_TOUCAN));
    EXPECT_EQ(r.boxSize().x, MainCharacter::COLLISION_TOUCAN_SIZE_X);
    EXPECT_EQ(r.boxSize().y, MainCharacter::COLLISION_TOUCAN_SIZE_Y);
    EXPECT_FALSE(r.ape().pickAnimal(MRId::ANIMAL_PIG));  // already riding
    EXPECT_EQ(r.ape().getPlayerState(), PlayerState::Toucan);
    // At item level 0 the toucan has no life to spare: the first lethal hit ends the ride.
    EXPECT_TRUE(r.ape().onHitAnimal(false));
    // The box has to return to its on-foot size together with the state, or the ape would go on
    // colliding with the toucan's box.
    EXPECT_EQ(r.boxSize().y, MainCharacter::COLLISION_DEFAULT_SIZE_Y);
    EXPECT_TRUE(r.h.heard("ToucanHit"));
    EXPECT_FALSE(r.ape().onHitAnimal(false));  // on foot nothing is lost
}

TEST(Rides, TheBananaWaveOnARide) {
    struct Case {
        MRId animal;
        PlayerState after;
    };
    for (const Case c : {Case{MRId::ANIMAL_TOUCAN, PlayerState::Toucan},
                         Case{MRId::ANIMAL_PIG, PlayerState::Normal}}) {
        // A fresh harness for each animal: a second pick during a ride is refused, so the boar
        // could not follow the toucan in the same world.
        RideHarness r;
        ASSERT_TRUE(r.ape().pickAnimal(c.animal));
        r.ape().deathByTrip(true, false);
        EXPECT_EQ(r.ape().getPlayerState(), c.after);  // the boar is lost, the toucan flies on
        EXPECT_TRUE(r.ape().isAlive());
        // The death type is recorded although the ape lives, so it does not by itself mean that
        // the run has ended.
        EXPECT_EQ(r.ape().deathType(), DeathType::BananaBall);
        // Gives a delayed game over half a minute's worth of chances no, only 30 frames, to show
        // itself before it is ruled out.
        r.h.frames(30);
        EXPECT_FALSE(r.h.logic->IsOnGameOver());
    }
}

TEST(Rides, AKillingObstacleCostsABoarLifeInsteadOfTheRun) {
    RideHarness r;
    ASSERT_TRUE(r.ape().pickAnimal(MRId::ANIMAL_PIG));
    auto& o = r.h.game.scene().createObject("Spike");
    o.setTag("Obstacle");
    const float x = r.h.mc().position().x;
    o.setLocalPosition({x, r.h.groundLine(), 0.0f});
    auto& spike = o.addComponent<Obstacle>(r.h.game);
    spike.killonHit = true;
    auto& box = o.addComponent<engine::BoxTrigger>(
        r.h.game.engine().triggers(), engine::Vec2{0.0f, 0.2f}, engine::Vec2{0.8f, 0.4f});
    // The hit is handed over directly, so the result does not depend on the trigger system finding
    // the overlap. The lethal obstacle takes one of the boar's five lives and leaves 4.
    r.ape().hitSomething(box);
    EXPECT_EQ(r.ape().boarLives(), 4);
    EXPECT_EQ(r.ape().getPlayerState(), PlayerState::Hog);
    EXPECT_TRUE(r.ape().isAlive());
    EXPECT_TRUE(spike.alreadyCollided);
}

TEST(Rides, TheGiraffeSavesAsOftenAsItHasBounces) {
    RideHarness r;
    auto& o = r.h.game.scene().createObject("Giraffe");
    auto& giraffe = o.addComponent<Giraffe>(r.h.game);
    // Set before the first frame; the bounce link is asserted only after that frame has run.
    giraffe.bounces = 2;
    r.h.frame();
    ASSERT_TRUE(r.ape().links.tryGiraffeBounce);
    EXPECT_NEAR(o.position().x, r.h.mc().position().x, 0.2f);  // it stays under the ape
    // Each bounce puts the ape on the ground line and sets an upward impulse of 1.6 times a jump.
    // The two frames let that impulse act before the next try.
    for (int i = 0; i < 2; ++i) {
        EXPECT_TRUE(r.ape().links.tryGiraffeBounce());
        EXPECT_NEAR(r.h.mc().impulse().y, 1.6f * ConstantsMR::JUMP_STRENGTH, 1e-4f);
        EXPECT_NEAR(r.h.mc().position().y, r.h.groundLine(), 1e-5f);
        r.h.frames(2);
    }
    // The third try finds no bounce left. It is refused and not counted, so the statistic stays at
    // 2.
    EXPECT_FALSE(r.ape().links.tryGiraffeBounce());
    EXPECT_EQ(r.h.stats->getValue(Stats::BOUNCES_GIRAFFE), 2);
    EXPECT_TRUE(r.h.heard("GiraffeBounce"));
}

TEST(Rides, UnderwaterEnemiesNeverEndTheRun) {
    RideHarness r;
    r.ape().enterWater();
    EXPECT_EQ(r.ape().getPlayerState(), PlayerState::Water);
    EXPECT_EQ(r.boxSize().y, MainCharacter::COLLISION_WATER_SIZE_Y);
    r.ape().hitWaterPiranha(1.0f, 1.0f);
    EXPECT_TRUE(r.ape().hasPiranaActive());
    r.ape().hitWaterBlowfish();
    r.ape().hitWaterEel();
    r.ape().hitWaterJellyFish(1.0f, 1.0f);
    EXPECT_FALSE(r.ape().hitWaterSquid(1.0f, 1.0f));
    EXPECT_TRUE(r.ape().isAlive());
    // Five enemies are met but this count is 4, so not every hit adds to it; the piranha also has
    // a count of its own.
    EXPECT_EQ(r.h.stats->getValue(Stats::COLLISION_WITH_UNDERWATER_OBSTACLE), 4);
    EXPECT_EQ(r.h.stats->getValue(Stats::COLLISION_WITH_PIRANA), 1);
    r.ape().exitWater();
    EXPECT_EQ(r.ape().getPlayerState(), PlayerState::Normal);
    // Leaving the water must drop the piranha and restore the box, or both would follow the ape
    // onto land.
    EXPECT_FALSE(r.ape().hasPiranaActive());
    EXPECT_EQ(r.boxSize().y, MainCharacter::COLLISION_DEFAULT_SIZE_Y);
}
