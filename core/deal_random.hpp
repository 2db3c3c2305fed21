#pragma once
// The generator a deal draws from, and where the rules' log lines go. The
// rules own neither: the application hands them in, so a board can be dealt
// on any thread from its own generator.
#include <cstdint>
#include <functional>
#include <string>

namespace Bridge::Base {

class DealRandom {
  public:
    virtual ~DealRandom() = default;
    // Restarts the sequence from a seed.
    virtual void InitState(int32_t seed) = 0;
    // The seed the sequence was last started from.
    virtual int32_t Seed() const = 0;
    // Uniform integer in [minInclusive, maxExclusive).
    virtual int32_t Range(int32_t minInclusive, int32_t maxExclusive) = 0;
};

// Any generator with the same three operations, held by reference.
template <class R>
class DealRandomOf final : public DealRandom {
  public:
    explicit DealRandomOf(R& r) : r_(r) {}
    void InitState(int32_t seed) override { r_.InitState(seed); }
    int32_t Seed() const override { return r_.Seed(); }
    int32_t Range(int32_t lo, int32_t hi) override { return r_.Range(lo, hi); }

  private:
    R& r_;
};

using LogSink = std::function<void(const std::string&)>;

}  // namespace Bridge::Base
