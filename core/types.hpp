#pragma once
// The vocabulary of the game: suits, ranks, card identities, calls, seats and
// vulnerability. The numbers are part of the stored formats.
#include <cstdint>
#include <string>

namespace Bridge::Base {

enum SUIT : int32_t { S_CLUB = 0, S_DIAMOND = 1, S_HEART = 2, S_SPADE = 3, S_NT = 4 };

enum CARDNO : int32_t {
    N_NONE = 0,
    N_2 = 1,
    N_3 = 2,
    N_4 = 3,
    N_5 = 4,
    N_6 = 5,
    N_7 = 6,
    N_8 = 7,
    N_9 = 8,
    N_T = 9,
    N_J = 10,
    N_Q = 11,
    N_K = 12,
    N_A = 13,
    N_Joker0 = 14,
    N_Joker1 = 15
};

enum CARDID : int32_t {
    I_NONE = 0,
    I_C2,
    I_C3,
    I_C4,
    I_C5,
    I_C6,
    I_C7,
    I_C8,
    I_C9,
    I_CT,
    I_CJ,
    I_CQ,
    I_CK,
    I_CA,
    I_D2,
    I_D3,
    I_D4,
    I_D5,
    I_D6,
    I_D7,
    I_D8,
    I_D9,
    I_DT,
    I_DJ,
    I_DQ,
    I_DK,
    I_DA,
    I_H2,
    I_H3,
    I_H4,
    I_H5,
    I_H6,
    I_H7,
    I_H8,
    I_H9,
    I_HT,
    I_HJ,
    I_HQ,
    I_HK,
    I_HA,
    I_S2,
    I_S3,
    I_S4,
    I_S5,
    I_S6,
    I_S7,
    I_S8,
    I_S9,
    I_ST,
    I_SJ,
    I_SQ,
    I_SK,
    I_SA,
};

enum BID_NO : int32_t {
    B_NONE = 0,
    B_PASS = 1,
    B_DOUBLE = 2,
    B_REDOUBLE = 3,
    B_1C,
    B_1D,
    B_1H,
    B_1S,
    B_1NT,
    B_2C,
    B_2D,
    B_2H,
    B_2S,
    B_2NT,
    B_3C,
    B_3D,
    B_3H,
    B_3S,
    B_3NT,
    B_4C,
    B_4D,
    B_4H,
    B_4S,
    B_4NT,
    B_5C,
    B_5D,
    B_5H,
    B_5S,
    B_5NT,
    B_6C,
    B_6D,
    B_6H,
    B_6S,
    B_6NT,
    B_7C,
    B_7D,
    B_7H,
    B_7S,
    B_7NT,
};

enum SEAT : int32_t { NONE = 0, NORTH = 1, EAST = 2, SOUTH = 3, WEST = 4, OPPO = 5, ME = 6 };

enum VULNERABLE : int32_t { V_NONE = 0, V_PLAYER = 1, V_AI = 2, V_BOTH = 3 };

// Names for log lines ("S_CLUB", "I_SA", "B_3NT", "OPPO", "V_BOTH"); a value
// outside the enumeration is written as its number.
std::string Name(SUIT v);
std::string Name(CARDNO v);
std::string Name(CARDID v);
std::string Name(BID_NO v);
std::string Name(SEAT v);
std::string Name(VULNERABLE v);

// The other player: OPPO for ME, ME for every other seat.
constexpr SEAT OtherSeat(SEAT s) {
    return s == ME ? OPPO : ME;
}

constexpr bool IsValidSuit(int32_t v) {
    return v >= S_CLUB && v <= S_NT;
}
constexpr bool IsValidBid(int32_t v) {
    return v >= B_NONE && v <= B_7NT;
}
constexpr bool IsValidSeat(int32_t v) {
    return v >= NONE && v <= ME;
}
constexpr bool IsValidVulnerable(int32_t v) {
    return v >= V_NONE && v <= V_BOTH;
}

}  // namespace Bridge::Base
