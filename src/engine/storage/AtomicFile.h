#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace mr::engine {

// Replaces `path` with `bytes` so that a crash at any instant leaves either the old file or
// the new one: the bytes go to "<path>.tmp", which is flushed to disk and renamed over
// `path`, and then the folder itself is flushed. The folder must exist. Returns an empty
// string on success, otherwise what went wrong (the temporary file is then removed and
// `path` is as it was).
std::string writeFileAtomically(const std::filesystem::path& path,
                                std::span<const std::uint8_t> bytes);

// The whole file, or nothing with `problem` set. A missing file is reported through
// `missing` (when given) rather than as a problem; a file longer than `maxBytes` is a problem.
std::optional<std::vector<std::uint8_t>> readWholeFile(const std::filesystem::path& path,
                                                       std::size_t maxBytes, std::string& problem,
                                                       bool* missing = nullptr);

}  // namespace mr::engine
