#include "ai/hand_valuation.hpp"

using namespace Bridge::Base;

HAND_CARDVAL::HAND_CARDVAL(std::span<const Card> h, const GameDataRec* liveFrom) {
    // Each suit from the ace down. The suits are independent of each other,
    // so valuing them one after the other equals one pass over the copy
    // sorted spades, hearts, clubs, diamonds.
    for (const Card& card : h) {
        const SUIT s = card.Suit();
        if (s < S_CLUB || s > S_SPADE) continue;  // hands hold real cards only
        AIMask::SuitCards& cards = suitcards[static_cast<size_t>(s)];
        size_t at = cards.size();
        while (at > 0 && cards[at - 1].No() < card.No()) --at;
        cards.insert_at(at, card);
        ranks[static_cast<size_t>(s)] |= AIMask::Bit(card.No());
    }
    cardcnt = static_cast<int>(h.size());
    const bool liveRuns = liveFrom != nullptr;

    for (int si = S_CLUB; si <= S_SPADE; ++si) {
        const auto s = static_cast<size_t>(si);
        const AIMask::SuitCards& cards = suitcards[s];
        const AIMask::Mask live = liveRuns ? liveFrom->LiveMask(static_cast<SUIT>(si)) : 0;
        int fromIndex = -1;  // contfrom's place among the live cards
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

                // The card's place among the live cards, -1 for one not live.
                const int at = !liveRuns                 ? -1
                               : AIMask::Has(live, card) ? AIMask::Count(live & AIMask::Above(n))
                                                         : -1;
                if (conts[s] == 0) {
                    conts[s] = 1;
                    contfrom[s] = card;
                    fromIndex = at;
                } else {
                    // In the play the distance counts live cards only, so
                    // cards already played between the two do not count.
                    const int d = liveRuns ? at - fromIndex : contfrom[s].No() - n;
                    if (d == conts[s]) {
                        conts[s] += 1;
                    } else if (conts[s] == 1) {
                        contfrom[s] = card;
                        fromIndex = at;
                    }
                    // A run of two or more has ended: later cards start none.
                }

                if (n > N_8) {
                    ptsmore[s] += n - 7;
                    totalptsmore += n - 7;
                }
                if (n > N_T) totalpts += n - 9;
            }
            if (topcard[s].No() < card.No()) topcard[s] = card;
        }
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
