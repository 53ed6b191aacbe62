/*
 * Chooses the start-up quality from the machine's memory, caps the drawing size to match and keeps
 * the loading bar from moving backwards. Memory comes from /proc/meminfo first and from sysconf
 * when that gives nothing; 0 stands for unknown throughout.
 */
#include "game/services/Loading.h"

#include <unistd.h>

#include <algorithm>
#include <charconv>
#include <cmath>

#include "engine/storage/SafeRead.h"

namespace mr {

QualitySettings Loading::decideQuality(long long memoryMB, bool lowQualityOption) {
    QualitySettings q;
    // An unknown size (0) fails the inner test, so the negation leaves high quality on; 800 turns
    // it off and 801 keeps it.
    q.useHQ = !(memoryMB > 0 && memoryMB <= HQ_MEMORY_LIMIT_MB);
    q.hasLowMemory = memoryMB > 0 && memoryMB <= LOW_MEMORY_LIMIT_MB;
    if (lowQualityOption) {
        q.useHQ = false;
    }
    return q;
}

long long Loading::parseMemTotalMB(std::string_view meminfo) {
    constexpr std::string_view key = "MemTotal:";
    std::size_t at = 0;
    while (at < meminfo.size()) {
        // Without a final newline, find returns npos and min cuts it to the text's size, so the
        // last line is still read and the next offset ends the loop.
        const std::size_t end = std::min(meminfo.find('\n', at), meminfo.size());
        std::string_view line = meminfo.substr(at, end - at);
        at = end + 1;
        if (line.substr(0, key.size()) != key) {
            continue;
        }
        line.remove_prefix(key.size());
        while (!line.empty() && (line.front() == ' ' || line.front() == '\t')) {
            line.remove_prefix(1);
        }
        long long kb = 0;
        const auto [ptr, ec] = std::from_chars(line.data(), line.data() + line.size(), kb);
        // Covers missing digits and a number too large for long long; both count as unknown.
        if (ec != std::errc() || ptr == line.data() || kb <= 0) {
            return 0;
        }
        return kb / 1024;
    }
    return 0;
}

long long Loading::machineMemoryMB() {
    std::string problem;
    // /proc files report a size of 0: read as a pipe would be, up to a small cap.
    if (const auto text = engine::readRegularTextFile("/proc/meminfo", 64 * 1024, problem)) {
        if (const long long mb = parseMemTotalMB(*text); mb > 0) {
            return mb;
        }
    }
    const long pages = sysconf(_SC_PHYS_PAGES);
    const long pageSize = sysconf(_SC_PAGE_SIZE);
    if (pages <= 0 || pageSize <= 0) {
        return 0;
    }
    // Dividing the pages first keeps the product small: 262144 pages of 4096 bytes give 256 * 4096
    // / 1024 = 1024 MB.
    return static_cast<long long>(pages / 1024) * pageSize / 1024;
}

engine::ImageSize Loading::cappedResolution(int width, int height, bool useHQ) {
    if (width <= 0 || height <= 0) {
        return {width, height};
    }
    // At most 1.5 times as wide as high, in whole numbers: 2 x width <= 3 x height.
    const bool narrow = 2LL * width <= 3LL * height;
    const int target =
        useHQ ? HQ_TARGET_HEIGHT : (narrow ? LQ_NARROW_TARGET_HEIGHT : LQ_WIDE_TARGET_HEIGHT);
    if (height <= target) {
        return {width, height};
    }
    // Widened before multiplying to avoid int overflow; 1920 x 1080 with target 800 gives 1422 x
    // 800.
    return {static_cast<int>(static_cast<long long>(target) * width / height), target};
}

float Loading::nextFill(float current, float progress) {
    // Positive infinity would be clamped to 1 and leave the bar full for good, since the fill
    // never drops.
    if (!std::isfinite(progress)) {
        return current;
    }
    return std::max(current, std::min(progress, 1.0f));
}

}  // namespace mr
