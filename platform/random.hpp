#pragma once
// The game's pseudo-random generator: PCG32 (XSH-RR, 64-bit state) with our
// own unbiased bounded draw, so one seed deals the same board on every build
// and platform.
#include <cstdint>

namespace Platform {

class Random {
  public:
    explicit Random(int32_t seed = 0) { InitState(seed); }

    // Restarts the sequence from a seed.
    void InitState(int32_t seed);
    // The seed the sequence was last started from.
    int32_t Seed() const { return seed_; }
    // Uniform integer in [minInclusive, maxExclusive); minInclusive when the range is empty.
    int32_t Range(int32_t minInclusive, int32_t maxExclusive);
    // Uniform float in [minInclusive, maxInclusive].
    float Range(float minInclusive, float maxInclusive);
    uint32_t NextU32();

  private:
    uint64_t state_ = 0;
    uint64_t inc_ = 0;
    int32_t seed_ = 0;
};

}  // namespace Platform
