// A run played in a window is kept as a replay whose frame times vary, and playing that
// file back headless reaches the same final state.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "engine/platform/headless/HeadlessPlatform.h"
#include "engine/storage/SafeRead.h"
#include "engine/storage/SettingsStore.h"
#include "game/assembly/MarimboAssembly.h"
#include "game/bot/HeadlessRunner.h"
#include "game/bot/Replay.h"
#include "game/core/Game.h"
#include "game/core/GameLogic.h"
#include "game/gui/GuiController.h"
#include "game/progression/ProfileManager.h"
#include "game/services/RunReplays.h"
#include "support/AllocationCounter.h"
#include "support/GuiTaps.h"
#include "support/TestSupport.h"

using namespace mr;

namespace {

// A window's frames: uneven, and never the nominal 1/60 s.
constexpr double kFrameTimes[] = {0.0171, 0.0208, 0.0133, 0.0312, 0.0069, 0.0166, 0.0449, 0.019};

// One window session in `dir`, as the program runs it: the replays kept from the start,
// every frame recorded, taps made with touches. Plays one run to its score screen.
struct WindowSession {
    explicit WindowSession(const std::filesystem::path& dir)
        : game(platform, GameOptions{11, dir, test::contentDir(), false, false}, marimboAssembly()),
          replays(game, dir, "test") {
        game.registerInstance<RunReplays>(&replays);
        problem = game.boot();
        controller = game.find<GuiController>();
        logic = game.find<GameLogic>();
    }
    void step() {
        platform.setFrameSeconds(kFrameTimes[frame % std::size(kFrameTimes)]);
        ++frame;
        game.frame();
        replays.frameDone();
    }
    bool stepUntil(const std::function<bool()>& done, int maxFrames) {
        for (int i = 0; i < maxFrames; ++i) {
            if (done()) {
                return true;
            }
            step();
        }
        return done();
    }
    // A finger on the button and off it, as a player taps.
    bool tap(std::string_view name) {
        engine::Vec2 at;
        if (!test::buttonScreenPosition(game, name, at)) {
            return false;
        }
        platform.queueTouch({3, engine::TouchPhase::Began, at});
        step();
        platform.queueTouch({3, engine::TouchPhase::Ended, at});
        step();
        return true;
    }
    bool playOneRun() {
        // The first start's question, if any, is answered No.
        stepUntil([&] { return test::findActiveButton(game, "NoButton") != nullptr; }, 600);
        // (Its buttons answer once it has come in.)
        for (int i = 0; i < 5 && test::findActiveButton(game, "NoButton"); ++i) {
            stepUntil([] { return false; }, 60);
            tap("NoButton");
        }
        stepUntil(
            [&] {
                return !controller->isMenuAnimating() &&
                       test::findActiveButton(game, "NoButton") == nullptr;
            },
            600);
        if (!tap("PlayButton") ||
            !stepUntil([&] { return logic->isWaitingForStart() || logic->isGameRunning(); }, 600)) {
            ADD_FAILURE() << "Play did not start the run: menu "
                          << static_cast<int>(controller->getCurrentMenuType()) << " no "
                          << (test::findActiveButton(game, "NoButton") != nullptr) << " play "
                          << (test::findActiveButton(game, "PlayButton") != nullptr);
            return false;
        }
        // Jumps now and then, until the run ends.
        int n = 0;
        const bool over = stepUntil(
            [&] {
                if (++n % 90 == 0) {
                    platform.queueTouch({4, engine::TouchPhase::Began, {900.0f, 300.0f}});
                } else if (n % 90 == 8) {
                    platform.queueTouch({4, engine::TouchPhase::Ended, {900.0f, 300.0f}});
                }
                return logic->IsOnGameOver();
            },
            60 * 300);
        if (!over) {
            ADD_FAILURE() << "the run did not end; state " << static_cast<int>(logic->gameState());
            return false;
        }
        return stepUntil(
            [&] {
                if (controller->getCurrentMenuType() == MenuType::Missions &&
                    !controller->isMenuAnimating() &&
                    test::findActiveButton(game, "continueButton")) {
                    tap("continueButton");
                }
                return controller->getCurrentMenuType() == MenuType::ScoreScreen;
            },
            60 * 30);
    }

    engine::HeadlessPlatform platform;
    Game game;
    RunReplays replays;
    std::string problem;
    GuiController* controller = nullptr;
    GameLogic* logic = nullptr;
    long frame = 0;
};

ReplayData readReplay(const std::filesystem::path& file) {
    std::string problem;
    const auto text = engine::readRegularTextFile(file, ReplayData::MAX_TEXT, problem);
    EXPECT_TRUE(text) << problem;
    ReplayParseResult parsed = parseReplay(text ? *text : std::string());
    EXPECT_TRUE(parsed.data) << parsed.error;
    return parsed.data ? std::move(*parsed.data) : ReplayData{};
}

// Plays a replay headless as --replay does; the runner's frames and checksum.
RunnerResult playBack(const ReplayData& data) {
    engine::PlatformSettings ps;
    ps.headless = true;
    ps.width = data.width;
    ps.height = data.height;
    ps.headlessFrameSeconds = data.frameSeconds;
    engine::HeadlessPlatform platform(ps);
    platform.setScreenDpi(data.dpi);
    GameOptions options{data.seed, {}, test::contentDir(), false, false};
    Game game(platform, options, marimboAssembly());
    applyReplayProfile(data, game);
    EXPECT_EQ(game.boot(), "");
    RunnerOptions ro;
    ro.autoplay = false;
    ro.replay = &data;
    HeadlessRunner runner(game, platform, ro);
    return runner.run();
}

int frameTimeEvents(const ReplayData& data) {
    int n = 0;
    for (const ReplayEvent& e : data.events) {
        n += e.kind == ReplayEvent::Kind::FrameTime ? 1 : 0;
    }
    return n;
}

}  // namespace

TEST(RunReplays, AWindowRunWithVaryingFrameTimesReplaysToTheSameFinalState) {
    test::TempDir dir;
    // A player who has done the guided first run, so the runs are the generated world.
    {
        engine::SettingsStore store(dir.path() / "settings.txt", nullptr);
        ASSERT_TRUE(store.set("tutorialEnabled", ProfileManager::TURNED_OFF));
        ASSERT_TRUE(store.flush());
    }
    // Two sessions in one data directory: the second starts from the profile the first
    // left (bananas, statistics), which its replay carries.
    for (int session = 0; session < 2; ++session) {
        SCOPED_TRACE(session);
        WindowSession w(dir.path());
        ASSERT_EQ(w.problem, "");
        ASSERT_TRUE(w.playOneRun());
        ASSERT_TRUE(w.replays.hasLastRun());
        const ReplayData data = readReplay(w.replays.lastRunFile());
        EXPECT_EQ(data.frames, w.frame);
        ASSERT_TRUE(data.checksum);
        ASSERT_TRUE(data.score);
        EXPECT_GT(frameTimeEvents(data), data.frames / 2);
        // The first session starts from the one stored key; the second from a whole profile.
        EXPECT_EQ(data.profile.size() == 1, session == 0);
        // Saved to a file of its own, it is the same replay.
        const std::filesystem::path saved = w.replays.saveLastRun();
        ASSERT_FALSE(saved.empty());
        EXPECT_EQ(formatReplay(readReplay(saved)), formatReplay(data));

        const RunnerResult result = playBack(data);
        EXPECT_EQ(result.frames, data.frames);
        EXPECT_EQ(result.checksum, *data.checksum);

        // The frame times matter: one changed, the run comes out different.
        ReplayData changed = data;
        for (ReplayEvent& e : changed.events) {
            if (e.kind == ReplayEvent::Kind::FrameTime && e.frame > data.frames / 2) {
                e.seconds *= 3.0;
                break;
            }
        }
        EXPECT_NE(playBack(changed).checksum, *data.checksum);
    }
    // The best run is kept beside the last one.
    EXPECT_TRUE(std::filesystem::exists(dir.path() / RunReplays::FOLDER / RunReplays::BEST_RUN));
}

TEST(RunReplays, TheFormatKeepsFrameTimesScreensAndTheProfile) {
    ReplayData data;
    data.version = "1.0";
    data.seed = 42;
    data.frames = 3;
    data.score = 77;
    data.profile = {{"bananas", 120}, {"bestDistance", -5}};
    ReplayRecorder recorder(data);
    recorder.captureFrameTime(0, data.frameSeconds);  // the nominal time: not written
    recorder.captureFrameTime(1, 0.0123456789012345);
    recorder.captureScreen(1, 600, 760);
    recorder.captureScreen(2, 600, 760);  // unchanged: not written
    const std::string text = formatReplay(data);
    const ReplayParseResult parsed = parseReplay(text);
    ASSERT_TRUE(parsed.data) << parsed.error;
    EXPECT_EQ(formatReplay(*parsed.data), text);
    ASSERT_EQ(parsed.data->events.size(), 2u);
    EXPECT_EQ(parsed.data->events[0].kind, ReplayEvent::Kind::FrameTime);
    EXPECT_DOUBLE_EQ(parsed.data->events[0].seconds, 0.0123456789012345);
    EXPECT_EQ(parsed.data->events[1].kind, ReplayEvent::Kind::Screen);
    EXPECT_EQ(parsed.data->events[1].value, 600);
    EXPECT_EQ(parsed.data->events[1].value2, 760);
    EXPECT_EQ(parsed.data->profile, data.profile);
    EXPECT_EQ(parsed.data->score, 77);
    // Lines the format does not allow are refused with the line number.
    struct Bad {
        const char* line;
        const char* says;
    };
    const Bad bad[] = {
        {"1 dt -1", "dt needs seconds"},        {"1 dt 11", "dt needs seconds"},
        {"1 screen 0 760", "screen needs"},     {"profile a=b 3", "profile key"},
        {"profile bananas x", "profile needs"}, {"score 5", "a second"},
    };
    for (const Bad& b : bad) {
        std::string broken = text;
        broken.insert(broken.find("end\n"), std::string(b.line) + "\n");
        const ReplayParseResult r = parseReplay(broken);
        EXPECT_FALSE(r.data) << b.line;
        EXPECT_NE(r.error.find(b.says), std::string::npos) << b.line << ": " << r.error;
    }
    // A format 1 file knows no frame times.
    std::string old = text;
    old.replace(0, std::string("marimbo-replay 2").size(), "marimbo-replay 1");
    EXPECT_FALSE(parseReplay(old).data);
}

// A session longer than the room its recorder was given: recording allocates in no frame,
// stops at the first frame that does not fit, and what it kept is whole frames that make a
// valid replay.
TEST(RunReplays, ALongRecordingStaysInItsRoomAndKeepsWholeFrames) {
    constexpr std::size_t kRoom = 5000;
    ReplayData data;
    data.events.reserve(kRoom);
    ReplayRecorder recorder(data, true);
    engine::Input input;
    input.addTouch({1, engine::TouchPhase::Stationary, {10.0f, 20.0f}});  // room for one
    // Frame f: its frame time, and a held finger on every third frame.
    const auto eventsOf = [](long f) { return 1 + (f % 3 == 0 ? 1 : 0); };
    constexpr long kFrames = 20000;
    g_allocations = 0;
    g_counting = true;
    for (long f = 0; f < kFrames; ++f) {
        input.beginFrame();
        if (f % 3 == 0) {
            input.addTouch({1, engine::TouchPhase::Stationary, {10.0f, 20.0f}});
        }
        recorder.captureFrameTime(f, kFrameTimes[f % std::size(kFrameTimes)]);
        recorder.captureScreen(f, data.width, data.height);
        recorder.capture(f, input);
    }
    g_counting = false;
    EXPECT_EQ(g_allocations.load(), 0);
    ASSERT_TRUE(recorder.full());
    EXPECT_EQ(data.events.capacity(), kRoom);
    // Every frame below `frames` whole, and the next one would not have fitted.
    std::size_t kept = 0;
    for (long f = 0; f < data.frames; ++f) {
        kept += static_cast<std::size_t>(eventsOf(f));
    }
    EXPECT_EQ(data.events.size(), kept);
    EXPECT_GT(kept + static_cast<std::size_t>(eventsOf(data.frames)), kRoom);
    EXPECT_LT(data.events.back().frame, data.frames);
    const ReplayParseResult parsed = parseReplay(formatReplay(data));
    ASSERT_TRUE(parsed.data) << parsed.error;
    EXPECT_EQ(parsed.data->frames, data.frames);
    EXPECT_EQ(parsed.data->events.size(), kept);

    // An unbounded recorder (a headless --record) keeps everything.
    ReplayData all;
    ReplayRecorder unbounded(all);
    for (long f = 0; f < kFrames; ++f) {
        unbounded.captureFrameTime(f, kFrameTimes[f % std::size(kFrameTimes)]);
        unbounded.capture(f, engine::Input{});
    }
    EXPECT_FALSE(unbounded.full());
    EXPECT_EQ(all.frames, kFrames);
    EXPECT_EQ(all.events.size(), static_cast<std::size_t>(kFrames));
}

// A window session's recorder has an hour of frames ready before the first one, and keeps
// recording a run without allocating.
TEST(RunReplays, AWindowSessionRecordsItsFramesWithoutAllocating) {
    static_assert(RunReplays::RESERVED_EVENTS >= 60u * 60u * 60u, "an hour at 60 frames a second");
    test::TempDir dir;
    WindowSession w(dir.path());
    ASSERT_EQ(w.problem, "");
    EXPECT_GE(w.replays.session().events.capacity(), RunReplays::RESERVED_EVENTS);
    // Warm up, then the session's recording alone over a few hundred frames.
    w.stepUntil([] { return false; }, 120);
    long allocations = 0;
    for (int i = 0; i < 600; ++i) {
        w.platform.setFrameSeconds(kFrameTimes[i % std::size(kFrameTimes)]);
        w.game.frame();
        g_allocations = 0;
        g_counting = true;
        w.replays.frameDone();
        g_counting = false;
        allocations += g_allocations.load();
    }
    EXPECT_EQ(allocations, 0);
    EXPECT_FALSE(w.replays.recordingStopped());
}
