/*
 * Produces a repeatable number sequence from a seed. reseed() spreads the seed over four state
 * words, nextU32() steps them, and the other draws each scale one nextU32() result. Adding,
 * removing or reordering draws therefore changes everything that follows for the same seed.
 */
#include "engine/core/Rng.h"

namespace mr::engine {

namespace {
std::uint64_t splitmix64(std::uint64_t& x) {
    std::uint64_t z = (x += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}
// k must be 1 to 31, because a shift by 32 is undefined.
std::uint32_t rotl(std::uint32_t x, int k) {
    return (x << k) | (x >> (32 - k));
}
}  // namespace

void Rng::reseed(std::uint64_t seed) {
    seed_ = seed;
    std::uint64_t x = seed;
    std::uint64_t a = splitmix64(x);
    std::uint64_t b = splitmix64(x);
    s_[0] = static_cast<std::uint32_t>(a);
    s_[1] = static_cast<std::uint32_t>(a >> 32);
    s_[2] = static_cast<std::uint32_t>(b);
    s_[3] = static_cast<std::uint32_t>(b >> 32);
    // An all-zero state would only ever produce zeros.
    if ((s_[0] | s_[1] | s_[2] | s_[3]) == 0) {
        s_[0] = 1;
    }
}

std::uint32_t Rng::nextU32() {
    const std::uint32_t result = rotl(s_[1] * 5, 7) * 9;
    // Taken before s_[1] changes; the exclusive-ors below also build on one another, so their
    // order is part of the sequence.
    const std::uint32_t t = s_[1] << 9;
    s_[2] ^= s_[0];
    s_[3] ^= s_[1];
    s_[1] ^= s_[2];
    s_[0] ^= s_[3];
    s_[2] ^= t;
    s_[3] = rotl(s_[3], 11);
    return result;
}

float Rng::value01() {
    // Keeps 24 bits, which a float holds exactly, so the largest result is 16777215/16777216 and
    // never rounds up to 1.
    return static_cast<float>(nextU32() >> 8) * (1.0f / 16777216.0f);
}

int Rng::range(int min, int max) {
    // An empty range uses no draw.
    if (max <= min) {
        return min;
    }
    // Widened first, since max - min can overflow an int. With span 6, a draw of 2147483648 (half
    // of 2^32) gives r = 3.
    const std::uint64_t span = static_cast<std::uint64_t>(static_cast<std::int64_t>(max) - min);
    // Lemire's multiply-shift keeps the draw unbiased enough for game ranges.
    const std::uint64_t r = (static_cast<std::uint64_t>(nextU32()) * span) >> 32;
    return static_cast<int>(static_cast<std::int64_t>(min) + static_cast<std::int64_t>(r));
}

float Rng::range(float min, float max) {
    // The largest draws round to 2^32 as floats, so t can reach exactly 1 and max is included.
    const float t = static_cast<float>(nextU32()) * (1.0f / 4294967295.0f);
    return min + (max - min) * t;
}

}  // namespace mr::engine
