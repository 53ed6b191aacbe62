/*
 * Sends each line either to another log or to this log's own outputs: standard error, the file and
 * the in-memory capture. line() and problem() differ only in a flag passed to write(), which makes
 * that choice.
 */
#include "engine/core/Log.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace mr::engine {

Log::Log() = default;

Log::~Log() {
    if (file_) {
        std::fclose(file_);
    }
}

void Log::line(std::string_view text) {
    write(text, false);
}

void Log::problem(std::string_view text) {
    write(text, true);
}

// The target is not owned and must stay alive while it is set. Captured lines are copied over, not
// removed from here.
void Log::forwardTo(Log* next) {
    forward_ = next;
    if (next) {
        for (const std::string& l : captured_) {
            next->line(l);
        }
    }
}

void Log::write(std::string_view text, bool problem) {
    // Forwarding replaces the local outputs, capture included. The problem flag travels along, so
    // the receiving log can still override its own echo setting.
    if (forward_) {
        if (problem) {
            forward_->problem(text);
        } else {
            forward_->line(text);
        }
        return;
    }
    if (echo_ || problem) {
        // The explicit length is needed because a string_view need not end in a null character.
        std::fprintf(stderr, "%.*s\n", static_cast<int>(text.size()), text.data());
    }
    if (file_) {
        std::fprintf(file_, "%.*s\n", static_cast<int>(text.size()), text.data());
        std::fflush(file_);
    }
    if (capture_) {
        captured_.emplace_back(text);
    }
}

bool Log::openFile(const std::string& path) {
    // Without O_NONBLOCK a FIFO in the log's place would hold the open until a reader came;
    // anything but a regular file is refused.
    const int fd = ::open(path.c_str(),
                          O_WRONLY | O_APPEND | O_CREAT | O_NONBLOCK | O_NOCTTY | O_CLOEXEC, 0644);
    if (fd < 0) {
        return false;
    }
    struct stat st {};
    const int flags = ::fcntl(fd, F_GETFL);
    // Checking the open descriptor, not the path, judges the very file that will be written.
    // O_NONBLOCK served only the open and is cleared here.
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || flags < 0 ||
        ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK) != 0) {
        ::close(fd);
        return false;
    }
    std::FILE* f = ::fdopen(fd, "a");
    if (!f) {
        ::close(fd);
        return false;
    }
    // The old file is closed only once the new one is ready, so a failed call leaves logging as it
    // was.
    if (file_) {
        std::fclose(file_);
    }
    file_ = f;
    return true;
}

bool Log::contains(std::string_view fragment) const {
    for (const std::string& l : captured_) {
        if (l.find(fragment) != std::string::npos) {
            return true;
        }
    }
    return false;
}

}  // namespace mr::engine
