#pragma once

#include <sys/types.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace mr::engine {

// The system calls a write to disk makes. Tests put in calls that fail, are interrupted or
// write less than asked; everything else uses systemFileCalls().
struct FileCalls {
    int (*open)(const char* path, int flags, mode_t mode);
    ssize_t (*write)(int fd, const void* data, std::size_t size);
    int (*fsync)(int fd);
    int (*close)(int fd);
    int (*rename)(const char* from, const char* to);
    int (*unlink)(const char* path);
};
const FileCalls& systemFileCalls();

// Replaces `path` with `bytes` so that a crash at any instant leaves either the old file or
// the new one: the bytes go to "<path>.tmp", which is flushed to disk and renamed over
// `path`, and then the folder itself is flushed. The folder must exist. Returns an empty
// string on success, otherwise what went wrong. A failure before the rename removes the
// temporary file and leaves `path` as it was; when only the folder's flush fails, the new
// contents are in place but may not survive a crash, and the problem says so.
// Interrupted calls are retried and short writes continued.
std::string writeFileAtomically(const std::filesystem::path& path,
                                std::span<const std::uint8_t> bytes,
                                const FileCalls& calls = systemFileCalls());
std::string writeFileAtomically(const std::filesystem::path& path, std::string_view text,
                                const FileCalls& calls = systemFileCalls());

// The steps of writeFileAtomically, for stores that do more between them (a backup):
// writes `file` (created or emptied) with `bytes` and flushes it to disk, removing it again
// on failure; and flushes a folder, so that renames in it reach the disk.
std::string writeFileDurably(const std::filesystem::path& file, std::span<const std::uint8_t> bytes,
                             const FileCalls& calls = systemFileCalls());
std::string syncFolder(const std::filesystem::path& folder,
                       const FileCalls& calls = systemFileCalls());

}  // namespace mr::engine
