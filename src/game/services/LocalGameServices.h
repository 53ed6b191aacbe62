#pragma once

#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "game/services/GameServices.h"

namespace mr::engine {
class Log;
}

namespace mr {

// Game services for a player without a platform account: the local player is signed in,
// every achievement named at construction has a record, and accepted reports are kept in
// memory and, when a file is given, in a small JSON file replaced atomically on every change
// (engine::writeFileAtomically), so progress survives restarts and crashes.
//
// Reports follow the platform's rules: refused when signed out, for 0 percent or less and
// for unknown identifiers; a one-shot record below 100 percent keeps the value but is not
// unlocked. A record's progress never goes down, as a service's step counter never does.
class LocalGameServices final : public IGameServices {
  public:
    struct Record {
        std::string serviceID;
        MRAchievementType type = MRAchievementType::INCREMENTABLE;
    };

    // The largest achievements file read.
    static constexpr std::size_t MAX_FILE_BYTES = 1u << 20;

    // `file` empty: memory only. An existing file is read now; a damaged or unreadable one
    // is set aside as "<file>.corrupt-<n>" (the first free n, so an earlier damaged copy is
    // never overwritten) with one log line, and progress starts from nothing. When it cannot
    // be moved, it is left as it is and nothing is saved over it.
    LocalGameServices(const std::vector<Record>& records, std::filesystem::path file = {},
                      engine::Log* log = nullptr);

    bool isSignedIn() const override { return _signedIn; }
    void setSignedIn(bool signedIn) { _signedIn = signedIn; }

    const MRAchievementData* getAchievementData(const std::string& serviceID) const override;
    bool isAchievementComplete(const std::string& serviceID) const override;
    bool reportProgress(const std::string& serviceID, double percent) override;

    // Leaderboards: the best score of every local player who posted one, kept in the same
    // file ("leaderboards": {leaderboard: {player: score}}).
    bool publishScore(std::int64_t score, const std::string& leaderboard) override;
    std::vector<MRLeaderboardData> getLeaderboardEntries(
        const std::string& leaderboard) const override;
    // The name the local player posts under (the profile's; for the default profile the
    // desktop user's, else "Player").
    const std::string& playerName() const { return _playerName; }
    void setPlayerName(std::string name) { _playerName = std::move(name); }

    // The two leaderboards the game keeps.
    static constexpr const char* DISTANCE_BOARD = "leaderboard_marimbo_distance";
    static constexpr const char* BANANA_BOARD = "leaderboard_marimbo_bananas";
    static bool knownLeaderboard(const std::string& id);
    // At most this many players' files are read from the shared folder.
    static constexpr std::size_t MAX_SHARED_PLAYERS = 256;

    // The shared cloud folder: every player who shares it writes its bests into
    // "<folder>/scores/<player>.json" (replaced atomically) and reads everyone's, so the
    // leaderboards and the friend markers show the other players. Empty: no sharing.
    void setSharedFolder(std::filesystem::path folder);
    const std::filesystem::path& sharedFolder() const { return _sharedFolder; }
    std::filesystem::path sharedScoreFile(const std::string& player) const;
    // Reads every player's bests from the shared folder (the leaderboard data of a
    // sign-in). A damaged or oversized file is named in the log and skipped; the player's
    // own bests are never taken from the folder, so nothing of theirs is lost by it.
    void reloadLeaderboards();
    bool leaderboardsLoaded() const { return _leaderboardsLoaded; }
    // The other players' rows of a leaderboard, lowest score first; none until the
    // leaderboards were loaded.
    std::optional<std::vector<MRLeaderboardData>> getFriendScores(
        const std::string& leaderboard) const;
    // Why files of the last reload were skipped, one line each.
    const std::vector<std::string>& sharedProblems() const { return _sharedProblems; }

    // Identifiers unlocked by reports since construction, in order.
    std::vector<std::string> unlockedNow() const;
    const std::filesystem::path& file() const { return _file; }

  private:
    void load();
    bool save() const;
    // Empty when the "leaderboards" object of the file is well formed.
    static std::string checkLeaderboards(const nlohmann::json& boards);
    void logLine(const std::string& text) const;
    void writeSharedScores();

    std::map<std::string, MRAchievementData> _records;
    std::map<std::string, std::map<std::string, std::int64_t>> _leaderboards;
    std::string _playerName;
    std::filesystem::path _sharedFolder;
    // Other players' bests read from the shared folder: player -> board -> score.
    std::map<std::string, std::map<std::string, std::int64_t>> _shared;
    std::vector<std::string> _sharedProblems;
    bool _leaderboardsLoaded = false;
    bool _sharedWritten = false;  // this session's bests are in the shared folder
    // Made at construction, so that an unlock in the middle of a run allocates nothing
    // (unless the progress goes to a file).
    std::map<std::string, std::string> _unlockLines;
    std::vector<const std::string*> _unlockedNow;  // keys of _records
    std::filesystem::path _file;
    bool _keepFileAsItIs = false;  // damaged and could not be set aside
    engine::Log* _log = nullptr;
    bool _signedIn = true;
};

}  // namespace mr
