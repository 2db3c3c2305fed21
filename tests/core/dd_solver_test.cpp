#include "core/dd_solver.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>

namespace {

using namespace Bridge::Base;

// The rules written out plainly, card by card, with no pruning and no table:
// the reference the solver must agree with.
struct Plain {
    SUIT trump;

    bool LeaderWins(const Card& led, const Card& f) const {
        if (led.Suit() == f.Suit()) return led.No() > f.No();
        return f.Suit() != trump;
    }
    static CardList Legal(const CardList& hand, const Card& led) {
        CardList out;
        if (!led.IsNone()) {
            for (const Card& c : hand) {
                if (c.Suit() == led.Suit()) out.push_back(c);
            }
        }
        return out.empty() ? hand : out;
    }
    static CardList Without(const CardList& hand, const Card& c) {
        CardList out;
        for (const Card& x : hand) {
            if (!(x == c)) out.push_back(x);
        }
        return out;
    }
    // Tricks hand 0 takes from here; `leader` is on lead, `led` its card if out.
    int Tricks0(const CardList& h0, const CardList& h1, int leader, const Card& led) const {
        const CardList& foll = leader == 0 ? h1 : h0;
        if (foll.empty()) return 0;
        const int mover = led.IsNone() ? leader : 1 - leader;
        const CardList& hand = mover == 0 ? h0 : h1;
        int best = mover == 0 ? -1 : 99;
        for (const Card& c : Legal(hand, led)) {
            const CardList n0 = mover == 0 ? Without(h0, c) : h0;
            const CardList n1 = mover == 1 ? Without(h1, c) : h1;
            int v;
            if (led.IsNone()) {
                v = Tricks0(n0, n1, leader, c);
            } else {
                const int winner = LeaderWins(led, c) ? leader : mover;
                v = (winner == 0 ? 1 : 0) + Tricks0(n0, n1, winner, Card());
            }
            best = mover == 0 ? std::max(best, v) : std::min(best, v);
        }
        return best;
    }
};

std::string Ids(const CardList& h) {
    std::string s;
    for (const Card& c : h) s += " " + std::to_string(c.IDint());
    return s;
}

CardList Cards(std::initializer_list<CARDID> ids) {
    CardList out;
    for (CARDID id : ids) out.push_back(Card(id));
    return out;
}

TEST(DdSolver, AgreesWithPlainSearchOnRandomEndings) {
    std::mt19937 rng(20261224);
    DdSolver solver(12);  // a small table, so replacement is exercised too
    for (int round = 0; round < 3000; ++round) {
        const int n = 1 + static_cast<int>(rng() % 5);
        // Cards from a few suits and a narrow band of ranks at times, so runs
        // of equals and voids come up often.
        const int suits = 1 + static_cast<int>(rng() % 4);
        std::vector<int> pool;
        for (int s = 0; s < suits; ++s) {
            for (int r = 1; r <= 13; ++r) pool.push_back(r + 13 * s);
        }
        std::shuffle(pool.begin(), pool.end(), rng);
        DdPosition p;
        p.trump = static_cast<SUIT>(rng() % 5);
        p.leader = static_cast<int>(rng() % 2);
        const bool inProgress = rng() % 3 == 0;
        size_t k = 0;
        for (int h = 0; h < 2; ++h) {
            for (int i = 0; i < n; ++i) p.hands[h].push_back(Card(pool[k++]));
        }
        if (inProgress) {
            // The leader's card is out: any card of its hand.
            CardList& lh = p.hands[p.leader];
            const size_t pick = rng() % lh.size();
            p.led = lh[pick];
            lh.erase(lh.begin() + static_cast<long>(pick));
        }
        ASSERT_EQ(DdSolver::Check(p), "");
        const Plain plain{p.trump};
        const int want0 = plain.Tricks0(p.hands[0], p.hands[1], p.leader, p.led);
        std::string where = "round " + std::to_string(round) + " trump " + std::to_string(p.trump) +
                            " leader " + std::to_string(p.leader) + " led " +
                            std::to_string(p.led.IDint());
        for (const CardList& h : p.hands) where += " |" + Ids(h);
        ASSERT_EQ(solver.Tricks(p, 0), want0) << where;
        ASSERT_EQ(solver.Tricks(p, 1), n - want0) << where;

        // Every legal card valued as the plain search values it.
        const int mover = p.led.IsNone() ? p.leader : 1 - p.leader;
        const CardList legal = Plain::Legal(p.hands[mover], p.led);
        const auto values = solver.CardValues(p);
        ASSERT_EQ(values.size(), legal.size()) << where;
        for (const DdCardValue& v : values) {
            const CardList n0 = mover == 0 ? Plain::Without(p.hands[0], v.card) : p.hands[0];
            const CardList n1 = mover == 1 ? Plain::Without(p.hands[1], v.card) : p.hands[1];
            int t0;
            if (p.led.IsNone()) {
                t0 = plain.Tricks0(n0, n1, p.leader, v.card);
            } else {
                const int winner = plain.LeaderWins(p.led, v.card) ? p.leader : mover;
                t0 = (winner == 0 ? 1 : 0) + plain.Tricks0(n0, n1, winner, Card());
            }
            ASSERT_EQ(v.tricks, mover == 0 ? t0 : n - t0) << where << " card " << v.card.IDint();
        }
        if (round % 500 == 0) solver.Clear();
    }
}

TEST(DdSolver, KnownPositions) {
    DdSolver solver;
    // Top cards in every suit: all thirteen, whoever leads and whatever is trumps.
    const CardList tops =
        Cards({I_SA, I_SK, I_SQ, I_SJ, I_HA, I_HK, I_HQ, I_DA, I_DK, I_DQ, I_CA, I_CK, I_CQ});
    const CardList lows =
        Cards({I_ST, I_S9, I_S8, I_HJ, I_HT, I_H9, I_DJ, I_DT, I_D9, I_CJ, I_CT, I_C9, I_C8});
    // With clubs trumps the other hand's fourth club cannot be drawn: it ruffs.
    for (SUIT t : {S_NT, S_HEART, S_CLUB}) {
        for (int leader : {0, 1}) {
            EXPECT_EQ(solver.Tricks({{tops, lows}, t, leader, Card()}, 0), t == S_CLUB ? 12 : 13);
        }
    }

    // A tenace: the ace-queen takes both tricks only when the king leads into it.
    const CardList aq = Cards({I_SA, I_SQ});
    const CardList k2 = Cards({I_SK, I_S2});
    EXPECT_EQ(solver.Tricks({{aq, k2}, S_NT, 0, Card()}, 0), 1);
    EXPECT_EQ(solver.Tricks({{aq, k2}, S_NT, 1, Card()}, 0), 2);

    // Three spade winners against three top hearts: good at no trump and in
    // spades, worth nothing when hearts are trumps.
    const CardList spades = Cards({I_SA, I_SK, I_SQ});
    const CardList hearts = Cards({I_HA, I_HK, I_HQ});
    EXPECT_EQ(solver.Tricks({{spades, hearts}, S_NT, 0, Card()}, 0), 3);
    EXPECT_EQ(solver.Tricks({{spades, hearts}, S_SPADE, 0, Card()}, 0), 3);
    EXPECT_EQ(solver.Tricks({{spades, hearts}, S_HEART, 0, Card()}, 0), 0);
    EXPECT_EQ(solver.Tricks({{spades, hearts}, S_HEART, 1, Card()}, 1), 3);
}

TEST(DdSolver, JudgesEachCardOfAPlay) {
    DdSolver solver;
    // Hand 1 must keep the heart ace when the spade ace is led; throwing it
    // gives away a trick.
    const CardList hands[2] = {Cards({I_SA, I_H2}), Cards({I_HA, I_D2})};
    auto good = solver.JudgePlay(hands, S_NT, 0, Cards({I_SA, I_D2, I_H2, I_HA}), 0);
    ASSERT_TRUE(good.ok()) << good.error;
    EXPECT_EQ(good.ddTricks, 1);
    EXPECT_EQ(good.made, 1);
    EXPECT_EQ(good.lost[0] + good.lost[1], 0);

    auto bad = solver.JudgePlay(hands, S_NT, 0, Cards({I_SA, I_HA, I_H2, I_D2}), 0);
    ASSERT_TRUE(bad.ok()) << bad.error;
    EXPECT_EQ(bad.ddTricks, 1);
    EXPECT_EQ(bad.made, 2);
    EXPECT_EQ(bad.lost[1], 1);
    ASSERT_EQ(bad.steps.size(), 4u);
    EXPECT_EQ(bad.steps[1].lost, 1);
    EXPECT_EQ(bad.steps[1].hand, 1);

    // Not following suit, a card not held, and hands that do not fit.
    EXPECT_FALSE(solver.JudgePlay(hands, S_NT, 0, Cards({I_H2, I_D2}), 0).ok());
    EXPECT_FALSE(solver.JudgePlay(hands, S_NT, 0, Cards({I_HA}), 0).ok());
    const CardList uneven[2] = {Cards({I_SA}), Cards({I_HA, I_D2})};
    EXPECT_FALSE(solver.JudgePlay(uneven, S_NT, 0, {}, 0).ok());
    const CardList twice[2] = {Cards({I_SA}), Cards({I_SA})};
    EXPECT_FALSE(solver.JudgePlay(twice, S_NT, 0, {}, 0).ok());
    EXPECT_EQ(solver.Tricks({{twice[0], twice[1]}, S_NT, 0, Card()}, 0), -1);
}

}  // namespace
