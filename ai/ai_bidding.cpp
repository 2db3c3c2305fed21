// The opponent's call in the auction. Level 0 walks a short rule list; levels
// 1 and 2 score the candidates and differ in one threshold rule.
#include <fmt/format.h>

#include "ai/ai_common.hpp"
#include "ai/hand_valuation.hpp"
#include "ai/opponent.hpp"
#include "core/btool.hpp"

using namespace Bridge::Base;
using AICommon::Abs;
using AICommon::CN;
using AICommon::Contains;

namespace {

// Tries the calls from the cheapest up and returns the first suit bid that passes. A no-trump bid
// that passes is only remembered, so a suit bid later in the window takes its place.
BID_NO BeginnerBid(const HAND_CARDVAL& v, BID_NO start) {
    BID_NO result = B_PASS;
    // Five successive calls hold each strain once, at its lowest allowed level.
    for (int k = 0; k < 5; ++k) {
        const int call = start + k;
        if (call >= B_3NT) continue;  // the beginner never bids beyond 3S
        const auto bid = static_cast<BID_NO>(call);
        const int line = BTool::BidLine(bid);
        const SUIT strain = BTool::BidSuit(bid);
        if (strain == S_NT) {
            // Asks for 8 points at level one and 16 at level two, with `averagesuit` set.
            if (v.averagesuit && v.totalpts >= 8 * line) result = bid;
            continue;
        }
        const int len = v.suitLen[strain];
        const int needLen = line == 1 ? 4 : 5;
        // Level one needs 7 points and four cards, level two 12 points and five cards. The last
        // test trades length for strength: at level one a four-card suit needs ptsmore of 4, a
        // five-card suit only 2.
        if (v.totalpts + v.adjpts >= 5 * line + 2 && len >= needLen &&
            v.ptsmore[strain] + 2 * len - 8 >= 4 * line) {
            return bid;
        }
    }
    return result;
}

BID_NO ScoredBid(const Opponent& o, const HAND_CARDVAL& v, BID_NO start,
                 const std::vector<BID_NO>& hist, int level) {
    const size_t c = hist.size();
    const BID_NO humanLast = c > 0 ? hist[c - 1] : B_PASS;
    // The two sides call in turn, so the human's calls lie two entries apart.
    const BID_NO humanPrev = c >= 3 ? hist[c - 3] : B_PASS;
    const SUIT lastStrain = BTool::BidSuit(humanLast);
    const SUIT prevStrain = BTool::BidSuit(humanPrev);
    const bool lastIsSuitBid = humanLast >= B_1C && lastStrain != S_NT;

    int bestScore = 0;
    int bestSecond = 0;
    BID_NO chosen = B_PASS;
    for (int k = 0; k < 5; ++k) {
        const int call = start + k;
        // Leaves 5C and 5D as the only calls above 4S.
        if (call == B_4NT || call > B_5D) continue;
        const auto bid = static_cast<BID_NO>(call);
        const int line = BTool::BidLine(bid);
        const SUIT strain = BTool::BidSuit(bid);
        int score;
        int second;
        if (strain == S_NT) {
            if (!v.averagesuit || v.totalpts < 5 * line + 3) continue;
            score = 10 + (bid == B_3NT ? 40 : 0);
            if (lastStrain != S_NT && v.suitLen[lastStrain] < 3) score -= 2;
            if (prevStrain != S_NT && v.suitLen[prevStrain] < 3) score -= 2;
            second = 0;
        } else {
            const int len = v.suitLen[strain];
            // A four-card suit with at least 6 points counts as five long, which opens level two
            // to it, unless the human has just called that suit.
            const int flag = (len == 4 && v.pts[strain] >= 6 && strain != lastStrain) ? 1 : 0;
            bool lengthOk;
            if (line <= 2)
                lengthOk = len + flag >= line + 3;
            else
                lengthOk = len >= 5 && (line != 4 || len >= 6);
            if (!lengthOk) continue;

            // With ptsmore 7, ctls 3 and five cards this gives 13, enough for level two, which
            // needs 11. In the human's last suit the same cards give 8, enough for level one only.
            const int trump =
                v.ptsmore[strain] + v.ctls[strain] + 3 * len - (strain == lastStrain ? 17 : 12);
            int total = v.totalctls + v.totalpts + v.adjpts + (2 * v.totalsmall) / 3;
            if (len > line + 3) total += len - line - 3;
            if (line <= 2 && lastIsSuitBid && v.suitLen[lastStrain] < 3)
                total += 3 - v.suitLen[lastStrain];
            if (o.Dbg())
                o.DebugLog(fmt::format("total/trump for {} is {}({})/{}({})", Name(bid), total,
                                       5 * line + 3, trump, 4 * line + 3));
            if (trump < 4 * line + 3 || total < 5 * line + 3) {
                // Level two normally needs trump 11 and total 13. AI level 2 also accepts a miss
                // in one of them when the sum reaches 28, such as trump 10 with total 18.
                if (!(level == 2 && line == 2 && total + trump >= 28)) continue;
            } else if (line == 5 && !(trump >= 28 && total >= 29)) {
                // The general formula would ask for trump 23 and total 28 at level five; this
                // raises both bars.
                continue;
            }
            score =
                v.ptsmore[strain] + 2 * len + ((strain == S_HEART || strain == S_SPADE) ? 15 : 10);
            if (bid == B_4H || bid == B_4S) score += 20;
            if (strain == lastStrain || strain == prevStrain) score -= 5;
            second = trump;
        }
        // An equal score goes to the higher trump value; if that is equal too, the cheaper call
        // found first stays.
        if (score > bestScore || (score == bestScore && second > bestSecond)) {
            chosen = bid;
            if (o.Dbg()) o.DebugLog(fmt::format("Bid: {} get score: {}", Name(bid), score));
            bestScore = score;
            bestSecond = second;
        }
    }
    return chosen;
}

}  // namespace

// The last call in the history sets the window: after 1H the candidates are 1S, 1NT, 2C, 2D and
// 2H.
BID_NO Opponent::ChooseBid() const {
    const BoardView& g = Game();
    const HAND_CARDVAL v = Value(g.Hand());
    const auto& hist = g.Bids();
    // Calls below 1C (none, pass, and the doubles nobody makes here) open the
    // whole range.
    const BID_NO start =
        (hist.empty() || hist.back() < B_1C) ? B_1C : static_cast<BID_NO>(hist.back() + 1);
    if (GetAILevel() == 0) return BeginnerBid(v, start);
    return ScoredBid(*this, v, start, hist, GetAILevel());
}
