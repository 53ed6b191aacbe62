/*
 * Keeps achievements and leaderboard bests in memory, backed by one local JSON file, and exchanges
 * bests with other players through a shared folder. The constructor builds the known records and
 * then loads the file over them; later changes rewrite the file whole. Scores read from the folder
 * stay in _shared, apart from the local _leaderboards, and the two are merged only when rows are
 * asked for. Folder scores show up only after reloadLeaderboards, which also decides whether
 * getFriendScores has an answer.
 */
#include "game/services/LocalGameServices.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <optional>

#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/storage/AtomicFile.h"
#include "engine/storage/SafeRead.h"
#include "engine/storage/SetAside.h"
#include "game/services/LeaderboardFile.h"
#include "game/services/MRSocialProfiles.h"

namespace mr {

// The records must exist before load runs, because load fills in progress only for identifiers it
// finds in _records.
LocalGameServices::LocalGameServices(const std::vector<Record>& records, std::filesystem::path file,
                                     engine::Log* log)
    : _file(std::move(file)), _log(log) {
    for (const Record& r : records) {
        if (r.serviceID.empty()) {
            continue;
        }
        MRAchievementData data;
        data.id = r.serviceID;
        data.type = r.type;
        // A repeated identifier overwrites the earlier record, so the last type given wins.
        _records[r.serviceID] = data;
        _unlockLines[r.serviceID] =
            "LocalGameServices: Achievement " + r.serviceID + " has been unlocked.";
    }
    // Each record can be added at most once, since reported progress never falls back below 100,
    // so this room is enough for the session.
    _unlockedNow.reserve(_records.size());
    _playerName = profiles::playerName({});
    if (!_file.empty()) {
        load();
    }
}

void LocalGameServices::logLine(const std::string& text) const {
    if (_log) {
        _log->line(text);
    }
}

const MRAchievementData* LocalGameServices::getAchievementData(const std::string& serviceID) const {
    auto it = _records.find(serviceID);
    return it == _records.end() ? nullptr : &it->second;
}

bool LocalGameServices::isAchievementComplete(const std::string& serviceID) const {
    const MRAchievementData* data = getAchievementData(serviceID);
    // An unknown identifier counts as complete here, although reportProgress refuses it.
    return data == nullptr || data->isComplete();
}

std::vector<std::string> LocalGameServices::unlockedNow() const {
    std::vector<std::string> out;
    out.reserve(_unlockedNow.size());
    for (const std::string* id : _unlockedNow) {
        out.push_back(*id);
    }
    return out;
}

// Progress only rises: a report of 40 after 70 leaves 70 and writes nothing, yet an INCREMENTABLE
// record still answers true.
bool LocalGameServices::reportProgress(const std::string& serviceID, double percent) {
    if (!_signedIn) {
        return false;
    }
    // Written as a negation so that NaN, which fails every comparison, is refused along with 0 and
    // negative values.
    if (!(percent > 0.0)) {
        logLine("LocalGameServices: " + serviceID + " incrementValue cant be lower than 1.");
        return false;
    }
    auto it = _records.find(serviceID);
    if (it == _records.end()) {
        logLine("LocalGameServices: Achievement data was null.");
        return false;
    }
    MRAchievementData& data = it->second;
    const bool wasComplete = data.isComplete();
    const double old = data.completedSteps;
    if (percent > old) {
        data.completedSteps = percent;
    }
    // Fires only on the report that crosses 100: going from 60 to 120 adds the identifier once,
    // and later reports find wasComplete already true.
    if (!wasComplete && data.isComplete()) {
        // Stores a pointer to the record's own key, so the record has to stay in _records as long
        // as _unlockedNow is used.
        _unlockedNow.push_back(&it->first);
        logLine(_unlockLines[serviceID]);
    }
    if (data.completedSteps != old && !_file.empty()) {
        save();
    }
    // A one-shot achievement reported at 50 keeps the 50 but answers false until it reaches 100.
    if (data.type == MRAchievementType::UNLOCKABLE) {
        return data.isComplete();
    }
    return true;
}

// The whole document is checked before any of it is applied, so a bad entry near the end cannot
// leave half of the file's progress in memory.
void LocalGameServices::load() {
    std::string problem;
    bool missing = false;
    const auto bytes = engine::readRegularFile(_file, MAX_FILE_BYTES, problem, &missing);
    if (missing) {
        return;  // no file yet: nothing earned
    }
    nlohmann::json doc;
    if (bytes) {
        doc = nlohmann::json::parse(bytes->begin(), bytes->end(), nullptr, false);
        if (doc.is_discarded()) {
            problem = "not valid JSON";
        } else if (!doc.is_object() || !doc.contains("achievements") ||
                   !doc["achievements"].is_object()) {
            problem = "/achievements: must be an object";
        } else {
            for (const auto& [id, value] : doc["achievements"].items()) {
                if (!value.is_number() || !std::isfinite(value.get<double>())) {
                    problem = "/achievements/" + id + ": must be a number";
                    break;
                }
            }
            // Runs only when the achievements passed, so the first problem found is the one
            // reported.
            if (problem.empty() && doc.contains("leaderboards")) {
                problem = checkLeaderboards(doc["leaderboards"]);
            }
        }
    }
    if (!problem.empty()) {
        // Kept for a look under a name of its own; if it cannot be moved, nothing is
        // written over it this session. (A read problem names the file itself.)
        const std::string where = bytes ? _file.string() + ": " : std::string();
        std::string moveProblem;
        if (auto aside = engine::setFileAside(_file, "corrupt", moveProblem)) {
            logLine("LocalGameServices: " + where + problem + "; set aside as " + aside->string());
        } else {
            // save tests this flag and returns early, which is what protects the file that could
            // not be moved.
            _keepFileAsItIs = true;
            logLine("LocalGameServices: " + where + problem + "; " + moveProblem +
                    ", so achievements are not saved this session and the file is kept as it is");
        }
        return;
    }
    for (const auto& [id, value] : doc["achievements"].items()) {
        // Identifiers without a record are passed over, and since save writes from _records, they
        // are gone from the file after the next save.
        auto it = _records.find(id);
        if (it != _records.end()) {
            it->second.completedSteps = value.get<double>();
        }
    }
    if (doc.contains("leaderboards")) {
        for (const auto& [board, players] : doc["leaderboards"].items()) {
            for (const auto& [name, score] : players.items()) {
                // The conversion relies on checkLeaderboards having accepted every score as a
                // whole number.
                _leaderboards[board][name] = score.get<std::int64_t>();
            }
        }
    }
}

// Returns the JSON path and reason of the first problem, or an empty string when the shape is
// right. Only the type of a score is checked, so negative values pass.
std::string LocalGameServices::checkLeaderboards(const nlohmann::json& boards) {
    if (!boards.is_object()) {
        return "/leaderboards: must be an object";
    }
    for (const auto& [board, players] : boards.items()) {
        if (!players.is_object()) {
            return "/leaderboards/" + board + ": must be an object";
        }
        for (const auto& [name, score] : players.items()) {
            if (!score.is_number_integer()) {
                return "/leaderboards/" + board + "/" + name + ": must be a whole number";
            }
        }
    }
    return {};
}

bool LocalGameServices::publishScore(std::int64_t score, const std::string& leaderboard) {
    if (!_signedIn || leaderboard.empty()) {
        return false;
    }
    auto& players = _leaderboards[leaderboard];
    auto it = players.find(_playerName);
    // An equal score counts as already kept: with 500 stored, posting 500 or 300 changes nothing
    // and still returns true.
    if (it != players.end() && it->second >= score) {
        // The flag is set only after a successful write, so a failed one is tried again at the
        // next posted score.
        if (!_sharedWritten) {
            writeSharedScores();  // the folder hears of it once per session at least
        }
        return true;  // the best stays
    }
    players[_playerName] = score;
    if (!_file.empty()) {
        save();
    }
    writeSharedScores();
    return true;
}

// Used both when writing the player's own shared file and when reading the others', so a new
// leaderboard must be added here to be shared.
bool LocalGameServices::knownLeaderboard(const std::string& id) {
    return id == DISTANCE_BOARD || id == BANANA_BOARD;
}

// Only stores the path. Rows already read stay until the next reloadLeaderboards, and an empty
// path turns off both reading and writing of shared scores.
void LocalGameServices::setSharedFolder(std::filesystem::path folder) {
    _sharedFolder = std::move(folder);
}

// The player's name becomes the file name unchanged, so writeSharedScores validates it before
// coming here.
std::filesystem::path LocalGameServices::sharedScoreFile(const std::string& player) const {
    return _sharedFolder / LeaderboardFile::FOLDER / (player + LeaderboardFile::EXTENSION);
}

void LocalGameServices::writeSharedScores() {
    if (_sharedFolder.empty() || !profiles::validProfileName(_playerName)) {
        return;
    }
    LeaderboardFile mine;
    mine.name = _playerName;
    for (const auto& [board, players] : _leaderboards) {
        auto it = players.find(_playerName);
        if (it != players.end() && knownLeaderboard(board)) {
            // Local scores have no range limit, but LeaderboardFile::parse refuses a whole file
            // for one score out of range; a local -5 is therefore shared as 0.
            mine.scores[board] =
                std::clamp<std::int64_t>(it->second, 0, LeaderboardFile::MAX_SCORE);
        }
    }
    std::error_code ec;
    // An already existing folder is not an error, and with ec given a failure is reported instead
    // of thrown.
    std::filesystem::create_directories(_sharedFolder / LeaderboardFile::FOLDER, ec);
    if (ec) {
        logLine("LocalGameServices: cannot create " +
                (_sharedFolder / LeaderboardFile::FOLDER).string() + ": " + ec.message());
        return;
    }
    if (std::string problem =
            engine::writeFileAtomically(sharedScoreFile(_playerName), mine.format());
        !problem.empty()) {
        logLine("LocalGameServices: " + problem);
        return;
    }
    _sharedWritten = true;
}

void LocalGameServices::reloadLeaderboards() {
    // Starting from empty makes players whose files have disappeared drop out of the rows.
    _shared.clear();
    _sharedProblems.clear();
    // Set before the early returns, so with no folder getFriendScores gives an empty list rather
    // than no answer.
    _leaderboardsLoaded = true;
    if (_sharedFolder.empty()) {
        return;
    }
    const std::filesystem::path folder = _sharedFolder / LeaderboardFile::FOLDER;
    std::error_code ec;
    if (!std::filesystem::is_directory(folder, ec)) {
        return;
    }
    std::vector<std::filesystem::path> files;
    std::filesystem::directory_iterator it(folder, ec);
    // Every directory entry counts towards the limit, not just score files, which bounds the scan
    // in a folder full of other things. An iteration error ends the scan and keeps what was found.
    for (std::size_t seen = 0;
         !ec && it != std::filesystem::directory_iterator() && seen < 4 * MAX_SHARED_PLAYERS;
         it.increment(ec), ++seen) {
        const std::filesystem::path& path = it->path();
        if (path.extension() == LeaderboardFile::EXTENSION) {
            files.push_back(path);
        }
    }
    // Directory order is unspecified; sorting first makes the cut below keep the same players each
    // time.
    std::sort(files.begin(), files.end());
    if (files.size() > MAX_SHARED_PLAYERS) {
        _sharedProblems.push_back(folder.string() + ": more than " +
                                  std::to_string(MAX_SHARED_PLAYERS) +
                                  " players; the first ones by name are shown");
        files.resize(MAX_SHARED_PLAYERS);
    }
    for (const std::filesystem::path& path : files) {
        // The file name is the claim of who the player is: "alice.json" gives "alice", and parse
        // then requires the same name inside the file.
        const std::string player = path.stem().string();
        if (!profiles::validProfileName(player)) {
            _sharedProblems.push_back(path.string() + ": not a player's file name");
            continue;
        }
        if (player == _playerName) {
            continue;  // the player's own bests are their own, never the folder's
        }
        std::string problem;
        const auto bytes = engine::readRegularFile(path, LeaderboardFile::MAX_BYTES, problem);
        if (!bytes) {
            // One unreadable or malformed file costs only that player's row; the loop goes on with
            // the rest.
            _sharedProblems.push_back(problem);
            continue;
        }
        LeaderboardFile::Parsed parsed =
            LeaderboardFile::parse(*bytes, path.string(), player, &knownLeaderboard);
        if (!parsed.file) {
            _sharedProblems.push_back(parsed.error);
            continue;
        }
        _shared[player] = std::move(parsed.file->scores);
    }
    for (const std::string& problem : _sharedProblems) {
        logLine("LocalGameServices: skipped a shared score file: " + problem);
    }
}

// No value means the folder was never read this session, while an empty list means it was read and
// nobody else has a score.
std::optional<std::vector<MRLeaderboardData>> LocalGameServices::getFriendScores(
    const std::string& leaderboard) const {
    if (!_leaderboardsLoaded) {
        return std::nullopt;
    }
    std::vector<MRLeaderboardData> rows;
    for (const MRLeaderboardData& row : getLeaderboardEntries(leaderboard)) {
        if (row.name != _playerName) {
            rows.push_back(row);
        }
    }
    // Lowest first, the reverse of getLeaderboardEntries: 300 and 120 become 120, 300. Equal
    // scores stay in name order.
    std::stable_sort(
        rows.begin(), rows.end(),
        [](const MRLeaderboardData& a, const MRLeaderboardData& b) { return a.score < b.score; });
    return rows;
}

std::vector<MRLeaderboardData> LocalGameServices::getLeaderboardEntries(
    const std::string& leaderboard) const {
    // This store's players, then everyone of the shared folder; a player on both keeps
    // the higher score.
    std::map<std::string, std::int64_t> best;
    if (auto it = _leaderboards.find(leaderboard); it != _leaderboards.end()) {
        best = it->second;
    }
    for (const auto& [name, boards] : _shared) {
        if (auto it = boards.find(leaderboard); it != boards.end()) {
            // emplace leaves an existing entry alone and returns it, so a player with 200 locally
            // and 350 in the folder ends up with 350.
            auto [slot, fresh] = best.emplace(name, it->second);
            if (!fresh) {
                slot->second = std::max(slot->second, it->second);
            }
        }
    }
    std::vector<MRLeaderboardData> rows;
    rows.reserve(best.size());
    for (const auto& [name, score] : best) {
        rows.push_back({leaderboard, score, name});
    }
    // The map yields rows by name and the sort is stable, so tied players appear in name order.
    std::stable_sort(
        rows.begin(), rows.end(),
        [](const MRLeaderboardData& a, const MRLeaderboardData& b) { return a.score > b.score; });
    return rows;
}

// Rebuilds the whole document from memory. Scores in _shared are not included, so other players'
// folder scores never enter the local file.
bool LocalGameServices::save() const {
    if (_keepFileAsItIs) {
        return false;
    }
    nlohmann::json achievements = nlohmann::json::object();
    for (const auto& [id, data] : _records) {
        // Zero progress is left out because a record starts at 0 when the file does not mention
        // it.
        if (data.completedSteps > 0.0) {
            achievements[id] = data.completedSteps;
        }
    }
    nlohmann::json doc = {{"achievements", achievements}};
    if (!_leaderboards.empty()) {
        nlohmann::json boards = nlohmann::json::object();
        for (const auto& [board, players] : _leaderboards) {
            for (const auto& [name, score] : players) {
                boards[board][name] = score;
            }
        }
        doc["leaderboards"] = boards;
    }
    // An empty string from the write means success.
    if (std::string problem = engine::writeFileAtomically(_file, doc.dump(2) + "\n");
        !problem.empty()) {
        logLine("LocalGameServices: " + problem);
        return false;
    }
    return true;
}

}  // namespace mr
