#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "game/bot/AutoPlayer.h"
#include "game/bot/Replay.h"
#include "game/core/eArea.h"
#include "game/player/PlayerState.h"

namespace mr::engine {
class HeadlessPlatform;
}

namespace mr {

class Game;

// How one run ended, as the headless command prints it.
struct RunReport {
    int index = 0;
    std::uint64_t seed = 0;
    int meters = 0;
    int bananas = 0;
    int score = 0;
    DeathType death = DeathType::None;
    // Ended by the runner's limit (game time or frames), not by the game.
    bool limited = false;
    unsigned areas = 0;  // bit (area + 1) for every area visited
    int rides = 0;
    unsigned ridden = 0;            // bit (PlayerState) for every kind of ride taken
    eArea endArea = eArea::JUNGLE;  // where the run ended
    long endAreaFrames = 0;         // playing frames since it entered that area
    long frames = 0;                // playing frames
};

std::string areasText(unsigned areas);
// The kinds of ride taken ("toucan,boar"), "-" for none.
std::string riddenText(unsigned ridden);
const char* deathText(const RunReport& r);
std::string formatRunLine(const RunReport& r);
// Median, mean, extremes and the ways the runs ended.
std::string formatSummary(const std::vector<RunReport>& runs, long frames, double gameSeconds);

// Checks that a session stays sane on every frame: positions and speeds finite, states
// within their enumerations, pools and lists bounded, heap use flat after a warm-up.
class SoakChecker {
  public:
    static constexpr std::size_t MAX_POOL_INSTANCES = 6000;
    static constexpr std::size_t MAX_LIVE_OBJECTS = 3000;
    static constexpr std::size_t MAX_WAITING = 8192;
    static constexpr std::size_t MAX_ACTIVE_SCENES = 64;
    // Heap growth allowed after the warm-up.
    static constexpr std::size_t MAX_HEAP_GROWTH = 24u * 1024u * 1024u;

    explicit SoakChecker(long warmupFrames = 6000) : _warmup(warmupFrames) {}
    // Empty when every invariant holds, else what broke.
    std::string check(const Game& game, long frame);
    std::size_t heapAtWarmup() const { return _heapAtWarmup; }
    std::size_t heapPeakAfterWarmup() const { return _heapPeak; }

  private:
    long _warmup;
    std::size_t _heapAtWarmup = 0;
    std::size_t _heapPeak = 0;
};

// Drives a headless game frame by frame: optionally the autoplay bot, a replay being
// played back or recorded, the invariant checks; and follows the runs, reporting each
// when it ends. The runs go through the game's own end-of-run flow (the bot's tap after
// a game over commits the statistics and saves the profile).
struct RunnerOptions {
    long runs = 1;              // stop after this many runs have ended
    long maxFrames = -1;        // total frames; -1: no limit
    double maxRunSeconds = -1;  // game seconds a run may last before the runner ends it
    bool autoplay = true;
    bool checkInvariants = false;
    const ReplayData* replay = nullptr;  // play these inputs back (no bot)
    ReplayData* record = nullptr;        // append every frame's input here
};

struct RunnerResult {
    std::vector<RunReport> runs;
    long frames = 0;
    double gameSeconds = 0.0;
    std::uint64_t checksum = 0;
    std::string failure;  // an invariant that broke
};

class HeadlessRunner {
  public:
    HeadlessRunner(Game& game, engine::HeadlessPlatform& platform, RunnerOptions options);
    ~HeadlessRunner();

    // Called with every run as it ends.
    std::function<void(const RunReport&)> onRunEnded;

    RunnerResult run();
    AutoPlayer* bot() { return _bot.get(); }

  private:
    void frameDone(RunnerResult& result, long frame);
    void endRun(RunnerResult& result, bool limited);

    Game& _game;
    engine::HeadlessPlatform& _platform;
    RunnerOptions _options;
    std::unique_ptr<AutoPlayer> _bot;
    std::unique_ptr<ReplayPlayer> _player;
    std::unique_ptr<ReplayRecorder> _recorder;
    SoakChecker _checker;
    StateChecksum _checksum;

    bool _inRun = false;
    RunReport _current;
    PlayerState _lastState = PlayerState::Normal;
};

}  // namespace mr
