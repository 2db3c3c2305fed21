#pragma once
// A simple stand-in for the human in seat ME: what simulation and the
// screenless page tests tap. It plays only legal cards, bids only above the
// last call, and is deterministic for a given seed. It has its own generator,
// so it never disturbs the one that deals the boards.
#include <cstdint>

#include "core/tandor_game.hpp"
#include "platform/random.hpp"

class BuiltinPlayer {
  public:
    explicit BuiltinPlayer(int32_t seed);

    // A bid above the last call, or B_PASS. Points are high-card points plus
    // one per card beyond four in each suit; 12 points bid at the one level,
    // and every 3 points more allow one level higher (up to seven). The
    // strain is the longest suit (the higher one on equal lengths) when it
    // has five or more cards, otherwise no trump on a hand without a
    // singleton or void, otherwise the longest suit. The cheapest bid in
    // that strain above the last call is made when its level is allowed.
    Bridge::Base::BID_NO ChooseBid(const Bridge::Base::TandorGame& g);

    // The card to play now in the exchange or the play phase, from MyHand.
    // Following: the cheapest card that wins the trick when the trick is
    // worth it (always in the play; in the exchange when the open card is a
    // trump or a queen or higher), else the lowest allowed card. Leading: in
    // the play and for a wanted open card, the highest card of the longest
    // suit; for an unwanted open card the lowest card of the longest
    // non-trump suit. Equal lengths are broken by the generator.
    Bridge::Base::Card ChooseCard(const Bridge::Base::TandorGame& g);

    // Points as ChooseBid counts them.
    static int Points(const Bridge::Base::CardList& hand);

  private:
    Platform::Random rng_;
};
