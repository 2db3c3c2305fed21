/*
 * Checks which card the opponent leads at AI level 2 and the scores behind that choice. Each test
 * sets up the contract, the open card and the hand, records what is known of the human's cards or
 * void suits, and then compares the led card with the captured log lines. The log texts are
 * matched literally, so a change to their wording or numbers in the AI breaks these tests.
 */
#include "ai_fixture.hpp"

using namespace AITest;

// Level 2 is set before a test body records any voids, and Lead does not set it again.
class AIExpertLead : public AIFixture {
  protected:
    void SetUp() override {
        AIFixture::SetUp();
        Level(2);
    }
    Card Lead(BID_NO contract, int stock, const char* open, const char* hand) {
        Exchange(contract, stock, C(open));
        g().LeadCard = OPPO;
        g().OppoHand = Cards(hand);
        // Drops earlier lines, so the checks see only the log of this one decision.
        ctx->captured.clear();
        return TandorAI::AI_GetNextPlayCard();
    }
};

TEST_F(AIExpertLead, CardImportance) {
    struct Case {
        const char* what;
        const char* oppo;
        const char* played;
        const char* humanHolds;
        const char* card;
        int expected;
    };
    // An empty column records nothing. With no spades in hand, the nine has A K Q J T above it and
    // scores 5, while the two has twelve cards above it and stops at 9.
    const Case cases[] = {
        {"ace, king in hand", "SK H2", "", "", "SA", 20},
        {"ace, nothing known", "H2", "", "", "SA", 0},
        {"five better live cards", "H2", "", "", "S9", 5},
        {"capped at 9", "H2", "", "", "S2", 9},
        {"run outnumbers the rest", "SA SK", "SJ ST S9 S8 S7 S6 S5 S4 S3 S2", "", "SQ", 9},
        {"two known above", "SA SK", "", "", "SQ", 42},
        {"human known above", "H2", "", "SA", "SK", 21},
        {"up two and down", "SJ", "", "SA", "SQ", 32},
        {"up two only", "H2", "", "SA", "SQ", 12},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Level(2);
        Exchange(B_1NT, 20, C(c.card));
        g().OppoHand = Cards(c.oppo);
        Played(c.played);
        // The 1 records a card as held by the human, while Played passes 0 for a card that is
        // gone.
        for (const Card& k : Cards(c.humanHolds)) TandorAI::RecCard(k, 1);
        EXPECT_EQ(TandorAI::CardImportance(C(c.card)), c.expected);
    }
}

TEST_F(AIExpertLead, OpenTrumpAimsForTheBestCard) {
    // Spades are trumps and three live trumps are above the open jack: pv 5,
    // target 0. The hearts K Q J T 9 all rank 1 (behind the live ace).
    const Card led = Lead(B_2S, 20, "SJ", "HK HQ HJ HT H9 D5 D4 D3 D2 C5 C4 C3 C2");
    EXPECT_TRUE(Logged("I_SJ: preferval:5, cardrank:3, cardimp:0"));
    // The nine's 108 equals 100 for rank 1 plus its CARDNO of 8, and the ten's 109 fits its CARDNO
    // of 9. The nine is thus nearest to target 0 and is led.
    EXPECT_TRUE(
        Logged("I_H9 target:0, rank:108/100, scoreadj/suitadj:0/0, diff:108/100, absdiff:108"));
    EXPECT_TRUE(Logged("preferlist after sort: I_H9 108 I_HT 109"));
    EXPECT_EQ(led, C("H9"));
}

TEST_F(AIExpertLead, SuitContractSkipsSuitsTheHumanMayBeVoidIn) {
    // The hand and open card are those of the test above, so the heart void alone turns the lead
    // away from H9.
    TandorAI::RecVoid(S_HEART, 3);
    const Card led = Lead(B_2S, 20, "SJ", "HK HQ HJ HT H9 D5 D4 D3 D2 C5 C4 C3 C2");
    for (const char* h : {"I_HK", "I_HQ", "I_HJ", "I_HT", "I_H9"}) {
        EXPECT_TRUE(Logged(std::string(h) + ": player maybe void suit with preferval 5 skip")) << h;
    }
    // The reserve list decides: a two, clubs and diamonds tie.
    EXPECT_EQ(led.No(), N_2);
    EXPECT_NE(led.Suit(), S_HEART);
}

TEST_F(AIExpertLead, NoTrumpVoidAgeLowersEachCardOfTheSuit) {
    // The opponent's A K Q J rank 9 from the bottom, behind the human's 2 to 10.
    TandorAI::RecVoid(S_HEART, 3);
    Lead(B_1NT, 20, "D2", "HA HK HQ HJ S9 S8 S7 C9 C8 C7 D9 D8 D7");
    EXPECT_TRUE(Logged("I_D2: preferval:2, cardrank:9, cardimp:0"));
    // Target and rank are the same for all three hearts, but the adjustment falls by a further 90
    // with each one: -90, -180, -270. Without trumps the suit is marked down and not skipped.
    EXPECT_TRUE(LoggedContaining(">I_HA target:150, rank:900(0), scoreadj/suitadj:-90/0,"));
    EXPECT_TRUE(LoggedContaining(">I_HK target:150, rank:900(0), scoreadj/suitadj:-180/0,"));
    EXPECT_TRUE(LoggedContaining(">I_HQ target:150, rank:900(0), scoreadj/suitadj:-270/0,"));
}

TEST_F(AIExpertLead, EveryCardSkippedLeadsLowOfTheLongestSideSuit) {
    // The hand holds no spades, so voids in the other three suits rule out all thirteen cards. The
    // fallback takes the longest suit, six hearts against four clubs and three diamonds, and leads
    // its lowest card, H9.
    for (SUIT s : {S_CLUB, S_DIAMOND, S_HEART}) TandorAI::RecVoid(s, 2);
    const Card led = Lead(B_2S, 20, "D2", "HA HK HQ HJ HT H9 D9 D8 D7 C9 C8 C7 C6");
    EXPECT_EQ(led, C("H9"));
    EXPECT_TRUE(Logged("every card skipped, lead I_H9"));
}
