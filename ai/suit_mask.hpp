#pragma once
// Thirteen bits a suit: bit n-1 stands for the card of rank n (the two is
// bit 0, the ace bit 12). How many cards a suit holds, its highest or lowest
// card and how many cards rank above another are single instructions on such
// a mask. CardBuf is a list of cards of a fixed capacity, kept on the stack.
#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <span>
#include <utility>

#include "core/card.hpp"

namespace AIMask {

using Mask = uint16_t;
using SuitMasks = std::array<Mask, 4>;

inline constexpr Mask kSuit = 0x1FFF;

// `no` from N_2 to N_A.
constexpr Mask Bit(int no) {
    return static_cast<Mask>(1u << (no - 1));
}
// Counted in the register: the baseline the game is built for has no
// popcount instruction, and std::popcount would be a library call.
constexpr int Count(Mask m) {
    unsigned x = m;
    x = x - ((x >> 1) & 0x5555u);
    x = (x & 0x3333u) + ((x >> 2) & 0x3333u);
    x = (x + (x >> 4)) & 0x0F0Fu;
    return static_cast<int>((x + (x >> 8)) & 0x1Fu);
}
// The rank (N_2 .. N_A) of the highest or lowest card; N_NONE for no card.
constexpr int Highest(Mask m) {
    return std::bit_width(m);
}
constexpr int Lowest(Mask m) {
    return m == 0 ? 0 : std::countr_zero(m) + 1;
}
// The ranks above or below `no`.
constexpr Mask Above(int no) {
    return static_cast<Mask>(kSuit & ~((1u << no) - 1u));
}
constexpr Mask Below(int no) {
    return static_cast<Mask>((1u << (no - 1)) - 1u);
}
inline bool Has(Mask m, const Bridge::Base::Card& c) {
    return (m & Bit(c.No())) != 0;
}

// The cards of each real suit in `cards`.
inline SuitMasks Of(std::span<const Bridge::Base::Card> cards) {
    SuitMasks m{};
    for (const Bridge::Base::Card& c : cards) {
        const Bridge::Base::SUIT s = c.Suit();
        if (s >= Bridge::Base::S_CLUB && s <= Bridge::Base::S_SPADE)
            m[static_cast<size_t>(s)] |= Bit(c.No());
    }
    return m;
}

// A list of at most N entries; entries beyond the capacity are dropped.
template <class T, size_t N>
class FixedList {
  public:
    void push_back(const T& x) {
        if (n_ < N) a_[n_++] = x;
    }
    template <class... A>
    void emplace_back(A&&... args) {
        if (n_ < N) a_[n_++] = T(std::forward<A>(args)...);
    }
    void insert_at(size_t pos, const T& x) {
        if (n_ == N) return;
        for (size_t k = n_; k > pos; --k) a_[k] = a_[k - 1];
        a_[pos] = x;
        ++n_;
    }
    size_t size() const { return n_; }
    bool empty() const { return n_ == 0; }
    void clear() { n_ = 0; }
    const T& operator[](size_t i) const { return a_[i]; }
    T& operator[](size_t i) { return a_[i]; }
    const T& front() const { return a_[0]; }
    const T& back() const { return a_[n_ - 1]; }
    const T* begin() const { return a_.data(); }
    const T* end() const { return a_.data() + n_; }
    T* begin() { return a_.data(); }
    T* end() { return a_.data() + n_; }
    operator std::span<const T>() const { return {a_.data(), n_}; }  // NOLINT: views freely

  private:
    std::array<T, N> a_{};
    size_t n_ = 0;
};

// Every card of a suit, or every card of a deck.
using SuitCards = FixedList<Bridge::Base::Card, 13>;
template <class T = Bridge::Base::Card>
using DeckList = FixedList<T, 52>;

}  // namespace AIMask
