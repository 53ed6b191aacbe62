// Counts heap allocations of the whole test executable while a generated Jungle run is in
// its steady state: the spawner churns scene pieces through warm pools.
#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <new>

#include "world/WorldHarness.h"

// The replacements below pair malloc with free on purpose; GCC cannot see that through
// inlining and warns at every delete of this file.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
#endif

namespace {
std::atomic<long> g_allocations{0};
std::atomic<bool> g_counting{false};
}  // namespace

void* operator new(std::size_t size) {
    if (g_counting.load(std::memory_order_relaxed)) {
        g_allocations.fetch_add(1, std::memory_order_relaxed);
    }
    if (void* p = std::malloc(size == 0 ? 1 : size)) {
        return p;
    }
    throw std::bad_alloc();
}
void* operator new[](std::size_t size) {
    return operator new(size);
}
// The library's nothrow forms (std::stable_sort's buffer) must come from the same heap as
// the deletes below.
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
    if (g_counting.load(std::memory_order_relaxed)) {
        g_allocations.fetch_add(1, std::memory_order_relaxed);
    }
    return std::malloc(size == 0 ? 1 : size);
}
void* operator new[](std::size_t size, const std::nothrow_t& tag) noexcept {
    return operator new(size, tag);
}
void operator delete(void* p, const std::nothrow_t&) noexcept {
    std::free(p);
}
void operator delete[](void* p, const std::nothrow_t&) noexcept {
    std::free(p);
}
void operator delete(void* p) noexcept {
    std::free(p);
}
void operator delete[](void* p) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}
void operator delete[](void* p, std::size_t) noexcept {
    std::free(p);
}

using namespace mr;

TEST(SteadyRun, AGeneratedJungleRunAllocatesNothingOnceThePoolsAreWarm) {
    test::WorldHarness h;
    h.startRun();
    h.frames(1500);  // warm-up: every kind of piece has been through the pools
    const std::size_t scenesBefore = h.scenes->activeSceneList().size();
    const float xBefore = h.logic->mainCharacterObject()->position().x;
    g_allocations = 0;
    g_counting = true;
    for (int i = 0; i < 300; ++i) {
        h.game.frame();
    }
    g_counting = false;
    const long allocations = g_allocations.load();
    // The run was really generating: the ape moved on and scenes kept coming and going.
    EXPECT_TRUE(h.logic->isGameRunning());
    EXPECT_GT(h.logic->mainCharacterObject()->position().x, xBefore + 15.0f);
    EXPECT_GE(scenesBefore, 2u);
    EXPECT_GT(h.spawner->activeList().size(), 10u);
    EXPECT_EQ(allocations, 0);
}
