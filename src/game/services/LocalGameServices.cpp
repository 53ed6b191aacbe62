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

namespace mr {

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
        _records[r.serviceID] = data;
        _unlockLines[r.serviceID] =
            "LocalGameServices: Achievement " + r.serviceID + " has been unlocked.";
    }
    _unlockedNow.reserve(_records.size());
    const char* user = std::getenv("USER");
    _playerName = user && *user ? user : "Player";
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

bool LocalGameServices::reportProgress(const std::string& serviceID, double percent) {
    if (!_signedIn) {
        return false;
    }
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
    if (!wasComplete && data.isComplete()) {
        _unlockedNow.push_back(&it->first);
        logLine(_unlockLines[serviceID]);
    }
    if (data.completedSteps != old && !_file.empty()) {
        save();
    }
    if (data.type == MRAchievementType::UNLOCKABLE) {
        return data.isComplete();
    }
    return true;
}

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
            _keepFileAsItIs = true;
            logLine("LocalGameServices: " + where + problem + "; " + moveProblem +
                    ", so achievements are not saved this session and the file is kept as it is");
        }
        return;
    }
    for (const auto& [id, value] : doc["achievements"].items()) {
        auto it = _records.find(id);
        if (it != _records.end()) {
            it->second.completedSteps = value.get<double>();
        }
    }
    if (doc.contains("leaderboards")) {
        for (const auto& [board, players] : doc["leaderboards"].items()) {
            for (const auto& [name, score] : players.items()) {
                _leaderboards[board][name] = score.get<std::int64_t>();
            }
        }
    }
}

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
    if (it != players.end() && it->second >= score) {
        return true;  // the best stays
    }
    players[_playerName] = score;
    if (!_file.empty()) {
        save();
    }
    return true;
}

std::vector<MRLeaderboardData> LocalGameServices::getLeaderboardEntries(
    const std::string& leaderboard) const {
    std::vector<MRLeaderboardData> rows;
    auto it = _leaderboards.find(leaderboard);
    if (it == _leaderboards.end()) {
        return rows;
    }
    for (const auto& [name, score] : it->second) {
        rows.push_back({leaderboard, score, name});
    }
    std::stable_sort(
        rows.begin(), rows.end(),
        [](const MRLeaderboardData& a, const MRLeaderboardData& b) { return a.score > b.score; });
    return rows;
}

bool LocalGameServices::save() const {
    if (_keepFileAsItIs) {
        return false;
    }
    nlohmann::json achievements = nlohmann::json::object();
    for (const auto& [id, data] : _records) {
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
    if (std::string problem = engine::writeFileAtomically(_file, doc.dump(2) + "\n");
        !problem.empty()) {
        logLine("LocalGameServices: " + problem);
        return false;
    }
    return true;
}

}  // namespace mr
