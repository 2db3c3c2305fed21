#pragma once
// Small helpers shared by the opponent's decision files (not a public API).
#include <algorithm>
#include <string>

#include "core/card.hpp"
#include "core/types.hpp"

namespace AICommon {

inline std::string CN(const Bridge::Base::Card& c) {
    return Bridge::Base::Name(c.ID());
}
inline bool Contains(const Bridge::Base::CardList& list, const Bridge::Base::Card& c) {
    for (const auto& x : list) {
        if (x == c) return true;
    }
    return false;
}
// Arranges cards as a follower does: spades, hearts, clubs, diamonds, each
// from the ace down.
template <class List>
void SortForFollow(List& cards) {
    auto key = [](const Bridge::Base::Card& c) {
        int k = c.IDint();
        if (k >= 1 && k <= 13)
            k += 13;
        else if (k >= 14 && k <= 26)
            k -= 13;
        return k;
    };
    std::sort(
        cards.begin(), cards.end(),
        [&](const Bridge::Base::Card& a, const Bridge::Base::Card& b) { return key(a) > key(b); });
}
inline int Abs(int v) {
    return v < 0 ? -v : v;
}

}  // namespace AICommon
