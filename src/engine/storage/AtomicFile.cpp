/*
 * Saves bytes through a fixed sequence in which each step runs only if the one before it
 * succeeded: check the target, fill and flush a temporary neighbour, rename it over the target,
 * flush the folder. Opening, writing, flushing, closing, renaming and unlinking go through the
 * caller's FileCalls table, while fstat and fcntl are called directly. Problems travel upwards as
 * strings, an empty one meaning success, and errno is turned into text where the call failed.
 */
#include "engine/storage/AtomicFile.h"

#include "engine/storage/WriteTarget.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

namespace mr::engine {

namespace {

std::string failure(const std::string& what, const std::filesystem::path& path, int error) {
    return what + " " + path.string() + ": " + std::strerror(error);
}

// The C library declares open with a variable argument list, so its address does not fit the
// table's three-argument pointer; this wrapper gives it a fixed signature.
int systemOpen(const char* path, int flags, mode_t mode) {
    return ::open(path, flags, mode);
}
ssize_t systemWrite(int fd, const void* data, std::size_t size) {
    return ::write(fd, data, size);
}
int systemFsync(int fd) {
    return ::fsync(fd);
}
int systemClose(int fd) {
    return ::close(fd);
}
int systemRename(const char* from, const char* to) {
    return ::rename(from, to);
}
int systemUnlink(const char* path) {
    return ::unlink(path);
}

const FileCalls kSystemCalls{systemOpen,  systemWrite,  systemFsync,
                             systemClose, systemRename, systemUnlink};

int openRetrying(const FileCalls& calls, const char* path, int flags, mode_t mode) {
    int fd = -1;
    do {
        fd = calls.open(path, flags, mode);
    } while (fd < 0 && errno == EINTR);
    return fd;
}

int fsyncRetrying(const FileCalls& calls, int fd) {
    int result = 0;
    do {
        result = calls.fsync(fd);
    } while (result != 0 && errno == EINTR);
    return result;
}

// Linux releases the descriptor even when close() is interrupted, so that is no failure.
bool closeOk(const FileCalls& calls, int fd) {
    return calls.close(fd) == 0 || errno == EINTR;
}

}  // namespace

const FileCalls& systemFileCalls() {
    return kSystemCalls;
}

// O_TRUNC empties a regular file left at this name by an interrupted write, so its old bytes
// cannot trail after shorter new ones.
std::string writeFileDurably(const std::filesystem::path& file, std::span<const std::uint8_t> bytes,
                             const FileCalls& calls) {
    // Never waits and never follows a link: a FIFO or a device left at this name is
    // refused instead of holding the open (or being written to).
    const int fd =
        openRetrying(calls, file.c_str(),
                     O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NONBLOCK | O_NOFOLLOW, 0644);
    if (fd < 0) {
        return failure("cannot create", file, errno);
    }
    struct stat st {};
    // This return skips the unlink further down, so whatever already occupies the name stays
    // there.
    if (::fstat(fd, &st) == 0 && !S_ISREG(st.st_mode)) {
        closeOk(calls, fd);
        return "cannot create " + file.string() + ": something other than a file is there";
    }
    // Non-blocking mode was wanted for the open alone; the writes below expect to block until
    // bytes are taken.
    if (const int flags = ::fcntl(fd, F_GETFL); flags >= 0) {
        ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK);
    }
    std::string problem;
    std::size_t done = 0;
    // A write may take fewer bytes than offered: with 10 to write and 4 taken, done becomes 4 and
    // the next call offers the remaining 6. Empty input skips the loop and leaves an empty file.
    while (done < bytes.size()) {
        const ssize_t n = calls.write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n < 0) {
            problem = failure("cannot write", file, errno);
            break;
        }
        // Without this exit a call that keeps returning 0 would never advance done, and the loop
        // would not end.
        if (n == 0) {
            problem = "cannot write " + file.string() + ": no bytes were taken";
            break;
        }
        done += static_cast<std::size_t>(n);
    }
    if (problem.empty() && fsyncRetrying(calls, fd) != 0) {
        problem = failure("cannot flush", file, errno);
    }
    // The close stands first in the condition so that the descriptor is released even after an
    // earlier problem, whose message is then kept.
    if (!closeOk(calls, fd) && problem.empty()) {
        problem = failure("cannot close", file, errno);
    }
    if (!problem.empty()) {
        calls.unlink(file.c_str());
    }
    return problem;
}

std::string syncFolder(const std::filesystem::path& folder, const FileCalls& calls) {
    // A bare file name such as "save.json" has an empty parent path, which open would reject, so
    // the current folder is used.
    const std::filesystem::path dir = folder.empty() ? std::filesystem::path(".") : folder;
    const int fd = openRetrying(calls, dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC, 0);
    if (fd < 0) {
        return failure("cannot open the folder", dir, errno);
    }
    std::string problem;
    // A file system that cannot flush folders (EINVAL) has nothing more to offer.
    if (fsyncRetrying(calls, fd) != 0 && errno != EINVAL) {
        problem = failure("cannot flush the folder", dir, errno);
    }
    closeOk(calls, fd);
    return problem;
}

std::string writeFileAtomically(const std::filesystem::path& path,
                                std::span<const std::uint8_t> bytes, const FileCalls& calls) {
    if (std::string problem = checkWriteTarget(path); !problem.empty()) {
        return problem;
    }
    // The suffix is appended to the whole name, so "a/save.json" becomes "a/save.json.tmp".
    // Staying in the same folder matters because rename cannot cross file systems.
    std::filesystem::path tmp = path;
    tmp += ".tmp";
    if (std::string problem = writeFileDurably(tmp, bytes, calls); !problem.empty()) {
        return problem;
    }
    // The temporary file is already flushed and closed here; renaming earlier could let a crash
    // expose the new name with incomplete contents.
    if (calls.rename(tmp.c_str(), path.c_str()) != 0) {
        std::string problem = failure("cannot rename " + tmp.string() + " to", path, errno);
        calls.unlink(tmp.c_str());
        return problem;
    }
    // The rename itself reaches the disk only with the folder.
    if (std::string problem = syncFolder(path.parent_path(), calls); !problem.empty()) {
        return path.string() + " is written but may not survive a crash: " + problem;
    }
    return {};
}

std::string writeFileAtomically(const std::filesystem::path& path, std::string_view text,
                                const FileCalls& calls) {
    return writeFileAtomically(path,
                               std::span<const std::uint8_t>(
                                   reinterpret_cast<const std::uint8_t*>(text.data()), text.size()),
                               calls);
}

}  // namespace mr::engine
