// Counts heap allocations of the whole test executable while a run is in its steady state:
// a generated Jungle run with the spawner churning scene pieces through the pools, and ten
// minutes of the real game played by the autoplay bot.
#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <new>

#include "engine/platform/headless/HeadlessPlatform.h"
#include "game/bot/AutoPlayer.h"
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

// The real main scene, played by the bot for ten minutes of game time in one run: once the
// first minute is over, no frame allocates (the pools were sized at start for everything
// the scene library can ask of them at once).
TEST(SteadyRun, TenMinutesOfAutoplayAllocateNothingAfterTheFirstMinute) {
    constexpr int kFrames = 36000;  // ten minutes at 60 frames a second
    constexpr int kFirstMinute = 3600;
    engine::HeadlessPlatform platform;
    GameOptions options;
    options.seed = 7;
    options.contentDir = test::contentDir();
    options.logToFile = false;
    options.echoLog = false;
    Game game(platform, options);
    ASSERT_EQ(game.boot(), "");
    AutoPlayer bot(game, platform.gestures());
    const auto* logic = game.find<GameLogic>();
    ASSERT_NE(logic, nullptr);
    long allocations = 0;
    int allocatingFrames = 0;
    int firstAllocatingFrame = -1;
    int framesPlayed = 0;
    for (int f = 0; f < kFrames; ++f) {
        bot.step();
        const long before = g_allocations.load();
        g_counting = f >= kFirstMinute;
        game.frame();
        g_counting = false;
        const long n = g_allocations.load() - before;
        if (n > 0) {
            allocations += n;
            ++allocatingFrames;
            firstAllocatingFrame = firstAllocatingFrame < 0 ? f : firstAllocatingFrame;
        }
        if (f >= kFirstMinute) {
            // One unbroken run: a game over's end-of-run flow is not a steady frame.
            ASSERT_TRUE(logic->isGameRunning()) << "the run ended at frame " << f;
            ++framesPlayed;
        }
    }
    EXPECT_EQ(framesPlayed, kFrames - kFirstMinute);
    EXPECT_GT(logic->meters, 8000.0f) << "the bot really ran";
    EXPECT_EQ(allocations, 0) << allocatingFrames << " frames allocated, the first at frame "
                              << firstAllocatingFrame;
}
