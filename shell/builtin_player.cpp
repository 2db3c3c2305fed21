/*
 * Bids and plays the ME seat by fixed rules, reading the game and changing nothing in it.
 * ChooseBid turns points and suit lengths into a strain and a highest level. ChooseCard first
 * settles whether the trick is worth winning, then either leads from a suit picked by length or
 * answers the opponent's card. Chance enters only through rng_, when a suit to lead is picked.
 */
#include "shell/builtin_player.hpp"

#include <algorithm>
#include <array>
#include <tuple>
#include <vector>

#include "core/btool.hpp"

using namespace Bridge::Base;

BuiltinPlayer::BuiltinPlayer(int32_t seed) : rng_(seed) {}

int BuiltinPlayer::Points(const CardList& hand) {
    int points = 0;
    // Ranks up to N_T add 0, those above it their distance from it.
    for (const Card& c : hand) points += std::max(0, c.No() - N_T);
    for (int len : BTool::GetHandLen(hand)) points += std::max(0, len - 4);
    return points;
}

BID_NO BuiltinPlayer::ChooseBid(const TandorGame& g) {
    const int points = Points(g.MyHand);
    if (points < 12) return B_PASS;
    // 12 to 14 points give level 1, 15 to 17 level 2, and 30 or more stop at 7.
    const int maxLevel = std::min(7, 1 + (points - 12) / 3);

    const auto len = BTool::GetHandLen(g.MyHand);
    int longest = S_SPADE;
    for (int s = S_SPADE; s >= S_CLUB; --s) {
        // The strict comparison, scanning down from spades, keeps the higher suit on a tie.
        if (len[static_cast<size_t>(s)] > len[static_cast<size_t>(longest)]) longest = s;
    }
    const int shortest = *std::min_element(len.begin(), len.end());
    SUIT strain = static_cast<SUIT>(longest);
    // Lengths 4-4-3-2 turn to no trump, while 4-4-4-1 stays with its highest four-card suit.
    if (len[static_cast<size_t>(longest)] < 5 && shortest >= 2) strain = S_NT;

    const BID_NO last = g.BidHistory.empty() ? B_NONE : g.BidHistory.back();
    for (int line = 1; line <= maxLevel; ++line) {
        const BID_NO bid = BTool::BidNo(line, strain);
        // A last entry below B_1C sets no floor, so the level 1 bid is returned at once.
        if (bid > last || last < B_1C) return bid;
    }
    return B_PASS;
}

namespace {

struct View {
    SUIT trump;
    std::array<int, 4> len;
};

// A few suits, without reaching for the heap: the player chooses at every card.
struct Suits {
    std::array<int, 4> s{};
    size_t n = 0;
    // No bound check: four slots are enough because the callers offer each suit at most once.
    void Add(int suit) { s[n++] = suit; }
    bool Empty() const { return n == 0; }
    const int* begin() const { return s.data(); }
    const int* end() const { return s.data() + n; }
};

// The suit to lead from among `suits`: the longest, equal lengths drawn.
int PickLongest(const Suits& suits, const std::array<int, 4>& len, Platform::Random& rng) {
    int bestLen = -1;
    Suits ties;
    for (int s : suits) {
        const int l = len[static_cast<size_t>(s)];
        if (l > bestLen) {
            bestLen = l;
            ties.n = 0;
        }
        if (l == bestLen) ties.Add(s);
    }
    if (ties.Empty()) return -1;
    return ties.s[static_cast<size_t>(rng.Range(0, static_cast<int32_t>(ties.n)))];
}

Card Extreme(const CardList& hand, int suit, bool highest) {
    Card pick;
    for (const Card& c : hand) {
        if (c.Suit() != suit) continue;
        if (pick.IsNone() || (highest ? c.No() > pick.No() : c.No() < pick.No())) pick = c;
    }
    return pick;
}

// The lowest of the cards of `hand` that `allowed` lets through:
// non-trumps before trumps, then by rank, then from the longer suit.
template <class Allowed>
Card Lowest(const CardList& hand, const View& v, Allowed allowed) {
    Card best;
    auto key = [&](const Card& c) {
        const SUIT s = c.Suit();
        // A suit outside the four has no slot in len and counts as length 0.
        const int len = (s >= S_CLUB && s <= S_SPADE) ? v.len[static_cast<size_t>(s)] : 0;
        // Equal ranks from suits of five and two cards compare -5 with -2, so the longer suit
        // gives up its card.
        return std::tuple(s == v.trump ? 1 : 0, static_cast<int>(c.No()), -len,
                          static_cast<int>(s));
    };
    for (const Card& c : hand) {
        if (!allowed(c)) continue;
        if (best.IsNone() || key(c) < key(best)) best = c;
    }
    return best;
}

}  // namespace

Card BuiltinPlayer::ChooseCard(const TandorGame& g) {
    const CardList& hand = g.MyHand;
    if (hand.empty()) return Card();
    const View v{BTool::BidSuit(g.Contract), BTool::GetHandLen(hand)};
    const bool exchange = g.GetCurrentState() == TandorGame::PLAY_TABLECARD;
    bool wanted = true;
    if (exchange) {
        const Card open = g.GetOpenTableCard();
        wanted = open.Suit() == v.trump || open.No() >= N_Q;
    }

    if (g.LeadCard == ME) {
        Suits all;
        Suits side;
        for (int s = S_CLUB; s <= S_SPADE; ++s) {
            if (v.len[static_cast<size_t>(s)] == 0) continue;
            all.Add(s);
            if (s != v.trump) side.Add(s);
        }
        if (wanted) return Extreme(hand, PickLongest(all, v.len, rng_), true);
        // A hand of nothing but trumps leaves side empty and leads from all.
        const int s = PickLongest(side.Empty() ? all : side, v.len, rng_);
        return Extreme(hand, s, false);
    }

    // Following the opponent's card: of the led suit when the hand holds
    // one, else any card.
    const Card led = g.PlayedCard_Oppo;
    const auto ofLedSuit = [&led](const Card& c) { return c.Suit() == led.Suit(); };
    // Without a card of the led suit, or with no led card, every card is allowed.
    const bool follows = !led.IsNone() && std::any_of(hand.begin(), hand.end(), ofLedSuit);
    const auto allowed = [&](const Card& c) { return !follows || ofLedSuit(c); };
    if (wanted) {
        Card win;
        for (const Card& c : hand) {
            if (!allowed(c)) continue;
            bool beats;
            if (c.Suit() == led.Suit())
                beats = c.No() > led.No();
            else
                beats = c.Suit() == v.trump;
            // Winners share one suit, the led one when following and trumps otherwise, so rank
            // alone finds the cheapest.
            if (beats && (win.IsNone() || c.No() < win.No())) win = c;
        }
        if (!win.IsNone()) return win;
    }
    return Lowest(hand, v, allowed);
}
