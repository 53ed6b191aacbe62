#include "game/core/MRUtils.h"

namespace mr {

namespace {
// 1601-01-01 to 1970-01-01 in seconds (the Windows file-time epoch offset).
constexpr std::int64_t kSeconds1601To1970 = 11644473600LL;
// 1970-01-01 to 2010-01-01 in seconds.
constexpr std::int64_t kSeconds1970To2010 = 1262304000LL;
}  // namespace

std::int64_t MRUtils::getHoursSince1601(TimePoint now) {
    const std::int64_t unix =
        std::chrono::duration_cast<std::chrono::seconds>(now.time_since_epoch()).count();
    const std::int64_t s = unix + kSeconds1601To1970;
    // Floor division, so an instant before an hour boundary rounds down.
    return s >= 0 ? s / 3600 : (s - 3599) / 3600;
}

int MRUtils::getSecondsSince2010(TimePoint now, long utcOffsetSeconds) {
    const std::int64_t unix =
        std::chrono::duration_cast<std::chrono::seconds>(now.time_since_epoch()).count();
    const std::int64_t local = unix + utcOffsetSeconds;
    const std::int64_t since = local - kSeconds1970To2010;
    if (since < 0 || since > 2147483646LL) {
        return 0;
    }
    return static_cast<int>(since);
}

int MRUtils::getSecondsSince2010() {
    const auto now = std::chrono::system_clock::now();
    const std::time_t t = std::chrono::system_clock::to_time_t(now);
    std::tm local{};
    localtime_r(&t, &local);
    return getSecondsSince2010(now, local.tm_gmtoff);
}

}  // namespace mr
