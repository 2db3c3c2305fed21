// The opponent in the exchange phase: its follow at every level, its lead at
// levels 0 and 1, and the chooser of low cards and discards. Each trick is
// fought for the open stock card; the loser takes the hidden one.
#include <fmt/format.h>

#include <algorithm>
#include <array>

#include "ai/ai_common.hpp"
#include "ai/hand_valuation.hpp"
#include "ai/opponent.hpp"
#include "core/btool.hpp"

using namespace Bridge::Base;
using AICommon::Abs;
using AICommon::CN;
using AICommon::Contains;

// Splits the playable cards into winners W and losers X against the led card, takes a cheap one of
// each, w and x, and then decides from the open card's worth whether the trick deserves w.
Card Opponent::AI_GetTableCard_FollowCard() const {
    const BoardView& g = Game();
    const CardList& playable = g.Playable();
    if (playable.size() == 1) return playable[0];
    if (playable.empty()) {
        Log("AI_GetTableCard_FollowCard: no card to play");
        return Card();
    }
    const Card O = g.OpenTableCard();
    const Card L = g.LedCard();
    AIMask::DeckList<> P;
    for (const Card& c : playable) P.push_back(c);
    // Puts each suit in falling order, which lets W.back() serve as the cheapest winner and
    // SelMin2 read its low cards from the end.
    AICommon::SortForFollow(P);

    AIMask::DeckList<> W;
    AIMask::DeckList<> X;
    bool discarding = false;
    for (const Card& c : P) {
        if (c.Suit() == L.Suit()) {
            (c.No() > L.No() ? W : X).push_back(c);
        } else if (IsTrump(c)) {
            W.push_back(c);
        } else {
            X.push_back(c);
            discarding = true;
        }
    }
    // With winners only or losers only there is nothing to weigh. `discarding` implies that X has
    // a card, so a list of winners is chosen from without the discard scoring.
    if (W.empty() || X.empty()) return SelMin2(W.empty() ? X : W, discarding);

    const Card w = W.back();
    const Card x = SelMin2(X, false);
    const AIMask::SuitMasks own = OwnMasks();
    const int a = Rank(w, own);
    const int b = Rank(O, own);
    if (Dbg())
        DebugLog(fmt::format(
            "AI_GetTableCard_FollowCard:({}) minwin-{},min2lose-{}; openrank{}, minwinrank{}",
            CN(O), CN(w), CN(x), b, a));
    // Rank is 0 for the best live card of a suit and grows for weaker ones, so a positive d means
    // that w stands better in its suit than the open card does in its own.
    const int d = b - a;
    const int S = g.TableCardCount();

    if (!IsTrump(O) && b != 0) {
        if (IsTrump(w)) return x;
        // For an open card with b of 1 or 2: b 2 against a 1 wins the trick, b 2 against a 0 saves
        // the top card.
        if (b <= 2 && w.Suit() == O.Suit()) return d < 2 ? w : x;
        if (b >= 3 && O.No() < N_9) {
            if (S <= 8) return x;
            if (O.No() >= N_5 || a < 4) return x;
            return w;  // a two to four, and the cheapest winner is worth little
        }
        // Gives up the trick when the winner ranks better than the card it would fetch.
        return a < b ? x : w;
    }
    if (!IsTrump(O)) {  // O is the best live card of its suit
        if (!IsTrump(w) || IsTrump(L)) return w;
        // Trumps from the ten up are saved even from the best card of a side suit; a lower one is
        // spent unless the player is recorded as void in that suit.
        if (w.No() >= N_T) return x;
        return Rec().PlayerVoidIndexIn(O.Suit(), 2) ? x : w;
    }
    // The open card is a trump.
    if (!IsTrump(w)) return w;
    // A trump below the jack may rank up to three places better than the open trump, a higher one
    // only one place.
    if (!IsTrump(L)) return ((w.No() < N_J && d < 4) || d < 2) ? w : x;
    // Keeps a costly winner when the loser is much cheaper: a queen over an eight is four steps
    // and is held back, a queen over a nine is three and is played.
    if ((d > 5 || w.No() >= N_Q) && w.No() - x.No() > 3) return x;
    return w;
}

Card Opponent::SelMin2ListCard(const CardList& clist, bool /*win*/, bool discard) const {
    return SelMin2(clist, discard);
}

// Without `discard` the list must run from high to low, as the choice lies between its last two
// cards. With it, cards of several suits are scored and the highest value is thrown.
Card Opponent::SelMin2(std::span<const Card> clist, bool discard) const {
    if (clist.size() == 1) return clist[0];
    if (clist.empty()) {
        Log("SelMin2ListCard: empty list");
        return Card();
    }
    const int S = Game().TableCardCount();
    if (!discard) {
        const Card y = clist[clist.size() - 1];
        const Card z = clist[clist.size() - 2];
        if (S < 7 || IsTrump(y)) return y;
        // With seven or more table cards and a plain low card, 7 and 3 play the 7, while jack and
        // 3 play the 3.
        const bool low = z.No() < N_9;
        if (Dbg())
            DebugLog(fmt::format("SelMin2ListCard: {} {} {}", CN(z), CN(y), low ? "A" : "B"));
        return low ? z : y;
    }

    const HAND_CARDVAL v = Value(clist);
    const AIMask::SuitMasks own = OwnMasks();
    // Decides how willingly a five to eight is thrown: 8 puts it 5 points below the general rule
    // for other cards, 23 puts it 10 above.
    const int k = S < 7 ? 8 : 23;
    GameDataRec& rec = Rec();
    Card best;
    int bestVal = 0;
    bool have = false;
    // Ties may go either way; the first card met (clubs first, the lowest
    // card before the second lowest) keeps the choice.
    for (int si = S_CLUB; si <= S_SPADE; ++si) {
        const auto s = static_cast<SUIT>(si);
        const AIMask::SuitCards& cards = v.suitcards[s];
        const int len = static_cast<int>(cards.size());
        if (len == 0) continue;
        const int age = rec.PlayerVoidIndex(s);
        // A void index of 1 adds 8 and an index of 8 adds 1, so a lower index makes its suit more
        // likely to be thrown from; no index adds nothing.
        const int base = age >= 1 ? 9 - age : 0;
        const int r = Rank(cards[0], own);
        const int takes = (S > 4 && len >= 2) ? 2 : 1;
        for (int t = 0; t < takes; ++t) {
            const Card& c = cards[static_cast<size_t>(len - 1 - t)];
            int value;
            if (IsTrumpContract() && len == 1) {
                // A singleton that is the best live card scores 100 below base and is held; at
                // rank 4 it scores 20 above and goes readily.
                value = base + 30 * r - 100;
            } else if (len == 2) {
                // The rank of the pair's top card decides for both: ranks 0, 1 and 2 cost 60, 40
                // and 20 points and so protect the guard beside a high card, while a rank above 4
                // gains 30.
                if (r < 3)
                    value = base + 20 * r - 60;
                else if (r <= 4)
                    value = base;
                else
                    value = base + 30;
            } else if (c.No() >= N_5 && c.No() <= N_8) {
                value = base + k - c.No();
            } else {
                value = base + 13 - c.No();
            }
            // Values can be negative while bestVal starts at 0, so `have` is what lets the first
            // card in.
            if (!have || value > bestVal) {
                best = c;
                bestVal = value;
                have = true;
            }
        }
    }
    return best;
}

namespace {
// Indexed by the preference value 0 (do not want the open card) to 6.
constexpr std::array<float, 7> kTargetPercentNT{0.9f, 0.85f, 0.7f, 0.35f, 0.2f, 0.1f, 0.05f};
constexpr std::array<float, 7> kTargetPercentSuit{0.9f, 0.85f, 0.5f, 0.3f, 0.15f, 0.15f, 0.0f};
// Targets on the Rank scale, where 0 is the best live card: little wish for the open card aims at
// a weak lead, a strong wish at a top one. The percent tables above run the same way.
constexpr std::array<float, 7> kTargetRankNT{10, 9, 7, 4, 1.5f, 1, 0};
constexpr std::array<float, 7> kTargetRankSuit{9, 8, 6, 2.5f, 1, 1, 0};

float FAbs(float v) {
    return v < 0 ? -v : v;
}
}  // namespace

// Rates the open card as a preference value pv, looks up how strong a lead that calls for, and
// picks the plain card closest to it. Trumps are skipped in the search and can come up only in the
// random choice at the end.
Card Opponent::AI_GetTableCard_LeadCard() const {
    if (GetAILevel() == 2) return AI_GetTableCard_LeadCardL2();
    const BoardView& g = Game();
    GameDataRec& rec = Rec();
    const int level = GetAILevel();
    const Card O = g.OpenTableCard();
    const SUIT os = O.Suit();
    const int S = g.TableCardCount();
    const HAND_CARDVAL V = Value(g.Hand());
    const AIMask::SuitMasks& own = V.ranks;
    const int a = Rank(O, own);
    const bool nt = IsNTContract();
    const bool openTrump = IsTrump(O);
    // The range test keeps an open card without a real suit from indexing suitLen.
    const int openLen = (os >= S_CLUB && os <= S_SPADE) ? V.suitLen[os] : 0;

    int pv;
    if (openTrump) {
        pv = a <= 2 ? 6 : (a <= 5 ? 5 : 4);
    } else if (a == 0) {
        pv = 4;
    } else if (a <= 2) {
        pv = 3;
    } else if (O.No() >= N_T) {
        pv = 2;
    } else if (O.No() == N_9) {
        pv = nt ? 2 : 1;
    } else if (O.No() >= N_6) {
        pv = 1;
    } else {
        // A low open card is worth a little only with more than six table cards, and then only if
        // the hand has nothing lower in its suit.
        if (openLen > 0)
            pv = (S > 6 && V.suitcards[os].back().No() >= O.No()) ? 1 : 0;
        else
            pv = S > 6 ? 1 : 0;
        if (pv == 1 && S >= 13) pv = 2;
    }
    // Chained with the steps before it: an open four in a suit not held, with 13 table cards, goes
    // from 1 up to 2 and back to 1.
    if ((pv == 1 || pv == 2) && (rec.PlayerVoidIndexIn(os, 2) || openLen == 0)) pv -= 1;
    if (level == 1 && !openTrump && pv > 1 && rec.GetSuitExistCount(os) < 4) pv -= 1;

    const auto ip = static_cast<size_t>(pv);
    const float tp = nt ? kTargetPercentNT[ip] : kTargetPercentSuit[ip];
    const float tr = nt ? kTargetRankNT[ip] : kTargetRankSuit[ip];
    const bool rankMode = level == 1 && S <= 8;

    float f = 100;
    Card chosen;
    float e = 100;
    Card nearest;
    Card voidSuitCard;
    int voidSuitPos = -1;
    int lastVoidSuit = -1;
    Card singleton;

    const CardList& hand = g.Hand();
    for (size_t pos = 0; pos < hand.size(); ++pos) {
        const Card c = hand[pos];
        const SUIT cs = c.Suit();
        if (IsTrump(c)) continue;
        // Level 1 remembers a lead in a suit the player is void in, for use when no better one
        // turns up. For most pv values the card is then kept out of the normal search.
        if (level == 1 && rec.PlayerVoidIndexIn(cs, 2)) {
            const AIMask::SuitCards& suit = V.suitcards[cs];
            if (V.conts[cs] > 1) {
                if (c == V.contfrom[cs]) {
                    voidSuitCard = c;
                    voidSuitPos = static_cast<int>(pos);
                }
            } else if (c == suit[suit.size() / 2] || c == V.contfrom[cs]) {
                voidSuitCard = c;
                voidSuitPos = static_cast<int>(pos);
            }
            lastVoidSuit = cs;
            if ((nt && pv <= 2) || (!nt && pv != 3)) {
                if (Dbg())
                    DebugLog(
                        fmt::format("{} is player void suit with preferval {} skip", CN(c), pv));
                continue;
            }
        }
        // Ends the search at once, so with several such singletons the first in hand order is led.
        if (!nt && pv <= 2 && cs != os && V.suitLen[cs] == 1 && c.No() <= N_J) {
            if (Dbg()) DebugLog("play single card " + CN(c));
            return c;
        }
        if (V.suitLen[cs] == 1) singleton = c;

        bool candidate = false;
        float plain;
        if (rankMode) {
            const int t = Rank(c, own);
            int u = Rank(c, own, true);
            if (u != t && kTargetRankNT[ip] > 3) u = t;
            const float du = FAbs(static_cast<float>(u) - tr);
            if (du < f && (static_cast<float>(u) - tr > -2 || tr > 2)) {
                candidate = true;
                f = du;
            }
            plain = FAbs(static_cast<float>(t) - tr);
        } else {
            float m = RankPercent(c, own, false, true);
            const float p = RankPercent(c, own, false, false);
            // A card rated 1 by the first measure falls back to the second when the target is a
            // weak card, which covers pv 0 to 2.
            if (m == 1.0f && p != 1.0f && kTargetPercentNT[ip] >= 0.45f) m = p;
            if (Dbg()) DebugLog(fmt::format("{} {}: {}({})", pos, CN(c), m, p));
            const float dm = FAbs(m - tp);
            // For targets up to 0.3 a card clearly stronger than needed is refused: with target
            // 0.2, one at 0 does not become a candidate.
            if (dm < f && (m - tp > -0.15f || tp > 0.3f)) {
                candidate = true;
                f = dm;
            }
            plain = FAbs(p - tp);
        }
        if (candidate) chosen = c;
        // Tracks the closest card by the plain measure without that refusal, as a second opinion
        // for a poor candidate.
        if (plain < e) {
            nearest = c;
            e = plain;
        }
    }

    if (Dbg())
        DebugLog(fmt::format("target val: {}({}), candidate:{}({}), {}({})", pv, rankMode ? tr : tp,
                             CN(chosen), f, CN(nearest), e));
    if (!chosen.IsNone()) {
        // No-trump takes the candidate however far off it is. Trump contracts accept it within 2
        // ranks or 0.2; beyond that, a strong target tries the player's void suit and then
        // `nearest`, before any singleton and last the candidate itself.
        if (nt) return chosen;
        if (rankMode) {
            if (f <= 2) return chosen;
            if (tr <= 2 && !voidSuitCard.IsNone()) {
                if (Dbg()) DebugLog("target diff big, play player void suit");
                return voidSuitCard;
            }
            if (tr <= 2 && e <= 1) return nearest;
        } else {
            if (f <= 0.2f) return chosen;
            if (tp < 0.4f && !voidSuitCard.IsNone()) {
                if (Dbg()) DebugLog("target diff big, play player void suit");
                return voidSuitCard;
            }
            // With f at 0.3, an e of 0.12 is less than half as far off, so `nearest` is led.
            if (tp < 0.4f && (e <= 0.1f || e < f / 2)) return nearest;
        }
        if (!singleton.IsNone()) {
            if (Dbg()) DebugLog("target diff big, play singleton suit");
            return singleton;
        }
        return chosen;
    }

    if (Dbg())
        DebugLog(fmt::format("No candidate! voididx:{}, voids:{}", voidSuitPos, lastVoidSuit));
    if (!voidSuitCard.IsNone()) return voidSuitCard;
    if (lastVoidSuit >= 0) return V.suitcards[static_cast<size_t>(lastVoidSuit)].back();
    // Reached with no candidate and no void suit met, for example when the hand holds nothing but
    // trumps.
    if (hand.empty()) {
        Log("AI_GetTableCard_LeadCard: empty hand");
        return Card();
    }
    // Any card but the last in hand order.
    const int count = static_cast<int>(hand.size());
    return hand[static_cast<size_t>(rng_.Range(0, count - 1))];
}
