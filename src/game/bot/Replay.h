#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/input/Input.h"
#include "engine/platform/Platform.h"

namespace mr::engine {
class HeadlessPlatform;
}

namespace mr {

class Game;

// A recorded headless session: the settings a run depends on and every frame's input, so
// that playing it back reaches the same state frame for frame. Text, one item a line:
//
//   marimbo-replay 2                (1: a file without frame times, screens or profile)
//   version 0.1.0
//   seed 7
//   frame-seconds 0.016666666666666666
//   screen 1280 720
//   dpi 0
//   frames 3600
//   run-limit 900                   (optional: game seconds after which a run was ended)
//   score 1234                      (optional: the score of the run the replay ends with)
//   profile <key> <value>           (any number: the settings store when the game started)
//   <frame> touch <finger> <phase 0-4> <x> <y>
//   <frame> back | <frame> focus <0|1> | <frame> key <0-3>
//   <frame> swipe <0-3>             (a whole swipe from a key: right, left, down, up)
//   <frame> dt <seconds>            (the real time the frame started with, when it is not
//                                    frame-seconds: a window's frames vary)
//   <frame> screen <width> <height> (the window changed size before this frame)
//   checksum <16 hex digits>        (optional: the state checksum after the last frame)
//   end
//
// Event lines come in frame order, every frame below `frames`. Each setting line appears at
// most once, and every line ends with a line break (a last line without one is a file cut
// short, except a final "end").
struct ReplayEvent {
    enum class Kind : std::uint8_t { Touch, Back, Focus, Key, Swipe, FrameTime, Screen };
    long frame = 0;
    Kind kind = Kind::Touch;
    engine::Touch touch;
    int value = 0;         // focus: 0/1; key: the key's number; swipe: its direction; screen: width
    int value2 = 0;        // screen: height
    double seconds = 0.0;  // frame time
};

struct ReplayData {
    static constexpr int FORMAT_VERSION = 2;
    static constexpr std::size_t MAX_PROFILE_KEYS = 4096;
    static constexpr long MAX_FRAMES = 100'000'000;
    static constexpr std::size_t MAX_EVENTS = 20'000'000;
    // Hours of play take a few megabytes; this is also the most a replay file may hold.
    static constexpr std::size_t MAX_TEXT = 64u * 1024u * 1024u;
    static constexpr int MAX_FINGER_ID = 1000;
    static constexpr float MAX_COORDINATE = 1.0e6f;

    std::string version;
    std::uint64_t seed = 1;
    double frameSeconds = 1.0 / 60.0;
    int width = 1280;
    int height = 720;
    float dpi = 0.0f;
    long frames = 0;
    // The runner's limit on a run's game time when recorded (<= 0: none); the runner's
    // ending of a run must happen again on playback.
    double runLimitSeconds = 0.0;
    std::vector<ReplayEvent> events;
    std::optional<std::uint64_t> checksum;
    std::optional<int> score;
    // The settings store's values when the session started (key, value), in key order.
    std::vector<std::pair<std::string, int>> profile;
};

// Either the data or the problem ("line N: what is wrong").
struct ReplayParseResult {
    std::optional<ReplayData> data;
    std::string error;
};

ReplayParseResult parseReplay(std::string_view text);
std::string formatReplay(const ReplayData& data);

// Appends what the game saw in a frame to a replay. A bounded recorder never grows the
// event list past the room it was given (reserved before the session): when a frame's
// events do not fit, recording stops there for good (full() says so) and the data keeps
// the whole frames before it, so recording allocates nothing however long it goes on.
class ReplayRecorder {
  public:
    explicit ReplayRecorder(ReplayData& data, bool bounded = false)
        : _data(data), _width(data.width), _height(data.height), _bounded(bounded) {}
    bool full() const { return _full; }
    void capture(long frame, const engine::Input& input);
    // The real time `frame` started with (kept when it is not the data's frame-seconds).
    void captureFrameTime(long frame, double seconds);
    // The screen's size while `frame` ran (kept when it changed).
    void captureScreen(long frame, int width, int height);

  private:
    void push(const ReplayEvent& e);

    ReplayData& _data;
    bool _focus = true;
    int _width;
    int _height;
    bool _bounded;
    bool _full = false;
    std::size_t _frameStart = 0;  // the first event of the frame being recorded
    long _frameOf = -1;
};

// Feeds a replay's events to the headless platform frame by frame.
class ReplayPlayer {
  public:
    ReplayPlayer(const ReplayData& data, engine::HeadlessPlatform& platform)
        : _data(data), _platform(platform) {}
    // Queues the events of `frame` (and the real time the next frame starts with, which
    // the platform hands out when this frame ends); call right before that frame runs.
    void queue(long frame);
    bool finished(long frame) const { return frame >= _data.frames; }

  private:
    const ReplayData& _data;
    engine::HeadlessPlatform& _platform;
    std::size_t _next = 0;
    std::size_t _nextTime = 0;
};

// Drives a windowed game from a replay, for watching it: the frame's input and its real
// time come from the replay, not from the player (see engine::PlatformScript).
class ReplayScript final : public engine::PlatformScript {
  public:
    explicit ReplayScript(const ReplayData& data) : _data(data) {}
    void fill(engine::Input& input) override;
    double frameSeconds() override;
    bool finished() const override { return _frame >= _data.frames; }
    long frame() const { return _frame; }

  private:
    const ReplayData& _data;
    long _frame = 0;  // the frame fill() fills next
    std::size_t _next = 0;
    std::size_t _nextTime = 0;
};

// Writes the session's profile into a game's settings store before it boots, so a replay
// starts from what the recorded session started from.
void applyReplayProfile(const ReplayData& data, Game& game);

// A running checksum of what a session did: after every frame, the run state, the ape's
// position and velocity, the distance, the bananas and the live world objects.
class StateChecksum {
  public:
    void add(const Game& game);
    std::uint64_t value() const { return _hash; }

  private:
    void mix(std::uint64_t v);
    std::uint64_t _hash = 1469598103934665603ull;
};

}  // namespace mr
