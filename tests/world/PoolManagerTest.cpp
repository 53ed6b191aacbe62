/*
 * Checks how pooled objects and particles are handed out, grown and taken back. A spawn reuses a
 * free instance, and an object id with none free gets one new instance; storing an object
 * deactivates it and makes it available again. The later tests start a run and step it by frames,
 * because area changes, pausing, particle lifetimes and resets act through the running game. Reuse
 * is mostly proved by comparing pointers, and growth by comparing the number of instances before
 * and after.
 */
#include <gtest/gtest.h>

#include "engine/scene/SceneObject.h"
#include "game/objects/MRObject.h"
#include "game/objects/MRParticle.h"
#include "game/objects/Platform.h"
#include "world/WorldHarness.h"

using namespace mr;
using mr::test::WorldHarness;

TEST(PoolManager, AnIdWhoseInstancesAreAllInUseGrowsByOneInstance) {
    WorldHarness h;
    for (MRId id : {MRId::MAGNET, MRId::BANANA}) {
        std::vector<MRObject*> taken;
        // The start of the run already has some of them out (the first scene's bananas).
        const std::size_t start = h.pool->instances(id).size();
        std::size_t free = 0;
        for (const MRObject* o : h.pool->instances(id)) {
            free += o->inUse ? 0 : 1;
        }
        // The free instances are counted beforehand, so this loop uses up exactly those and the
        // next spawn has to make a new one.
        for (std::size_t i = 0; i < free; ++i) {
            taken.push_back(h.pool->spawn(id));
        }
        EXPECT_EQ(h.pool->instances(id).size(), start) << "free instances are handed out first";
        MRObject* extra = h.pool->spawn(id);
        ASSERT_NE(extra, nullptr);
        EXPECT_EQ(h.pool->instances(id).size(), start + 1) << mrIdName(id);
        EXPECT_TRUE(extra->inUse);
        EXPECT_TRUE(extra->gameObject().activeSelf());
        EXPECT_EQ(extra->mrId, id);
        taken.push_back(extra);
        for (MRObject* o : taken) {
            h.pool->store(*o);
            EXPECT_FALSE(o->inUse);
            EXPECT_FALSE(o->gameObject().activeSelf());
        }
        // From then on the pool holds one more, and hands the same ones out again.
        for (std::size_t i = 0; i < taken.size(); ++i) {
            // `taken` holds the formerly free instances plus the extra one, so as many are
            // requested as were just stored. With 10 instances and 4 already out, 6 are taken, an
            // eleventh is made, 7 are stored and 7 spawned, and the size stays at 11.
            h.pool->spawn(id);
        }
        EXPECT_EQ(h.pool->instances(id).size(), start + 1);
    }
}

TEST(PoolManager, ABreakablePlatformServesEveryAreaOtherTilesOnlyTheirOwn) {
    WorldHarness h;
    MRObject* breakable = h.pool->spawnPlatform(MRId::PLATFORM_BREAKABLE, eArea::JUNGLE);
    ASSERT_NE(breakable, nullptr);
    h.pool->store(*breakable);
    EXPECT_EQ(h.pool->spawnPlatform(MRId::PLATFORM_BREAKABLE, eArea::BEACH), breakable);

    // A free jungle floor tile is not handed out on the beach: with every beach tile taken,
    // a beach variant is made.
    std::vector<MRObject*> beachTiles;
    for (MRObject* o : h.pool->instances(MRId::PLATFORM_FLOOR)) {
        if (!o->inUse && static_cast<Platform*>(o)->area == eArea::BEACH) {
            beachTiles.push_back(o);
        }
    }
    // The tiles were collected first and are spawned only now, so the instance list is not being
    // walked while the pool may change it.
    for (std::size_t i = 0; i < beachTiles.size(); ++i) {
        h.pool->spawnPlatform(MRId::PLATFORM_FLOOR, eArea::BEACH);
    }
    // Taken before the jungle spawn, so the later `floors + 1` also requires that the jungle tile
    // came from the free ones. Had it been newly made, the beach variant would bring the total to
    // `floors + 2`.
    const std::size_t floors = h.pool->instances(MRId::PLATFORM_FLOOR).size();
    MRObject* jungle = h.pool->spawnPlatform(MRId::PLATFORM_FLOOR, eArea::JUNGLE);
    h.pool->store(*jungle);
    MRObject* beach = h.pool->spawnPlatform(MRId::PLATFORM_FLOOR, eArea::BEACH);
    ASSERT_NE(beach, nullptr);
    EXPECT_NE(beach, jungle);
    EXPECT_EQ(static_cast<Platform*>(beach)->area, eArea::BEACH);
    EXPECT_EQ(h.pool->instances(MRId::PLATFORM_FLOOR).size(), floors + 1);
    h.pool->store(*beach);
    // The beach tile just stored is now the one free tile of its area, so it must come back
    // instead of another variant being made.
    EXPECT_EQ(h.pool->spawnPlatform(MRId::PLATFORM_FLOOR, eArea::BEACH), beach);
    EXPECT_EQ(
        static_cast<Platform*>(h.pool->spawnPlatform(MRId::PLATFORM_FLOOR, eArea::JUNGLE))->area,
        eArea::JUNGLE);
}

TEST(PoolManager, TheTemplatesOwnPositionActsAsAnOffset) {
    WorldHarness h;
    std::vector<MRObject*> list;
    MRObject* obj = h.pool->spawnObjectUsingOffset(MRId::ROCK, {10.0f, 0.0f, 0.0f}, list);
    ASSERT_NE(obj, nullptr);
    ASSERT_EQ(list.size(), 1u);
    const engine::Vec3 own = obj->originalPos();
    EXPECT_EQ(obj->gameObject().position(), (engine::Vec3{10.0f + own.x, own.y, own.z}));
    // Reuse starts from the original position again.
    h.pool->store(*obj);
    // If the offset were added to the position left by the first spawn, x would come out 10 too
    // large: 13 plus the offset instead of 3 plus the offset.
    MRObject* again = h.pool->spawnObjectUsingOffset(MRId::ROCK, {3.0f, 1.0f, 0.0f}, list);
    if (again == obj) {
        EXPECT_EQ(obj->gameObject().position(), (engine::Vec3{3.0f + own.x, 1.0f + own.y, own.z}));
    }
}

TEST(PoolManager, UnknownIdsAreLoggedAndYieldNothing) {
    WorldHarness h;
    EXPECT_EQ(h.pool->spawn(MRId::PLANE), nullptr);
    EXPECT_TRUE(h.game.log().contains("no elements to create in the list for id: PLANE"));
    // Both outputs start with recognisable values, so the checks below can tell that a failed
    // lookup leaves them untouched.
    float half = 7.0f;
    bool persist = true;
    EXPECT_FALSE(h.pool->getHalfSizeAndPersistance(MRId::PLANE, half, persist));
    EXPECT_TRUE(h.game.log().contains("MR object data not found for mrid: PLANE"));
    EXPECT_EQ(half, 7.0f);
    EXPECT_TRUE(persist);
}

TEST(PoolManager, APersistentObjectIsStoredWhenTheRunHasLeftItsArea) {
    WorldHarness h;
    h.startRun();
    h.frames(10);
    h.ape->velocity = 0.0f;  // the camera stands: nothing leaves the screen on its own
    h.frames(30);
    const float x = h.camera->cameraCenterX + 2.0f;
    MRObject* balloon = h.pool->spawnObject(MRId::BALLOON_SMALL, {x, -1.0f, 0.0f}, true);
    ASSERT_NE(balloon, nullptr);
    ASSERT_TRUE(balloon->persistAfterScene);
    EXPECT_TRUE(balloon->isAlreadyRegistered);
    EXPECT_EQ(balloon->_areaTypeWhereSpawned, eArea::JUNGLE);

    // (A ride animal stores itself at any area switch; a balloon waits for the late disable.)
    h.logic->switchArea(eArea::CAVE);
    // Spawned after the switch, the pig belongs to the current area and is the counterpart to the
    // balloon: the clean-up must tell them apart by the area recorded at spawning.
    MRObject* pig =
        h.pool->spawnObject(MRId::ANIMAL_PIG, {h.camera->cameraCenterX + 2.0f, -9.0f, 0.0f}, true);
    ASSERT_NE(pig, nullptr);
    h.frames(30);  // the jungle's backdrop waits 2 s before its late disable
    EXPECT_TRUE(balloon->inUse);
    // Together with the 30 frames above this makes 150, or 2.5 s, which is past the 2 s wait.
    h.frames(120);
    EXPECT_FALSE(balloon->inUse) << "placed in the Jungle, stored after leaving it";
    EXPECT_FALSE(balloon->isAlreadyRegistered);
    // NUMBER_OF_FLOORS is the value a stored object carries when it belongs to no area.
    EXPECT_EQ(balloon->_areaTypeWhereSpawned, eArea::NUMBER_OF_FLOORS);
    EXPECT_TRUE(pig->inUse) << "placed in the current area, it stays";
    EXPECT_EQ(h.pool->persistentCount(), 1u);
}

TEST(ParticlePool, AParticleReturnsAfterItsLifetimeOfPlayAndPausingStopsItsClock) {
    WorldHarness h;
    h.startRun();
    MRParticle* p = h.particles->spawn(MRParticleId::Bubbles2);  // lifetime 1 s
    ASSERT_NE(p, nullptr);
    ASSERT_FLOAT_EQ(p->particleTime, 1.0f);
    h.frames(30);
    h.logic->Pause(true);
    // 100 frames are about 1.67 s, longer than the whole lifetime, so a clock that ran on during
    // the pause would have ended the particle here.
    h.frames(100);
    EXPECT_EQ(h.particles->activePool().size(), 1u) << "paused: the clock stands";
    h.logic->Pause(false);
    // 30 + 25 frames of play are 0.92 s, just short of the 1 s lifetime; the 15 after them bring
    // it to 1.17 s.
    h.frames(25);
    EXPECT_EQ(h.particles->activePool().size(), 1u);
    h.frames(15);
    EXPECT_TRUE(h.particles->activePool().empty());
    EXPECT_FALSE(p->gameObject().activeSelf());
    EXPECT_EQ(h.particles->spawn(MRParticleId::Bubbles2), p) << "the free list is reused";
}

TEST(ParticlePool, AGameResetReturnsEveryParticleIncludingOnesOnTheApe) {
    WorldHarness h;
    h.startRun();
    engine::SceneObject* ape = h.logic->mainCharacterObject();
    MRParticle* bubbles = h.particles->spawn(MRParticleId::Bubbles);
    // Parented to the ape, the particle is no longer under the pool's root, so the reset has to
    // move it back as well as free it.
    bubbles->gameObject().setParent(ape);
    h.particles->spawn(MRParticleId::HitParticle);
    ASSERT_EQ(h.particles->activePool().size(), 2u);
    // Counted while the particle is out, so its return shows as exactly one more.
    const std::size_t freeBubbles = h.particles->freeCount(MRParticleId::Bubbles);
    h.logic->restart(false, false);
    EXPECT_TRUE(h.particles->activePool().empty());
    EXPECT_EQ(bubbles->gameObject().parent(), h.particles->root);
    EXPECT_EQ(h.particles->freeCount(MRParticleId::Bubbles), freeBubbles + 1);
}
