#include <set>

#include "ai_fixture.hpp"

using namespace AITest;

class AIExchange : public AIFixture {
  protected:
    // The human has led `led`; the opponent follows from `hand`.
    Card Follow(BID_NO contract, int stock, const char* open, const char* led, const char* hand) {
        Exchange(contract, stock, C(open));
        g().LeadCard = ME;
        g().PlayedCard_My = C(led);
        g().OppoHand = Cards(hand);
        g().PlayableList = TandorGame::GetPlayableList(C(led), g().OppoHand);
        ctx->captured.clear();
        return TandorAI::AI_GetNextPlayCard();
    }
};

TEST_F(AIExchange, OnePlayableCardIsPlayedWithoutALogLine) {
    Level(1);
    EXPECT_EQ(Follow(B_1NT, 20, "DA", "H5", "HK SA SK SQ SJ DK DQ DJ CA CK CQ CJ CT"), C("HK"));
    EXPECT_TRUE(ctx->captured.empty());
}

TEST_F(AIExchange, Follows) {
    struct Case {
        const char* what;
        BID_NO contract;
        int stock;
        const char* open;
        const char* led;
        const char* hand;
        const char* expected;
    };
    const char* const voidInHearts = "CA CK CQ CJ C5 DA DK DQ DJ D2 SA SK SQ";
    const Case cases[] = {
        // Discards: a five to eight of a long suit early, the two late.
        {"early discard", B_1NT, 20, "DT", "H3", voidInHearts, "C5"},
        {"late discard", B_1NT, 6, "DT", "H3", voidInHearts, "D2"},
        // Losers only: the second lowest while seven or more cards remain.
        {"losers early", B_1NT, 20, "D5", "HA", "HT H7 H3 SA SK SQ SJ ST DK DQ DJ CA CK", "H7"},
        {"losers late", B_1NT, 6, "D5", "HA", "HT H7 H3 SA SK SQ SJ ST DK DQ DJ CA CK", "H3"},
        // The open ace is the best live diamond: no ruff with the ten of trumps...
        {"no ruff with ten", B_2S, 20, "DA", "C5", "ST HA HK HQ HJ HT H9 DK DQ DJ DT D9 D8", "D8"},
        // ...but a low trump takes it.
        {"ruff with nine", B_2S, 20, "DA", "C5", "S9 HA HK HQ HJ HT H9 DK DQ DJ DT D9 D8", "S9"},
        // Following in trumps for a best open card: win.
        {"overtake in trumps", B_2S, 20, "DA", "S5", "SK S2 HA HK HQ HJ HT H9 DK DQ DJ DT D9",
         "SK"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Level(1);
        EXPECT_EQ(Follow(c.contract, c.stock, c.open, c.led, c.hand), C(c.expected));
    }
}

TEST_F(AIExchange, SecondLowestLogLine) {
    Level(0);
    Follow(B_1NT, 20, "D5", "HA", "HT H7 H3 SA SK SQ SJ ST DK DQ DJ CA CK");
    EXPECT_TRUE(Logged("SelMin2ListCard: I_H7 I_H3 A"));
}

TEST_F(AIExchange, LeadFromThirteenTrumpsIsRandomButNeverTheLastCard) {
    for (int level : {0, 1}) {
        Level(level);
        ctx->random().InitState(7);
        Exchange(B_2S, 20, C("H5"));
        g().LeadCard = OPPO;
        g().OppoHand = Cards("SA SK SQ SJ ST S9 S8 S7 S6 S5 S4 S3 S2");
        std::set<int> led;
        for (int i = 0; i < 300; ++i) {
            const Card c = TandorAI::AI_GetNextPlayCard();
            ASSERT_NE(c, C("S2"));
            ASSERT_EQ(c.Suit(), S_SPADE);
            led.insert(c.IDint());
        }
        EXPECT_EQ(led.size(), 12u) << "level " << level;
        EXPECT_TRUE(Logged("No candidate! voididx:-1, voids:-1"));
    }
}

TEST_F(AIExchange, LeadModesByLevelAndStock) {
    // The percent mode logs each card it measures ("0 I_HA: ..."); the rank
    // mode does not. The void-suit rule (level 1 only) logs its skip.
    struct Case {
        int level;
        int stock;
        bool percentLines;
        bool voidRule;
    };
    const Case cases[] = {
        {0, 8, true, false},
        {0, 20, true, false},
        {1, 10, true, true},
        {1, 8, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "level " << c.level << " stock " << c.stock);
        Level(c.level);
        TandorAI::RecVoid(S_CLUB, 1);  // the human has shown out of clubs
        Exchange(B_1NT, c.stock, C("D4"));
        g().LeadCard = OPPO;
        g().OppoHand = Cards("SA SK SQ HA HK HQ HJ DK DQ CA CK CQ C2");
        ctx->captured.clear();
        const Card led = TandorAI::AI_GetNextPlayCard();
        EXPECT_TRUE(std::find(g().OppoHand.begin(), g().OppoHand.end(), led) != g().OppoHand.end());
        EXPECT_EQ(LoggedContaining(" I_SA: "), c.percentLines);
        EXPECT_EQ(LoggedContaining("is player void suit with preferval"), c.voidRule);
    }
}
