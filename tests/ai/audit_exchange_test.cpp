// The opponent's exchange-phase choices on hand-worked positions: each
// branch of the follow (win with the cheapest winner or lose with the
// chosen loser) and the level 0/1 lead in its percent and rank modes, with
// the exact debug lines.
#include "ai_fixture.hpp"

using namespace AITest;

namespace {
// Fill-ups of a 13-card hand that hold no diamonds.
const char* const kNoDiamonds = "SA SK SQ SJ ST S9 HA HK HQ HJ HT";
}  // namespace

class AuditExchange : public AIFixture {
  protected:
    // The human has led `led`; it is out of play, as the session records it.
    Card Follow(int level, BID_NO contract, int stock, const char* open, const char* led,
                const std::string& hand) {
        Level(level);
        Exchange(contract, stock, C(open));
        g().LeadCard = ME;
        g().PlayedCard_My = C(led);
        TandorAI::RecCard(C(led), 0);
        g().OppoHand = Cards(hand);
        g().PlayableList = TandorGame::GetPlayableList(C(led), g().OppoHand);
        ctx->captured.clear();
        return TandorAI::AI_GetNextPlayCard();
    }
    Card Lead(BID_NO contract, int stock, const char* open, const char* hand) {
        Exchange(contract, stock, C(open));
        g().LeadCard = OPPO;
        g().OppoHand = Cards(hand);
        ctx->captured.clear();
        return TandorAI::AI_GetNextPlayCard();
    }
};

TEST_F(AuditExchange, FollowWinsOrLosesByTheOpenCardsRank) {
    struct Case {
        const char* what;
        BID_NO contract;
        int stock;
        const char* open;
        const char* led;
        std::string hand;
        const char* expected;
    };
    const std::string fill = kNoDiamonds;
    const Case cases[] = {
        // Open card not the best of its suit, the cheapest winner of its suit.
        {"open queen, ace would cost two ranks", B_1NT, 20, "DQ", "D5", "DA D3 " + fill, "D3"},
        {"open queen, king one rank", B_1NT, 20, "DQ", "D5", "DK D3 " + fill, "DK"},
        // A low open card is won only while the stock is long and the winner is low.
        {"open three, winner of rank 5", B_1NT, 20, "D3", "D4", "D9 D2 " + fill, "D9"},
        {"open three, eight cards left", B_1NT, 8, "D3", "D4", "D9 D2 " + fill, "D2"},
        {"open six", B_1NT, 20, "D6", "D4", "D9 D2 " + fill, "D2"},
        {"open three, winner too good", B_1NT, 20, "D3", "D4", "DA D2 " + fill, "D2"},
        // The winner is of another suit than the open card: by the two ranks.
        {"open heart queen, diamond ace", B_1NT, 20, "HQ", "D5",
         "DA D3 SA SK SQ SJ ST S9 CA CK CQ CJ CT", "D3"},
        {"open heart ten, diamond ten of the same rank", B_1NT, 20, "HT", "D5",
         "DT D3 SA SK SQ SJ ST S9 CA CK CQ CJ CT", "DT"},
        // The open card is a trump.
        {"open trump, winner not a trump", B_2S, 20, "S9", "D5",
         "DA D3 HA HK HQ HJ HT H9 CA CK CQ CJ CT", "DA"},
        {"open trump, ruff with the jack", B_2S, 20, "S9", "D5",
         "SQ SJ HA HK HQ HJ HT H9 CA CK CQ CJ C8", "C8"},
        {"open trump, ruff with the ten", B_2S, 20, "S9", "D5",
         "SQ ST HA HK HQ HJ HT H9 CA CK CQ CJ C8", "ST"},
        {"open trump, trump led, queen over a three", B_2S, 20, "S9", "S5",
         "SQ S3 HA HK HQ HJ HT H9 CA CK CQ CJ CT", "S3"},
        {"open trump, trump led, jack", B_2S, 20, "S9", "S5",
         "SJ S3 HA HK HQ HJ HT H9 CA CK CQ CJ CT", "SJ"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(Follow(1, c.contract, c.stock, c.open, c.led, c.hand), C(c.expected));
    }
}

TEST_F(AuditExchange, FollowRuffOrDiscardLogLines) {
    // Void in hearts with spades trumps: the three of trumps would win, but
    // the open king (the ace is out) is not worth a trump.
    const Card c = Follow(1, B_2S, 20, "DK", "H5", "S9 S3 DQ D7 D4 C8 C6 C5 C2 CA CK CQ CJ");
    EXPECT_EQ(c, C("D7"));
    EXPECT_TRUE(
        Logged("AI_GetTableCard_FollowCard:(I_DK) minwin-I_S3,min2lose-I_D7; openrank1, "
               "minwinrank11"));
    EXPECT_TRUE(Logged("SelMin2ListCard: I_D7 I_D4 A"));
}

TEST_F(AuditExchange, LeadPercentAndRankModes) {
    // No trump, the open heart ace (pv 4). Eight clubs are gone, so the club
    // ace is exactly at the target percent 0.2 (1 of 5 live clubs); by rank
    // the queen of diamonds (rank 2) is nearest the target rank 1.5.
    const char* const hand = "SA SK S5 DQ D4 CA CK HK HQ H7 H6 H2 D3";
    struct Case {
        int level;
        int stock;
        const char* expected;
        const char* targetLine;
    };
    const Case cases[] = {
        {0, 8, "CA", "target val: 4(0.2), candidate:I_CA(0), I_CA(0)"},
        {1, 10, "CA", "target val: 4(0.2), candidate:I_CA(0), I_CA(0)"},
        {1, 8, "DQ", "target val: 4(1.5), candidate:I_DQ(0.5), I_DQ(0.5)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "level " << c.level << " stock " << c.stock);
        Level(c.level);
        Played("C2 C3 C4 C5 C6 C7 C8 C9");
        EXPECT_EQ(Lead(B_1NT, c.stock, "HA", hand), C(c.expected));
        EXPECT_TRUE(Logged(c.targetLine));
        // The percent mode logs each card: its position, the card, both percents.
        EXPECT_EQ(Logged("5 I_CA: 0.2(0.2)"), c.stock > 8 || c.level == 0);
    }
}

TEST_F(AuditExchange, LeadFallsBackOnTheVoidSuitOrTheSingleton) {
    // Spades trumps, the open heart ace is wanted (pv 4, target 0.15), and
    // the low diamonds are far from it.
    struct Case {
        const char* what;
        int level;
        int clubVoidAge;
        const char* hand;
        const char* expected;
        const char* line;
    };
    const Case cases[] = {
        // The human showed out of clubs: the top of the club run is led.
        {"void suit", 1, 1, "SA SK SQ SJ ST S9 S8 CK CQ D4 D3 D2 H2", "CK",
         "target diff big, play player void suit"},
        // The beginner ignores the void and finds the king near the target.
        {"beginner", 0, 1, "SA SK SQ SJ ST S9 S8 CK CQ D4 D3 D2 H2", "CK", nullptr},
        // Nothing near the target and no void: the singleton.
        {"singleton", 1, 0, "SA SK SQ SJ ST S9 S8 C3 C2 D4 D3 D2 H2", "H2",
         "target diff big, play singleton suit"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Level(c.level);
        TandorAI::RecVoid(S_CLUB, c.clubVoidAge);
        EXPECT_EQ(Lead(B_2S, 20, "HA", c.hand), C(c.expected));
        if (c.line) {
            EXPECT_TRUE(Logged(c.line));
        }
        EXPECT_EQ(Logged("I_CK is player void suit with preferval 4 skip"),
                  c.clubVoidAge == 1 && c.level == 1);
    }
}

TEST_F(AuditExchange, SuitContractLeadsALowSingletonWhenTheOpenCardIsNotWanted) {
    // The open five of diamonds (pv 2 with a long stock): the singleton
    // seven of hearts goes at once, trumps are never led.
    for (int level : {0, 1}) {
        SCOPED_TRACE(::testing::Message() << "level " << level);
        Level(level);
        EXPECT_EQ(Lead(B_2S, 20, "D5", "SA SK SQ H7 CA CK CQ CJ CT D9 D8 D7 D6"), C("H7"));
        EXPECT_TRUE(Logged("play single card I_H7"));
    }
}
