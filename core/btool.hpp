#pragma once
// Calls to (level, strain) and back, the deal, sorting and suit lengths.
#include <array>
#include <cstdint>
#include <vector>

#include "core/card.hpp"
#include "core/deal_random.hpp"

namespace Bridge::Base {

class BTool {
  public:
    static constexpr int32_t kNoSeed = 2147483647;

    static int BidLine(BID_NO bid);
    static SUIT BidSuit(BID_NO bid);
    static BID_NO BidNo(int line, SUIT suit);

    // A 52-card deck, shuffled when asked. With a seed the deal is
    // reproducible and the strength limit does not apply; without one the
    // deck is dealt again until the even positions (the human's hand) reach
    // ptlimit points ("Reshuffle" goes to `log` each time). The seed a
    // shuffling deal used is rng.Seed() afterwards.
    static CardList InitHand(DealRandom& rng, bool shuffle, int ptlimit, int32_t seedno,
                             const LogSink& log = {}, CardList* handcard = nullptr);
    // The same deal, always from `seed`: a manual seed may be any 32-bit
    // value, the no-seed value included, and must still deal its own board.
    static CardList InitHandSeeded(DealRandom& rng, bool shuffle, int ptlimit, int32_t seed);

    static void SortHandCard(CardList& orighand, bool ascent, bool shcd);
    static CardList SortNewHandCard(const CardList& orighand, bool ascent, bool shcd);
    static CardList CopyHand(const CardList& orighand) { return orighand; }
    static std::array<int, 4> GetHandLen(const CardList& hand);

    // High-card points plus the long-suit points of the longest suit, as the
    // deal's strength limit counts them.
    static int DealPoints(const CardList& hand);

  private:
    static CardList Deal(DealRandom& rng, bool shuffle, int ptlimit, bool seeded, int32_t seedno,
                         const LogSink& log, CardList* handcard);
};

}  // namespace Bridge::Base
