/*
 * Sets up a decision with its view, memory and random source, and gives the decision code shared
 * helpers for valuing cards and ranking them against the memory's live cards.
 */
#include "ai/opponent.hpp"

#include "ai/hand_valuation.hpp"

using namespace Bridge::Base;

Opponent::Opponent(const BoardView& view, GameDataRec& rec, DealRandom& rng, LogSink log,
                   bool debug)
    : view_(view), rec_(rec), rng_(rng), log_(std::move(log)), debug_(debug) {}

// The one view is held twice, as the plain board and through open_, which OtherHand tests. View,
// record and random source are kept by reference and must outlive this object.
Opponent::Opponent(const OpenBoardView& view, int level, GameDataRec& rec, DealRandom& rng,
                   LogSink log, bool debug)
    : view_(view),
      open_(&view),
      level_(level),
      rec_(rec),
      rng_(rng),
      log_(std::move(log)),
      debug_(debug) {}

const CardList& Opponent::OtherHand() const {
    // Static, so the reference returned stays valid after the call.
    static const CardList kNone;
    if (open_ == nullptr) {
        Log("Opponent: the other hand is not in view at level 0");
        return kNone;
    }
    return open_->OtherHand();
}

GameDataRec* Opponent::LiveRec() const {
    // Null outside the play makes HAND_CARDVAL measure runs by rank.
    return view_.Phase() == TandorGame::PLAY_CARD ? &rec_ : nullptr;
}

HAND_CARDVAL Opponent::Value(std::span<const Card> cards) const {
    return HAND_CARDVAL(cards, LiveRec());
}

namespace {
AIMask::Mask OfSuit(const AIMask::SuitMasks& m, SUIT s) {
    return (s >= S_CLUB && s <= S_SPADE) ? m[static_cast<size_t>(s)] : 0;
}
}  // namespace

int Opponent::Rank(const Card& c, const AIMask::SuitMasks& own, bool checklose,
                   bool reverse) const {
    return rec_.SuitCardRank(c, checklose, reverse, OfSuit(own, c.Suit()), DebugSink());
}

float Opponent::RankPercent(const Card& c, const AIMask::SuitMasks& own, bool zerobased,
                            bool checklose) const {
    return rec_.SuitCardRankPercent(c, zerobased, checklose, OfSuit(own, c.Suit()), DebugSink());
}
