/*
 * Values a set of cards for the opponent's decisions. The constructor gathers each suit into a bit
 * mask and notices whether any card is listed twice. Without repeats the sorted lists are read off
 * the masks; with repeats they are built first and valued card by card. Both ways share the same
 * run tracking, and the distribution adjustments come last because they need finished lengths,
 * points and small-card counts.
 */
#include "ai/hand_valuation.hpp"

using namespace Bridge::Base;

namespace {
using AIMask::Bit;
using AIMask::Count;
using AIMask::Mask;

constexpr Mask kSmallest = Bit(N_2) | Bit(N_3);  // two each
constexpr Mask kSmall = Bit(N_4) | Bit(N_5);     // one each

// The sum over the cards of `m` from `from` up of (rank - base).
constexpr int RankSum(Mask m, int from, int base) {
    int sum = 0;
    for (int n = from; n <= N_A; ++n) {
        if ((m & Bit(n)) != 0) sum += n - base;
    }
    return sum;
}
}  // namespace

HAND_CARDVAL::HAND_CARDVAL(std::span<const Card> h, const GameDataRec* liveFrom) {
    bool twice = false;
    for (const Card& card : h) {
        const SUIT s = card.Suit();
        if (s < S_CLUB || s > S_SPADE) continue;  // hands hold real cards only
        const Mask bit = Bit(card.No());
        // Tested before the bit is set below; the other way round every card would look like a
        // repeat.
        twice = twice || (ranks[static_cast<size_t>(s)] & bit) != 0;
        ranks[static_cast<size_t>(s)] |= bit;
    }
    cardcnt = static_cast<int>(h.size());
    const bool liveRuns = liveFrom != nullptr;

    // A mask has one bit for a rank, so a repeated card would vanish from it; ValueSuitCards reads
    // these lists instead.
    if (twice) {
        // Each suit from the ace down, every card as often as it is listed.
        for (const Card& card : h) {
            const SUIT s = card.Suit();
            if (s < S_CLUB || s > S_SPADE) continue;
            AIMask::SuitCards& cards = suitcards[static_cast<size_t>(s)];
            size_t at = cards.size();
            while (at > 0 && cards[at - 1].No() < card.No()) --at;
            cards.insert_at(at, card);
        }
    }
    for (int si = S_CLUB; si <= S_SPADE; ++si) {
        const Mask live = liveRuns ? liveFrom->LiveMask(static_cast<SUIT>(si)) : 0;
        if (twice)
            ValueSuitCards(si, live, liveRuns);
        else
            ValueSuit(si, live, liveRuns);
    }

    for (int i = S_CLUB; i <= S_SPADE; ++i) {
        const auto s = static_cast<size_t>(i);
        const int len = suitLen[s];
        if (len == 0) {
            adjpts += 3;
        } else if (len > 4) {
            adjpts += len - 4;
        } else if (len == 2) {
            adjpts += 1;
        } else if (len == 1) {
            if (pts[s] > 0) {
                // A lone king drops from 3 points to 2 and costs adjpts 1, while totalpts, summed
                // earlier, still counts 3.
                pts[s] -= 1;
                adjpts -= 1;
            } else {
                adjpts += smalls[s] == 2 ? 3 : 2;
            }
        }
        if (len < 2 || len > 5) averagesuit = false;
        if ((i == S_HEART || i == S_SPADE) && len > 4 && pts[s] > 1) averagesuit = false;
        totalsmall += smalls[s];
    }
}

// Cards must come highest first, with one fromIndex kept through the suit. A card joins when its
// distance from the run's top equals the length so far: king, queen, jack give distances 1 and 2,
// ending at length 3. With ace, jack, ten the jack lies 3 below the ace, so the run restarts there
// and the ten makes it 2.
void HAND_CARDVAL::ExtendRun(size_t s, const Card& card, Mask live, bool liveRuns, int& fromIndex) {
    const int n = card.No();
    // The card's place among the live cards, -1 for one not live.
    const int at = !liveRuns ? -1 : AIMask::Has(live, card) ? Count(live & AIMask::Above(n)) : -1;
    if (conts[s] == 0) {
        conts[s] = 1;
        contfrom[s] = card;
        fromIndex = at;
        return;
    }
    // In the play the distance counts live cards only, so cards already
    // played between the two do not count.
    const int d = liveRuns ? at - fromIndex : contfrom[s].No() - n;
    // With the ace live and the queen played, a king at place 1 and a jack at place 2 are 1 apart
    // and touch.
    if (d == conts[s]) {
        conts[s] += 1;
    } else if (conts[s] == 1) {
        contfrom[s] = card;
        fromIndex = at;
    }
    // A run of two or more has ended: later cards start none.
}

void HAND_CARDVAL::ValueSuit(int si, Mask live, bool liveRuns) {
    const auto s = static_cast<size_t>(si);
    const SUIT suit = static_cast<SUIT>(si);
    const Mask m = ranks[s];
    AIMask::SuitCards& cards = suitcards[s];
    // Clearing the highest bit on each pass yields the cards in the descending order ExtendRun
    // needs.
    for (Mask rest = m; rest != 0; rest = static_cast<Mask>(rest & ~Bit(AIMask::Highest(rest))))
        cards.emplace_back(suit, static_cast<CARDNO>(AIMask::Highest(rest)));
    suitLen[s] = Count(m);
    smalls[s] = 2 * Count(m & kSmallest) + Count(m & kSmall);
    // Jack 1, queen 2, king 3, ace 4; ace 2 and king 1 controls.
    const int honours = RankSum(m, N_J, N_T);
    pts[s] = honours;
    totalpts += honours;
    ctls[s] = ((m & Bit(N_K)) != 0 ? 1 : 0) + ((m & Bit(N_A)) != 0 ? 2 : 0);
    totalctls += ctls[s];
    // Nine 1 up to ace 6.
    ptsmore[s] = RankSum(m, N_9, N_8);
    totalptsmore += ptsmore[s];
    if (m != 0) topcard[s] = Card(suit, static_cast<CARDNO>(AIMask::Highest(m)));
    int fromIndex = -1;
    for (const Card& card : cards) {
        // The list descends, so nothing after the first card of rank six or lower can matter to
        // the run.
        if (card.No() <= N_6) break;
        ExtendRun(s, card, live, liveRuns, fromIndex);
    }
}

// Adds onto zeroed fields, so it must run once for a suit, after its list is filled.
void HAND_CARDVAL::ValueSuitCards(int si, Mask live, bool liveRuns) {
    const auto s = static_cast<size_t>(si);
    const AIMask::SuitCards& cards = suitcards[s];
    int fromIndex = -1;
    suitLen[s] = static_cast<int>(cards.size());
    for (const Card& card : cards) {
        const int n = card.No();
        if (n <= N_6) {
            if (n <= N_3)
                smalls[s] += 2;
            else if (n <= N_5)
                smalls[s] += 1;
        } else {
            if (n == N_J)
                pts[s] += 1;
            else if (n == N_Q)
                pts[s] += 2;
            else if (n == N_K) {
                pts[s] += 3;
                ctls[s] += 1;
                totalctls += 1;
            } else if (n == N_A) {
                pts[s] += 4;
                ctls[s] += 2;
                totalctls += 2;
            }
            ExtendRun(s, card, live, liveRuns, fromIndex);
            if (n > N_8) {
                ptsmore[s] += n - 7;
                totalptsmore += n - 7;
            }
            if (n > N_T) totalpts += n - 9;
        }
        if (topcard[s].No() < card.No()) topcard[s] = card;
    }
}
