#pragma once
// Calls to (level, strain) and back, the deal, sorting and suit lengths.
#include <array>
#include <cstdint>
#include <vector>

#include "core/card.hpp"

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
    // ptlimit points.
    static CardList InitHand(bool shuffle, int ptlimit, int32_t seedno, CardList* handcard = nullptr);

    static void SortHandCard(CardList& orighand, bool ascent, bool shcd);
    static CardList SortNewHandCard(const CardList& orighand, bool ascent, bool shcd);
    static CardList CopyHand(const CardList& orighand) { return orighand; }
    static std::array<int, 4> GetHandLen(const CardList& hand);

    // High-card points plus the long-suit points of the longest suit, as the
    // deal's strength limit counts them.
    static int DealPoints(const CardList& hand);

    // The seed reported by the most recent shuffling deal.
    static int32_t& lastseed();
};

}  // namespace Bridge::Base
