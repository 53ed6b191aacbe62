#pragma once

#include <chrono>
#include <cstdint>
#include <ctime>
#include <utility>
#include <vector>

#include "engine/core/Rng.h"

namespace mr {

// Small shared helpers. Functions of the wall clock take the time explicitly, with an
// overload for "now", so tests can pin the clock.
struct MRUtils {
    using TimePoint = std::chrono::system_clock::time_point;

    // Whole hours since 1601-01-01 00:00 UTC, rounded down.
    static std::int64_t getHoursSince1601(TimePoint now);
    static std::int64_t getHoursSince1601() {
        return getHoursSince1601(std::chrono::system_clock::now());
    }

    // Whole seconds since 2010-01-01 00:00 local time; 0 when the clock is earlier or the
    // count exceeds 2147483646. `utcOffsetSeconds` is the local zone's offset at `now`.
    static int getSecondsSince2010(TimePoint now, long utcOffsetSeconds);
    static int getSecondsSince2010();

    // Swaps element i with element i + trunc(random in [0,1) * (n - i)) for each i from 0,
    // with a generator seeded from the frame time in whole milliseconds.
    template <typename T>
    static void shuffleArray(std::vector<T>& array, float frameTimeSeconds) {
        engine::Rng rng(
            static_cast<std::uint64_t>(static_cast<std::int64_t>(frameTimeSeconds * 1000.0f)));
        const std::size_t n = array.size();
        for (std::size_t i = 0; i < n; ++i) {
            const auto k = i + static_cast<std::size_t>(rng.value01() * static_cast<float>(n - i));
            std::swap(array[i], array[k < n ? k : n - 1]);
        }
    }

    // The list shuffle of the world generator: for n from the count down to 2, take k
    // uniform in 0..n-1 and swap the elements at k and n-1.
    template <typename T>
    static void shuffleList(std::vector<T>& list, engine::Rng& rng) {
        for (std::size_t n = list.size(); n >= 2; --n) {
            const auto k = static_cast<std::size_t>(rng.range(0, static_cast<int>(n)));
            std::swap(list[k], list[n - 1]);
        }
    }
};

}  // namespace mr
