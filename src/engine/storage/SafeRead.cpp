/*
 * Reads a whole file into memory under a size limit, for bytes and text alike through one shared
 * template. The path is opened once, and the kind check, the size check and the reads all use that
 * descriptor, so replacing the file at that path meanwhile cannot change what was checked. A
 * failure returns an empty optional, whereas an empty file returns an optional holding an empty
 * container.
 */
#include "engine/storage/SafeRead.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace mr::engine {

namespace {

// Owns one descriptor and closes it on each way out of readInto. Copying is deleted because two
// owners would close the same number twice.
class Fd {
  public:
    explicit Fd(int fd) : fd_(fd) {}
    ~Fd() {
        if (fd_ >= 0) {
            ::close(fd_);
        }
    }
    Fd(const Fd&) = delete;
    Fd& operator=(const Fd&) = delete;
    int get() const { return fd_; }

  private:
    int fd_;
};

template <typename Bytes>
std::optional<Bytes> readInto(const std::filesystem::path& path, std::size_t maxBytes,
                              std::string& problem, bool* missing) {
    problem.clear();
    if (missing) {
        *missing = false;
    }
    // O_NONBLOCK keeps the open itself from waiting for a writer on a FIFO (or on a device
    // that waits for a carrier); whatever was opened is then looked at before any read.
    const Fd fd(::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
    if (fd.get() < 0) {
        // Only a caller that passed missing gets the silent result; for the others an absent file
        // is an ordinary problem with a message.
        if (errno == ENOENT && missing) {
            *missing = true;
            return std::nullopt;
        }
        problem = path.string() + ": cannot be read: " + std::strerror(errno);
        return std::nullopt;
    }
    struct stat st {};
    if (::fstat(fd.get(), &st) != 0) {
        problem = path.string() + ": cannot be examined: " + std::strerror(errno);
        return std::nullopt;
    }
    if (!S_ISREG(st.st_mode)) {
        problem = path.string() + ": " + fileKindName(st.st_mode) + ", not a regular file";
        return std::nullopt;
    }
    // The sign is tested before the cast, since a negative size would turn into a huge unsigned
    // one. A file of exactly maxBytes is accepted.
    if (st.st_size < 0 || static_cast<std::uintmax_t>(st.st_size) > maxBytes) {
        problem = path.string() + ": " + std::to_string(st.st_size) +
                  " bytes: it is larger than the " + std::to_string(maxBytes) + " bytes allowed";
        return std::nullopt;
    }
    const int flags = ::fcntl(fd.get(), F_GETFL);
    if (flags < 0 || ::fcntl(fd.get(), F_SETFL, flags & ~O_NONBLOCK) != 0) {
        problem = path.string() + ": cannot be read: " + std::strerror(errno);
        return std::nullopt;
    }
    Bytes bytes;
    // The size is only a hint for the allocation, already bounded by the check above; the loop
    // reads until end of file, however long the file has become.
    bytes.reserve(static_cast<std::size_t>(st.st_size));
    char buffer[65536];
    for (;;) {
        const ssize_t n = ::read(fd.get(), buffer, sizeof buffer);
        if (n < 0) {
            if (errno == EINTR) {
                continue;
            }
            problem = path.string() + ": cannot be read: " + std::strerror(errno);
            return std::nullopt;
        }
        if (n == 0) {
            break;
        }
        // bytes never holds more than maxBytes, so the subtraction cannot wrap. With a limit of
        // 100 and 90 bytes held, a read of 10 fits and one of 11 is refused before being appended.
        if (static_cast<std::size_t>(n) > maxBytes - bytes.size()) {
            problem = path.string() + ": grew past the " + std::to_string(maxBytes) +
                      " bytes allowed while being read";
            return std::nullopt;
        }
        bytes.insert(bytes.end(), buffer, buffer + n);
    }
    return bytes;
}

}  // namespace

// The symbolic link case cannot arise from readInto, whose open follows links and whose fstat
// describes the file reached; it serves modes obtained without following.
const char* fileKindName(mode_t mode) {
    if (S_ISDIR(mode)) {
        return "a folder";
    }
    if (S_ISLNK(mode)) {
        return "a symbolic link";
    }
    if (S_ISFIFO(mode)) {
        return "a FIFO";
    }
    if (S_ISCHR(mode)) {
        return "a character device";
    }
    if (S_ISBLK(mode)) {
        return "a block device";
    }
    if (S_ISSOCK(mode)) {
        return "a socket";
    }
    return "not a plain file";
}

std::optional<std::vector<std::uint8_t>> readRegularFile(const std::filesystem::path& path,
                                                         std::size_t maxBytes, std::string& problem,
                                                         bool* missing) {
    return readInto<std::vector<std::uint8_t>>(path, maxBytes, problem, missing);
}

std::optional<std::string> readRegularTextFile(const std::filesystem::path& path,
                                               std::size_t maxBytes, std::string& problem,
                                               bool* missing) {
    return readInto<std::string>(path, maxBytes, problem, missing);
}

}  // namespace mr::engine
