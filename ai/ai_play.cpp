// The opponent in the play of 13 tricks, and the one entry point through
// which the table asks for any opponent card. At levels 1 and 2 the play
// reads the human's actual hand.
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

namespace {

// A card the rules allow in place of one they do not: the lowest allowed
// card, clubs first on equal ranks.
Card LowestOf(const CardList& list) {
    // front() needs a non-empty list; EnsureLegal returns before this when nothing may be played.
    Card best = list.front();
    for (const Card& c : list) {
        if (c.No() < best.No() || (c.No() == best.No() && c.Suit() < best.Suit())) best = c;
    }
    return best;
}

// Indexed by suit, clubs to spades. A side's quick count comes from its own attack in the suit,
// its stop count from the other side's attack.
struct SuitCounts {
    std::array<int, 4> aiQuick{};
    std::array<int, 4> aiStop{};
    std::array<int, 4> humanQuick{};
    std::array<int, 4> humanStop{};
};

SuitCounts CountSuits(const HAND_CARDVAL& v, const HAND_CARDVAL& h) {
    SuitCounts k;
    for (size_t s = 0; s < 4; ++s) {
        // The first argument defends and the second attacks, so the tens are the attacker's quick
        // winners and the units the defender's stoppers. Two hands share 13 cards of a suit, which
        // keeps the stoppers at 6 or fewer and the units digit from overflowing.
        const int ai = Opponent::QuickWinStopperMasks(h.ranks[s], v.ranks[s]);
        const int hu = Opponent::QuickWinStopperMasks(v.ranks[s], h.ranks[s]);
        k.aiQuick[s] = ai / 10;
        k.humanStop[s] = ai % 10;
        k.humanQuick[s] = hu / 10;
        k.aiStop[s] = hu % 10;
    }
    return k;
}

}  // namespace

// Guards the answer: it must be a card of the seat's hand that the rules
// allow (of the led suit when it can follow).
Card Opponent::EnsureLegal(const Card& card) const {
    // Outside a follow to a held suit this is the whole hand, so the check then only asks whether
    // the card is really in the hand.
    const CardList& allowed = view_.Playable();
    if (allowed.empty()) {
        Log("AI_GetNextPlayCard: the opponent holds no card");
        return Card();
    }
    if (Contains(allowed, card)) return card;
    const Card fix = LowestOf(allowed);
    Log("AI_GetNextPlayCard: " + CN(card) + " may not be played, " + CN(fix) + " instead");
    return fix;
}

// Each answer from the playing and leading routines passes through EnsureLegal, so a wrong choice
// there is logged and replaced, not played. Outside the two playing phases the answer is an empty
// card.
Card Opponent::ChooseCard() const {
    const BoardView& g = Game();
    switch (g.Phase()) {
        case TandorGame::PLAY_TABLECARD:
            return EnsureLegal(g.Leads() ? AI_GetTableCard_LeadCard()
                                         : AI_GetTableCard_FollowCard());
        case TandorGame::PLAY_CARD:
            // The last card needs no evaluation, and returning it here also leaves the suit
            // preferences untouched.
            if (g.Hand().size() == 1) return EnsureLegal(g.Hand()[0]);
            return EnsureLegal(g.Leads() ? AI_PlayCard_LeadCard() : AI_PlayCard_FollowCard());
        default:
            return Card();
    }
}

Card Opponent::AI_PlayCard_LeadCard() const {
    // Levels 0 and 1 share one routine, which tells them apart by itself.
    return GetAILevel() == 2 ? AI_PlayCard_LeadCardL2() : AI_PlayCard_LeadCardL01();
}

namespace {
// Suits are ignored and std::sort is not stable, so equal ranks from different suits may land in
// either order. Within one suit there are no ties.
bool ByRank(const Card& a, const Card& b) {
    return a.No() > b.No();
}

// Up to 52 cards of `list`, highest first.
AIMask::DeckList<> SortedByRank(std::span<const Card> list) {
    AIMask::DeckList<> sorted;
    for (const Card& c : list) sorted.push_back(c);
    std::sort(sorted.begin(), sorted.end(), ByRank);
    return sorted;
}

// `list` sorted highest first, on the stack while it fits there.
template <class F>
int WithSorted(const CardList& list, F use) {
    // The temporary sorted list lives until the full expression ends, so the span stays valid
    // while use runs. Storing that span for later would leave it dangling.
    if (list.size() <= 52) return use(std::span<const Card>(SortedByRank(list)));
    CardList sorted = list;
    std::sort(sorted.begin(), sorted.end(), ByRank);
    return use(std::span<const Card>(sorted));
}
}  // namespace

// Only ranks are compared, so both lists should hold cards of one suit. The lists may come
// unsorted; QuickWinStopperSorted needs them highest first.
int Opponent::GetQuickWinStopper(const CardList& carddefence, const CardList& cardattack) {
    if (carddefence.empty() || cardattack.empty()) return 0;
    return WithSorted(carddefence, [&](std::span<const Card> D) {
        return WithSorted(cardattack,
                          [&](std::span<const Card> A) { return QuickWinStopperSorted(D, A); });
    });
}

// Plays the attacker's cards from the top against the defender's highest card not yet spent. Quick
// winners are the unbroken wins at the start; each attacking card that loses counts as a stopper.
// Defence king, nine, five against ace, queen, jack: the ace wins (q = 1), the queen falls to the
// king (s = 1), the jack beats the nine but comes after a loss, so the result is 11.
int Opponent::QuickWinStopperSorted(std::span<const Card> D, std::span<const Card> A) {
    if (D.empty() || A.empty()) return 0;
    int q = 0;
    int s = 0;
    int k = 0;
    int rem = static_cast<int>(D.size());
    for (size_t j = 0; j < A.size(); ++j) {
        if (A[j].No() > D[static_cast<size_t>(k)].No()) {
            if (static_cast<int>(j) == q) ++q;  // every attacking card so far has won
            --rem;                              // the defender follows low
        } else {
            ++k;
            ++s;
        }
        // Each step either raises k or lowers rem by one, so the gap between them closes by
        // exactly one and cannot be jumped over. While the loop runs, k < rem <= D.size(), which
        // keeps D[k] in range.
        if (k == rem || j + 1 >= D.size()) break;
    }
    return 10 * q + s;
}

// Gives the same result as QuickWinStopperSorted without building or sorting lists. CountSuits
// calls it eight times per evaluation, once per suit and direction.
int Opponent::QuickWinStopperMasks(AIMask::Mask D, AIMask::Mask A) {
    using namespace AIMask;
    if (D == 0 || A == 0) return 0;
    // As above: the attacker's cards from the top, each against the
    // defender's highest card not yet spent on winning one.
    const int nd = Count(D);
    int q = 0;
    int s = 0;
    int k = 0;
    int rem = nd;
    Mask d = D;
    Mask a = A;
    for (int j = 0; a != 0; ++j) {
        const int top = Highest(a);
        a = static_cast<Mask>(a & ~Bit(top));
        if (top > Highest(d)) {
            if (j == q) ++q;
            --rem;
        } else {
            // A defender's card is removed only when it wins. The loop ends once k reaches rem, so
            // d is never empty when Highest is taken.
            d = static_cast<Mask>(d & ~Bit(Highest(d)));
            ++k;
            ++s;
        }
        if (k == rem || j + 1 >= nd) break;
    }
    return 10 * q + s;
}

// Values the other hand anew on each call; a loop over several cards should value it once and use
// the overload below.
int Opponent::SimulatePlayCardScore(const Card& card) const {
    return SimulatePlayCardScore(card, Value(OtherHand()));
}

// Scores the position left after the card is gone, higher being better for the seat. The card is
// only taken out of a copy of the hand, so nothing on the board changes.
int Opponent::SimulatePlayCardScore(const Card& card, const HAND_CARDVAL& h) const {
    const BoardView& g = Game();
    AIMask::DeckList<> rest;
    bool removed = false;
    for (const Card& c : g.Hand()) {
        if (!removed && c == card) {
            removed = true;
            continue;
        }
        rest.push_back(c);
    }
    const HAND_CARDVAL v = Value(rest);
    const SUIT T = Trump();
    // e is the trump edge: positive when only this seat still has trumps, negative when only the
    // human has, and 0 in no trump or when both or neither hold some.
    int e = 0;
    if (T != S_NT) {
        if (v.suitLen[T] > 0 && h.suitLen[T] == 0)
            e = v.suitLen[T];
        else if (h.suitLen[T] > 0 && v.suitLen[T] == 0)
            e = -h.suitLen[T];
    }
    const SuitCounts k = CountSuits(v, h);
    int score = 0;
    for (size_t s = 0; s < 4; ++s)
        score += k.aiQuick[s] + k.aiStop[s] - k.humanStop[s] - k.humanQuick[s];
    if (e != 0) {
        for (int s = S_CLUB; s <= S_SPADE; ++s) {
            if (s == T) continue;
            const int c = v.suitLen[s] - h.suitLen[s];
            // Length counts double only when it is on the side with the trump edge: with e = 2,
            // four hearts against one add 2 * 3 = 6, while a shorter suit adds nothing.
            if ((c > 0 && e > 0) || (c < 0 && e < 0)) score += 2 * c;
        }
    }
    for (size_t s = 0; s < 4; ++s) {
        if (v.suitLen[s] > 0 && h.suitLen[s] == 0) score += e > 0 ? v.suitLen[s] : -v.suitLen[s];
    }
    return score;
}

// Splits the playable cards into winners and losers against the led card. A winner means the
// cheapest one is played, apart from one ducking case at level 2; without a winner the lowest card
// of the led suit goes, or a discard is chosen by level.
Card Opponent::AI_PlayCard_FollowCard() const {
    const BoardView& g = Game();
    const CardList& playable = g.Playable();
    if (playable.size() == 1) return playable[0];
    if (playable.empty()) {
        Log("AI_PlayCard_FollowCard: no card to play");
        return Card();
    }
    const Card L = g.LedCard();
    AIMask::DeckList<> P;
    for (const Card& c : playable) P.push_back(c);
    // The code below takes back() of winners and losers as the cheapest card, so it rests on the
    // order set here.
    AICommon::SortForFollow(P);

    bool canFollow = false;
    for (const Card& c : P) canFollow = canFollow || c.Suit() == L.Suit();
    AIMask::DeckList<> winners;
    AIMask::DeckList<> losers;
    bool discarding = false;
    for (const Card& c : P) {
        // A trump counts as a winner only when the led suit cannot be followed. Without winners, a
        // discard from a void hand therefore contains no trumps.
        if (c.Suit() == L.Suit()) {
            (c.No() > L.No() ? winners : losers).push_back(c);
        } else if (!canFollow && IsTrump(c)) {
            winners.push_back(c);
        } else {
            losers.push_back(c);
            discarding = true;
        }
    }

    if (!winners.empty()) {
        const Card cheapest = winners.back();
        // The duck is tried only with three cards left, all of the led suit, while the human still
        // holds two of that suit.
        if (GetAILevel() == 2 && g.Hand().size() == 3 && !losers.empty()) {
            bool allLed = true;
            for (const Card& c : g.Hand()) allLed = allLed && c.Suit() == L.Suit();
            int humanLed = 0;
            for (const Card& c : OtherHand()) humanLed += c.Suit() == L.Suit() ? 1 : 0;
            if (allLed && humanLed == 2) {
                // Duck now to take both of the last two tricks.
                const Card lastLoser = losers.back();
                AIMask::DeckList<> A;
                AIMask::DeckList<> D;
                for (const Card& c : g.Hand()) {
                    if (!(c == cheapest)) A.push_back(c);
                    if (!(c == lastLoser)) D.push_back(c);
                }
                const AIMask::DeckList<> other = SortedByRank(OtherHand());
                // Both tests ask for no quick winner and two stoppers. Take king, nine, five
                // against a led ten with jack and seven behind it. Winning with the king leaves
                // nine and five, which both lose: one trick. Ducking with the five keeps king and
                // nine, which beat the jack and the seven: two tricks.
                if (QuickWinStopperSorted(other, SortedByRank(A)) == 2 &&
                    QuickWinStopperSorted(SortedByRank(D), other) == 2)
                    return lastLoser;
            }
        }
        return cheapest;
    }
    if (!discarding) return losers.back();

    if (GetAILevel() == 0) {
        const HAND_CARDVAL v = Value(P);
        Card best;
        for (int s = S_CLUB; s <= S_SPADE; ++s) {
            if (v.suitcards[s].empty()) continue;
            const Card low = v.suitcards[s].back();
            // Level 0 compares ranks alone and does not look at the human's hand. The strict
            // comparison leaves equal ranks to the first suit, clubs upward.
            if (best.IsNone() || low.No() < best.No()) best = low;
        }
        return best;
    }

    if (Dbg()) DebugLog("Check discard...");
    const HAND_CARDVAL v = Value(P);
    const HAND_CARDVAL h = Value(OtherHand());
    Card best;
    int bestScore = 0;
    for (int s = S_CLUB; s <= S_SPADE; ++s) {
        if (v.suitcards[s].empty()) continue;
        const Card low = v.suitcards[s].back();
        // Only the lowest card of each suit is tried, all against the same valuation h.
        const int score = SimulatePlayCardScore(low, h);
        if (Dbg()) DebugLog(fmt::format("discard {} score: {}, danger: {}", CN(low), score, 0));
        // The empty-card test lets the first suit in even with a negative score; after that a tie
        // keeps the earlier suit.
        if (best.IsNone() || score > bestScore) {
            best = low;
            bestScore = score;
        }
    }
    if (Dbg()) DebugLog(fmt::format("Discard {} score: {}", CN(best), bestScore));
    return best;
}

// Updates the suit preferences kept in the record and then leads from the held suit with the
// highest one. The record changes on each call, so asking twice for the same lead shifts later
// choices.
Card Opponent::AI_PlayCard_LeadCardL01() const {
    const BoardView& g = Game();
    GameDataRec& rec = Rec();
    const HAND_CARDVAL V = Value(g.Hand());
    // Level 0 does not see the other hand, nor asks about it.
    const HAND_CARDVAL H = GetAILevel() == 0 ? Value(std::span<const Card>{}) : Value(OtherHand());
    const SUIT T = Trump();
    const int level = GetAILevel();

    for (int si = S_CLUB; si <= S_SPADE; ++si) {
        const auto s = static_cast<SUIT>(si);
        const int len = V.suitLen[s];
        if (len == 0) continue;
        int score;
        if (level == 1 && T != S_NT && s == T && H.suitLen[T] == 0) {
            // Once the human is out of trumps, level 1 gives its own trumps next to no weight.
            score = 1;
        } else {
            score = 2 * len;
            // Length counts 2 a card and a run 5 a card, plus more the lower the run starts: five
            // cards with king and queen as the run give 10 + 10 + 12 - 11 = 21.
            if (V.conts[s] >= 2) score = 2 * len + 5 * V.conts[s] + 12 - V.contfrom[s].No();
            score += (12 - V.topcard[s].No()) / 2;  // truncates toward zero: 0 for an ace
            if (level == 1 && T != S_NT && s != T && H.suitLen[s] == 0 &&
                H.suitLen[T] >= V.suitLen[T]) {
                score += len;
            }
        }
        // AddSuitPref already halves the old value, so halving the new score too makes the
        // preference a running average: 21 followed by another 21 gives 10 + 10 = 20. A preference
        // of 0 takes the score in full.
        if (rec.GetSuitPref(s) == 0)
            rec.AddSuitPref(s, score);
        else
            rec.AddSuitPref(s, score / 2);
    }

    // Only a suit the opponent holds can be led, whatever an old preference
    // of an emptied suit says.
    int best = -100;
    int chosen = -1;
    for (int s = S_CLUB; s <= S_SPADE; ++s) {
        if (V.suitLen[s] == 0) continue;
        const int pref = rec.GetSuitPref(static_cast<SUIT>(s));
        // The chosen < 0 test accepts the first held suit however low its preference. Equal
        // preferences keep the earlier suit.
        if (chosen < 0 || pref > best) {
            best = pref;
            chosen = s;
        }
    }
    if (chosen < 0) {
        Log("AI_PlayCard_LeadCardL01: empty hand");
        return Card();
    }
    const auto c = static_cast<size_t>(chosen);
    // From three cards the lead is the head of a run, or the middle card when there is no run.
    if (V.suitLen[c] == 3) return V.conts[c] >= 2 ? V.contfrom[c] : V.suitcards[c][1];
    return V.topcard[c];
}

// Goes through the held suits with both hands in view. Some positions return a card at once;
// otherwise each suit gets a score r, the highest wins, and the last lines pick the card within
// it. Trumps must come last because their score depends on voidSuit and createSuit, which the side
// suits set.
Card Opponent::AI_PlayCard_LeadCardL2() const {
    const BoardView& g = Game();
    const HAND_CARDVAL V = Value(g.Hand());
    const HAND_CARDVAL H = Value(OtherHand());
    const SUIT T = Trump();
    const bool nt = T == S_NT;
    const int tricks = g.TricksPlayed();
    const SuitCounts k = CountSuits(V, H);
    std::array<int, 4> lenDiff{};
    for (size_t s = 0; s < 4; ++s) lenDiff[s] = V.suitLen[s] - H.suitLen[s];

    if (Dbg())
        DebugLog(fmt::format("QWin/Stopper:CDHS {}/{} {}/{} {}/{} {}/{}, {}/{} {}/{} {}/{} {}/{}",
                             k.aiQuick[0], k.aiStop[0], k.aiQuick[1], k.aiStop[1], k.aiQuick[2],
                             k.aiStop[2], k.aiQuick[3], k.aiStop[3], k.humanQuick[0],
                             k.humanStop[0], k.humanQuick[1], k.humanStop[1], k.humanQuick[2],
                             k.humanStop[2], k.humanQuick[3], k.humanStop[3]));
    const int trumpDiff = nt ? 0 : V.suitLen[T] - H.suitLen[T];

    // Trumps are examined last: in a suit contract they change places with spades.
    std::array<int, 4> order{S_CLUB, S_DIAMOND, S_HEART, S_SPADE};
    if (!nt) std::swap(order[static_cast<size_t>(T)], order[3]);

    auto top = [&](size_t x) { return V.suitcards[x][0]; };
    // The index counts from the highest card and is clamped to the lowest one. The suit must not
    // be empty, as size() - 1 would wrap around; suits without cards are skipped before this is
    // used.
    auto at = [&](size_t x, int i) {
        const AIMask::SuitCards& cs = V.suitcards[x];
        return cs[std::min(static_cast<size_t>(i), cs.size() - 1)];
    };

    int voidSuit = -1;
    int createSuit = -1;
    int best = -1;
    int chosen = -1;
    std::string scoreText;
    for (int xi : order) {
        const auto x = static_cast<size_t>(xi);
        if (V.suitLen[x] == 0) continue;
        int t = best;
        int saved = chosen;
        const bool trumpSuit = !nt && xi == T;

        // Both hands hold only this suit and equally many cards, so the lead follows from the
        // counts and no other suit needs a look.
        if (V.suitLen[x] == static_cast<int>(g.Hand().size()) && H.suitLen[x] == V.suitLen[x]) {
            const int left = 13 - tricks;
            if (left <= 2 || k.humanStop[x] == 1) return top(x);
            if (left == 3) {
                if (k.aiQuick[x] >= 2) return top(x);
                if (V.conts[x] == 2) return V.contfrom[x];
                if (k.aiQuick[x] == 1) return at(x, 2);
                return top(x);
            }
            if (V.conts[x] >= 2) return V.contfrom[x];
            if (k.aiQuick[x] >= 2) return top(x);
            if (k.aiStop[x] != left) return at(x, k.aiStop[x]);
            return k.aiQuick[x] == 1 ? at(x, 1) : top(x);
        }
        // The quick winners cover as many rounds as the human has cards in the suit, so the top
        // card starts running it.
        if (k.aiQuick[x] >= 1 && k.aiQuick[x] >= H.suitLen[x]) return top(x);
        // The human has no card of this suit and no trump to beat it with.
        if ((nt || H.suitLen[T] == 0) && !trumpSuit && H.suitLen[x] == 0) return top(x);

        if (!trumpSuit) {
            if (H.suitLen[x] == 0) {
                if (voidSuit < 0 || V.suitLen[x] > V.suitLen[static_cast<size_t>(voidSuit)])
                    voidSuit = xi;
            } else if (lenDiff[x] > 0) {
                if (voidSuit < 0) {
                    createSuit = xi;
                } else {
                    const auto vs = static_cast<size_t>(voidSuit);
                    if (lenDiff[x] - k.humanStop[x] > lenDiff[vs] - k.humanStop[vs])
                        createSuit = xi;
                }
            }
        }

        // Worked example in no trump: five cards against three, two quick winners, one human
        // stopper and a run of two. The base is 2 - 1 + 10 = 11, the length adds 2 * 2 = 4, and
        // the run adds 2 + 2, for a total of 19.
        int r = k.aiQuick[x] - k.humanStop[x] + 10;
        if (trumpSuit && H.suitLen[T] == 0 && V.suitLen[T] <= 2 && tricks <= 8) r -= 2;
        if (V.suitLen[x] > H.suitLen[x]) {
            if ((!trumpSuit && trumpDiff >= 1) || nt)
                r += 2 * lenDiff[x];
            else
                r += trumpSuit ? 1 : lenDiff[x];
        }
        if (!nt && k.aiStop[x] == 0) r += 1;
        if (V.conts[x] >= 2) {
            if (V.suitLen[x] < H.suitLen[x])
                r += V.conts[x] - 1;
            else
                r += V.conts[x] + (trumpSuit ? 0 : lenDiff[x]);
        }
        if (trumpSuit && trumpDiff >= 1) {
            if (voidSuit >= 0 &&
                (lenDiff[x] > k.humanStop[x] || (k.humanStop[x] == 1 && H.suitLen[T] != 1))) {
                if (Dbg()) DebugLog("clear trump");
                r = 20;
            }
            if (createSuit >= 0 && H.suitLen[T] == 0) {
                if (Dbg()) DebugLog("try create suit " + Name(static_cast<SUIT>(createSuit)));
                // Raises the bar for trumps to 15 and names createSuit as the lead if they do not
                // pass it.
                t = 15;
                saved = createSuit;
            }
        }
        if (Dbg()) scoreText += fmt::format("{}({}) ", Name(static_cast<SUIT>(xi)), r);
        // r must exceed t, so a tie keeps the earlier choice. The clear-trump score of 20 still
        // beats a bar of 15.
        if (r > t) {
            chosen = xi;
            best = r;
        } else {
            chosen = saved;
            best = t;
        }
    }
    if (Dbg()) DebugLog("LeadCard score: " + scoreText);

    if (chosen < 0) {
        // Every score stayed below the start value: lead the top card of the
        // longest suit rather than no card.
        for (int s = S_CLUB; s <= S_SPADE; ++s) {
            if (V.suitLen[s] > 0 &&
                (chosen < 0 || V.suitLen[s] > V.suitLen[static_cast<size_t>(chosen)]))
                chosen = s;
        }
        if (chosen < 0) {
            Log("AI_PlayCard_LeadCardL2: empty hand");
            return Card();
        }
        Log("AI_PlayCard_LeadCardL2: no suit chosen, leading the longest");
    }
    const auto c = static_cast<size_t>(chosen);
    // Against three or more human cards the top card may be kept back: the head of a run goes
    // first, or the second card from three or more with at most one quick winner. Against a
    // shorter holding the top card is led.
    if (H.suitLen[c] >= 3) {
        if (V.conts[c] >= 2) return V.contfrom[c];
        if (V.suitLen[c] >= 3 && k.aiQuick[c] <= 1) return V.suitcards[c][1];
    }
    return V.topcard[c];
}
