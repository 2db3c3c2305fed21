#pragma once
// A finished board read back from its record (the deck, the calls, the
// history of cards with who played or took each), checked card by card
// against the rules, and laid out trick by trick for going over it.
#include <string>
#include <vector>

#include "core/card.hpp"
#include "core/dd_solver.hpp"

namespace Bridge::Base {

struct ReplayTrick {
    SEAT leader = NONE;
    Card led;
    Card followed;
    SEAT winner = NONE;
    Card shown;   // exchange only: the face-up stock card, taken by the winner
    Card hidden;  // exchange only: the card under it, taken by the loser
};

// The recorded board, as the simulate and boards lines carry it.
struct BoardRecordData {
    SEAT dealer = ME;
    std::vector<int> deck;  // 52 identities in dealt order
    std::vector<int> bids;
    std::vector<int> history;  // PlayHistory identities
    std::vector<int> cardby;
    BID_NO contract = B_NONE;
    BID_NO extra = B_NONE;
    SEAT declarer = NONE;
    int tricks = 0;  // the declarer's tricks
};

struct BoardReplay {
    SEAT dealer = ME;
    BID_NO contract = B_NONE;
    BID_NO extra = B_NONE;
    SEAT declarer = NONE;
    bool passedOut = false;
    CardList dealt[2];  // ME, OPPO as dealt
    CardList stock;     // in dealt order: the top of the stock is its last card
    std::vector<BID_NO> bids;
    std::vector<ReplayTrick> exchange;
    std::vector<ReplayTrick> play;
    CardList playHands[2];  // ME, OPPO at the first lead of the play
    int declarerTricks = 0;
};

// The hand index the solver and the review use for a seat: ME 0, OPPO 1.
constexpr int HandIndex(SEAT s) {
    return s == ME ? 0 : 1;
}

// Reads a finished (or passed-out) board; answers why it is not a legal
// board (`out` then in no defined state), or an empty string with `out`
// filled. `out`'s lists keep their storage.
std::string ReplayBoard(const BoardRecordData& rec, BoardReplay& out);

// The play of a replayed board judged card by card for the declarer.
DdJudgement JudgeBoard(DdSolver& solver, const BoardReplay& b);

}  // namespace Bridge::Base
