/*
 * Checks the card and bid helpers: bids to level and strain and back, card identities, dealing,
 * the points of a hand, and sorting. Deals go through DealFromContext, which draws on the current
 * platform context. Each test that deals therefore opens a ScopedContext first, and the
 * generator's state stays with that test.
 */
#include "core/btool.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "platform/context.hpp"

using namespace Bridge::Base;

namespace {

CardList Cards(std::initializer_list<CARDID> ids) {
    return CardList(ids.begin(), ids.end());
}

// Takes positions 0, 2, up to 24, thirteen cards in all; this is the hand the strength limit is
// checked against.
CardList EvenPositions(const CardList& deck) {
    CardList hand;
    for (size_t i = 0; i < 26; i += 2) hand.push_back(deck[i]);
    return hand;
}

bool IsFullDeck(const CardList& deck) {
    std::set<int> ids;
    for (const Card& c : deck) ids.insert(c.IDint());
    // The set is sorted and without duplicates, so 52 entries from 1 to 52 mean each card is there
    // exactly once.
    return deck.size() == 52 && ids.size() == 52 && *ids.begin() == 1 && *ids.rbegin() == 52;
}

}  // namespace

// Deals from the test context's generator, its log lines to the context's log.
static CardList DealFromContext(bool shuffle, int limit, int32_t seed) {
    // The adapter works on the context's own generator, not on a copy: after a seeded deal the
    // seed can be read back from the context.
    DealRandomOf<Platform::Random> rng(Platform::Context::Current().random());
    return BTool::InitHand(rng, shuffle, limit, seed,
                           [](const std::string& l) { Platform::Log(l); });
}

TEST(BTool, BidConversions) {
    // A pass also answers level 1 and S_NT, so that pair cannot be turned back into a pass, and
    // the round trip below starts at B_1C.
    EXPECT_EQ(BTool::BidLine(B_PASS), 1);
    EXPECT_EQ(BTool::BidSuit(B_PASS), S_NT);
    EXPECT_EQ(BTool::BidLine(B_7NT), 7);
    EXPECT_EQ(BTool::BidSuit(B_7NT), S_NT);
    EXPECT_EQ(BTool::BidNo(1, S_CLUB), B_1C);
    EXPECT_EQ(BTool::BidNo(7, S_NT), B_7NT);
    EXPECT_EQ(BTool::BidLine(B_3NT), 3);
    EXPECT_EQ(BTool::BidSuit(B_4H), S_HEART);
    // Every bid goes to (level, strain) and back.
    for (int b = B_1C; b <= B_7NT; ++b) {
        auto bid = static_cast<BID_NO>(b);
        EXPECT_EQ(BTool::BidNo(BTool::BidLine(bid), BTool::BidSuit(bid)), bid) << Name(bid);
    }
}

TEST(Card, IdentitySuitAndRank) {
    // A card needs both a suit and a rank; with either one absent it has no identity.
    EXPECT_EQ(Card(S_NT, N_A).ID(), I_NONE);
    EXPECT_EQ(Card(S_SPADE, N_NONE).ID(), I_NONE);
    EXPECT_EQ(Card(S_SPADE, N_A).ID(), I_SA);
    EXPECT_EQ(Card(S_SPADE, N_A).IDint(), 52);
    EXPECT_EQ(Card(S_CLUB, N_2).ID(), I_C2);
    EXPECT_EQ(Card().Suit(), S_NT);
    EXPECT_EQ(Card().No(), N_NONE);
    // Numbers 53 and 54 lie past the 52 suited cards and stand for the jokers, so the round trip
    // below stops at 52.
    EXPECT_EQ(Card(53).No(), N_Joker0);
    EXPECT_EQ(Card(54).No(), N_Joker1);
    for (int id = 1; id <= 52; ++id) {
        Card c(id);
        EXPECT_EQ(Card(c.Suit(), c.No()), c) << Name(c.ID());
    }
    EXPECT_EQ(Card(I_DK).Suit(), S_DIAMOND);
    EXPECT_EQ(Card(I_DK).No(), N_K);
    EXPECT_EQ(CardEx(Card(I_H7), 42).Val(), 42);
    EXPECT_EQ(CardEx(Card(I_H7), 42).ID(), I_H7);
}

TEST(BTool, UnshuffledDeckIsInIdentityOrder) {
    Platform::ScopedContext ctx;
    // The limit of 8 has no effect on an unshuffled deck, which must come out in order.
    CardList deck = DealFromContext(false, 8, BTool::kNoSeed);
    ASSERT_EQ(deck.size(), 52u);
    for (int i = 0; i < 52; ++i) EXPECT_EQ(deck[static_cast<size_t>(i)].IDint(), i + 1);
}

TEST(BTool, SeededDealIsReproducibleAndIgnoresTheLimit) {
    Platform::ScopedContext ctx;
    CardList a = DealFromContext(true, 0, 12345);
    EXPECT_EQ(ctx->random().Seed(), 12345);
    CardList b = DealFromContext(true, 8, 12345);
    CardList c = DealFromContext(true, 40, 12345);  // no hand reaches 40: the limit must not apply
    EXPECT_TRUE(IsFullDeck(a));
    EXPECT_EQ(a, b);
    EXPECT_EQ(a, c);
    EXPECT_NE(a, DealFromContext(true, 0, 12346));
}

TEST(BTool, ManualSeedDealsTheSameBoardOnEveryBuild) {
    // Players share manual seeds: the deal of a seed must never change.
    Platform::ScopedContext ctx;
    CardList deck = DealFromContext(true, 0, 1);
    std::vector<int> first13;
    for (size_t i = 0; i < 13; ++i) first13.push_back(deck[i].IDint());
    // A change in the generator or in the order of its draws would show up in this list.
    EXPECT_EQ(first13, (std::vector<int>{26, 11, 31, 33, 47, 40, 25, 16, 27, 29, 22, 28, 13}));
}

TEST(BTool, StrengthLimitHoldsForUnseededDeals) {
    Platform::ScopedContext ctx;
    // The fixed state makes the 300 deals the same on each run. With kNoSeed a deal goes on from
    // that state instead of setting its own.
    ctx->random().InitState(7);
    ctx->captureLog = true;
    ctx->SetLogSink({});
    for (int n = 0; n < 300; ++n) {
        CardList deck = DealFromContext(true, 8, BTool::kNoSeed);
        ASSERT_TRUE(IsFullDeck(deck));
        ASSERT_GE(BTool::DealPoints(EvenPositions(deck)), 8) << "deal " << n;
    }
    // Weak hands came up and were dealt again.
    EXPECT_NE(std::find(ctx->captured.begin(), ctx->captured.end(), "Reshuffle"),
              ctx->captured.end());
}

TEST(BTool, DealPointsCountOnlyTheLongestSuit) {
    struct Case {
        const char* what;
        CardList hand;
        int points;
    };
    // The longest suit adds 2 for each card beyond four. Six spades with ace and queen make 4 + 2
    // + 2 x 2 = 10, a lone jack with two five-card suits makes 1 + 2 = 3, and seven clubs without
    // honours make 3 x 2 = 6.
    const Case cases[] = {
        {"6 HCP and six spades",
         Cards({I_SA, I_SQ, I_S5, I_S4, I_S3, I_S2, I_H2, I_H3, I_H4, I_D2, I_D3, I_C2, I_C3}), 10},
        {"4-3-3-3, 10 HCP",
         Cards({I_SA, I_SK, I_S2, I_S3, I_HQ, I_HJ, I_H2, I_D2, I_D3, I_D4, I_C2, I_C3, I_C4}), 10},
        {"two five-card suits add 2 once",
         Cards({I_SJ, I_S2, I_S3, I_S4, I_S5, I_H2, I_H3, I_H4, I_H5, I_H6, I_D2, I_D3, I_C2}), 3},
        {"seven clubs",
         Cards({I_C2, I_C3, I_C4, I_C5, I_C6, I_C7, I_C8, I_D2, I_D3, I_H2, I_H3, I_S2, I_S3}), 6},
    };
    for (const Case& c : cases) EXPECT_EQ(BTool::DealPoints(c.hand), c.points) << c.what;
    // The lengths come in the order clubs, diamonds, hearts, spades.
    EXPECT_EQ(BTool::GetHandLen(cases[0].hand), (std::array<int, 4>{2, 2, 3, 6}));
}

TEST(BTool, SortOrders) {
    Platform::ScopedContext ctx;
    const CardList deck = DealFromContext(true, 0, 99);
    // Builds the expected order: the suits as listed, each from two up to ace.
    auto run = [](std::initializer_list<SUIT> suits) {
        CardList out;
        for (SUIT s : suits)
            for (int n = N_2; n <= N_A; ++n) out.emplace_back(s, static_cast<CARDNO>(n));
        return out;
    };
    const CardList alternating = run({S_DIAMOND, S_CLUB, S_HEART, S_SPADE});
    const CardList plain = run({S_CLUB, S_DIAMOND, S_HEART, S_SPADE});

    CardList hand = deck;
    // The first flag chooses ascending order, the second puts the suits in alternating colours.
    // Each call sorts what the last one left, so the result must not depend on the order coming
    // in.
    BTool::SortHandCard(hand, true, true);
    EXPECT_EQ(hand, alternating);
    BTool::SortHandCard(hand, false, true);
    EXPECT_EQ(hand, CardList(alternating.rbegin(), alternating.rend()));
    BTool::SortHandCard(hand, true, false);
    EXPECT_EQ(hand, plain);

    CardList original = deck;
    // Unlike SortHandCard, this returns a sorted copy, and the deck passed in must keep its order.
    EXPECT_EQ(BTool::SortNewHandCard(original, false, false),
              CardList(plain.rbegin(), plain.rend()));
    EXPECT_EQ(original, deck);
}
