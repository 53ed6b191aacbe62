/*
 * Checks how sea creatures and currents move, hit and leave by stepping a simulated Sea frame by
 * frame. The tests spawn objects relative to the ape, the camera's right edge or the sea bed, run
 * frames, and then read positions, stats, heard sounds and live particles. Some creatures
 * subscribe to water->onTurtleEnd, which endTurtle fires to destroy them, and storing one in the
 * pool has to end its subscription. The camera and the ape move on with the frames, so values to
 * compare against are taken before the step they belong to. Waiting loops have a frame limit, so a
 * missing event ends in a failed expectation and not in a hang.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "game/objects/AlertFish.h"
#include "game/objects/BackgroundFish.h"
#include "game/objects/Blowfish.h"
#include "game/objects/Eel.h"
#include "game/objects/Geiser.h"
#include "game/objects/Jellyfish.h"
#include "game/objects/NakedTurtle.h"
#include "game/objects/PiranhaWater.h"
#include "game/objects/Squid.h"
#include "game/objects/Stream.h"
#include "game/world/SpriteAnimator.h"
#include "objects/UnderwaterHarness.h"

using namespace mr;
using mr::test::Sea;

// ---------------------------------------------------------------------------------------
// Blowfish

TEST(UnderwaterBlowfish, CalmAtSevenAheadPuffsUpAtSixAndStaysPuffed) {
    // The two distances bracket the trigger: a fish 7 ahead is still calm after one frame, one 6
    // ahead has begun to inflate.
    struct Case {
        float ahead;
        bool puffs;
    };
    for (const Case c : {Case{7.0f, false}, Case{6.0f, true}}) {
        SCOPED_TRACE(c.ahead);
        Sea s;
        auto* fish =
            s.spawn<Blowfish>(MRId::BLOWFISH, {s.ape->getPosition().x + c.ahead, s.apeY + 2.0f});
        ASSERT_TRUE(fish);
        s.frame();
        EXPECT_EQ(fish->isInflating(), c.puffs);
        EXPECT_FALSE(fish->isInflated());
        ASSERT_TRUE(fish->animator());
        // The animation follows the state: 0 while calm, 1 while inflating and 2 once inflated.
        EXPECT_EQ(fish->animator()->currentAnimationId, c.puffs ? 1 : 0);
        if (!c.puffs) {
            continue;
        }
        // The id is checked before the step, because the frame that completes the inflation also
        // switches the animation to 2.
        for (int i = 0; i < 120 && !fish->isInflated(); ++i) {
            EXPECT_EQ(fish->animator()->currentAnimationId, 1);
            s.frame();
        }
        EXPECT_TRUE(fish->isInflated());
        EXPECT_EQ(fish->animator()->currentAnimationId, 2);
        EXPECT_TRUE(fish->animator()->loop);
        // A further second shows that the puffed state lasts and that its animation loops on
        // instead of stopping.
        s.play(1.0f);
        EXPECT_TRUE(fish->isInflated());
        EXPECT_EQ(fish->animator()->currentAnimationId, 2);
        EXPECT_TRUE(fish->animator()->playing);
    }
}

// It swims right at 3.6 whatever the ape does, so he catches up with it.
TEST(UnderwaterBlowfish, SwimsRightSlowerThanTheApe) {
    Sea s;
    auto* fish = s.spawn<Blowfish>(MRId::BLOWFISH, {s.ape->getPosition().x + 5.0f, s.apeY + 2.0f});
    ASSERT_TRUE(fish);
    const float x0 = fish->position().x;
    const float gap0 = x0 - s.ape->getPosition().x;
    float t = 0.0f;
    for (int i = 0; i < 60; ++i) {
        s.frame();
        // Adds up the real frame times, so the expected distance of 3.6 times t holds for any
        // frame length. At sixty frames a second the 60 frames make 3.6 units.
        t += s.dt();
    }
    EXPECT_NEAR(fish->position().x - x0, 3.6f * t, 0.05f);
    EXPECT_LT(fish->position().x - s.ape->getPosition().x, gap0);
}

// The id sets which way the wave starts, and the band from the bed to 5.87 above it cuts the wave
// off. Both directions are tried from the middle and from near the edge they head for.
TEST(UnderwaterBlowfish, WavePatternStartsItsWayAndStaysInTheBand) {
    struct Case {
        MRId id;
        float startAboveBed;
        float firstStep;  // the sign of the first vertical step
        bool reachesEdge;
    };
    // From 3.0 the wave runs between 2.1 and 3.9 and touches no edge. From 0.4 it would dip to
    // -0.5, and from 5.5 it would rise to 6.4, so those two have to be held at the band.
    for (const Case c :
         {Case{MRId::BLOWFISH_DOWN, 3.0f, -1.0f, false}, Case{MRId::BLOWFISH_UP, 3.0f, 1.0f, false},
          Case{MRId::BLOWFISH_DOWN, 0.4f, -1.0f, true},
          Case{MRId::BLOWFISH_UP, 5.5f, 1.0f, true}}) {
        SCOPED_TRACE(std::string(mrIdName(c.id)) + " " + std::to_string(c.startAboveBed));
        Sea s;
        const float bed = s.bed();
        auto* fish =
            s.spawn<Blowfish>(c.id, {s.ape->getPosition().x + 8.0f, bed + c.startAboveBed});
        ASSERT_TRUE(fish);
        const float y0 = fish->position().y;
        s.frame();
        // Multiplying by the sign makes a step in the expected direction positive for both ids.
        EXPECT_GT((fish->position().y - y0) * c.firstStep, 0.0f);
        bool atEdge = false;
        float low = 1e9f;
        float high = -1e9f;
        for (int i = 0; i < 300; ++i) {
            s.frame();
            const float y = fish->position().y;
            low = std::fmin(low, y);
            high = std::fmax(high, y);
            // Exact comparison is meant: a fish held at an edge has to sit on the edge value
            // itself, while one that merely comes near does not count.
            atEdge = atEdge || y == bed || y == bed + 5.87f;
            EXPECT_GE(y, bed);
            EXPECT_LE(y, bed + 5.87f);
        }
        EXPECT_EQ(atEdge, c.reachesEdge);
        // The wave spans 0.9 either side of its start, cut by the band.
        const float y = bed + c.startAboveBed;
        // From 3.0 the span is the full 1.8. From 0.4 it runs from 0 to 1.3, which is 1.3, and
        // from 5.5 it runs from 4.6 to 5.87, which is 1.27.
        EXPECT_NEAR(high - low, std::fmin(y + 0.9f, bed + 5.87f) - std::fmax(y - 0.9f, bed), 0.02f);
    }
}

// ---------------------------------------------------------------------------------------
// Jellyfish

TEST(UnderwaterJellyfish, PulsesTowardsTheApeEveryPulseOnScreenAndKeepsItsSpeedOffScreen) {
    // A jellyfish above the ape pulses down and one below him pulses up, so firstSpeed has the
    // opposite sign to aboveApe. Off screen it is 0, which also selects the shorter branch below.
    struct Case {
        const char* name;
        float aheadOfRightEdge;  // < 0: on screen
        float aboveApe;
        float firstSpeed;
    };
    for (const Case c :
         {Case{"on screen above", -2.5f, 2.5f, -4.32f},
          Case{"on screen below", -2.5f, -1.5f, 4.32f}, Case{"off screen", 3.0f, 2.5f, 0.0f}}) {
        SCOPED_TRACE(c.name);
        Sea s;
        auto* jelly = s.spawn<Jellyfish>(
            MRId::JELLY_FISH, {s.camera->cameraRight + c.aheadOfRightEdge, s.apeY + c.aboveApe});
        ASSERT_TRUE(jelly);
        const float y0 = jelly->position().y;
        // On screen the first pulse comes with the very first frame, without waiting out an
        // interval.
        s.frame();
        EXPECT_FLOAT_EQ(jelly->velocity().y, c.firstSpeed);
        EXPECT_FLOAT_EQ(jelly->velocity().x, 3.6f);
        if (c.firstSpeed == 0.0f) {
            s.play(0.8f);  // still beyond the edge: no pulse, no fade, no drift
            EXPECT_FLOAT_EQ(jelly->velocity().y, 0.0f);
            EXPECT_FLOAT_EQ(jelly->position().y, y0);
            // The timer has run out and is below zero, yet no pulse came: off screen a pulse that
            // is due is held back.
            EXPECT_LT(jelly->directionTimer(), 0.0f);
            continue;
        }
        // The pulse fades by 6 % a sixtieth of a second, then comes again after 0.66 s.
        const float dt = s.dt();
        s.frame();
        // The exponent is the frame time in sixtieths of a second, which keeps the fade
        // independent of the frame rate. One sixtieth takes 4.32 to about 4.06.
        EXPECT_NEAR(jelly->velocity().y, c.firstSpeed * std::pow(0.94f, 60.0f * dt), 1e-3f);
        // One frame has already passed since the first pulse, so the count starts at dt and not at
        // 0.
        float sinceLast = dt;
        int pulses = 0;
        float prev = jelly->velocity().y;
        for (int i = 0; i < 100; ++i) {
            // Towards the ape from where it is when the pulse comes.
            const float towards = s.ape->getPosition().y >= jelly->position().y ? 1.0f : -1.0f;
            s.frame();
            sinceLast += s.dt();
            const float v = jelly->velocity().y;
            // Fading can only shrink the speed, so a clear rise marks a new pulse. After 0.66 s
            // about 0.37 of the 4.32 is left, and the jump back is far above the threshold of 1.
            if (std::fabs(v) > std::fabs(prev) + 1.0f) {
                EXPECT_NEAR(sinceLast, 0.66f, s.dt() + 1e-4f);
                EXPECT_FLOAT_EQ(v, towards * 4.32f);
                sinceLast = 0.0f;
                ++pulses;
            }
            prev = v;
        }
        // At sixty frames a second, 100 frames are about 1.67 s, room for two further pulses.
        // Without this check the loop could pass without having seen one.
        EXPECT_GE(pulses, 2);
    }
}

// ---------------------------------------------------------------------------------------
// The turtle's shock wave

TEST(UnderwaterTurtleEnd, TwoBlowfishOnScreenDieVisiblyTheOneBeyondVanishesAllCount) {
    Sea s;
    const float x = s.ape->getPosition().x;
    const float high = s.apeY + 2.5f;
    Blowfish* near1 = s.spawn<Blowfish>(MRId::BLOWFISH, {x + 1.0f, high});
    Blowfish* near2 = s.spawn<Blowfish>(MRId::BLOWFISH_UP, {x + 2.5f, high});
    Blowfish* beyond = s.spawn<Blowfish>(MRId::BLOWFISH, {s.camera->cameraRight + 2.0f, high});
    ASSERT_TRUE(near1 && near2 && beyond);
    // The fish and the camera both move in this frame, so the sides of the edge are asserted after
    // it and not taken from the spawn positions.
    s.frame();
    ASSERT_LT(near2->position().x, s.camera->cameraRight);
    ASSERT_GT(beyond->position().x, s.camera->cameraRight);
    // Three entries mean one subscription per fish; a double one would be counted twice by the
    // shock wave.
    EXPECT_EQ(s.water->onTurtleEnd.size(), 3u);
    const int before = s.stat(Stats::OBSTACLES_DESTROYED_BY_SONIC_BOOM);
    const int dead = s.heard("BlowfishDead");

    s.water->endTurtle();

    // The stat counts all three fish, but the death sound comes twice: the fish beyond the edge
    // goes silently.
    EXPECT_EQ(s.stat(Stats::OBSTACLES_DESTROYED_BY_SONIC_BOOM), before + 3);
    EXPECT_TRUE(s.water->onTurtleEnd.empty());
    EXPECT_EQ(s.heard("BlowfishDead"), dead + 2);
    // A fish that dies in view stays in use so that it can drift on, with the dead model shown in
    // place of the idle one for the same look.
    for (Blowfish* f : {near1, near2}) {
        EXPECT_TRUE(f->inUse);
        EXPECT_TRUE(f->isDead());
        EXPECT_FALSE(f->idleModel(f->look())->activeSelf());
        EXPECT_TRUE(f->deadModel(f->look())->activeSelf());
    }
    EXPECT_FALSE(beyond->inUse);
    // The dead drift on for 1.5 s, then they are gone.
    const float x1 = near1->position().x;
    // 1.4 s is just short of the 1.5 s, and the 0.2 s further on pass it. The distance asks for
    // 1.3 s of drift at 3.6, about 4.7 units, leaving a little slack.
    s.play(1.4f);
    EXPECT_TRUE(near1->inUse);
    EXPECT_GT(near1->position().x, x1 + 3.6f * 1.3f);
    s.play(0.2f);
    EXPECT_FALSE(near1->inUse);
    EXPECT_FALSE(near2->inUse);
    // A second ride's end reaches nobody.
    s.water->endTurtle();
    // The list was emptied by the first call, so the count stays at three above its start, even
    // though the two dead fish were in use for a while after it.
    EXPECT_EQ(s.stat(Stats::OBSTACLES_DESTROYED_BY_SONIC_BOOM), before + 3);
}

// Unlike the blowfish, these kinds leave use at once, in view or not. The stat counts them in both
// cases; being in view decides only whether the effect is released.
TEST(UnderwaterTurtleEnd, EveryOtherSubscribedKindLeavesWithItsEffectOnScreenOnly) {
    struct Case {
        MRId id;
        bool onScreen;
        MRParticleId effect;
        bool shows;
    };
    for (const Case c :
         {Case{MRId::JELLY_FISH, true, MRParticleId::JellyFish_Dead, true},
          Case{MRId::JELLY_FISH, false, MRParticleId::JellyFish_Dead, false},
          Case{MRId::SQUID_CIRCLE, true, MRParticleId::SquidDead, true},
          Case{MRId::SQUID_CIRCLE, false, MRParticleId::SquidDead, false},
          Case{MRId::PIRANHA_UNDERWATER, true, MRParticleId::PiranhaDead, true},
          Case{MRId::PIRANHA_UNDERWATER, false, MRParticleId::PiranhaDead, false},
          // in the background (not yet overtaking): no effect
          Case{MRId::PIRANHA_FROM_BEHIND, false, MRParticleId::PiranhaDead, false}}) {
        SCOPED_TRACE(std::string(mrIdName(c.id)) + (c.onScreen ? " on screen" : " beyond"));
        Sea s;
        const float x = c.onScreen ? s.ape->getPosition().x + 2.0f : s.camera->cameraRight + 3.0f;
        // Spawned through the pool as a plain MRObject, since the table mixes classes and the
        // checks need nothing beyond inUse.
        MRObject* o = s.pool->spawnObject(c.id, {x, s.apeY + 3.0f, 0.0f}, true);
        ASSERT_TRUE(o);
        s.frame();
        const int before = s.stat(Stats::OBSTACLES_DESTROYED_BY_SONIC_BOOM);
        // Effects and hits are compared with their values just before the shock wave, so whatever
        // the first frame released does not matter.
        const int effects = s.liveParticles(c.effect);
        s.water->endTurtle();
        EXPECT_FALSE(o->inUse);
        EXPECT_EQ(s.stat(Stats::OBSTACLES_DESTROYED_BY_SONIC_BOOM), before + 1);
        EXPECT_EQ(s.liveParticles(c.effect), effects + (c.shows ? 1 : 0));
        EXPECT_TRUE(s.water->onTurtleEnd.empty());
    }
}

// A creature that leaves before the shock wave no longer listens for it.
TEST(UnderwaterTurtleEnd, AStoredCreatureIsNoLongerReached) {
    Sea s;
    const float x = s.ape->getPosition().x + 2.0f;
    for (MRId id : {MRId::BLOWFISH, MRId::JELLY_FISH, MRId::SQUID, MRId::PIRANHA_UNDERWATER}) {
        MRObject* o = s.pool->spawnObject(id, {x, s.apeY + 3.0f, 0.0f}, true);
        ASSERT_TRUE(o);
        // Storing has to drop the subscription. An entry left behind would let the shock wave
        // count a creature that is already gone.
        o->StoreIntoPool();
    }
    // The eel, the red fish and the currents never listen.
    for (MRId id : {MRId::ANGUILLA, MRId::ALERT_FISH, MRId::STREAM, MRId::STREAM_VERTICAL}) {
        ASSERT_TRUE(s.pool->spawnObject(id, {x + 20.0f, s.apeY + 3.0f, 0.0f}, true));
    }
    // No frame has run in this test, so the empty list reflects spawning and storing alone.
    EXPECT_TRUE(s.water->onTurtleEnd.empty());
    const int before = s.stat(Stats::OBSTACLES_DESTROYED_BY_SONIC_BOOM);
    s.water->endTurtle();
    EXPECT_EQ(s.stat(Stats::OBSTACLES_DESTROYED_BY_SONIC_BOOM), before);
}

// ---------------------------------------------------------------------------------------
// Squid

TEST(UnderwaterSquid, ASquidThatInksTheApeDriftsAwayFasterThanHimAndCannotHitAgain) {
    Sea s;
    // A swimming squid sits 3.05 above the sea bed, within the ape's box here.
    auto* squid = s.spawn<Squid>(MRId::SQUID, {s.ape->getPosition().x + 0.3f, s.apeY + 5.0f});
    ASSERT_TRUE(squid);
    // The height passed to spawn is not used for this id: the squid asked for 5.0 above the ape
    // and is placed by the sea bed instead.
    EXPECT_FLOAT_EQ(squid->position().y, s.bed() + 3.05f);
    // Losing the ability to hit marks the moment of the ink, so the loop ends on that frame and
    // the checks below see the state right after it.
    for (int i = 0; i < 60 && squid->canHitPlayer(); ++i) {
        s.frame();
    }
    ASSERT_FALSE(squid->canHitPlayer());
    EXPECT_EQ(squid->step(), Squid::Step::Inked);
    EXPECT_EQ(s.stat(Stats::COLLISION_WITH_SQUID), 1);
    EXPECT_EQ(s.heard("SquidHit"), 1);
    EXPECT_EQ(s.liveParticles(MRParticleId::InkSquid), 1);
    EXPECT_FLOAT_EQ(squid->nodeRotation(), -90.0f);
    // Being faster than the ape is what carries the squid clear of him. At his speed or below, it
    // would stay over him or he would run into it again.
    EXPECT_GT(squid->velocity().x, s.ape->getDesiredVelocity());
    EXPECT_FLOAT_EQ(squid->velocity().y, 0.0f);
    const float gap = squid->position().x - s.ape->getPosition().x;
    s.play(2.0f);
    EXPECT_TRUE(squid->inUse);
    EXPECT_GT(squid->position().x - s.ape->getPosition().x, gap + 1.0f);
    // The count is read again after 2 s, to show that the first moments of overlap caused no
    // second hit.
    EXPECT_EQ(s.stat(Stats::COLLISION_WITH_SQUID), 1);
    // With the 2.0 s before it this makes 3.4 s, just past the 3.33 s.
    s.play(1.4f);
    EXPECT_FALSE(squid->inUse);  // 3.33 s after the ink
}

// Both squids start 9.8 ahead, a little outside the distance that wakes them, so that the waiting
// step can be seen first. The swimmer's height of 0 is no more than a filler, as it takes its
// height from the bed.
TEST(UnderwaterSquid, SwimsInAWaveOnceTheApeIsNearAndACirclingOneSpinsRoundItsPlace) {
    Sea s;
    const float x = s.ape->getPosition().x;
    auto* swimmer = s.spawn<Squid>(MRId::SQUID, {x + 9.8f, 0.0f});
    auto* circler = s.spawn<Squid>(MRId::SQUID_CIRCLE, {x + 9.8f, s.apeY + 4.0f});
    ASSERT_TRUE(swimmer && circler);
    s.frame();
    EXPECT_EQ(swimmer->step(), Squid::Step::Waiting);
    EXPECT_EQ(circler->step(), Squid::Step::Waiting);
    // Waits for the swimmer alone. The circler stands at the same distance, so it has to have left
    // its waiting step by the same frame.
    for (int i = 0; i < 120 && swimmer->step() == Squid::Step::Waiting; ++i) {
        s.frame();
    }
    EXPECT_EQ(swimmer->step(), Squid::Step::Swimming);
    EXPECT_EQ(circler->step(), Squid::Step::Circling);
    EXPECT_FLOAT_EQ(swimmer->velocity().x, 4.8f);
    const float home = s.apeY + 4.0f;
    float low = 1e9f;
    float high = -1e9f;
    for (int i = 0; i < 240; ++i) {
        s.frame();
        low = std::fmin(low, swimmer->position().y);
        high = std::fmax(high, swimmer->position().y);
        // The centre is the fixed spawn point. The circler has to stay 0.8 from it in each frame,
        // so it turns in place and does not travel with the swimmer.
        const engine::Vec2 off = circler->position() - engine::Vec2{x + 9.8f, home};
        EXPECT_NEAR(std::sqrt(off.x * off.x + off.y * off.y), 0.8f, 1e-3f);
        EXPECT_LE(circler->angularVelocity(), 660.0f);
    }
    // The wave reaches 2.59 either side of its middle, 5.18 from top to bottom, and the 240 frames
    // have to cover both ends.
    EXPECT_NEAR(high - low, 2.0f * 2.59f, 0.05f);
}

// ---------------------------------------------------------------------------------------
// Piranhas

TEST(UnderwaterPiranha, FromBehindShowsAtTheLeftEdgeOvertakesThenFallsBackOntoTheApe) {
    Sea s;
    // Well above him, so it never bites and the whole run of speeds shows.
    auto* fish = s.spawn<PiranhaWater>(MRId::PIRANHA_FROM_BEHIND,
                                       {s.ape->getPosition().x + 2.0f, s.apeY + 3.5f});
    ASSERT_TRUE(fish);
    // Until its first frame it is hidden, has no collider and counts as background, so it can
    // neither be seen nor bite.
    EXPECT_FALSE(fish->colliderOn());
    EXPECT_FALSE(fish->modelShown());
    EXPECT_TRUE(fish->inBackground());
    s.frame();
    EXPECT_TRUE(fish->modelShown());
    EXPECT_EQ(fish->step(), PiranhaWater::Step::FromBehind);
    // The spawn position was 2 ahead of the ape, but the fish comes in at the left edge of the
    // view.
    EXPECT_NEAR(fish->position().x, s.camera->cameraLeft, 0.2f);
    // Frames seen in each of the three phases: overtaking, the first half second of biting, and
    // the faster fall back after it.
    int overtaking = 0;
    int first = 0;
    int after = 0;
    float bitingFor = -1.0f;
    for (int i = 0; i < 600 && after < 20; ++i) {
        s.frame();
        const float desired = s.ape->getDesiredVelocity();
        const float ahead = fish->position().x - s.ape->getPosition().x;
        if (!fish->biting()) {
            // While overtaking, the fish gains 2.4 a second on the ape until it is about 4 ahead,
            // and stays harmless all that time.
            EXPECT_FLOAT_EQ(fish->velocity().x, desired + 2.4f);
            EXPECT_FALSE(fish->colliderOn());
            EXPECT_TRUE(fish->inBackground());
            EXPECT_LE(ahead, 4.0f + 0.1f);
            ++overtaking;
            continue;
        }
        // The value -1 means biting has not begun. The first biting frame sets it to 0 and later
        // ones add their time.
        bitingFor = bitingFor < 0.0f ? 0.0f : bitingFor + s.dt();
        EXPECT_TRUE(fish->colliderOn());
        EXPECT_FALSE(fish->inBackground());
        // Frames within one step of 0.5 s are left out, because the change from 1.8 to 5.4 below
        // the ape's speed may fall on either side of it.
        if (bitingFor < 0.5f - s.dt()) {
            EXPECT_FLOAT_EQ(fish->velocity().x, desired - 1.8f);
            ++first;
        } else if (bitingFor > 0.5f + s.dt()) {
            EXPECT_FLOAT_EQ(fish->velocity().x, desired - 5.4f);
            ++after;
        }
    }
    EXPECT_GT(overtaking, 0);
    // Half a second is about 30 frames at sixty a second, so more than 20 shows that the slow
    // phase was really there.
    EXPECT_GT(first, 20);
    EXPECT_EQ(after, 20);
}

TEST(UnderwaterPiranha, BobbingOneStaysInPlaceAndOpensItsJawsWithinFive) {
    Sea s;
    // Starts a little outside the five units, so that closed jaws can be checked before the ape
    // comes within reach.
    const float x = s.ape->getPosition().x + 5.6f;
    auto* fish = s.spawn<PiranhaWater>(MRId::PIRANHA_UNDERWATER, {x, s.apeY + 3.0f});
    ASSERT_TRUE(fish);
    EXPECT_TRUE(fish->colliderOn());
    s.frame();
    EXPECT_FALSE(fish->biting());
    float low = 1e9f;
    float high = -1e9f;
    float bitAt = -1.0f;
    for (int i = 0; i < 120; ++i) {
        const float ahead = x - s.ape->getPosition().x;
        s.frame();
        EXPECT_FLOAT_EQ(fish->position().x, x);
        // Keeps the distance of the first biting frame; later frames would overwrite it with
        // smaller ones.
        if (fish->biting() && bitAt < 0.0f) {
            bitAt = ahead;
        }
        low = std::fmin(low, fish->position().y);
        high = std::fmax(high, fish->position().y);
    }
    EXPECT_TRUE(fish->biting());
    EXPECT_NEAR(bitAt, 5.0f, 0.1f);  // measured before the frame's step
    // The amplitude is read from the fish itself. Twice that is the most it may move, and the run
    // need not cover a whole bob.
    EXPECT_LE(high - low, 2.0f * fish->amplitude() + 1e-4f);
    EXPECT_GT(high - low, 0.0f);
}

// ---------------------------------------------------------------------------------------
// The red fish and its eel

TEST(UnderwaterRedFish, ScreamsOnceCallsTheEelAndTheEelRemovesIt) {
    Sea s;
    const float height = s.apeY + 2.0f;  // the eel comes at the fish's height, above the ape
    // Starts one unit beyond the right edge, so that the silent waiting step can be seen before
    // the fish becomes active.
    auto* fish = s.spawn<AlertFish>(MRId::ALERT_FISH, {s.camera->cameraRight + 1.0f, height});
    ASSERT_TRUE(fish);
    s.frame();
    EXPECT_EQ(fish->step(), AlertFish::Step::Waiting);
    EXPECT_EQ(s.heard("RedFishScream"), 0);
    for (int i = 0; i < 200 && fish->step() == AlertFish::Step::Waiting; ++i) {
        s.frame();
    }
    ASSERT_EQ(fish->step(), AlertFish::Step::Active);
    EXPECT_NEAR(fish->velocity().x, fish->storeVelocity(), 1e-6f);
    // At 1.2 below the ape's speed the fish falls back slowly towards him. The speed is stored
    // once, and the tolerance covers small changes of his speed around that moment.
    EXPECT_NEAR(fish->storeVelocity(), s.ape->getDesiredVelocity() - 1.2f, 0.1f);
    EXPECT_TRUE(fish->screaming());
    EXPECT_EQ(s.heard("RedFishScream"), 1);
    // Time is counted from the frame that made the fish active, the same one that brought the
    // scream. The eel follows about 1.35 s later, within two frames.
    float t = 0.0f;
    for (int i = 0; i < 200 && !fish->eelSpawned(); ++i) {
        s.frame();
        t += s.dt();
        EXPECT_FLOAT_EQ(fish->position().y, height);
    }
    ASSERT_TRUE(fish->eelSpawned());
    EXPECT_NEAR(t, 1.35f, 2.0f * s.dt());
    EXPECT_EQ(s.live(MRId::ANGUILLA), 1);
    EXPECT_EQ(s.heard("EelComing"), 1);
    for (int i = 0; i < 200 && fish->inUse; ++i) {
        s.frame();
    }
    EXPECT_FALSE(fish->inUse);  // the eel passed through it
    // Checked once the fish has gone, so the count covers its whole life and not just the moment
    // it became active.
    EXPECT_EQ(fish->screams(), 1);
    EXPECT_EQ(s.heard("RedFishScream"), 1);
    EXPECT_EQ(s.stat(Stats::COLLISION_WITH_EEL), 0);
}

// ---------------------------------------------------------------------------------------
// Contacts: the ape, the crocodile, an eel

TEST(UnderwaterContacts, EachCreatureHitsTheApeAndCountsIt) {
    // Each creature has its own stat and sound, and what it does after the hit differs: the
    // jellyfish and the piranha go, the other three stay in use.
    struct Case {
        MRId id;
        Stats stat;
        const char* sound;
        bool stays;  // still there after the hit (the dead blowfish drifts, the eel swims on)
    };
    for (const Case c :
         {Case{MRId::BLOWFISH, Stats::COLLISION_WITH_BLOWFISH, "BlowfishDead", true},
          Case{MRId::JELLY_FISH, Stats::COLLISION_WITH_JELLYFISH, "JellyFishHit", false},
          Case{MRId::PIRANHA_UNDERWATER, Stats::COLLISION_WITH_PIRANA, "UnderwaterPiranhaHit",
               false},
          Case{MRId::SQUID_CIRCLE, Stats::COLLISION_WITH_SQUID, "SquidHit", true},
          Case{MRId::ANGUILLA, Stats::COLLISION_WITH_EEL, "electrocution", true}}) {
        SCOPED_TRACE(mrIdName(c.id));
        Sea s;
        MRObject* o =
            s.pool->spawnObject(c.id, {s.apeMiddle().x + 0.2f, s.apeMiddle().y, 0.0f}, true);
        ASSERT_TRUE(o);
        // Stops on the frame of the first hit, so the values read next belong to that hit alone.
        for (int i = 0; i < 30 && s.stat(c.stat) == 0; ++i) {
            s.frame();
        }
        EXPECT_EQ(s.stat(c.stat), 1);
        // The shared total rises along with the creature's own stat.
        EXPECT_EQ(s.stat(Stats::COLLISION_WITH_UNDERWATER_OBSTACLE), 1);
        EXPECT_EQ(s.heard(c.sound), 1);
        s.frames(10);  // a lasting overlap is one hit
        EXPECT_EQ(s.stat(c.stat), 1);
        EXPECT_EQ(o->inUse, c.stays);
        if (auto* fish = dynamic_cast<Blowfish*>(o)) {
            EXPECT_TRUE(fish->isDead());
        }
    }
}

// The same bump is counted whatever the creature. The squid goes here, although it stays in use
// after a hit on the ape.
TEST(UnderwaterContacts, EachCreatureBumpsTheCrocodile) {
    struct Case {
        MRId id;
        MRParticleId effect;  // NOT_ASSIGNED: none
        bool stays;
    };
    for (const Case c : {Case{MRId::BLOWFISH, MRParticleId::NOT_ASSIGNED, true},
                         Case{MRId::JELLY_FISH, MRParticleId::JellyFish_Dead, false},
                         Case{MRId::SQUID_CIRCLE, MRParticleId::SquidDead, false},
                         Case{MRId::PIRANHA_UNDERWATER, MRParticleId::PiranhaDead, false},
                         Case{MRId::ANGUILLA, MRParticleId::NOT_ASSIGNED, true}}) {
        SCOPED_TRACE(mrIdName(c.id));
        Sea s;
        // Behind the ape and above him: only the crocodile can touch it.
        const engine::Vec2 at{s.ape->getPosition().x - 2.5f, s.apeY + 3.5f};
        ASSERT_TRUE(s.crocodileAt(at));
        // Taken once the crocodile is in place, so anything counted while setting it up is left
        // out.
        const int bumps = s.stat(Stats::CROCODILE_COLLISION_WITH_OBSTACLE);
        const int effects = s.liveParticles(c.effect);
        MRObject* o = s.pool->spawnObject(c.id, {at.x + 0.3f, at.y + 0.1f, 0.0f}, true);
        ASSERT_TRUE(o);
        s.frames(3);
        EXPECT_EQ(s.stat(Stats::CROCODILE_COLLISION_WITH_OBSTACLE), bumps + 1);
        EXPECT_EQ(o->inUse, c.stays);
        if (c.effect != MRParticleId::NOT_ASSIGNED) {
            EXPECT_EQ(s.liveParticles(c.effect), effects + 1);
        }
        if (auto* fish = dynamic_cast<Blowfish*>(o)) {
            EXPECT_TRUE(fish->isDead());
            EXPECT_EQ(s.heard("BlowfishDead"), 1);
        }
        // Shows that the bump came from the crocodile alone and that the ape, ahead and below, had
        // no contact.
        EXPECT_EQ(s.stat(Stats::COLLISION_WITH_UNDERWATER_OBSTACLE), 0);
    }
}

// An eel passes through every creature; only the red fish that called it goes.
TEST(UnderwaterContacts, AnEelRemovesTheRedFishAndPassesThroughTheOthers) {
    struct Case {
        MRId id;
        bool removed;
    };
    for (const Case c :
         {Case{MRId::ALERT_FISH, true}, Case{MRId::BLOWFISH, false}, Case{MRId::JELLY_FISH, false},
          Case{MRId::SQUID_CIRCLE, false}, Case{MRId::PIRANHA_UNDERWATER, false}}) {
        SCOPED_TRACE(mrIdName(c.id));
        Sea s;
        const engine::Vec2 at{s.ape->getPosition().x + 3.0f, s.apeY + 3.5f};
        MRObject* o = s.pool->spawnObject(c.id, {at.x, at.y, 0.0f}, true);
        // The eel starts 0.8 to the right of the creature and swims left, so its path leads
        // straight through it.
        auto* eel = s.spawn<Eel>(MRId::ANGUILLA, {at.x + 0.8f, at.y});
        ASSERT_TRUE(o && eel);
        s.frames(20);  // it has passed
        // Makes sure that the eel really went past. If it had stopped short, the creatures that
        // stay would pass the test without having been met.
        EXPECT_LT(eel->position().x, at.x - 0.5f);
        EXPECT_EQ(o->inUse, !c.removed);
        if (auto* fish = dynamic_cast<Blowfish*>(o)) {
            // Being in use is not enough to show that a blowfish was spared, because a dead one
            // also stays in use for 1.5 s.
            EXPECT_FALSE(fish->isDead());
        }
        EXPECT_EQ(s.stat(Stats::COLLISION_WITH_UNDERWATER_OBSTACLE), 0);
    }
}

// ---------------------------------------------------------------------------------------
// Currents

TEST(UnderwaterStream, ATouchedStreamIsOfferedToTheApeAndAnAvoidedOneBreaksTheSeries) {
    Sea s;
    const float x = s.ape->getPosition().x;
    // The avoided stream lies further ahead and well above the ape, while the taken one is at his
    // middle and a short way off.
    auto* avoided = s.spawn<Stream>(MRId::STREAM, {x + 6.0f, s.apeY + 4.0f});
    auto* taken = s.spawn<Stream>(MRId::STREAM, {x + 1.5f, s.apeMiddle().y});
    ASSERT_TRUE(avoided && taken);
    EXPECT_TRUE(taken->colliderOn());
    for (int i = 0; i < 60 && !taken->collided(); ++i) {
        s.frame();
    }
    EXPECT_TRUE(taken->collided());
    EXPECT_EQ(s.heard("Stream"), 1);
    // When the character takes the stream its box goes off and the grab counts.
    const bool entered = !taken->colliderOn();
    // Either answer from the character is accepted, but the collider, the stat and the ape's state
    // have to agree on it.
    EXPECT_EQ(s.stat(Stats::GRABBED_STREAMS), entered ? 1 : 0);
    EXPECT_EQ(entered, s.ape->isOnStream());

    // A series of 3 is set by hand so that both outcomes show: storing the touched stream leaves
    // it at 3, and storing the untouched one drops it to 0.
    s.water->streamCounter = 3;
    taken->StoreIntoPool();
    EXPECT_EQ(s.water->streamCounter, 3);
    EXPECT_EQ(s.stat(Stats::AVOIDED_STREAMS), 0);
    avoided->StoreIntoPool();
    EXPECT_EQ(s.water->streamCounter, 0);
    EXPECT_EQ(s.stat(Stats::AVOIDED_STREAMS), 1);
}

TEST(UnderwaterStream, AnUntouchedStreamStoredOutsideTheWaterCountsNothing) {
    Sea s;
    auto* stream = s.spawn<Stream>(MRId::STREAM, {s.ape->getPosition().x + 6.0f, s.apeY + 4.0f});
    ASSERT_TRUE(stream);
    s.water->streamCounter = 2;
    // The area has to change before the stream is stored, because storing is the moment at which
    // an avoided stream is judged.
    s.logic->currentAreaType = eArea::JUNGLE;  // the run is out of the water
    stream->StoreIntoPool();
    EXPECT_EQ(s.water->streamCounter, 2);
    EXPECT_EQ(s.stat(Stats::AVOIDED_STREAMS), 0);
}

TEST(UnderwaterGeyser, PushesTheApeOnEveryPhysicsStepHeIsInItsColumn) {
    Sea s;
    auto* geyser =
        s.spawn<Geiser>(MRId::STREAM_VERTICAL, {s.ape->getPosition().x + 1.0f, s.apeMiddle().y});
    ASSERT_TRUE(geyser);
    int steps = 0;
    int last = 0;
    for (int i = 0; i < 60; ++i) {
        s.frame();
        // The push count is compared after each frame. A rise of more than one would mean that
        // several contacts in a step had each pushed the ape.
        if (geyser->pushes() > last) {
            EXPECT_EQ(geyser->pushes(), last + 1);  // once per step, not once per contact
            ++steps;
            last = geyser->pushes();
        }
    }
    // Asks for several pushes, so a single one on entering the column would not pass.
    EXPECT_GT(steps, 3);
    EXPECT_EQ(geyser->pushes(), steps);
    // Past the column: no more pushes.
    s.frames(30);
    // By now the ape has left the column, and 30 more frames must not add a push.
    EXPECT_EQ(geyser->pushes(), steps);
}

// ---------------------------------------------------------------------------------------
// Harmless fish and the turtle leaving

TEST(UnderwaterBackgroundFish, SwimsRightAtARandomSpeedTheFastOnesDrawnSmall) {
    Sea s;
    int small = 0;
    // The speed is drawn at random, so 24 fish are spawned to make both sizes likely to turn up.
    for (int i = 0; i < 24; ++i) {
        auto* fish = s.spawn<BackgroundFish>(MRId::LITTLE_FISH,
                                             {s.ape->getPosition().x + 2.0f, s.apeY + 0.1f * i});
        ASSERT_TRUE(fish);
        const float v = fish->velocity().x;
        EXPECT_GE(v, 3.72f);
        EXPECT_LE(v, 4.32f);
        const float scale = fish->gameObject().transform().localScale.x;
        // A speed of 4.2 gives half size and 3.9 full size; the line between them is 4.08, within
        // the range from 3.72 to 4.32.
        EXPECT_FLOAT_EQ(scale, v > 4.08f ? 0.5f : 1.0f);
        small += scale < 1.0f ? 1 : 0;
        const float x0 = fish->gameObject().position().x;
        s.frame();
        EXPECT_NEAR(fish->gameObject().position().x - x0, v * s.dt(), 1e-4f);
    }
    // Both sizes have to occur, or the size rule would have been tested from one side only.
    EXPECT_GT(small, 0);
    EXPECT_LT(small, 24);
}

TEST(UnderwaterNakedTurtle, SwimsOffAtTwiceTheApesSpeedAndGoesBeyondTheEdge) {
    Sea s;
    auto* turtle =
        s.spawn<NakedTurtle>(MRId::NAKED_TURTLE, {s.ape->getPosition().x, s.apeY + 0.5f});
    ASSERT_TRUE(turtle);
    s.frame();
    EXPECT_FLOAT_EQ(turtle->velocity().x, 2.0f * s.ape->getDesiredVelocity());
    float edge = 0.0f;
    for (int i = 0; i < 300 && turtle->inUse; ++i) {
        // The edge is read before the frame because the camera moves on during it. After the loop
        // it holds the edge from before the frame in which the turtle left.
        edge = s.camera->cameraRight;
        EXPECT_LE(turtle->position().x, edge + 2.0f);
        s.frame();
    }
    EXPECT_FALSE(turtle->inUse);
    // The turtle goes once it is 2 beyond the edge. The 0.2 of slack covers the movement of the
    // last frame.
    EXPECT_GT(turtle->position().x, edge + 2.0f - 0.2f);
}

// On the turtle the ape shrugs the creatures off: a squid that meets him is destroyed
// instead of inking him, and every hit counts against the turtle.
TEST(UnderwaterContacts, OnTheTurtleASquidIsDestroyedAndEveryHitCountsForTheTurtle) {
    // Compared with a hit on foot, the squid is the one that changes: here it is removed with its
    // effect, where it would otherwise ink the ape and stay.
    struct Case {
        MRId id;
        bool stays;
        MRParticleId effect;  // NOT_ASSIGNED: none
    };
    for (const Case c : {Case{MRId::SQUID_CIRCLE, false, MRParticleId::SquidDead},
                         Case{MRId::BLOWFISH, true, MRParticleId::NOT_ASSIGNED},
                         Case{MRId::JELLY_FISH, false, MRParticleId::NOT_ASSIGNED}}) {
        SCOPED_TRACE(mrIdName(c.id));
        Sea s;
        // Without the turtle's movement the ride cannot start; the state is what the
        // creatures' hits read.
        if (!s.ape->pickAnimal(MRId::ANIMAL_TURTLE)) {
            s.ape->setPlayerState(PlayerState::Turtle);
        }
        ASSERT_TRUE(s.ape->isOnTurtle());
        s.frames(2);
        const int effects = s.liveParticles(c.effect);
        MRObject* o =
            s.pool->spawnObject(c.id, {s.apeMiddle().x + 0.2f, s.apeMiddle().y, 0.0f}, true);
        ASSERT_TRUE(o);
        for (int i = 0; i < 30 && s.stat(Stats::TURTLE_COLLISION_WITH_OBSTACLE) == 0; ++i) {
            s.frame();
        }
        // The hit counts twice over, once for the turtle and once in the general total, so riding
        // does not hide it from the shared stat.
        EXPECT_EQ(s.stat(Stats::TURTLE_COLLISION_WITH_OBSTACLE), 1);
        EXPECT_EQ(s.stat(Stats::COLLISION_WITH_UNDERWATER_OBSTACLE), 1);
        EXPECT_EQ(o->inUse, c.stays);
        if (c.effect != MRParticleId::NOT_ASSIGNED) {
            // The squid's own effect (the turtle may release one more).
            EXPECT_GE(s.liveParticles(c.effect), effects + 1);
        }
        if (dynamic_cast<Squid*>(o)) {
            EXPECT_EQ(s.heard("SquidHit"), 0);  // no ink
        }
    }
}
