#pragma once

#include <filesystem>
#include <memory>
#include <string>

#include "game/bot/Replay.h"

namespace mr {

class Game;

// Keeps a windowed session as a replay while it is played: the seed, the screen, the
// profile it started from, and every frame's input, real frame time and screen size, with
// the state checksum after every frame. Whenever a run ends (the score screen comes up)
// the session so far is written as "replays/last-run.replay" in the data directory, and as
// "replays/best-run.replay" too when its score beats the best one kept. Such a file played
// with --replay reaches the same final state (the checksum is in it).
class RunReplays {
  public:
    static constexpr const char* FOLDER = "replays";
    static constexpr const char* LAST_RUN = "last-run.replay";
    static constexpr const char* BEST_RUN = "best-run.replay";
    // Room for the session's events, reserved before it starts: a window frame keeps its
    // frame time and its touches, so this is over an hour of play at 60 frames a second
    // (10 MB). Recording never grows the list in a frame: when a run ends (the score
    // screen) and less than a quarter of the room is left, the room grows by this much
    // again; a session that fills it anyway (one run or one wait of over an hour) stops
    // recording there, says so once in the log, and keeps no replay of its later runs.
    static constexpr std::size_t RESERVED_EVENTS = 1u << 18;

    // Call after the game was made and before it boots (the profile it starts from is read
    // then). `dataDir` empty: nothing is written.
    RunReplays(Game& game, std::filesystem::path dataDir, const std::string& version);

    // After every frame of the session.
    void frameDone();

    // Whether a finished run's replay is kept (in memory and, with a data directory, on disk).
    bool hasLastRun() const { return _lastRun != nullptr; }
    const ReplayData* lastRun() const { return _lastRun.get(); }
    const ReplayData* bestRun() const { return _bestRun.get(); }
    std::filesystem::path lastRunFile() const;
    std::filesystem::path bestRunFile() const;
    // Copies the last run's replay to a file of its own ("replays/run-<date>-<time>.replay");
    // the file, or an empty path when it could not (the reason is logged).
    std::filesystem::path saveLastRun();
    // Opens a window that plays the last run's replay (this program with --replay FILE
    // --watch, started without a shell). False when it could not.
    bool watchLastRun();
    long frames() const { return _frame; }
    // The session filled its room and stopped recording.
    bool recordingStopped() const { return _recorder.full(); }
    const ReplayData& session() const { return _data; }

  private:
    void runEnded();
    bool write(const std::filesystem::path& file, const ReplayData& data);

    Game& _game;
    std::filesystem::path _dataDir;
    ReplayData _data;
    ReplayRecorder _recorder;
    StateChecksum _checksum;
    long _frame = 0;
    bool _onScoreScreen = false;
    std::unique_ptr<ReplayData> _lastRun;
    std::unique_ptr<ReplayData> _bestRun;
    int _bestScore = -1;
    bool _saidFull = false;
};

}  // namespace mr
