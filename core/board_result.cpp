/*
 * Scores a finished board and converts its result to and from the stored text. GetScore builds a
 * BoardScore, whose constructor works out the points and also writes NextBoardVul back into the
 * result, and then copies the total and the game and slam flags. Both the full constructor and
 * FromString finish with GetScore, so the derived fields follow from the contract, the doubling,
 * the declarer, the vulnerability and the tricks. FromString parses into locals first and assigns
 * after the whole text has passed.
 */
#include "core/board_result.hpp"

#include <fmt/format.h>

#include <array>
#include <charconv>

#include "core/btool.hpp"
#include "core/text_fields.hpp"

namespace Bridge::Base {

namespace {

bool DeclarerVulnerable(const BoardResult& r) {
    return r.Vulnerable == V_BOTH || (r.Vulnerable == V_PLAYER && r.Declarer == ME) ||
           (r.Vulnerable == V_AI && r.Declarer == OPPO);
}

// The undertrick penalty of a doubled contract, as a positive number.
int DoubledPenalty(int down, bool vul) {
    // Vulnerable: 200, 500, 800 for one, two and three down. Otherwise 100, 300, 500, then 300
    // more for each further trick, so four down is 300 * 4 - 400 = 800.
    if (vul) return 300 * down - 100;
    return down <= 3 ? 200 * down - 100 : 300 * down - 400;
}

// After a made game the declarer's side is vulnerable for the rest of the round.
VULNERABLE AfterGame(VULNERABLE v, SEAT declarer) {
    if (v == V_NONE && declarer == ME) return V_PLAYER;
    if (v == V_NONE && declarer == OPPO) return V_AI;
    // Game by the side that was not yet vulnerable makes both so; a side already vulnerable
    // changes nothing.
    if ((v == V_AI && declarer == ME) || (v == V_PLAYER && declarer == OPPO)) return V_BOTH;
    return v;
}

// A whole part as a decimal integer in [lo, hi].
bool ParsePart(std::string_view part, int lo, int hi, int& out) {
    // Both bounds are allowed. `out` keeps its value when the part is rejected.
    const auto v = ParseDecimal(part);
    if (!v || *v < lo || *v > hi) return false;
    out = *v;
    return true;
}

}  // namespace

BoardScore::BoardScore(BoardResult& r) {
    const int level = BTool::BidLine(r.Contract);
    const SUIT suit = BTool::BidSuit(r.Contract);
    const int tricks = r.ResultTrick;
    const bool vul = DeclarerVulnerable(r);
    const bool doubled = r.ExtraX == B_DOUBLE;
    const bool redoubled = r.ExtraX == B_REDOUBLE;

    const int trickValue = (suit == S_CLUB || suit == S_DIAMOND) ? 20 : 30;
    // No-trump earns 10 extra once, for its first trick: 3NT is 30 * 3 + 10 = 100.
    const int contractValue = trickValue * level + (suit == S_NT ? 10 : 0);

    // Judged by the undoubled value and set before the early return, so a game or slam that was
    // bid is flagged even when it goes down.
    bidGame = contractValue >= 100;
    bidSlam = level == 6 || level == 7;
    // The default for a board that goes down or makes less than game. AfterGame replaces it
    // further on.
    r.NextBoardVul = r.Vulnerable;

    if (tricks < level + 6) {
        const int down = level + 6 - tricks;
        if (redoubled) {
            // A redouble costs twice the doubled penalty: two down, not vulnerable, is -600.
            DownPoint = -2 * DoubledPenalty(down, vul);
        } else if (doubled) {
            DownPoint = -DoubledPenalty(down, vul);
        } else {
            DownPoint = (vul ? -100 : -50) * down;
        }
        Score = DownPoint;
        return;
    }

    // Not negative here, since contracts that went down have returned.
    const int over = tricks - level - 6;
    if (redoubled) {
        ContractPoint = contractValue * 4;
        OverPoint = over * (vul ? 400 : 200);
        XPoint = 100;
    } else if (doubled) {
        ContractPoint = contractValue * 2;
        OverPoint = over * (vul ? 200 : 100);
        XPoint = 50;
    } else {
        ContractPoint = contractValue;
        // Undoubled overtricks are worth the strain's trick value, without the no-trump extra: 1NT
        // with eight tricks scores 40 + 30 + 50 = 120.
        OverPoint = over * trickValue;
    }
    // The game bonus follows the doubled value: a doubled 2H made is a game.
    if (ContractPoint < 100) {
        ParPoint = 50;
    } else {
        // 2H doubled and just made, not vulnerable, reaches 60 * 2 = 120 and scores 120 + 50 + 300
        // = 470.
        GamePoint = vul ? 500 : 300;
        r.NextBoardVul = AfterGame(r.Vulnerable, r.Declarer);
    }
    if (level == 6) SlamPoint = vul ? 750 : 500;
    if (level == 7) SlamPoint = vul ? 1500 : 1000;
    Score = ContractPoint + OverPoint + XPoint + ParPoint + GamePoint + SlamPoint;
}

BoardResult::BoardResult(BID_NO contract, BID_NO extraX, SEAT declarer, VULNERABLE vulnerable,
                         VULNERABLE next, int resultTrick)
    : Contract(contract),
      ExtraX(extraX),
      Declarer(declarer),
      ResultTrick(resultTrick),
      Vulnerable(vulnerable),
      NextBoardVul(next) {
    GetScore();
}

// Call again after changing a field the score depends on. It also recomputes NextBoardVul, so a
// value set there beforehand does not survive.
void BoardResult::GetScore() {
    BoardScore s(*this);
    Score = s.Score;
    isGame = s.bidGame;
    isSlam = s.bidSlam;
}

std::string BoardResult::toString() const {
    std::string out;
    out.reserve(32);
    AppendTo(out);
    return out;
}

void BoardResult::AppendTo(std::string& out) const {
    // "{0:D2},{1:D2},{2:D2},{3},{4},{5}", by hand: every save of a session
    // writes its round's results again.
    auto put = [&out](int v, bool pad) {
        char b[12];
        // Widened before negating because the lowest int has no positive counterpart in int. The
        // buffer takes the digits alone, ten at most, and no terminator is written.
        char* e = std::to_chars(b, b + sizeof b, v < 0 ? -static_cast<long long>(v) : v).ptr;
        if (v < 0) out += '-';  // .NET pads after the sign: -5 is "-05"
        // `e - b` counts digits without the sign, so 7 becomes "07" and 12 stays as it is.
        if (pad && e - b < 2) out += '0';
        out.append(b, e);
    };
    put(static_cast<int>(Contract), true);
    out += ',';
    put(static_cast<int>(ExtraX), true);
    out += ',';
    put(static_cast<int>(Declarer), true);
    out += ',';
    put(ResultTrick, false);
    out += ',';
    put(static_cast<int>(Vulnerable), false);
    out += ',';
    put(static_cast<int>(NextBoardVul), false);
}

bool BoardResult::FromString(const std::string& str, const LogSink& log) {
    std::array<std::string_view, 6> parts;
    size_t count = 0;
    std::string_view rest(str);
    // Parts after the sixth are not read.
    while (count < parts.size()) {
        size_t comma = rest.find(',');
        // The parts are views into `str`, not copies. Without a comma left, substr takes the rest
        // and the loop ends; an empty string therefore gives one empty part and fails the count.
        parts[count++] = rest.substr(0, comma);
        if (comma == std::string_view::npos) break;
        rest.remove_prefix(comma + 1);
    }
    if (count < parts.size()) {
        if (log) log(fmt::format("BoardResult: \"{}\" has fewer than six parts; ignored", str));
        return false;
    }

    int contract = 0, extraX = 0, declarer = 0, tricks = 0, vul = 0, next = 0;
    bool ok = ParsePart(parts[0], B_NONE, B_7NT, contract) &&
              ParsePart(parts[1], B_NONE, B_REDOUBLE, extraX) &&
              (extraX == B_NONE || extraX == B_DOUBLE || extraX == B_REDOUBLE) &&
              ParsePart(parts[2], NONE, ME, declarer) && ParsePart(parts[3], 0, 13, tricks) &&
              ParsePart(parts[4], V_NONE, V_BOTH, vul) && ParsePart(parts[5], V_NONE, V_BOTH, next);
    if (!ok) {
        if (log) log(fmt::format("BoardResult: \"{}\" is not a board result; ignored", str));
        return false;
    }
    // Reached only when every part is valid, which is why a rejected string leaves the object
    // unchanged.
    Contract = static_cast<BID_NO>(contract);
    ExtraX = static_cast<BID_NO>(extraX);
    Declarer = static_cast<SEAT>(declarer);
    ResultTrick = tricks;
    Vulnerable = static_cast<VULNERABLE>(vul);
    NextBoardVul = static_cast<VULNERABLE>(next);
    GetScore();
    return true;
}

}  // namespace Bridge::Base
