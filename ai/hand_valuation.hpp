#pragma once
// The opponent's summary of a set of cards, made in one pass: per suit the
// length, points, controls, small cards, top card and the first run of
// touching high cards; for the whole set the totals, a distribution
// adjustment and whether the hand is balanced. A plain record: the
// constructor fills every field and nothing changes it afterwards.
#include <array>
#include <span>

#include "ai/game_data_rec.hpp"
#include "core/card.hpp"

class HAND_CARDVAL {
  public:
    std::array<int, 4> suitLen{};
    std::array<int, 4> pts{};                      // jack 1 .. ace 4, a singleton honour one less
    std::array<int, 4> ptsmore{};                  // nine 1, ten 2, jack 3, queen 4, king 5, ace 6
    std::array<int, 4> ctls{};                     // ace 2, king 1
    std::array<int, 4> smalls{};                   // two/three 2, four/five 1
    std::array<int, 4> conts{};                    // length of the run of touching cards
    std::array<Bridge::Base::Card, 4> contfrom{};  // top card of that run
    std::array<Bridge::Base::Card, 4> topcard{};
    int cardcnt = 0;
    int totalpts = 0;  // not reduced for singleton honours
    int totalptsmore = 0;
    int totalctls = 0;
    int totalsmall = 0;
    int adjpts = 0;
    bool averagesuit = true;
    std::array<AIMask::SuitCards, 4> suitcards;  // highest first
    AIMask::SuitMasks ranks{};                   // the same cards as masks

    // Values a copy of h; h itself is left as it is. Given the opponent's
    // record (in the play phase), runs are measured over its live cards, so
    // cards already played between two cards do not break a run; otherwise
    // by rank.
    explicit HAND_CARDVAL(std::span<const Bridge::Base::Card> h,
                          const GameDataRec* liveFrom = nullptr);

  private:
    // One suit's values, from its mask (every card once), or card by card
    // from `suitcards` (a list that names a card twice counts it twice).
    void ValueSuit(int suit, AIMask::Mask live, bool liveRuns);
    void ValueSuitCards(int suit, AIMask::Mask live, bool liveRuns);
    // Where the run of touching cards goes on after `card`, the next of the
    // suit's cards above the six from the top; `fromIndex` is contfrom's
    // place among the live cards.
    void ExtendRun(size_t s, const Bridge::Base::Card& card, AIMask::Mask live, bool liveRuns,
                   int& fromIndex);
};
