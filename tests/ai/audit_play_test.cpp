// The opponent's trick-play choices on hand-worked positions: the expert's
// duck with three cards left, the lead preferences of a suit it no longer
// holds, and the expert's lead scores with their debug lines.
#include "ai_fixture.hpp"

using namespace AITest;

class AuditPlay : public AIFixture {
  protected:
    void Play(BID_NO contract, const char* oppo, const char* mine) {
        g().PlayState = TandorGame::PLAY_CARD;
        g().Contract = contract;
        g().OppoHand = Cards(oppo);
        g().MyHand = Cards(mine);
        g().PlayableList.clear();
    }
    // The human has led `led`; `mine` above no longer holds it.
    Card Follow(const char* led) {
        g().LeadCard = ME;
        g().PlayedCard_My = C(led);
        TandorAI::RecCard(C(led), 0);
        g().PlayableList = TandorGame::GetPlayableList(C(led), g().OppoHand);
        ctx->captured.clear();
        return TandorAI::AI_GetNextPlayCard();
    }
    Card Lead(int tricksPlayed) {
        g().LeadCard = OPPO;
        g().nDeclarerWinTrick = tricksPlayed;
        g().nDefenderWinTrick = 0;
        ctx->captured.clear();
        return TandorAI::AI_GetNextPlayCard();
    }
};

TEST_F(AuditPlay, ExpertDucksToTakeTheLastTwoTricks) {
    // Three spades each; the human leads the king from K Q 3. Ducking with
    // the two leaves A 5 over Q 3: the opponent takes both last tricks,
    // where the ace now would give the human two.
    struct Case {
        int level;
        const char* mine;
        const char* expected;
    };
    const Case cases[] = {
        {2, "SQ S3", "S2"},
        {1, "SQ S3", "SA"},  // the duck is the expert's alone
        {2, "S4 S3", "SA"},  // the human's cards do not stop A-less 5 2
        {2, "SQ H3", "SA"},  // the human holds only one more spade
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "level " << c.level << " against " << c.mine);
        Level(c.level);
        Play(B_3NT, "SA S5 S2", c.mine);
        EXPECT_EQ(Follow("SK"), C(c.expected));
    }
}

TEST_F(AuditPlay, LeadNeverChoosesASuitNoLongerHeld) {
    // Clubs kept a high preference from earlier leads, but the opponent has
    // none left: it leads from the hearts it holds (the middle of three).
    for (int level : {0, 1}) {
        SCOPED_TRACE(::testing::Message() << "level " << level);
        Level(level);
        Play(B_3NT, "HK H5 H4", "DA D2 D3");
        TandorAI::playDataRec().suitpref[S_CLUB] = 40;
        EXPECT_EQ(Lead(10), C("H5"));
        EXPECT_EQ(TandorAI::playDataRec().GetSuitPref(S_HEART), 6);
        EXPECT_EQ(TandorAI::playDataRec().GetSuitPref(S_CLUB), 40);
    }
}

TEST_F(AuditPlay, ExpertLeadClearsTrumpsOrCreatesASuit) {
    struct Case {
        const char* what;
        const char* oppo;
        const char* mine;
        const char* expected;
        std::vector<std::string> lines;
    };
    const Case cases[] = {
        // The human is void in hearts but holds two trumps: draw them first.
        {"clear trump",
         "SK S5 S2 H7 H3 D5",
         "SA S3 CK CQ C2 D9",
         "SK",
         {"QWin/Stopper:CDHS 0/0 0/0 0/0 0/1, 0/0 1/1 0/0 1/1", "clear trump",
          "LeadCard score: S_DIAMOND(10) S_HEART(15) S_SPADE(20) "}},
        // The human has no trumps and one heart fewer: hearts are set up with
        // the second card, the scores of 10 losing to the create value 15.
        {"create suit",
         "SA S3 HK H7 H5 H4",
         "HA HQ H3 D9 D8 C2",
         "H7",
         {"QWin/Stopper:CDHS 0/0 0/0 0/2 0/0, 0/0 0/0 1/2 0/0", "try create suit S_HEART",
          "LeadCard score: S_HEART(10) S_SPADE(10) "}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Level(2);
        Play(B_4S, c.oppo, c.mine);
        EXPECT_EQ(Lead(7), C(c.expected));
        for (const std::string& line : c.lines) EXPECT_TRUE(Logged(line)) << line;
    }
}
