// The opponent's exchange-phase choices on hand-worked positions: the
// branches of the follow (win with the cheapest winner or lose with the
// chosen loser), the discard values, the level 0/1 lead's preference and
// its percent and rank modes, and the expert's lead scores, with the exact
// debug lines.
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

TEST_F(AuditExchange, FollowRuffsTheBestOpenCardUnlessTheHumanIsFreshlyVoid) {
    // The open ace of diamonds is the best live diamond; the human, who led
    // a club, showed out of diamonds this many hidden cards ago.
    struct Case {
        int diamondVoidAge;
        const char* expected;
    };
    const Case cases[] = {{0, "S9"}, {2, "DT"}, {3, "S9"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "void age " << c.diamondVoidAge);
        Level(1);
        TandorAI::RecVoid(S_DIAMOND, c.diamondVoidAge);
        Exchange(B_2S, 20, C("DA"));
        g().LeadCard = ME;
        g().PlayedCard_My = C("C5");
        TandorAI::RecCard(C("C5"), 0);
        g().OppoHand = Cards("S9 HA HK HQ HJ HT H9 H8 H7 DK DQ DJ DT");
        g().PlayableList.clear();
        EXPECT_EQ(TandorAI::AI_GetNextPlayCard(), C(c.expected));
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
        // A card within 0.2 of the target is led as it is.
        {"near the target", 1, 0, "SA SK SQ SJ ST S9 S8 DJ D3 D2 C3 C2 H2", "DJ", nullptr},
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

TEST_F(AuditExchange, LeadPreferenceByOpenCard) {
    // The preference value and its target percent, read from the target line.
    const char* const hand = "SA SK SQ SJ DA DK DQ CA CK CQ CJ H9 H8";
    const char* const lowHeart = "SA SK SQ SJ DA DK DQ CA CK CQ CJ H9 H2";
    const char* const noHearts = "SA SK SQ SJ DA DK DQ D2 CA CK CQ CJ C2";
    const char* const heartsGone = "H2 H3 H4 H5 H6 H7 HT HQ HK HA";  // HJ H9 H8 live
    struct Case {
        const char* what;
        int level;
        BID_NO contract;
        int stock;
        const char* open;
        const char* hand;
        const char* played;
        int heartVoidAge;
        const char* target;
    };
    const Case cases[] = {
        {"best live card", 0, B_1NT, 20, "HA", hand, "", 0, "target val: 4(0.2), "},
        {"second best", 0, B_1NT, 20, "HK", hand, "", 0, "target val: 3(0.35), "},
        {"third best", 0, B_1NT, 20, "HQ", hand, "", 0, "target val: 3(0.35), "},
        {"a jack", 0, B_1NT, 20, "HJ", hand, "", 0, "target val: 2(0.7), "},
        {"a nine, no trump", 0, B_1NT, 20, "D9", hand, "", 0, "target val: 2(0.7), "},
        {"a nine, suit contract", 0, B_2S, 20, "D9", hand, "", 0, "target val: 1(0.85), "},
        {"a seven", 0, B_1NT, 20, "H7", hand, "", 0, "target val: 1(0.85), "},
        {"a five, long stock", 0, B_1NT, 20, "H5", hand, "", 0, "target val: 2(0.7), "},
        {"a five, 12 left", 0, B_1NT, 12, "H5", hand, "", 0, "target val: 1(0.85), "},
        {"a five, 6 left", 0, B_1NT, 6, "H5", hand, "", 0, "target val: 0(0.9), "},
        {"a four above the lowest heart", 0, B_1NT, 20, "H4", lowHeart, "", 0,
         "target val: 0(0.9), "},
        {"a four, no hearts held", 0, B_1NT, 20, "H4", noHearts, "", 0, "target val: 1(0.85), "},
        {"a four, no hearts, 12 left", 0, B_1NT, 12, "H4", noHearts, "", 0, "target val: 0(0.9), "},
        {"human just void", 0, B_1NT, 20, "HJ", hand, "", 2, "target val: 1(0.85), "},
        {"human void long ago", 0, B_1NT, 20, "HJ", hand, "", 3, "target val: 2(0.7), "},
        {"three live hearts, beginner", 0, B_1NT, 20, "HJ", hand, heartsGone, 0,
         "target val: 4(0.2), "},
        {"three live hearts, advanced", 1, B_1NT, 20, "HJ", hand, heartsGone, 0,
         "target val: 3(0.35), "},
        {"trump with four better", 0, B_2S, 20, "ST", hand, "", 0, "target val: 5(0.15), "},
        {"low trump", 0, B_2S, 20, "S2", hand, "", 0, "target val: 4(0.15), "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Level(c.level);
        Played(c.played);
        TandorAI::RecVoid(S_HEART, c.heartVoidAge);
        Lead(c.contract, c.stock, c.open, c.hand);
        EXPECT_TRUE(LoggedContaining(c.target));
    }
}

TEST_F(AuditExchange, DiscardValues) {
    // The opponent cannot follow and holds no trumps: the discard values of
    // the suits' lowest (and, with more than four stock cards, second
    // lowest) cards decide.
    struct Case {
        const char* what;
        BID_NO contract;
        int stock;
        const char* cards;
        int heartVoidAge;
        const char* expected;
    };
    const Case cases[] = {
        // A singleton in a suit contract: 30 per rank of it, less 100.
        {"low singleton, suit contract", B_2S, 20, "H2 C8 C7 C6", 0, "H2"},
        {"low singleton, no trump", B_1NT, 20, "H2 C8 C7 C6", 0, "C6"},
        // A doubleton headed by a card of rank 1 is worth keeping.
        {"guarded king", B_1NT, 20, "DK D3 C8 C7 C6", 0, "C6"},
        // The human's fresh void makes its suit the one to throw.
        {"no void", B_1NT, 20, "C8 C7 C5 H8 H7 H6", 0, "C5"},
        {"human void in hearts", B_1NT, 20, "C8 C7 C5 H8 H7 H6", 1, "H6"},
        // The second lowest counts while more than four cards remain.
        {"long stock: the eight", B_1NT, 20, "CK C8 C2 HK HQ HJ", 0, "C8"},
        {"four left: the two", B_1NT, 4, "CK C8 C2 HK HQ HJ", 0, "C2"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Level(1);
        TandorAI::RecVoid(S_HEART, c.heartVoidAge);
        Exchange(c.contract, c.stock, C("SA"));
        g().OppoHand = Cards(c.cards);
        EXPECT_EQ(TandorAI::SelMin2ListCard(Cards(c.cards), false, true), C(c.expected));
    }
}

TEST_F(AuditExchange, ExpertLeadScores) {
    // Each position is scored by hand from the rules; the debug lines pin
    // the intermediate values.
    struct Case {
        const char* what;
        BID_NO contract;
        int stock;
        const char* open;
        const char* hand;
        const char* played;
        const char* humanHolds;
        const char* expected;
        std::vector<std::string> lines;
    };
    const char* const suitHand = "SA S4 S3 HK H8 H3 DK CQ C9 C7 C6 C3 C2";
    const char* const ntHand = "CA CK C4 D9 D8 H3 SQ S7 S6 S5 S4 S3 S2";
    const Case cases[] = {
        // The open queen behind the human's possible ace and the own king:
        // pv 3, target 100; the singleton king gains 50, cards above the
        // open card's rank pay 55 a rank.
        {"suit contract, near target",
         B_2S,
         12,
         "HQ",
         suitHand,
         "",
         "",
         "DK",
         {"I_HQ: preferval:3, cardrank:2, cardimp:2",
          "I_DK target:100, rank:112/100, scoreadj/suitadj:0/0, diff:12/0, absdiff:17",
          "I_HK target:100, rank:112/100, scoreadj/suitadj:0/0, diff:12/0, absdiff:67",
          "preferlist after sort: I_DK 17 I_HK 67"}},
        // Five diamonds left, three stock cards a suit: the human may be short.
        {"suit contract, human maybe short",
         B_2S,
         12,
         "HQ",
         suitHand,
         "D2 D3 D4 D5 D6 D7 D8 D9",
         "",
         "HK",
         {"player maybe short, 1 suitadj +100",
          "I_DK target:100, rank:112/100, scoreadj/suitadj:0/100, diff:12/0, absdiff:117",
          "preferlist after sort: I_HK 67 I_CQ 111"}},
        // An unwanted open two (pv 1, target 800, low-card target 100): the
        // singleton three of a suit whose top is far down costs 100 less.
        {"no trump, unwanted open card",
         B_1NT,
         10,
         "D2",
         ntHand,
         "",
         "",
         "H3",
         {"I_D2: preferval:1, cardrank:9, cardimp:0",
          ">I_CA target:100, rank:1100(0), scoreadj/suitadj:0/0, diff:1000, absdiff:1007",
          ">I_H3 target:100, rank:100(11), scoreadj/suitadj:0/-100, diff:0, absdiff:-100"}},
        // With 14 stock cards pv is 2 and the target 150.
        {"no trump, longer stock",
         B_1NT,
         14,
         "D2",
         ntHand,
         "",
         "",
         "C4",
         {"I_D2: preferval:2, cardrank:9, cardimp:0",
          ">I_C4 target:150, rank:200(10), scoreadj/suitadj:0/0, diff:50, absdiff:57",
          ">I_H3 target:150, rank:100(11), scoreadj/suitadj:0/60, diff:-50, absdiff:110"}},
        // An open trump (target 0): the best preferred score is 211, so the
        // plain-rank list leads the king, which the human's known ace beats.
        {"open trump, plain rank decides",
         B_2S,
         20,
         "SJ",
         "S3 S2 HK H7 H6 H5 CQ C8 C7 C4 DJ D9 D3",
         "",
         "HA",
         "HK",
         {"I_SJ: preferval:5, cardrank:3, cardimp:0",
          "I_HK target:0, rank:1212/100, scoreadj/suitadj:0/0, diff:1212/100, absdiff:1212",
          "I_CQ target:0, rank:211/200, scoreadj/suitadj:0/0, diff:211/200, absdiff:211"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Level(2);
        Played(c.played);
        for (const Card& k : Cards(c.humanHolds)) TandorAI::RecCard(k, 1);
        EXPECT_EQ(Lead(c.contract, c.stock, c.open, c.hand), C(c.expected));
        for (const std::string& line : c.lines) EXPECT_TRUE(Logged(line)) << line;
    }
}

TEST_F(AuditExchange, ExpertLeadWithTheTopTrumps) {
    // An open trump with the three better trumps in the opponent's hand (pv
    // 5, target 0). Each top trump adds 110 to the suit's adjustment; they
    // may be led only while the opponent holds at least half the live
    // trumps less one.
    struct Case {
        const char* what;
        const char* played;
        const char* expected;
        std::vector<std::string> lines;
    };
    const Case cases[] = {
        {"eleven live trumps",
         "S2 S3",
         "SA",
         {"I_SJ: preferval:5, cardrank:3, cardimp:4",
          "I_SA target:0, rank:13/0, scoreadj/suitadj:0/110, diff:13/0, absdiff:123",
          "preferlist after sort: I_SA 123 I_SK 232"}},
        // All trumps are skipped and every other card is a reserve.
        {"thirteen live trumps",
         "",
         "H4",
         {"I_SJ: preferval:5, cardrank:3, cardimp:4",
          "I_H4 target:0, rank:803/800, scoreadj/suitadj:0/0, diff:803/800, absdiff:803"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Level(2);
        Played(c.played);
        EXPECT_EQ(Lead(B_2S, 20, "SJ", "SA SK SQ S5 H6 H5 H4 D5 D4 D3 C4 C3 C2"), C(c.expected));
        for (const std::string& line : c.lines) EXPECT_TRUE(Logged(line)) << line;
    }
}
