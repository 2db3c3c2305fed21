#include <random>

#include "ai/opponent.hpp"
#include "ai_fixture.hpp"

using namespace AITest;

class AIPlay : public AIFixture {
  protected:
    void Play(BID_NO contract, const char* oppo, const char* mine) {
        g().PlayState = TandorGame::PLAY_CARD;
        g().Contract = contract;
        g().OppoHand = Cards(oppo);
        g().MyHand = Cards(mine);
        g().PlayableList.clear();
    }
    // The human has led `led` (already out of MyHand).
    Card Follow(const char* led) {
        g().LeadCard = ME;
        g().PlayedCard_My = C(led);
        TandorAI::RecCard(C(led), 0);
        g().PlayableList = TandorGame::GetPlayableList(C(led), g().OppoHand);
        ctx->captured.clear();
        return TandorAI::AI_GetNextPlayCard();
    }
    Card Lead() {
        g().LeadCard = OPPO;
        ctx->captured.clear();
        return TandorAI::AI_GetNextPlayCard();
    }
};

TEST_F(AIPlay, EntryPointByPhase) {
    for (int level : {0, 1, 2}) {
        Level(level);
        Play(B_3NT, "D7", "H2");
        EXPECT_EQ(Lead(), C("D7")) << "level " << level;
        EXPECT_EQ(Follow("H2"), C("D7")) << "level " << level;
    }
    g().PlayState = TandorGame::BID_CARD;
    EXPECT_TRUE(TandorAI::AI_GetNextPlayCard().IsNone());
}

TEST_F(AIPlay, QuickWinStopper) {
    struct Case {
        const char* defence;
        const char* attack;
        int expected;
    };
    const Case cases[] = {
        {"SQ S7 S3", "SA SK S5", 21}, {"SA S2", "SK SQ", 1}, {"", "SA", 0}, {"SA", "", 0},
        {"S2", "SA SK SQ", 10},     // only as many attacking cards as defending ones count
        {"SK SQ", "SA SJ S2", 11},  // the ace wins, the jack is stopped by the king
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.attack << " against " << c.defence);
        EXPECT_EQ(TandorAI::GetQuickWinStopper(Cards(c.defence), Cards(c.attack)), c.expected);
        EXPECT_EQ(Opponent::QuickWinStopperMasks(AIMask::Of(Cards(c.defence))[S_SPADE],
                                                 AIMask::Of(Cards(c.attack))[S_SPADE]),
                  c.expected);
    }
    // The suit masks give what the lists give, on random splits of a suit.
    std::mt19937 rng(3);
    for (int round = 0; round < 5000; ++round) {
        const uint32_t bits = rng();
        CardList defence;
        CardList attack;
        for (int n = N_2; n <= N_A; ++n) {
            const uint32_t b = (bits >> (2 * (n - 1))) & 3u;
            if (b == 1) defence.emplace_back(S_HEART, static_cast<CARDNO>(n));
            if (b == 2) attack.emplace_back(S_HEART, static_cast<CARDNO>(n));
        }
        ASSERT_EQ(Opponent::QuickWinStopperMasks(AIMask::Of(defence)[S_HEART],
                                                 AIMask::Of(attack)[S_HEART]),
                  TandorAI::GetQuickWinStopper(defence, attack))
            << "round " << round;
    }
}

TEST_F(AIPlay, Follows) {
    struct Case {
        int level;
        BID_NO contract;
        const char* oppo;
        const char* mine;
        const char* led;
        const char* expected;
    };
    const Case cases[] = {
        // Level 0 discard: the lowest of the suits' lowest cards.
        {0, B_3NT, "C8 C3 H7 H2", "D9 D8 D7", "DA", "H2"},
        // Equal ranks: clubs first.
        {0, B_3NT, "C8 C2 H7 H2", "D9 D8 D7", "DA", "C2"},
        // The cheapest winner.
        {1, B_3NT, "DA DK D4 C2", "D9 D8 S7", "DT", "DK"},
        // No winner: the lowest loser.
        {1, B_3NT, "D9 D4 D3 C2", "DK D8 S7", "DT", "D3"},
        // Void in the led suit with trumps: the cheapest trump.
        {1, B_4H, "HA H3 H2 C2", "DK D8 S7", "DT", "H2"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message()
                     << "level " << c.level << " " << c.oppo << " on " << c.led);
        Level(c.level);
        Play(c.contract, c.oppo, c.mine);
        EXPECT_EQ(Follow(c.led), C(c.expected));
    }
}

TEST_F(AIPlay, DiscardBySimulatedScore) {
    Level(1);
    // Keeping the club stopper against the human's clubs is worth more than
    // the heart length the human cannot beat.
    Play(B_3NT, "CK C2 H3 H2", "CA CQ D8");
    EXPECT_EQ(Follow("DK"), C("H2"));
    EXPECT_TRUE(Logged("Check discard..."));
    EXPECT_TRUE(Logged("discard I_C2 score: -4, danger: 0"));
    EXPECT_TRUE(Logged("discard I_H2 score: -3, danger: 0"));
    EXPECT_TRUE(Logged("Discard I_H2 score: -3"));
}

TEST_F(AIPlay, LevelOneLeadFromThreeCards) {
    struct Case {
        const char* oppo;
        const char* expected;
    };
    const Case cases[] = {{"SK SQ S5", "SK"}, {"SJ S7 S4", "S7"}, {"SA S7 S4 S3", "SA"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.oppo);
        Level(1);
        Play(B_3NT, c.oppo, "H2 H3 H4 H5");
        EXPECT_EQ(Lead(), C(c.expected));
    }
}

TEST_F(AIPlay, LeadScoresFeedThePreferences) {
    // Spade contract, the human without trumps: the advanced opponent scores
    // its trump suit 1 whatever its spades; the beginner counts them.
    struct Case {
        int level;
        int spadePref;
    };
    const Case cases[] = {{1, 1}, {0, 2 * 3 + 5 * 3 + 12 - N_A}};
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "level " << c.level);
        Level(c.level);
        Play(B_4S, "SA SK SQ H5 H4", "HA HK D5 D4 D3");
        Lead();
        EXPECT_EQ(TandorAI::playDataRec().GetSuitPref(S_SPADE), c.spadePref);
    }
    // An older preference: half of it plus half the new score.
    Level(0);
    Play(B_4S, "SA SK SQ H5 H4", "HA HK D5 D4 D3");
    TandorAI::playDataRec().suitpref[S_HEART] = 9;
    Lead();
    // Hearts: 2 x 2 + (12 - N_5) / 2 = 8; 9 / 2 + 8 / 2 = 8.
    EXPECT_EQ(TandorAI::playDataRec().GetSuitPref(S_HEART), 8);
}

TEST_F(AIPlay, ExpertSingleSuitEnding) {
    Level(2);
    Play(B_3NT, "DA DQ D5", "DK DJ D4");
    g().nDeclarerWinTrick = 6;
    g().nDefenderWinTrick = 4;
    EXPECT_EQ(Lead(), C("D5"));
    EXPECT_TRUE(Logged("QWin/Stopper:CDHS 0/0 1/3 0/0 0/0, 0/0 0/2 0/0 0/0"));
}

TEST_F(AIPlay, ExpertLeadCashesAndScores) {
    Level(2);
    // The human holds no diamonds: in no trump the safe suit is cashed.
    Play(B_3NT, "DA D5 S7 S6", "SA SK H9 H8");
    g().nDeclarerWinTrick = 5;
    g().nDefenderWinTrick = 4;
    EXPECT_EQ(Lead(), C("DA"));

    // Nothing to cash: each suit is scored and logged.
    Play(B_3NT, "SK S4 S3 HQ", "SA S6 S5 HA");
    EXPECT_EQ(Lead(), C("HQ"));
    EXPECT_TRUE(Logged("LeadCard score: S_HEART(9) S_SPADE(7) "));
}
