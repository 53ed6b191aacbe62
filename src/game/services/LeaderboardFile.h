#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <optional>
#include <span>
#include <string>

namespace mr {

// One player's best scores as that player's game writes them into the shared cloud
// folder ("scores/<player>.json"), for every other player who shares the folder:
//
//   {"name": "alice", "scores": {"leaderboard_marimbo_distance": 1234,
//                                 "leaderboard_marimbo_bananas": 321}}
//
// The bytes come from outside the game (another machine, another user), so the reader
// trusts nothing: a size cap, a JSON object, a name that is a profile name and matches the
// file's, at most MAX_BOARDS scores, each a whole number in 0..MAX_SCORE. Unknown
// leaderboards are kept out. An error names the file and the JSON path.
struct LeaderboardFile {
    static constexpr std::size_t MAX_BYTES = 4096;
    static constexpr std::size_t MAX_BOARDS = 16;
    static constexpr std::int64_t MAX_SCORE = 2147483647;
    static constexpr const char* FOLDER = "scores";
    static constexpr const char* EXTENSION = ".json";

    std::string name;
    std::map<std::string, std::int64_t> scores;  // leaderboard identifier -> best

    struct Parsed;
    // `expectedName` empty: any valid name. `knownBoard` tells the leaderboards kept.
    static Parsed parse(std::span<const std::uint8_t> bytes, const std::string& fileName,
                        const std::string& expectedName, bool (*knownBoard)(const std::string&));
    std::string format() const;
};

struct LeaderboardFile::Parsed {
    std::optional<LeaderboardFile> file;
    std::string error;
};

}  // namespace mr
