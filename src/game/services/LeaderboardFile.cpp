/*
 * Turns the bytes of one player's score file into a LeaderboardFile and back into text. Parsing
 * runs from cheap to detailed: size, JSON syntax, name, then each score, and the first problem
 * ends it with an error and no file. What format writes has the same two keys that parse requires.
 */
#include "game/services/LeaderboardFile.h"

#include <nlohmann/json.hpp>

#include "game/services/MRSocialProfiles.h"

namespace mr {

LeaderboardFile::Parsed LeaderboardFile::parse(std::span<const std::uint8_t> bytes,
                                               const std::string& fileName,
                                               const std::string& expectedName,
                                               bool (*knownBoard)(const std::string&)) {
    Parsed out;
    // Leaves out.file unset, so the presence of the file is what tells success from failure.
    auto fail = [&](const std::string& what) {
        out.error = fileName + ": " + what;
        return out;
    };
    if (bytes.size() > MAX_BYTES) {
        return fail("larger than " + std::to_string(MAX_BYTES) + " bytes");
    }
    // The last argument turns exceptions off; a syntax error comes back as a discarded value
    // instead.
    const nlohmann::json doc = nlohmann::json::parse(bytes.begin(), bytes.end(), nullptr, false);
    if (doc.is_discarded()) {
        return fail("not valid JSON");
    }
    if (!doc.is_object()) {
        return fail("/: must be an object");
    }
    auto name = doc.find("name");
    if (name == doc.end() || !name->is_string()) {
        return fail("/name: must be a player's name");
    }
    LeaderboardFile file;
    file.name = name->get<std::string>();
    if (std::string problem = profiles::checkProfileName(file.name); !problem.empty()) {
        return fail("/name: " + problem);
    }
    if (!expectedName.empty() && file.name != expectedName) {
        return fail("/name: \"" + file.name + "\" is not the file's player \"" + expectedName +
                    "\"");
    }
    auto scores = doc.find("scores");
    if (scores == doc.end() || !scores->is_object()) {
        return fail("/scores: must be an object");
    }
    // Counted before unknown leaderboards are dropped, so 17 entries fail the file even if none of
    // them is known.
    if (scores->size() > MAX_BOARDS) {
        return fail("/scores: more than " + std::to_string(MAX_BOARDS) + " leaderboards");
    }
    for (const auto& [board, value] : scores->items()) {
        const std::string path = "/scores/" + board;
        // A number written as 10.0 is stored as floating point and is refused here too.
        if (!value.is_number_integer()) {
            return fail(path + ": must be a whole number");
        }
        // Read through the widest type first, so a huge unsigned value is not wrapped.
        if (value.is_number_unsigned()
                ? value.get<std::uint64_t>() > static_cast<std::uint64_t>(MAX_SCORE)
                : (value.get<std::int64_t>() < 0 || value.get<std::int64_t>() > MAX_SCORE)) {
            return fail(path + ": must be between 0 and " + std::to_string(MAX_SCORE));
        }
        // Comes after the type and range checks, so a bad value under an unknown leaderboard still
        // refuses the whole file. A null knownBoard keeps every leaderboard.
        if (knownBoard && !knownBoard(board)) {
            continue;
        }
        file.scores[board] = value.get<std::int64_t>();
    }
    out.file = std::move(file);
    return out;
}

std::string LeaderboardFile::format() const {
    nlohmann::json scoresJson = nlohmann::json::object();
    for (const auto& [board, score] : scores) {
        scoresJson[board] = score;
    }
    const nlohmann::json doc = {{"name", name}, {"scores", scoresJson}};
    return doc.dump(2) + "\n";
}

}  // namespace mr
