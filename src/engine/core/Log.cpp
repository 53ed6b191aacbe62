#include "engine/core/Log.h"

namespace mr::engine {

Log::Log() = default;

Log::~Log() {
    if (file_) {
        std::fclose(file_);
    }
}

void Log::line(std::string_view text) {
    if (echo_) {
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
    std::FILE* f = std::fopen(path.c_str(), "a");
    if (!f) {
        return false;
    }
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
