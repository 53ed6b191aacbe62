// Benchmarks of the headless game: one logic frame of a steady run at top speed (with
// heap allocations counted per frame), the object pools under churn, and a whole run of
// two minutes of game time with the autoplay bot.
#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <new>

#include "engine/platform/headless/HeadlessPlatform.h"
#include "engine/scene/SceneObject.h"
#include "game/assembly/MarimboAssembly.h"
#include "game/bot/AutoPlayer.h"
#include "game/core/Game.h"
#include "game/core/GameLogic.h"
#include "game/objects/MRObject.h"
#include "game/objects/PoolManager.h"
#include "game/player/MainCharacter.h"
#include "game/player/MoveController.h"
#include "game/world/SpawnManager.h"

namespace {

std::atomic<long> g_allocations{0};

}  // namespace

// The replacements below pair malloc with free on purpose; GCC cannot see that through
// the replaced operators.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
#endif

void* operator new(std::size_t size) {
    g_allocations.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(size == 0 ? 1 : size)) {
        return p;
    }
    throw std::bad_alloc();
}
void* operator new[](std::size_t size) {
    return operator new(size);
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

namespace {

// The content folder: $MARIMBO_CONTENT_DIR, else next to the executable (the build links
// it there), else above it.
std::filesystem::path contentDir() {
    if (const char* env = std::getenv("MARIMBO_CONTENT_DIR"); env && *env) {
        return env;
    }
    std::error_code ec;
    const std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    for (const std::filesystem::path& c :
         {exe.parent_path() / "content", exe.parent_path() / ".." / "content",
          exe.parent_path() / ".." / ".." / "content"}) {
        if (std::filesystem::exists(c / "main_scene.json", ec)) {
            return c;
        }
    }
    return "content";
}

// A booted headless game with the bot.
struct Session {
    explicit Session(std::uint64_t seed) {
        mr::GameOptions options;
        options.seed = seed;
        options.contentDir = contentDir();
        options.logToFile = false;
        options.echoLog = false;
        game = std::make_unique<mr::Game>(platform, options, marimboAssembly());
        ok = game->boot().empty();
        bot = std::make_unique<mr::AutoPlayer>(*game, platform.gestures());
        logic = game->find<mr::GameLogic>();
    }
    void frame() {
        bot->step();
        game->frame();
    }
    mr::MoveController* controller() const {
        mr::engine::SceneObject* o = logic ? logic->mainCharacterObject() : nullptr;
        auto* ape = o ? o->getComponent<mr::MainCharacter>() : nullptr;
        return ape ? ape->moveController() : nullptr;
    }
    // Plays until a run is going and has been at top speed for `frames` frames.
    void warmUpAtTopSpeed(int frames) {
        for (int i = 0; i < frames * 4; ++i) {
            if (logic->isGameRunning()) {
                if (mr::MoveController* mc = controller()) {
                    mc->setDesiredVelocity(mr::ConstantsMR::MAX_VELOCITY);
                }
            }
            frame();
            if (i >= frames && logic->isGameRunning()) {
                return;
            }
        }
    }

    mr::engine::HeadlessPlatform platform;
    std::unique_ptr<mr::Game> game;
    std::unique_ptr<mr::AutoPlayer> bot;
    mr::GameLogic* logic = nullptr;
    bool ok = false;
};

// One logic frame (Game::frame) of a steady run at top speed; the bot's decision for the
// frame is made outside the timing.
void BM_LogicFrameTopSpeed(benchmark::State& state) {
    Session s(3);
    if (!s.ok) {
        state.SkipWithError("boot failed");
        return;
    }
    s.warmUpAtTopSpeed(3000);
    long frames = 0;
    long running = 0;
    long allocations = 0;
    for (auto _ : state) {
        state.PauseTiming();
        s.bot->step();
        const long before = g_allocations.load(std::memory_order_relaxed);
        state.ResumeTiming();
        s.game->frame();
        state.PauseTiming();
        const bool steady = s.logic->isGameRunning();
        if (steady) {
            allocations += g_allocations.load(std::memory_order_relaxed) - before;
            ++running;
        }
        ++frames;
        state.ResumeTiming();
    }
    state.counters["running_frames"] = static_cast<double>(running);
    state.counters["allocs_per_running_frame"] =
        running ? static_cast<double>(allocations) / static_cast<double>(running) : 0.0;
    state.counters["running_fraction"] =
        frames ? static_cast<double>(running) / static_cast<double>(frames) : 0.0;
}
BENCHMARK(BM_LogicFrameTopSpeed)->Iterations(6000)->Repetitions(5)->ReportAggregatesOnly(true);

// The bot's own decision for one frame, at top speed.
void BM_BotStepTopSpeed(benchmark::State& state) {
    Session s(3);
    if (!s.ok) {
        state.SkipWithError("boot failed");
        return;
    }
    s.warmUpAtTopSpeed(3000);
    for (auto _ : state) {
        s.bot->step();
        state.PauseTiming();
        s.game->frame();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_BotStepTopSpeed)->Iterations(6000)->Repetitions(5)->ReportAggregatesOnly(true);

// The pools under churn: 64 objects of mixed kinds handed out and stored again.
void BM_PoolChurn(benchmark::State& state) {
    Session s(5);
    if (!s.ok) {
        state.SkipWithError("boot failed");
        return;
    }
    auto* pool = s.game->find<mr::PoolManager>();
    if (!pool) {
        state.SkipWithError("no pool manager");
        return;
    }
    const mr::MRId ids[] = {mr::MRId::BANANA, mr::MRId::ROCK,           mr::MRId::LOG,
                            mr::MRId::BATS,   mr::MRId::PLATFORM_FLOOR, mr::MRId::PLATFORM_FIRST,
                            mr::MRId::SPIKE,  mr::MRId::BANANA_RAINBOW};
    std::vector<mr::MRObject*> taken;
    taken.reserve(64);
    // Warm: every pool holds enough instances.
    for (int round = 0; round < 2; ++round) {
        for (int i = 0; i < 64; ++i) {
            if (mr::MRObject* o = pool->spawnObject(ids[i % 8], {i * 0.5f, 0.0f, 0.0f}, false)) {
                taken.push_back(o);
            }
        }
        for (mr::MRObject* o : taken) {
            pool->store(*o);
        }
        taken.clear();
    }
    const long before = g_allocations.load();
    for (auto _ : state) {
        for (int i = 0; i < 64; ++i) {
            if (mr::MRObject* o = pool->spawnObject(ids[i % 8], {i * 0.5f, 0.0f, 0.0f}, false)) {
                taken.push_back(o);
            }
        }
        for (mr::MRObject* o : taken) {
            pool->store(*o);
        }
        taken.clear();
    }
    state.counters["allocs_per_iteration"] = static_cast<double>(g_allocations.load() - before) /
                                             static_cast<double>(state.iterations());
    state.SetItemsProcessed(state.iterations() * 64);
}
BENCHMARK(BM_PoolChurn)->Repetitions(5)->ReportAggregatesOnly(true);

// A whole headless session of two minutes of game time (7200 frames) with the bot, from
// the main menu through every run and game over; the boot is outside the timing.
void BM_HeadlessTwoMinutes(benchmark::State& state) {
    std::uint64_t seed = 1;
    for (auto _ : state) {
        state.PauseTiming();
        auto s = std::make_unique<Session>(seed++);
        if (!s->ok) {
            state.SkipWithError("boot failed");
            return;
        }
        state.ResumeTiming();
        for (int f = 0; f < 7200; ++f) {
            s->frame();
        }
        state.PauseTiming();
        s.reset();
        state.ResumeTiming();
    }
    state.counters["frames"] = benchmark::Counter(7200.0 * static_cast<double>(state.iterations()),
                                                  benchmark::Counter::kIsRate);
}
BENCHMARK(BM_HeadlessTwoMinutes)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3)
    ->Repetitions(3)
    ->ReportAggregatesOnly(true);

}  // namespace

BENCHMARK_MAIN();
