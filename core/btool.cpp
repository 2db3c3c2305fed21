/*
 * Converts between calls and their level and strain, deals and shuffles the deck, and sorts and
 * measures hands. InitHand and InitHandSeeded both go through Deal, differing in how they decide
 * that a seed applies. Deal uses DealPoints, which in turn uses GetHandLen, to turn down weak
 * unseeded deals. SortHandCard works in place, and SortNewHandCard does the same on a copy.
 */
#include "core/btool.hpp"

#include <algorithm>

namespace Bridge::Base {

namespace {
// With shcd the lowest two suits trade places: identities 1 to 13 become 14 to 26 and the reverse.
// No two identities share a key.
int SortKey(const Card& c, bool shcd) {
    int key = c.IDint();
    if (shcd) {
        if (key >= 1 && key <= 13)
            key += 13;
        else if (key >= 14 && key <= 26)
            key -= 13;
    }
    return key;
}
}  // namespace

int BTool::BidLine(BID_NO bid) {
    // Bids start at 4 and run five strains to a level: 8 is still level 1, 9 is level 2. Calls
    // below 4 answer level 1.
    return bid < 4 ? 1 : (bid - 4) / 5 + 1;
}

SUIT BTool::BidSuit(BID_NO bid) {
    return bid < 4 ? S_NT : static_cast<SUIT>((bid - 4) % 5);
}

BID_NO BTool::BidNo(int line, SUIT suit) {
    // The inverse of BidLine and BidSuit for real bids: level 2 with strain 4 gives 4 + 10 - 1 =
    // 13.
    return static_cast<BID_NO>(suit + 5 * line - 1);
}

int BTool::DealPoints(const CardList& hand) {
    int points = 0;
    // A jack counts 1 up to 4 for an ace; a ten or lower would go to zero or below and is held at
    // 0.
    for (const Card& c : hand) points += std::max(0, c.No() - N_T);
    auto len = GetHandLen(hand);
    int longest = *std::max_element(len.begin(), len.end());
    // Only one suit counts: five cards add 2, six add 4.
    if (longest > 4) points += 2 * longest - 8;
    return points;
}

CardList BTool::InitHand(DealRandom& rng, bool shuffle, int ptlimit, int32_t seedno,
                         const LogSink& log, CardList* handcard) {
    // kNoSeed is the marker for no seed here, so dealing from that very value needs
    // InitHandSeeded.
    return Deal(rng, shuffle, ptlimit, seedno != kNoSeed, seedno, log, handcard);
}

CardList BTool::InitHandSeeded(DealRandom& rng, bool shuffle, int ptlimit, int32_t seed) {
    return Deal(rng, shuffle, ptlimit, true, seed, {}, nullptr);
}

CardList BTool::Deal(DealRandom& rng, bool shuffle, int ptlimit, bool seeded, int32_t seedno,
                     const LogSink& log, CardList* handcard) {
    bool seedApplied = false;
    for (;;) {
        // A given deck is shuffled in place, as the caller's list.
        CardList fresh;
        if (handcard == nullptr) {
            fresh.reserve(52);
            for (int i = 1; i <= 52; ++i) fresh.emplace_back(i);
        }
        CardList& deck = handcard != nullptr ? *handcard : fresh;
        // An unshuffled deck leaves before the generator is touched.
        if (!shuffle) return deck;

        if (seeded && !seedApplied) {
            rng.InitState(seedno);
            seedApplied = true;
        }

        // Four passes, each swapping every position with a draw over the
        // whole deck. Not Fisher-Yates: the deal is defined this way.
        const auto count = static_cast<int32_t>(deck.size());
        for (int pass = 0; pass < 4; ++pass) {
            for (int32_t i = 0; i < count; ++i) {
                int32_t j = rng.Range(0, count);
                std::swap(deck[static_cast<size_t>(j)], deck[static_cast<size_t>(i)]);
            }
        }
        // A seeded deal is final after one shuffle, whatever its strength; a retry would no longer
        // be the seed's own board.
        if (seeded) return deck;

        CardList mine;
        // Positions 0, 2, ... 24, the same cards a replay deals to ME.
        for (size_t i = 0; i + 1 < deck.size() && mine.size() < 13; i += 2) mine.push_back(deck[i]);
        if (ptlimit != 0 && DealPoints(mine) < ptlimit) {
            if (log) log("Reshuffle");
            // The generator carries on from where it is, so the next shuffle differs. A caller's
            // deck is shuffled again from its present order.
            continue;
        }
        return deck;
    }
}

void BTool::SortHandCard(CardList& orighand, bool ascent, bool shcd) {
    // The keys of the identities a hand holds, looked up rather than worked
    // out at every comparison.
    static const auto kKeys = [] {
        std::array<std::array<int, 64>, 2> keys{};
        for (int id = 0; id < 64; ++id) {
            keys[0][static_cast<size_t>(id)] = SortKey(Card(id), false);
            keys[1][static_cast<size_t>(id)] = SortKey(Card(id), true);
        }
        return keys;
    }();
    const auto& table = kKeys[shcd ? 1 : 0];
    const auto key = [&table, shcd](const Card& c) {
        const int id = c.IDint();
        // Identities outside the table are worked out directly, giving the same key a larger table
        // would hold.
        return id >= 0 && id < 64 ? table[static_cast<size_t>(id)] : SortKey(c, shcd);
    };
    const auto before = [ascent, &key](const Card& a, const Card& b) {
        return ascent ? key(a) < key(b) : key(a) > key(b);
    };
    // Hands are sorted before every call and card and are nearly always in
    // order already: one pass to see so.
    if (std::is_sorted(orighand.begin(), orighand.end(), before)) return;
    std::sort(orighand.begin(), orighand.end(), before);
}

CardList BTool::SortNewHandCard(const CardList& orighand, bool ascent, bool shcd) {
    CardList copy = orighand;
    SortHandCard(copy, ascent, shcd);
    return copy;
}

std::array<int, 4> BTool::GetHandLen(const CardList& hand) {
    std::array<int, 4> len{};
    for (const Card& c : hand) {
        SUIT s = c.Suit();
        // Empty cards and jokers have no suit of the four and are left out.
        if (s >= S_CLUB && s <= S_SPADE) ++len[static_cast<size_t>(s)];
    }
    return len;
}

}  // namespace Bridge::Base
