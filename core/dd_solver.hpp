#pragma once
// Double-dummy analysis of the play for two hands: with both hands in view,
// the most tricks a side takes when both play perfectly, and what each card
// of the play gives away against that.
//
// Exact: a null-window alpha-beta over whole tricks with a transposition
// table. Only the order of the cards still out matters, so positions are
// keyed on each suit's remaining cards by owner and relative rank (the hand
// on lead first), and cards adjacent in rank among those still out, held by
// one hand, are searched as one.
#include <cstdint>
#include <string>
#include <vector>

#include "core/card.hpp"

namespace Bridge::Base {

// A position of the play: two hands of equal size at a trick's start, or the
// leader's card already out (then the follower holds one card more).
struct DdPosition {
    CardList hands[2];
    SUIT trump = S_NT;  // S_NT: no trumps
    int leader = 0;     // the hand (0 or 1) on lead to the current trick
    Card led;           // the leader's card of the trick in progress; none at a trick's start
};

struct DdCardValue {
    Card card;
    int tricks = 0;  // tricks the mover's side takes, the current trick included, after this card
};

// One card of a judged play.
struct DdStep {
    int hand = 0;
    Card card;
    int best = 0;   // the declarer's tricks before the card, with perfect play from there
    int after = 0;  // the same after it
    int lost = 0;   // tricks this card gave away to the other side (0 for a perfect card)
};

struct DdJudgement {
    std::string error;     // empty when the play was legal
    int ddTricks = 0;      // the declarer's tricks with perfect play from the first lead
    int made = 0;          // the declarer's tricks in the play as it went
    int lost[2] = {0, 0};  // tricks each hand's cards gave away
    std::vector<DdStep> steps;
    bool ok() const { return error.empty(); }
};

class DdSolver {
  public:
    // A table of 2^tableBits entries (16 bytes each), kept across calls:
    // what it holds stays true for any later position of the same strain.
    explicit DdSolver(int tableBits = 18);

    // Why the position is not one the play can reach (empty when it is):
    // hand sizes, a card held twice or not a card, the led card.
    static std::string Check(const DdPosition& p);

    // The most tricks hand `side` (0 or 1) takes of those still to play,
    // the trick in progress included; -1 for a position Check refuses.
    int Tricks(const DdPosition& p, int side);

    // Each legal card of the hand to move, in hand order, with the tricks
    // its side then takes; empty for a position Check refuses.
    std::vector<DdCardValue> CardValues(const DdPosition& p);

    // The play from its first lead judged card by card: `plays` are the
    // cards in the order played (leader, follower; the winner leads next),
    // `declarer` the hand whose tricks are counted. A card not held or not
    // following suit ends the judgement with an error.
    DdJudgement JudgePlay(const CardList hands[2], SUIT trump, int firstLeader,
                          const CardList& plays, int declarer);

    // Forgets the table.
    void Clear();
    uint64_t nodes() const { return nodes_; }

  private:
    using Mask = uint64_t;
    struct Entry {
        uint64_t key = 0;
        uint32_t gen = 0;
        int8_t lower = 0;
        int8_t upper = 0;
    };

    void SetTrump(SUIT trump);
    // At a trick's start: the leader's exact tricks of those still to play.
    int Value(Mask lead, Mask foll);
    // Can the leader take at least `target` tricks?
    bool Search(Mask lead, Mask foll, int target);
    // Having led `card` (already out of `lead`), can the leader take at least
    // `target` of the tricks still to play, the current one included?
    bool AfterLead(Mask lead, Mask foll, Mask card, int target);
    int ValueAfterLead(Mask lead, Mask foll, Mask card);
    int QuickTricks(Mask lead, Mask foll) const;
    bool LeaderWins(Mask led, Mask follow) const;
    uint64_t Key(Mask lead, Mask foll) const;
    Entry* Probe(uint64_t key);
    void Store(uint64_t key, int lower, int upper);
    // The cards worth trying from `hand`, one per run of equals, best first.
    int Leads(Mask lead, Mask foll, Mask* out) const;
    int Follows(Mask lead, Mask foll, Mask card, Mask* out) const;

    std::vector<Entry> table_;
    int tableBits_;
    uint32_t gen_ = 1;
    int trump_ = S_NT;
    uint64_t nodes_ = 0;
};

}  // namespace Bridge::Base
