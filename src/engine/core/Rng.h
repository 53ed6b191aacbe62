#pragma once

#include <cstdint>

namespace mr::engine {

// The one seedable random generator of a game (xoshiro128** seeded through splitmix64).
//
// Whole-number ranges include the lower bound and exclude the upper one; real ranges
// include both ends, as the game's design expects.
class Rng {
  public:
    explicit Rng(std::uint64_t seed = 1) { reseed(seed); }

    void reseed(std::uint64_t seed);
    std::uint64_t seed() const { return seed_; }

    std::uint32_t nextU32();
    // Uniform in [0, 1).
    float value01();
    // Uniform in [min, max) for whole numbers; returns min when max <= min.
    int range(int min, int max);
    // Uniform in [min, max] for reals.
    float range(float min, float max);

  private:
    std::uint32_t s_[4] = {};
    std::uint64_t seed_ = 0;
};

}  // namespace mr::engine
