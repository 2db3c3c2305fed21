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
    for (const Card& c : hand) points += std::max(0, c.No() - N_T);
    for (int len : BTool::GetHandLen(hand)) points += std::max(0, len - 4);
    return points;
}

BID_NO BuiltinPlayer::ChooseBid(const TandorGame& g) {
    const int points = Points(g.MyHand);
    if (points < 12) return B_PASS;
    const int maxLevel = std::min(7, 1 + (points - 12) / 3);

    const auto len = BTool::GetHandLen(g.MyHand);
    int longest = S_SPADE;
    for (int s = S_SPADE; s >= S_CLUB; --s) {
        if (len[static_cast<size_t>(s)] > len[static_cast<size_t>(longest)]) longest = s;
    }
    const int shortest = *std::min_element(len.begin(), len.end());
    SUIT strain = static_cast<SUIT>(longest);
    if (len[static_cast<size_t>(longest)] < 5 && shortest >= 2) strain = S_NT;

    const BID_NO last = g.BidHistory.empty() ? B_NONE : g.BidHistory.back();
    for (int line = 1; line <= maxLevel; ++line) {
        const BID_NO bid = BTool::BidNo(line, strain);
        if (bid > last || last < B_1C) return bid;
    }
    return B_PASS;
}

namespace {

struct View {
    SUIT trump;
    std::array<int, 4> len;
};

// The suit to lead from among `suits`: the longest, equal lengths drawn.
int PickLongest(const std::vector<int>& suits, const std::array<int, 4>& len,
                Platform::Random& rng) {
    int bestLen = -1;
    std::vector<int> ties;
    for (int s : suits) {
        const int l = len[static_cast<size_t>(s)];
        if (l > bestLen) {
            bestLen = l;
            ties.clear();
        }
        if (l == bestLen) ties.push_back(s);
    }
    if (ties.empty()) return -1;
    return ties[static_cast<size_t>(rng.Range(0, static_cast<int32_t>(ties.size())))];
}

Card Extreme(const CardList& hand, int suit, bool highest) {
    Card pick;
    for (const Card& c : hand) {
        if (c.Suit() != suit) continue;
        if (pick.IsNone() || (highest ? c.No() > pick.No() : c.No() < pick.No())) pick = c;
    }
    return pick;
}

// The lowest card of a list: non-trumps before trumps, then by rank, then
// from the longer suit.
Card Lowest(const CardList& list, const View& v) {
    Card best;
    auto key = [&](const Card& c) {
        const SUIT s = c.Suit();
        const int len = (s >= S_CLUB && s <= S_SPADE) ? v.len[static_cast<size_t>(s)] : 0;
        return std::tuple(s == v.trump ? 1 : 0, static_cast<int>(c.No()), -len,
                          static_cast<int>(s));
    };
    for (const Card& c : list) {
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
        std::vector<int> all;
        std::vector<int> side;
        for (int s = S_CLUB; s <= S_SPADE; ++s) {
            if (v.len[static_cast<size_t>(s)] == 0) continue;
            all.push_back(s);
            if (s != v.trump) side.push_back(s);
        }
        if (wanted) return Extreme(hand, PickLongest(all, v.len, rng_), true);
        const int s = PickLongest(side.empty() ? all : side, v.len, rng_);
        return Extreme(hand, s, false);
    }

    // Following the opponent's card.
    const Card led = g.PlayedCard_Oppo;
    const CardList follow = TandorGame::GetPlayableList(led, hand);
    const CardList& allowed = follow.empty() ? hand : follow;
    if (wanted) {
        Card win;
        for (const Card& c : allowed) {
            bool beats;
            if (c.Suit() == led.Suit())
                beats = c.No() > led.No();
            else
                beats = c.Suit() == v.trump;
            if (beats && (win.IsNone() || c.No() < win.No())) win = c;
        }
        if (!win.IsNone()) return win;
    }
    return Lowest(allowed, v);
}
