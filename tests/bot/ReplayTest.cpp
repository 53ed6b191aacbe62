// The replay format: what it accepts, what it refuses and why, and that a recorded
// autoplay session played back reaches the same state frame for frame.
#include <gtest/gtest.h>

#include <string>

#include "engine/platform/headless/HeadlessPlatform.h"
#include "game/assembly/MarimboAssembly.h"
#include "game/bot/HeadlessRunner.h"
#include "game/bot/Replay.h"
#include "game/core/Game.h"
#include "game/core/GameLogic.h"
#include "support/TestSupport.h"

using namespace mr;

namespace {

// Checks the replay text format from both sides, then whole game sessions. The format tests lay
// event lines over one shared valid header, parse them and look at either the data or the refusal
// text. The session tests run a headless game twice through the same helper: first the bot plays
// and its input is recorded, then the recording drives a new game. Seed and run limit have to
// agree between the two runs, and the final state is compared exactly.
const char* kHeader =
    "marimbo-replay 1\n"
    "seed 7\n"
    "frame-seconds 0.0166666\n"
    "screen 1280 720\n"
    "dpi 0\n"
    "frames 10\n";

std::string withBody(const std::string& body, bool end = true) {
    return std::string(kHeader) + body + (end ? "end\n" : "");
}

}  // namespace

// Frames 1 and 9 each carry two events, so the checks by index also hold the parser to the order
// of the lines: 0 and 1 are touches, 2 is back, 3 focus, 4 key, 5 swipe.
TEST(ReplayFormat, AcceptsEveryEventKindAndRoundTrips) {
    const std::string text = withBody(
        "0 touch 90 0 640 360\n"
        "1 touch 90 1 640.5 310.25\n"
        "1 back\n"
        "4 focus 0\n"
        "9 key 3\n"
        "9 swipe 2\n"
        "run-limit 20\n"
        "checksum 00000000deadbeef\n");
    const ReplayParseResult r = parseReplay(text);
    ASSERT_TRUE(r.data) << r.error;
    const ReplayData& d = *r.data;
    EXPECT_EQ(d.seed, 7u);
    EXPECT_EQ(d.frames, 10);
    EXPECT_EQ(d.runLimitSeconds, 20.0);
    ASSERT_EQ(d.events.size(), 6u);
    EXPECT_EQ(d.events[5].kind, ReplayEvent::Kind::Swipe);
    EXPECT_EQ(d.events[5].value, static_cast<int>(engine::Swipe::Down));
    EXPECT_EQ(d.events[1].touch.phase, engine::TouchPhase::Moved);
    EXPECT_FLOAT_EQ(d.events[1].touch.position.y, 310.25f);
    EXPECT_EQ(d.events[3].kind, ReplayEvent::Kind::Focus);
    EXPECT_EQ(d.events[3].value, 0);
    ASSERT_TRUE(d.checksum);
    // The sixteen hex digits are read as a number, so the leading zeros do not matter to the
    // comparison.
    EXPECT_EQ(*d.checksum, 0xdeadbeefu);

    // Compares the text of two formattings instead of each field: once a replay has been
    // formatted, parsing and formatting it again must change nothing.
    const ReplayParseResult again = parseReplay(formatReplay(d));
    ASSERT_TRUE(again.data) << again.error;
    EXPECT_EQ(formatReplay(*again.data), formatReplay(d));
}

TEST(ReplayFormat, RefusesBrokenInputWithTheLineAndTheReason) {
    struct Case {
        const char* name;
        std::string text;
        const char* expected;
    };
    const std::string longLine(300, 'x');
    const Case cases[] = {
        {"empty", "", "empty replay"},
        {"not a replay", "hello\n", "line 1: not a replay"},
        {"future format", "marimbo-replay 3\n", "unsupported replay format 3"},
        {"cut short", withBody("3 back\n", false), "cut short"},
        {"frame past the end", withBody("10 back\n"), "line 7: frame number outside 0..9"},
        {"negative frame", withBody("-1 back\n"), "line 7: unknown line"},
        {"out of order", withBody("5 back\n4 back\n"), "line 8: events out of frame order"},
        {"bad phase", withBody("1 touch 90 7 1 1\n"), "line 7: touch needs"},
        {"not a number", withBody("1 touch 90 0 nan 1\n"), "line 7: touch needs"},
        {"huge coordinate", withBody("1 touch 90 0 1e30 1\n"), "line 7: touch needs"},
        {"finger id too big", withBody("1 touch 99999 0 1 1\n"), "line 7: touch needs"},
        {"missing values", withBody("1 touch 90 0\n"), "line 7: touch needs"},
        {"unknown event", withBody("1 jump\n"), "line 7: unknown event \"jump\""},
        {"bad swipe", withBody("1 swipe 4\n"), "line 7: swipe needs a direction"},
        {"unknown key", "marimbo-replay 1\nspeed 3\n", "line 2: unknown line \"speed\""},
        {"event before frames", "marimbo-replay 1\nseed 1\n0 back\n", "before \"frames\""},
        {"no seed", "marimbo-replay 1\nframes 3\nend\n", "lacks its seed"},
        {"bad checksum", withBody("checksum 12\n"), "16 hex digits"},
        {"zero frame time", "marimbo-replay 1\nframe-seconds 0\n", "frame-seconds"},
        {"screen too large", "marimbo-replay 1\nscreen 99999 10\n", "screen needs"},
        {"long line", "marimbo-replay 1\n" + longLine + "\n", "line 2: line longer"},
        {"control byte", std::string("marimbo-replay 1\nseed 1\x01\n"), "control character"},
        {"text after end", withBody("") + "seed 3\n", "text after \"end\""},
        {"too many fields", "marimbo-replay 1\n1 2 3 4 5 6 7 8 9\n", "too many fields"},
        {"cut mid-line", std::string(kHeader) + "3 touch 90 0 64", "line 7: cut short"},
        {"cut mid-word", std::string(kHeader) + "3 back\nen", "line 8: cut short"},
        {"cut after a whole line", withBody("3 back\n", false), "cut short after line 7"},
        {"two frames lines", withBody("frames 3\n"), "line 7: a second \"frames\" line"},
        {"frames raised after events", withBody("5 back\nframes 99\n"), "line 8: a second"},
        {"two seeds", withBody("seed 8\n"), "line 7: a second \"seed\" line"},
        {"two screens", withBody("screen 640 480\n"), "a second \"screen\" line"},
        {"two checksums", withBody("checksum 0000000000000001\nchecksum 0000000000000002\n"),
         "line 8: a second \"checksum\" line"},
    };
    for (const Case& c : cases) {
        // Both halves count: a refusal must hand back no data at all, and its message must name
        // this fault and not another one.
        const ReplayParseResult r = parseReplay(c.text);
        EXPECT_FALSE(r.data) << c.name;
        EXPECT_NE(r.error.find(c.expected), std::string::npos)
            << c.name << ": got \"" << r.error << "\"";
    }
}

// The counterpart of the "cut mid-word" case above: "en" without a line break is refused as cut
// short, while the complete word "end" closes the replay even as the very last bytes.
TEST(ReplayFormat, AFinalEndWithoutALineBreakIsWholeAndWhatParsesFormatsToTheSameData) {
    const ReplayParseResult r = parseReplay(std::string(kHeader) + "2 back\nend");
    ASSERT_TRUE(r.data) << r.error;
    EXPECT_EQ(r.data->events.size(), 1u);
    // The formatter's output parses back to the same replay, frame count and events alike.
    const ReplayParseResult again = parseReplay(formatReplay(*r.data));
    ASSERT_TRUE(again.data) << again.error;
    EXPECT_EQ(again.data->frames, r.data->frames);
    ASSERT_EQ(again.data->events.size(), 1u);
    EXPECT_EQ(again.data->events[0].frame, 2);
}

namespace {

// What two sessions are compared by: the runner's own result, and the distance and ape position
// read from the game after the runner has stopped.
struct Session {
    RunnerResult result;
    float meters = 0.0f;
    engine::Vec3 apePos;
};

// A null `replay` lets the bot play for `frames` frames; otherwise the replay supplies the input
// and `frames` is ignored. The seed is not taken from the replay, so the caller has to pass the
// matching one. `record` may be null.
Session runSession(std::uint64_t seed, long frames, const ReplayData* replay, ReplayData* record) {
    engine::HeadlessPlatform platform;
    GameOptions options;
    options.seed = seed;
    options.contentDir = test::contentDir();
    options.logToFile = false;
    options.echoLog = false;
    Game game(platform, options, marimboAssembly());
    EXPECT_EQ(game.boot(), "");
    RunnerOptions ro;
    ro.autoplay = replay == nullptr;
    // Set far above what a session can reach, so that the frame limit ends the recording: 2400
    // frames would leave fewer than three for each of 1000 runs.
    ro.runs = 1000;
    ro.maxFrames = replay ? -1 : frames;
    // The 20 seconds used while recording must equal the runLimitSeconds the tests write into
    // their recording, because the playback takes its limit from there.
    ro.maxRunSeconds = replay ? replay->runLimitSeconds : 20.0;
    ro.replay = replay;
    ro.record = record;
    HeadlessRunner runner(game, platform, ro);
    Session s;
    s.result = runner.run();
    const auto* logic = game.find<GameLogic>();
    // A distance of -1 marks a game without its GameLogic; the ape's position then keeps its
    // default.
    s.meters = logic ? logic->meters : -1.0f;
    if (logic && logic->mainCharacterObject()) {
        s.apePos = logic->mainCharacterObject()->position();
    }
    return s;
}

}  // namespace

TEST(Replay, ARecordedAutoplaySessionPlaysBackToTheSameState) {
    ReplayData recording;
    // Seed and run limit are filled in by hand to match what runSession uses for the recording.
    recording.seed = 11;
    recording.runLimitSeconds = 20.0;
    const Session recorded = runSession(11, 2400, nullptr, &recording);
    ASSERT_EQ(recorded.result.frames, 2400);
    ASSERT_FALSE(recording.events.empty()) << "the bot never touched the screen";
    ASSERT_GE(recorded.result.runs.size(), 1u) << "the session should have finished a run";
    // Stored before formatting, so that the checksum also goes through the text.
    recording.checksum = recorded.result.checksum;

    // Through the text form, as --record and --replay do it.
    const ReplayParseResult parsed = parseReplay(formatReplay(recording));
    ASSERT_TRUE(parsed.data) << parsed.error;
    const Session replayed = runSession(parsed.data->seed, 0, &*parsed.data, nullptr);
    EXPECT_EQ(replayed.result.frames, recorded.result.frames);
    EXPECT_EQ(replayed.result.checksum, recorded.result.checksum);
    // Exact comparison of floats is intended here: the same seed and input must repeat the same
    // arithmetic, so even a tiny difference means the playback has drifted.
    EXPECT_EQ(replayed.meters, recorded.meters);
    EXPECT_EQ(replayed.apePos.x, recorded.apePos.x);
    EXPECT_EQ(replayed.apePos.y, recorded.apePos.y);
    // Has to stop the test on a difference, since the loop below indexes both lists by the length
    // of one.
    ASSERT_EQ(replayed.result.runs.size(), recorded.result.runs.size());
    for (std::size_t i = 0; i < recorded.result.runs.size(); ++i) {
        EXPECT_EQ(formatRunLine(replayed.result.runs[i]), formatRunLine(recorded.result.runs[i]));
    }
}

// Shows that the checksum depends on the seed, without which the equal checksums of the test above
// would prove little.
TEST(Replay, TheSameInputWithAnotherSeedDiverges) {
    ReplayData recording;
    recording.runLimitSeconds = 20.0;
    const Session recorded = runSession(11, 2400, nullptr, &recording);
    // Changed together with the seed passed to runSession, so the replay and the game agree on 12
    // and only the recorded input stems from seed 11.
    recording.seed = 12;
    const Session other = runSession(12, 0, &recording, nullptr);
    EXPECT_NE(other.result.checksum, recorded.result.checksum);
}
