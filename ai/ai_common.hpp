#pragma once
// Small helpers shared by the opponent's decision files (not a public API).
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
inline int Abs(int v) {
    return v < 0 ? -v : v;
}

}  // namespace AICommon
