#pragma once
// Small helpers shared by the opponent's decision files (not a public API).
#include <string>

#include "ai/tandor_ai.hpp"
#include "shell/selection.hpp"
#include "shell/tandor.hpp"
#include "core/types.hpp"

namespace AICommon {

// Debug lines are only built when they will be written.
inline bool Dbg() {
    return Bridge::Base::DebugSwitch();
}
inline Bridge::Base::TandorGame& Game() {
    return Bridge::Base::Tandor::GetSession(-1);
}
inline GameDataRec& Rec() {
    return TandorAI::playDataRec();
}
inline std::string CN(const Bridge::Base::Card& c) {
    return Bridge::Base::Name(c.ID());
}
inline int Rank(const Bridge::Base::Card& c, bool checklose = false, bool reverse = false) {
    return Rec().GetSuitCardRank(c, checklose, reverse);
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
