/*
 * Steps a 64-bit state by multiply and add and mixes the state before each step into 32 output
 * bits, from which both Range() draws are made.
 */
#include "platform/random.hpp"

namespace Platform {

namespace {
constexpr uint64_t kMultiplier = 6364136223846793005ULL;
// Fixed stream selector: every seed runs on the same stream.
constexpr uint64_t kStream = 0x5441'4e44'4f52'0001ULL;  // "TANDOR" + 1
}  // namespace

void Random::InitState(int32_t seed) {
    seed_ = seed;
    state_ = 0;
    inc_ = (kStream << 1u) | 1u;
    NextU32();
    state_ += static_cast<uint64_t>(static_cast<uint32_t>(seed));
    NextU32();
}

uint32_t Random::NextU32() {
    uint64_t old = state_;
    state_ = old * kMultiplier + inc_;
    auto xorshifted = static_cast<uint32_t>(((old >> 18u) ^ old) >> 27u);
    auto rot = static_cast<uint32_t>(old >> 59u);
    // With rot 0 the mask turns the left shift into 0; a shift by 32 would be undefined.
    return (xorshifted >> rot) | (xorshifted << ((32u - rot) & 31u));
}

int32_t Random::Range(int32_t minInclusive, int32_t maxExclusive) {
    if (maxExclusive <= minInclusive) return minInclusive;
    auto bound = static_cast<uint32_t>(static_cast<int64_t>(maxExclusive) - minInclusive);
    // Rejection on the low remainder keeps the draw exactly uniform.
    uint32_t threshold = static_cast<uint32_t>(-bound) % bound;
    // For a bound of 10 the threshold is 4294967296 % 10 = 6: draws 0 to 5 are repeated, and the
    // other 4294967290 split evenly.
    for (;;) {
        uint32_t r = NextU32();
        if (r >= threshold)
            return static_cast<int32_t>(minInclusive + static_cast<int64_t>(r % bound));
    }
}

float Random::Range(float minInclusive, float maxInclusive) {
    // 24 bits fit a float exactly, and dividing by 2^24 - 1 lets the largest draw reach exactly 1.
    float unit = static_cast<float>(NextU32() >> 8) / static_cast<float>((1u << 24) - 1);
    return minInclusive + (maxInclusive - minInclusive) * unit;
}

}  // namespace Platform
