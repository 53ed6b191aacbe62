#pragma once

#include <sys/types.h>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace mr::engine {

// How much each kind of file the game reads may hold; a larger file is refused before any
// of it is read. Each cap leaves wide room over what the game itself writes or ships.
struct ReadCaps {
    // One content JSON file (a scene piece, a template, the main scene, items, animations);
    // the largest shipped is about 20 KB.
    static constexpr std::size_t CONTENT_JSON = 4u << 20;
    // One vector art file; the largest shipped is about 21 KB.
    static constexpr std::size_t VECTOR_ART = 1u << 20;
    // A font, an image or a sound file of the content.
    static constexpr std::size_t MEDIA = 64u << 20;
};

// Reads the whole of `path`, which must be a regular file of at most `maxBytes` bytes.
// Opening never blocks (a FIFO or a device is refused at once, not waited on), the size is
// checked before the first byte is read, reads are retried on EINTR and short counts, and a
// file that grows past the cap while being read is refused too. On failure the result is
// empty and `problem` says what is wrong, naming the file. A missing file is reported through
// `missing` (when given, `problem` is then empty) rather than as a problem.
// What a file that is not a regular file is, for a message: "a folder", "a FIFO", ...
const char* fileKindName(mode_t mode);

std::optional<std::vector<std::uint8_t>> readRegularFile(const std::filesystem::path& path,
                                                         std::size_t maxBytes, std::string& problem,
                                                         bool* missing = nullptr);

// The same, as text.
std::optional<std::string> readRegularTextFile(const std::filesystem::path& path,
                                               std::size_t maxBytes, std::string& problem,
                                               bool* missing = nullptr);

}  // namespace mr::engine
