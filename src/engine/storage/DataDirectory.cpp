#include "engine/storage/DataDirectory.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <system_error>

namespace mr::engine {

namespace {

std::string errnoText(int error) {
    return std::strerror(error);
}

// Writes one byte to a fresh file in `dir` and removes it: proves the folder takes files
// (a read-only mount, a full disk or missing permission all fail here, not at the first
// save after a whole session).
std::string probeWrite(const std::filesystem::path& dir) {
    // A name of its own each time (created exclusively), so nothing already there, such as
    // a FIFO that would hold the open, is ever opened.
    std::string name = (dir / ".write-probe-XXXXXX").string();
    int fd = -1;
    do {
        fd = ::mkostemp(name.data(), O_CLOEXEC);
    } while (fd < 0 && errno == EINTR);
    const std::filesystem::path probe = name;
    if (fd < 0) {
        return "cannot write in the data directory " + dir.string() + ": " + errnoText(errno);
    }
    const char byte = '\n';
    ssize_t written = -1;
    do {
        written = ::write(fd, &byte, 1);
    } while (written < 0 && errno == EINTR);
    const int writeError = written == 1 ? 0 : (written < 0 ? errno : ENOSPC);
    const int syncResult = writeError == 0 ? ::fsync(fd) : 0;
    const int syncError = syncResult == 0 ? 0 : errno;
    ::close(fd);
    ::unlink(probe.c_str());
    if (writeError != 0 || syncError != 0) {
        return "cannot write in the data directory " + dir.string() + ": " +
               errnoText(writeError != 0 ? writeError : syncError);
    }
    return {};
}

}  // namespace

DataDirectory::~DataDirectory() {
    close();
}

void DataDirectory::close() {
    if (lockFd_ >= 0) {
        ::close(lockFd_);  // releases the flock
        lockFd_ = -1;
    }
}

std::string DataDirectory::open(const std::filesystem::path& dir) {
    close();
    dir_ = dir;
    std::error_code ec;
    std::filesystem::create_directories(dir, ec);
    struct stat st {};
    if (::stat(dir.c_str(), &st) != 0) {
        return "cannot create the data directory " + dir.string() + ": " +
               (ec ? ec.message() : errnoText(errno));
    }
    if (!S_ISDIR(st.st_mode)) {
        return "the data directory " + dir.string() + " is not a directory";
    }
    const std::filesystem::path lockPath = dir / LOCK_FILE;
    int fd = -1;
    do {
        fd = ::open(lockPath.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK, 0600);
    } while (fd < 0 && errno == EINTR);
    if (fd < 0) {
        return "cannot write in the data directory " + dir.string() + ": " + errnoText(errno);
    }
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        return "the lock file " + lockPath.string() + " is not a regular file";
    }
    int locked = -1;
    do {
        locked = ::flock(fd, LOCK_EX | LOCK_NB);
    } while (locked != 0 && errno == EINTR);
    if (locked != 0) {
        const int error = errno;
        ::close(fd);
        if (error == EWOULDBLOCK) {
            return "another copy of the game is already using the data directory " + dir.string() +
                   "; close it first (or give this one another --data-dir)";
        }
        return "cannot lock the data directory " + dir.string() + ": " + errnoText(error);
    }
    if (std::string problem = probeWrite(dir); !problem.empty()) {
        ::close(fd);
        return problem;
    }
    lockFd_ = fd;
    return {};
}

}  // namespace mr::engine
