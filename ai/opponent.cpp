#include "ai/opponent.hpp"

#include "ai/hand_valuation.hpp"

using namespace Bridge::Base;

Opponent::Opponent(const BoardView& view, GameDataRec& rec, DealRandom& rng, LogSink log,
                   bool debug)
    : view_(view), rec_(rec), rng_(rng), log_(std::move(log)), debug_(debug) {}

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
    static const CardList kNone;
    if (open_ == nullptr) {
        Log("Opponent: the other hand is not in view at level 0");
        return kNone;
    }
    return open_->OtherHand();
}

GameDataRec* Opponent::LiveRec() const {
    return view_.Phase() == TandorGame::PLAY_CARD ? &rec_ : nullptr;
}

HAND_CARDVAL Opponent::Value(const CardList& cards) const {
    return HAND_CARDVAL(cards, LiveRec());
}

int Opponent::Rank(const Card& c, bool checklose, bool reverse) const {
    return rec_.GetSuitCardRank(c, checklose, reverse, view_.Hand(), debug_ ? log_ : LogSink{});
}

float Opponent::RankPercent(const Card& c, bool zerobased, bool checklose) const {
    return rec_.GetSuitCardRankPercent(c, zerobased, checklose, view_.Hand(),
                                       debug_ ? log_ : LogSink{});
}
