#include "game/services/AnalyticsFileSink.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdint>

namespace mr {

namespace {
constexpr std::size_t kLineReserve = 512;
}

AnalyticsFileSink::~AnalyticsFileSink() {
    if (_file) {
        std::fclose(_file);
    }
}

std::string AnalyticsFileSink::open(const std::filesystem::path& path) {
    // Never waits on a FIFO, never follows a link, refuses anything but a regular file.
    const int fd = ::open(
        path.c_str(),
        O_WRONLY | O_APPEND | O_CREAT | O_NONBLOCK | O_NOCTTY | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd < 0) {
        return path.string() + ": cannot be opened for the analytics";
    }
    struct stat st {};
    const int flags = ::fcntl(fd, F_GETFL);
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || flags < 0 ||
        ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK) != 0) {
        ::close(fd);
        return path.string() + ": not a regular file; the analytics are not written";
    }
    std::FILE* f = ::fdopen(fd, "a");
    if (!f) {
        ::close(fd);
        return path.string() + ": cannot be opened for the analytics";
    }
    if (_file) {
        std::fclose(_file);
    }
    _file = f;
    _line.reserve(kLineReserve);
    return {};
}

void AnalyticsFileSink::appendJsonString(std::string& out, std::string_view text) {
    static constexpr char kHex[] = "0123456789abcdef";
    out.push_back('"');
    for (const char ch : text) {
        const auto c = static_cast<unsigned char>(ch);
        switch (c) {
            case '"':
                out.append("\\\"");
                break;
            case '\\':
                out.append("\\\\");
                break;
            case '\n':
                out.append("\\n");
                break;
            case '\r':
                out.append("\\r");
                break;
            case '\t':
                out.append("\\t");
                break;
            default:
                if (c < 0x20) {
                    out.append("\\u00");
                    out.push_back(kHex[c >> 4]);
                    out.push_back(kHex[c & 0xf]);
                } else {
                    out.push_back(ch);
                }
        }
    }
    out.push_back('"');
}

void AnalyticsFileSink::writeEvent(long long unixSeconds, std::string_view category,
                                   std::string_view action, std::string_view label,
                                   const long* value) {
    if (!_file) {
        return;
    }
    char number[32];
    _line.clear();
    std::snprintf(number, sizeof number, "%lld", unixSeconds);
    _line.append("{\"t\":").append(number).append(",\"kind\":\"event\",\"category\":");
    appendJsonString(_line, category);
    _line.append(",\"action\":");
    appendJsonString(_line, action);
    _line.append(",\"label\":");
    appendJsonString(_line, label);
    if (value) {
        std::snprintf(number, sizeof number, "%ld", *value);
        _line.append(",\"value\":").append(number);
    }
    _line.append("}\n");
    writeLine();
}

void AnalyticsFileSink::writeScreen(long long unixSeconds, std::string_view name) {
    if (!_file) {
        return;
    }
    char number[32];
    _line.clear();
    std::snprintf(number, sizeof number, "%lld", unixSeconds);
    _line.append("{\"t\":").append(number).append(",\"kind\":\"screen\",\"name\":");
    appendJsonString(_line, name);
    _line.append("}\n");
    writeLine();
}

void AnalyticsFileSink::writeLine() {
    // A line reaches the file at once, so a reader following it sees every event as it comes.
    std::fwrite(_line.data(), 1, _line.size(), _file);
    std::fflush(_file);
}

void AnalyticsFileSink::flush() {
    if (_file) {
        std::fflush(_file);
    }
}

}  // namespace mr
