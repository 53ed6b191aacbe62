/*
 * Guards the places where files are about to be written. checkWriteTarget() looks only at what
 * occupies the name, probeWriteTarget() adds a real attempt to create a file beside it, and
 * openTemporaryFile() judges the object it has actually opened. Failures come back as text naming
 * the path.
 */
#include "engine/storage/WriteTarget.h"

#include "engine/storage/SafeRead.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace mr::engine {

std::string checkWriteTarget(const std::filesystem::path& path) {
    if (path.empty()) {
        return "no file name to write";
    }
    struct stat st {};
    // lstat reports a symbolic link itself, where stat would report its target and let the link
    // pass.
    if (::lstat(path.c_str(), &st) != 0) {
        // A missing folder also gives ENOENT and passes here; the probe file is what reveals it.
        if (errno == ENOENT) {
            return {};
        }
        return path.string() + ": cannot be written: " + std::strerror(errno);
    }
    if (S_ISREG(st.st_mode)) {
        return {};
    }
    return path.string() + ": " + fileKindName(st.st_mode) +
           " is there; only a regular file is replaced (nothing was written)";
}

std::string probeWriteTarget(const std::filesystem::path& path) {
    if (std::string problem = checkWriteTarget(path); !problem.empty()) {
        return problem;
    }
    std::filesystem::path dir = path.parent_path();
    // A bare name such as "out.txt" has no parent.
    if (dir.empty()) {
        dir = ".";
    }
    std::string pattern = (dir / (path.filename().string() + ".probe-XXXXXX")).string();
    // mkstemp overwrites the X's in place, so it needs a writable, terminated buffer.
    std::vector<char> name(pattern.begin(), pattern.end());
    name.push_back('\0');
    const int fd = ::mkstemp(name.data());
    if (fd < 0) {
        return path.string() + ": cannot be written: " + std::strerror(errno);
    }
    ::close(fd);
    ::unlink(name.data());
    return {};
}

int openTemporaryFile(const std::filesystem::path& tmp, std::string& problem) {
    int fd = -1;
    do {
        // O_TRUNC is left out, because nothing may be emptied before fstat has shown a regular
        // file.
        fd = ::open(tmp.c_str(),
                    O_WRONLY | O_CREAT | O_NONBLOCK | O_NOFOLLOW | O_NOCTTY | O_CLOEXEC, 0644);
    } while (fd < 0 && errno == EINTR);
    if (fd < 0) {
        // ENXIO: a FIFO without a reader; ELOOP: a symbolic link.
        problem = tmp.string() + ": cannot be created: " +
                  (errno == ELOOP ? std::string("a symbolic link is there") : std::strerror(errno));
        return -1;
    }
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        problem = tmp.string() + ": " + fileKindName(st.st_mode) + " is there, not a regular file";
        ::close(fd);
        return -1;
    }
    const int flags = ::fcntl(fd, F_GETFL);
    if (flags < 0 || ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK) != 0 || ::ftruncate(fd, 0) != 0) {
        problem = tmp.string() + ": cannot be written: " + std::strerror(errno);
        ::close(fd);
        return -1;
    }
    return fd;
}

}  // namespace mr::engine
