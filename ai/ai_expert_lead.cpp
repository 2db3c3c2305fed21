// The expert's lead in the exchange phase: how much the open card is worth
// (CardImportance), a target on a scale of hundredths of a rank (0 the best
// card, 900 the lowest), and a score per card by its distance from the target.
#include <fmt/format.h>

#include <algorithm>
#include <array>

#include "ai/ai_common.hpp"
#include "ai/hand_valuation.hpp"
#include "ai/opponent.hpp"

using namespace Bridge::Base;
using AICommon::Abs;
using AICommon::CN;
using AICommon::Contains;

int Opponent::CardImportance(const Card& card) const {
    return CardImportance(card, Value(Game().Hand()));
}

// The result packs two numbers. The units digit is the card's place among the live cards, 0 for
// the top one; the tens digit, 0 to 4, tells how many of its neighbours are accounted for.
// AI_GetTableCard_LeadCardL2 splits it again with % 10 and / 10, so the place must stay a single
// digit. With ace, king, queen and jack live and the ace and king known, the queen gives 2 + 40 =
// 42.
int Opponent::CardImportance(const Card& card, const HAND_CARDVAL& V) const {
    using namespace AIMask;
    const GameDataRec& rec = Rec();
    const SUIT s = card.Suit();
    if (s < S_CLUB || s > S_SPADE) {
        Log("CardImportance: no card");
        // The caller reads 9 as place 9 without known neighbours, the same low worth a card that
        // is not live gets.
        return 9;
    }
    const SuitCards& H = V.suitcards[s];
    const Mask live = rec.LiveMask(s);
    if (!Has(live, card)) {
        // Only live cards are open on the table; answer "worth nothing".
        Log("CardImportance: " + CN(card) + " is not live");
        return 9;
    }
    // The card's place among the live cards, the ace down.
    const int i = Count(live & Above(card.No()));
    // Below the top four live cards the neighbours do not matter. The cap at 9 keeps a long suit
    // from spilling into the tens digit.
    if (i > 3) return std::min(i, 9);
    const int nl = Count(live);
    // The seat's own run starts at the top live card and outnumbers the live cards outside its
    // hand, so the open card is worth nothing to it: ace, king and queen in hand with five live
    // cards give 3 > 5 - 3.
    if (!H.empty() && V.contfrom[s] == Card(s, static_cast<CARDNO>(Highest(live))) &&
        V.conts[s] > nl - static_cast<int>(H.size()))
        return 9;

    // The live cards whose holder is known: the seat's own, or the human's.
    const Mask knownMask = live & (V.ranks[s] | rec.PlayerKnownMask(s));
    auto known = [&](int k) {
        // The k-th live card from the top.
        Mask m = live;
        // Strips the k highest cards one by one. The calls below keep k between 0 and nl - 1, so
        // the mask still holds a card when Highest is taken.
        for (int j = 0; j < k; ++j) m = static_cast<Mask>(m & ~Bit(Highest(m)));
        return (knownMask & Bit(Highest(m))) != 0;
    };
    // A known card directly above weighs more (20) than one two places up (10); below the card,
    // either of the next two places will do.
    const bool up2 = i > 1 && known(i - 2);
    const bool up1 = i > 0 && known(i - 1);
    const bool down = (i + 1 < nl && known(i + 1)) || (i + 2 < nl && known(i + 2));
    int bonus = 0;
    if ((up1 && down) || (up1 && up2))
        bonus = 40;
    else if (up2 && down)
        bonus = 30;
    else if (up1 || down)
        bonus = 20;
    else if (up2)
        bonus = 10;
    return i + bonus;
}

namespace {
// Indexed by the adjusted preference m, 0 to 5.
constexpr std::array<int, 6> kTargetNT{900, 800, 700, 160, 120, 0};
// The gap between index 2 and index 3 decides how cards are scored later: targets of 700 and up
// take the T >= 500 branch, the small ones the other. The void shift of at most 120 cannot carry a
// target across that line.
constexpr std::array<int, 6> kTargetSuit{900, 800, 700, 100, 50, 0};

using ScoredCards = AIMask::DeckList<CardEx>;

// Lowest score first; equal scores keep the order they came in.
void SortByScore(ScoredCards& list) {
    for (size_t i = 1; i < list.size(); ++i) {
        const CardEx x = list[i];
        size_t j = i;
        for (; j > 0 && list[j - 1].Val() > x.Val(); --j) list[j] = list[j - 1];
        list[j] = x;
    }
}
}  // namespace

// The importance of the open card becomes a preference pv, from 0 (lead low) to 5 (lead high); pv
// is corrected to m, and m picks the target T. Cards that are not skipped get a score, the lowest
// being best. The lead normally comes from prefer; reserve steps in when prefer is empty, and
// plainRank when the target is 0 and prefer has only poor scores.
Card Opponent::AI_GetTableCard_LeadCardL2() const {
    const BoardView& g = Game();
    GameDataRec& rec = Rec();
    const int S = g.TableCardCount();
    const Card O = g.OpenTableCard();
    const SUIT s = O.Suit();
    const HAND_CARDVAL V = Value(g.Hand());
    const AIMask::SuitMasks& own = V.ranks;
    const int imp = CardImportance(O, V);
    const int pos = imp % 10;
    const int cls = imp / 10;
    const int n = (s >= S_CLUB && s <= S_SPADE) ? rec.GetSuitExistCount(s) : 0;
    const int va = rec.PlayerVoidIndex(s);
    const bool nt = IsNTContract();
    const bool openTrump = IsTrump(O);
    const SUIT trump = Trump();
    const int openLen = (s >= S_CLUB && s <= S_SPADE) ? V.suitLen[s] : 0;

    int pv;
    if (openTrump) {
        pv = pos < 4 ? 5 : 4;
    } else if (pos == 0) {
        pv = 4;
    } else if (pos == 1) {
        pv = imp >= 20 ? 4 : 3;
    } else if (pos == 2 && pos < n / 2 && imp >= 20) {
        // Third place earns this only with six or more live cards (6 / 2 = 3 > 2) and a bonus of
        // at least 20.
        pv = 3;
    } else if (imp < 10 && (nt ? pos > n / 3 + 1 : pos > n / 3)) {
        // Low cards without known neighbours arrive here: with ten live cards, place 4 and below
        // in a suit contract, place 5 and below in no trump (10 / 3 + 1 = 4).
        if (!nt && (va == 1 || va == 2 || openLen < 2))
            pv = 0;
        else if (O.No() <= N_5)
            pv = S < 5 ? 0 : (S > 10 ? 2 : 1);
        else
            pv = 1;
        if (S >= 18 && V.totalsmall > 5) pv = 0;
    } else {
        pv = 2;
    }
    if (Dbg())
        DebugLog(fmt::format("{}: preferval:{}, cardrank:{}, cardimp:{}", CN(O), pv, pos, cls));

    // A void index of 1 raises the target by 120 and one of 4 by 30, towards lower cards; m = 3
    // can thus end at 100 + 120 = 220.
    const int o = (!nt && !openTrump && va >= 1 && va <= 4) ? (5 - va) * 30 : 0;
    int m;
    if (openTrump) {
        m = pv;
    } else if (pv >= 2 && n <= 3) {
        m = pv - 1;
    } else {
        m = pv;
        // The seat's second-highest card already beats the open one, so the target moves from the
        // high cards down to 700.
        if (pv == 3 && openLen >= 3 && V.suitcards[s][1].No() > O.No()) m = 2;
    }
    const auto im = static_cast<size_t>(m);
    int T = (nt ? kTargetNT[im] : kTargetSuit[im]) + o;
    // 320 lies below 500, so this case goes through the lower scoring branch despite its small m.
    // It is also the only target there for which T > 300 holds.
    if (openLen == 1 && Rank(V.suitcards[s][0], own) <= 1 && m <= 2) T = 320;

    int G;
    // G takes the place of T in the T >= 500 branch. With m = 2 it grows as the open card gets
    // better: place 3 gives 400, place 1 gives 600, or 800 with more than 12 table cards.
    if (m == 2 && pos < 4)
        G = 400 + (3 - pos) * (S > 12 ? 200 : 100);
    else if (S <= 4)
        G = 0;
    else if (S >= 20)
        G = 150;
    else
        G = 50 * m + 50;

    ScoredCards prefer;
    ScoredCards plainRank;
    ScoredCards reserve;
    const int liveTrumps = nt ? 0 : rec.GetSuitExistCount(trump);

    for (int ti = S_CLUB; ti <= S_SPADE; ++ti) {
        const auto t = static_cast<SUIT>(ti);
        const AIMask::SuitCards& cards = V.suitcards[t];
        const int len = static_cast<int>(cards.size());
        if (len == 0) continue;
        const int r0 = Rank(V.topcard[t], own);
        const bool trumpSuit = !nt && t == trump;

        // Scores are distances, so a negative adjustment favours the suit and a positive one holds
        // it back.
        int suitadj = 0;
        if (nt) {
            if (S < 13 && T >= 501 && r0 >= 4 && t != s)
                suitadj = -100;
            else
                suitadj = len == 1 ? 60 : (len == 2 ? 30 : 0);
        }
        if (len == 2) {
            if (!nt && !trumpSuit && r0 >= 4) suitadj -= 100;
            // Holds back a doubleton headed by one of the top three ranks when only a low card is
            // wanted.
            if (m <= 2 && r0 <= 2) suitadj += 100;
        }
        // S / 4 is an even share of the table cards for this suit. With 8 live cards, S = 8 and 5
        // in hand, 8 - 2 - 5 = 1 is left for the human, and the suit is held back.
        if (!nt && !trumpSuit && rec.GetSuitExistCount(t) - S / 4 - len <= 1) {
            if (Dbg()) DebugLog(fmt::format("player maybe short, {} suitadj +100", ti));
            suitadj += 100;
        }
        int scoreadj = 0;
        const bool single = len == 1 && !trumpSuit;

        for (const Card& c : cards) {
            const int N = Rank(c, own);
            if (trumpSuit) {
                bool lengthTest = false;
                // The top trump, or the head of a run of three or more close to it, is led only at
                // m = 4 or 5; at m = 4 the top trump also needs an open card in place 0.
                if (N == 0 || (N <= 2 && c == V.contfrom[t] && V.conts[t] >= 3)) {
                    if (m < 4 || (N == 0 && pos != 0 && m == 4)) continue;
                    suitadj += N == 0 ? 110 : 60;
                    if (N != 0) {
                        lengthTest = true;
                    } else {
                        // With ten live trumps 10 / 2 - 1 = 4, so a hand of fewer than four keeps
                        // its top trump.
                        if (len < liveTrumps / 2 - 1 || (pos >= 3 && imp <= 9 && openTrump))
                            continue;
                        if (!openTrump && !(V.conts[t] >= 2 && c == V.contfrom[t])) continue;
                    }
                } else {
                    if (!(m <= 2 && c == cards.back() && c.No() <= N_7)) continue;
                    suitadj += 60;
                    lengthTest = true;
                }
                if (lengthTest) {
                    // A high trump needs length beside it: a best rank of 1 among three trumps
                    // stops here (1 + 2 >= 3), among four it passes.
                    if (r0 <= 3 && r0 + 2 >= len) continue;
                    if (S >= 16)
                        suitadj += 50;
                    else if (S <= 10)
                        suitadj -= 60;
                }
            }

            const int vt = rec.PlayerVoidIndex(t);
            if (vt != 0) {
                // In a suit contract a noted void rules the suit out. In no trump it does so only
                // at index 1 with a low preference; otherwise it just shifts the score.
                if (!nt || (vt == 1 && m <= 2)) {
                    if (Dbg())
                        DebugLog(fmt::format("{}: player maybe void suit with preferval {} skip",
                                             CN(c), m));
                    continue;
                }
                if (m <= 2)
                    scoreadj -= 30 * (6 - vt);
                else if (vt <= 4)
                    scoreadj += 110;
            }

            if (T >= 500) {
                const int R = Rank(c, own, false, true);
                const int diff = 100 * R + scoreadj - G;
                int x = Abs(diff);
                if (single && !nt && t != s && N >= 2) {
                    if (m == 2)
                        x = 1;
                    else
                        x = ((S - 1) / 4 < N && S < 9) ? 1 : Abs(diff) - 150;
                }
                const int score = x + suitadj + (len <= 3 ? V.pts[t] : 0);
                if (Dbg())
                    DebugLog(fmt::format(
                        ">{} target:{}, rank:{}({}), scoreadj/suitadj:{}/{}, diff:{}, absdiff:{}",
                        CN(c), G, 100 * R, N, scoreadj, suitadj, diff, score));
                prefer.emplace_back(c, score);
            } else {
                const int Q = Rank(c, own, true);
                const int u = (Q != N && T > 300) ? 100 * N : 100 * Q;
                // Adding the card number separates cards of equal rank: at target 0, an ace and
                // king that both rank 0 come to 12 and 11, and the king goes first.
                const int diff1 = u + c.No() + scoreadj - T;
                int x = Abs(diff1);
                const int diff2 = 100 * N - T + scoreadj;
                if (single && !nt && x < 200) {
                    if (m <= 3)
                        x -= 50;
                    else if (Q >= 3)
                        x += 30;
                }
                // Leading a card placed higher than the open one costs 55 a place, so rank 1 for a
                // card in place 3 adds 110.
                if (N < pos && !trumpSuit && !openTrump) x += 55 * (pos - N);
                const int score = x + suitadj;
                if (Dbg())
                    DebugLog(fmt::format(
                        "{} target:{}, rank:{}/{}, scoreadj/suitadj:{}/{}, diff:{}/{}, absdiff:{}",
                        CN(c), T, u + c.No(), 100 * N, scoreadj, suitadj, diff1, diff2, score));
                if (T <= 250 && (diff1 < -199 || score > 299))
                    reserve.emplace_back(c, score);
                else
                    prefer.emplace_back(c, score);
                plainRank.emplace_back(c, Abs(diff2) + suitadj);
            }
        }
    }

    // Ties may come in either order; a stable sort keeps the order met.
    SortByScore(prefer);
    SortByScore(plainRank);
    SortByScore(reserve);
    if (prefer.size() >= 2) {
        if (Dbg())
            DebugLog(fmt::format("preferlist after sort: {} {} {} {}", CN(prefer[0]),
                                 prefer[0].Val(), CN(prefer[1]), prefer[1].Val()));
    }

    if (prefer.empty()) {
        if (!reserve.empty()) return reserve[0];
        // Every card was skipped: lead the lowest card of the longest suit
        // that is not trumps; on equal lengths the first suit in the order
        // clubs, diamonds, hearts, spades. A hand of trumps only leads its
        // lowest trump.
        int best = -1;
        for (int ti = S_CLUB; ti <= S_SPADE; ++ti) {
            if (!nt && ti == trump) continue;
            if (V.suitLen[ti] > 0 && (best < 0 || V.suitLen[ti] > V.suitLen[best])) best = ti;
        }
        if (best < 0 && !nt && V.suitLen[trump] > 0) best = trump;
        if (best < 0) {
            Log("AI_GetTableCard_LeadCardL2: empty hand");
            return Card();
        }
        const Card c = V.suitcards[static_cast<size_t>(best)].back();
        if (Dbg()) DebugLog("every card skipped, lead " + CN(c));
        return c;
    }
    // Only target 0, an open trump among the top four, can fail the first test. A best score of
    // 260 then gives way to a plain-rank score of 120.
    if (T >= 3 || prefer[0].Val() <= 200) return prefer[0];
    if (!plainRank.empty() &&
        (plainRank[0].Val() < 151 || plainRank[0].Val() < prefer[0].Val() / 2)) {
        return plainRank[0];
    }
    return prefer[0];
}
