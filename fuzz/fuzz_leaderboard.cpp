// Feeds arbitrary bytes to the reader of the shared folder's score files; whatever it
// accepts must keep to its limits and format to a text that reads back to the same scores.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>
#include <string>

#include "game/services/LeaderboardFile.h"
#include "game/services/MRSocialProfiles.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::span<const std::uint8_t> bytes(data, size);
    const auto parsed = mr::LeaderboardFile::parse(bytes, "fuzz.json", {}, nullptr);
    if (!parsed.file) {
        if (parsed.error.empty()) {
            std::abort();  // a refusal always says why
        }
        return 0;
    }
    const mr::LeaderboardFile& file = *parsed.file;
    if (!mr::profiles::validProfileName(file.name) ||
        file.scores.size() > mr::LeaderboardFile::MAX_BOARDS) {
        std::abort();
    }
    for (const auto& [board, score] : file.scores) {
        if (score < 0 || score > mr::LeaderboardFile::MAX_SCORE) {
            std::abort();
        }
    }
    const std::string text = file.format();
    if (text.size() > mr::LeaderboardFile::MAX_BYTES) {
        return 0;  // indentation can make a full file longer than the cap it was read under
    }
    const std::span<const std::uint8_t> again(reinterpret_cast<const std::uint8_t*>(text.data()),
                                              text.size());
    const auto reread = mr::LeaderboardFile::parse(again, "fuzz.json", file.name, nullptr);
    if (!reread.file || reread.file->scores != file.scores) {
        std::abort();
    }
    return 0;
}
