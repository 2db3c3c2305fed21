#pragma once
// A board's outcome and its score, always from the declarer's side
// (positive made, negative down).
#include <cstdint>
#include <string>

#include "core/deal_random.hpp"
#include "core/types.hpp"

namespace Bridge::Base {

class BoardResult {
  public:
    BID_NO Contract = B_NONE;
    BID_NO ExtraX = B_NONE;
    SEAT Declarer = NONE;
    int32_t ResultTrick = 0;
    VULNERABLE Vulnerable = V_NONE;
    VULNERABLE NextBoardVul = V_NONE;
    int32_t Score = 0;
    bool isGame = false;
    bool isSlam = false;

    BoardResult() = default;
    BoardResult(BID_NO contract, BID_NO extraX, SEAT declarer, VULNERABLE vulnerable,
                VULNERABLE next, int resultTrick);

    void GetScore();
    // Stored form: "{0:D2},{1:D2},{2:D2},{3},{4},{5}" of Contract, ExtraX,
    // Declarer, ResultTrick, Vulnerable, NextBoardVul.
    std::string toString() const;
    // The same appended to `out`.
    void AppendTo(std::string& out) const;
    // Reads the stored form and recomputes the score. A string that does not
    // fit (too few parts, a part that is not a decimal integer in range) is
    // logged to `log` and changes nothing; answers whether it was read.
    bool FromString(const std::string& str, const LogSink& log = {});
};

class BoardScore {
  public:
    int32_t Score = 0;
    int32_t ContractPoint = 0;
    int32_t OverPoint = 0;
    int32_t ParPoint = 0;
    int32_t XPoint = 0;
    int32_t GamePoint = 0;
    int32_t SlamPoint = 0;
    int32_t DownPoint = 0;
    bool bidGame = false;
    bool bidSlam = false;

    // Computes the breakdown of r and sets r.NextBoardVul.
    explicit BoardScore(BoardResult& r);
};

}  // namespace Bridge::Base
