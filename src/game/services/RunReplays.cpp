/*
 * Records the session frame by frame and turns it into a replay whenever the score screen appears.
 * The constructor fills in the starting state and loads the best run so far; after that frameDone
 * feeds the recorder and the checksum and calls runEnded when a run is over. runEnded copies the
 * session into the last run, and into the best run when the score is higher; saveLastRun and
 * watchLastRun work from that last run.
 */
#include "game/services/RunReplays.h"

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <ctime>
#include <system_error>
#include <vector>

#include "engine/core/Log.h"
#include "engine/storage/AtomicFile.h"
#include "engine/storage/SafeRead.h"
#include "game/core/Game.h"
#include "game/gui/GuiController.h"

// POSIX leaves this declaration to the program; it is passed on so the watching window gets the
// same environment.
extern char** environ;

namespace mr {

RunReplays::RunReplays(Game& game, std::filesystem::path dataDir, const std::string& version)
    : _game(game), _dataDir(std::move(dataDir)), _recorder(_data, true) {
    engine::Platform& platform = game.platform();
    _data.version = version;
    _data.seed = game.options().seed;
    _data.frameSeconds = 1.0 / 60.0;
    _data.width = platform.screenWidth();
    _data.height = platform.screenHeight();
    _data.dpi = platform.screenDpi();
    for (const auto& [key, value] : game.settings().values()) {
        _data.profile.emplace_back(key, value);
    }
    _data.events.reserve(RESERVED_EVENTS);
    // The best run so far, to beat.
    if (!_dataDir.empty()) {
        std::string problem;
        bool missing = false;
        const std::optional<std::string> text =
            engine::readRegularTextFile(bestRunFile(), ReplayData::MAX_TEXT, problem, &missing);
        if (text) {
            ReplayParseResult parsed = parseReplay(*text);
            // Only a replay with a score can set the mark. Otherwise _bestScore stays at -1, so
            // even a run that scores 0 becomes the best one.
            if (parsed.data && parsed.data->score) {
                _bestScore = *parsed.data->score;
                _bestRun = std::make_unique<ReplayData>(std::move(*parsed.data));
            } else {
                game.log().line("Replays: " + bestRunFile().string() + ": " +
                                (parsed.data ? std::string("no score") : parsed.error) +
                                "; the next run becomes the best one");
            }
        } else if (!missing) {
            game.log().line("Replays: " + problem);
        }
    }
}

std::filesystem::path RunReplays::lastRunFile() const {
    return _dataDir.empty() ? std::filesystem::path() : _dataDir / FOLDER / LAST_RUN;
}

std::filesystem::path RunReplays::bestRunFile() const {
    return _dataDir.empty() ? std::filesystem::path() : _dataDir / FOLDER / BEST_RUN;
}

// The captures use the index of the frame just played, and the increment follows them, so runEnded
// sees _frame as the number of frames recorded, this one included.
void RunReplays::frameDone() {
    engine::Platform& platform = _game.platform();
    _recorder.captureFrameTime(_frame, _game.engine().frameStartSeconds());
    _recorder.captureScreen(_frame, platform.screenWidth(), platform.screenHeight());
    _recorder.capture(_frame, _game.input());
    _checksum.add(_game);
    ++_frame;
    const auto* gui = _game.find<GuiController>();
    const bool onScore = gui && gui->getCurrentMenuType() == MenuType::ScoreScreen;
    // The score screen stays up for many frames; only the change to it ends a run.
    if (onScore && !_onScoreScreen) {
        runEnded();
    }
    _onScoreScreen = onScore;
    // Every 256 frames, about four seconds at 60 a second, ended children are collected so that
    // they do not stay as zombies. WNOHANG keeps the frame from waiting for one still running.
    if ((_frame & 255) == 0) {
        while (waitpid(-1, nullptr, WNOHANG) > 0) {
            // a watching window that was closed
        }
    }
}

bool RunReplays::write(const std::filesystem::path& file, const ReplayData& data) {
    std::error_code ec;
    // The error is not looked at here: without the folder the write below fails and reports the
    // problem.
    std::filesystem::create_directories(file.parent_path(), ec);
    if (const std::string problem = engine::writeFileAtomically(file, formatReplay(data));
        !problem.empty()) {
        _game.log().line("Replays: " + problem);
        return false;
    }
    return true;
}

void RunReplays::runEnded() {
    if (_recorder.full()) {
        if (!_saidFull) {
            _saidFull = true;
            _game.log().line("Replays: the session is longer than a replay keeps (" +
                             std::to_string(_data.events.size()) +
                             " events); its runs from now on are not kept as replays");
        }
        // Without this, saving or watching would offer an earlier run as the last one.
        _lastRun.reset();
        return;
    }
    // Room for the next run, grown here between runs rather than in a frame.
    if (_data.events.capacity() - _data.events.size() < RESERVED_EVENTS / 4) {
        // For example, with room for 262144 events and 200000 used, 62144 are left, less than
        // 65536, so the room grows to 524288.
        _data.events.reserve(_data.events.capacity() + RESERVED_EVENTS);
    }
    // A copy of the whole session, not just this run: a replay starts from the session's seed and
    // profile, so it needs all the input since then. Recording goes on in _data.
    auto run = std::make_unique<ReplayData>(_data);
    run->frames = _frame;
    run->checksum = _checksum.value();
    const auto* gui = _game.find<GuiController>();
    run->score = gui ? gui->TempScore() : 0;
    if (!_dataDir.empty()) {
        write(lastRunFile(), *run);
    }
    // An equal score keeps the earlier best run.
    if (*run->score > _bestScore) {
        _bestScore = *run->score;
        if (!_dataDir.empty()) {
            write(bestRunFile(), *run);
        }
        _bestRun = std::make_unique<ReplayData>(*run);
    }
    _lastRun = std::move(run);
}

std::filesystem::path RunReplays::saveLastRun() {
    if (!_lastRun || _dataDir.empty()) {
        _game.log().line("Replays: no run to save");
        return {};
    }
    char stamp[32];
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &local);
    std::filesystem::path file = _dataDir / FOLDER / (std::string("run-") + stamp + ".replay");
    if (!write(file, *_lastRun)) {
        return {};
    }
    _game.log().line("Replays: saved " + file.string() + " (play it with --replay)");
    return file;
}

// The new window reads the file on disk, not the copy in memory, so a data directory is needed as
// well as a finished run.
bool RunReplays::watchLastRun() {
    if (!_lastRun) {
        return false;
    }
    std::filesystem::path file = lastRunFile();
    if (file.empty()) {
        return false;
    }
    std::error_code ec;
    const std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    if (ec) {
        _game.log().line("Replays: cannot find this program to watch the run: " + ec.message());
        return false;
    }
    // posix_spawn takes pointers to writable characters, so each argument is a local string that
    // outlives the call.
    std::string exePath = exe.string();
    std::string replayArg = "--replay";
    std::string fileArg = file.string();
    std::string watchArg = "--watch";
    std::string contentArg = "--content-dir";
    std::string contentDir = _game.options().contentDir.string();
    std::vector<char*> argv = {exePath.data(),  replayArg.data(),  fileArg.data(),
                               watchArg.data(), contentArg.data(), contentDir.data(),
                               nullptr};
    pid_t pid = 0;
    const int status = posix_spawn(&pid, exePath.c_str(), nullptr, nullptr, argv.data(), environ);
    // posix_spawn returns the error number itself, so the message is made from the status and not
    // from errno.
    if (status != 0) {
        _game.log().line("Replays: cannot start a window to watch the run: " +
                         std::system_category().message(status));
        return false;
    }
    return true;
}

}  // namespace mr
