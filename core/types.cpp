/*
 * Turns the game's enumeration values into text for log lines. Suits, ranks, seats and
 * vulnerability index a table through one bounds-checked lookup, while cards and bids are computed
 * from their numbers, so those two depend on the order of the enumerators.
 */
#include "core/types.hpp"

#include <array>

namespace Bridge::Base {

namespace {
// The tables are indexed by the enumerator's number, so their order must match the enumeration; a
// negative or too large value comes back as digits.
template <size_t N>
std::string Lookup(const std::array<const char*, N>& names, int32_t v) {
    if (v >= 0 && static_cast<size_t>(v) < N) return names[static_cast<size_t>(v)];
    return std::to_string(v);
}
}  // namespace

std::string Name(SUIT v) {
    static const std::array<const char*, 5> n{"S_CLUB", "S_DIAMOND", "S_HEART", "S_SPADE", "S_NT"};
    return Lookup(n, v);
}

std::string Name(CARDNO v) {
    static const std::array<const char*, 16> n{"N_NONE", "N_2", "N_3",      "N_4",     "N_5", "N_6",
                                               "N_7",    "N_8", "N_9",      "N_T",     "N_J", "N_Q",
                                               "N_K",    "N_A", "N_Joker0", "N_Joker1"};
    return Lookup(n, v);
}

std::string Name(CARDID v) {
    if (v == I_NONE) return "I_NONE";
    if (v < 1 || v > 52) return std::to_string(static_cast<int32_t>(v));
    static const char suits[] = "CDHS";
    static const char ranks[] = "23456789TJQKA";
    std::string s = "I_";
    // Cards run suit by suit, 13 each, from 1: I_D2 is 14, so 13 / 13 picks 'D' and 13 % 13 picks
    // '2'.
    s += suits[(v - 1) / 13];
    s += ranks[(v - 1) % 13];
    return s;
}

std::string Name(BID_NO v) {
    if (v == B_NONE) return "B_NONE";
    if (v == B_PASS) return "B_PASS";
    if (v == B_DOUBLE) return "B_DOUBLE";
    if (v == B_REDOUBLE) return "B_REDOUBLE";
    if (v < B_1C || v > B_7NT) return std::to_string(static_cast<int32_t>(v));
    static const char* strains[] = {"C", "D", "H", "S", "NT"};
    // Five strains to a level, starting at B_1C = 4: B_3NT is 18, so 14 / 5 + 1 gives 3 and 14 % 5
    // gives "NT".
    return "B_" + std::to_string((v - 4) / 5 + 1) + strains[(v - 4) % 5];
}

std::string Name(SEAT v) {
    static const std::array<const char*, 7> n{"NONE", "NORTH", "EAST", "SOUTH",
                                              "WEST", "OPPO",  "ME"};
    return Lookup(n, v);
}

std::string Name(VULNERABLE v) {
    static const std::array<const char*, 4> n{"V_NONE", "V_PLAYER", "V_AI", "V_BOTH"};
    return Lookup(n, v);
}

}  // namespace Bridge::Base
