// Whole boards played through the session's operations in the order the
// table page calls them, with simple legal choices for both seats. After
// every operation the cards must all be accounted for and the saved game
// must read back into a second session as the same state.
#include <gtest/gtest.h>

#include <array>
#include <vector>

#include "shell/config.hpp"
#include "shell/selection.hpp"
#include "shell/session_fixture.hpp"
#include "shell/tandor_ai.hpp"

using namespace Bridge::Base;

namespace {

class Boards : public SessionTest::QuietContext, public ::testing::WithParamInterface<int> {
  protected:
    int level = GetParam();
    TandorGame* g = nullptr;
    int ops = 0;

    void SetUp() override {
        SelectedLevel() = level;
        TandorAI::SetAILevel(level);
        g = &Tandor::GetSelectedSession();
        Config::SetDealType(1);
        Config::SetManualSeed(1000 * level + 17);
    }

    // Each of the 52 cards in exactly one place; a trick waiting for its
    // collection still owes its stock pair to the seats holding 12 cards.
    void CheckCards() {
        std::array<int, 53> seen{};
        for (const CardList* l : {&g->MyHand, &g->OppoHand, &g->TableCards, &g->PlayedCard}) {
            for (const Card& c : *l) ++seen[static_cast<size_t>(c.IDint())];
        }
        if (g->IsCollectionDue()) {
            for (SEAT s : {ME, OPPO}) {
                if (g->IsCollectionDue(s))
                    ++seen[static_cast<size_t>(
                        (s == g->LastRoundWin ? g->cardShow : g->cardHide).IDint())];
            }
        }
        EXPECT_EQ(seen[0], 0);
        for (size_t id = 1; id <= 52; ++id)
            ASSERT_EQ(seen[id], 1) << "card " << Name(static_cast<CARDID>(id));
    }

    void RoundTrip() {
        TandorGame copy;
        // Between boards a saved game continues only a round held in memory.
        if (g->PlayState == TandorGame::WAIT_START) {
            if (g->ResultHistory.empty()) {
                EXPECT_FALSE(Tandor::SessionIO(level).LoadState(copy));
                return;
            }
            copy.ResultHistory.resize(1);
        }
        const std::string record = TandorAI::playDataRec().GetString();
        ASSERT_TRUE(Tandor::SessionIO(level).LoadState(copy));
        SessionTest::ExpectSameStored(*g, copy, "after operation " + std::to_string(ops));
        // The opponent's record travels in the saved game too.
        EXPECT_EQ(TandorAI::playDataRec().GetString(), record) << "after operation " << ops;
    }

    void AfterOp() {
        ++ops;
        CheckCards();
        RoundTrip();
    }

    Card Choose(SEAT seat) const {
        const CardList& hand = seat == ME ? g->MyHand : g->OppoHand;
        return g->PlayableList.empty() ? hand.front() : g->PlayableList.front();
    }

    // The dealer's calls and the answers, by pattern; the auction ends with
    // a pass (or 7NT) once a pattern runs out.
    static std::vector<BID_NO> Pattern(int board) {
        switch (board % 6) {
            case 0:
                return {B_PASS, B_PASS};
            case 1:
                return {B_1C, B_PASS};
            case 2:
                return {B_PASS, B_3NT, B_PASS};
            case 3:
                return {B_1H, B_2C, B_4S, B_PASS};
            case 4:
                return {B_2D, B_7NT};
            default:
                return {B_1NT, B_2S, B_PASS};
        }
    }
};

TEST_P(Boards, WholeBoardsKeepEveryCardAndSaveFaithfully) {
    SEAT expectedDealer = ME;
    for (int board = 0; board < 30; ++board) {
        SCOPED_TRACE("board " + std::to_string(board));
        // The table page's start of a board.
        size_t n = g->ResultHistory.size();
        if (static_cast<int>(n) == Config::GetSessionBoard()) {
            g->PX_ClearState();
            n = 0;
        } else if (n > 0) {
            g->VulStat = g->ResultHistory.back().NextBoardVul;
        }
        if (n == 0) {
            expectedDealer = ME;
        }
        if (n > 0)
            g->P0X_NextHand();
        else
            g->P0_SetStart();
        Tandor::AssignCard(*g, (2 - level) * 4);
        AfterOp();
        ASSERT_EQ(g->Dealer, expectedDealer);
        ASSERT_EQ(g->PlayTurn, expectedDealer);
        ASSERT_EQ(g->SetNextState(TandorGame::ASSIGN_CARD), TandorGame::BID_CARD);

        int ended = 0;
        for (BID_NO bid : Pattern(board)) {
            ended = g->P2_Bid(bid, g->GetTurn());
            ASSERT_GE(ended, 0);
            AfterOp();
            if (ended == 1) break;
        }
        ASSERT_EQ(ended, 1);
        if (g->Contract == B_PASS) {
            ASSERT_EQ(g->PlayState, TandorGame::WAIT_START);
            ASSERT_EQ(g->ResultHistory.size(), n);
            continue;  // the same dealer deals again
        }
        ASSERT_GE(g->Contract, B_1C);
        SEAT declarer = g->Declarer;
        ASSERT_EQ(g->SetNextState(TandorGame::BID_CARD), TandorGame::PLAY_TABLECARD);

        int exchangeTricks = 0;
        while (!g->WaitToNextState()) {
            ASSERT_EQ(g->MyHand.size(), 13u);
            ASSERT_EQ(g->OppoHand.size(), 13u);
            ASSERT_LT(exchangeTricks, 13);
            Card open = g->P3_1_GetOpenTableCard();
            for (int k = 0; k < 2; ++k) {
                SEAT s = g->GetTurn();
                ASSERT_TRUE(g->P3_2_PlayCard(Choose(s), s));
                AfterOp();
            }
            ASSERT_TRUE(g->IsTurnFinish());
            SEAT winner = g->LastRoundWin;
            g->ClearTurnFinish();
            Card mine = g->P3_3_GetCard(ME);
            AfterOp();
            Card theirs = g->P3_3_GetCard(OPPO);
            AfterOp();
            EXPECT_EQ(winner == ME ? mine : theirs, open);
            EXPECT_EQ(g->GetTurn(), g->TableCards.empty() ? OtherSeat(declarer) : winner);
            ++exchangeTricks;
        }
        ASSERT_EQ(exchangeTricks, 13);
        ASSERT_EQ(g->PlayHistory.size(), 52u);
        ASSERT_EQ(g->SetNextState(TandorGame::PLAY_TABLECARD), TandorGame::PLAY_CARD);

        int playTricks = 0;
        while (!g->WaitToNextState()) {
            ASSERT_EQ(g->MyHand.size(), g->OppoHand.size());
            ASSERT_LT(playTricks, 13);
            g->P3_4_0_GetPlayableList();
            for (int k = 0; k < 2; ++k) {
                SEAT s = g->GetTurn();
                ASSERT_TRUE(g->P4_PlayCard(Choose(s), s));
                AfterOp();
            }
            ++playTricks;
        }
        ASSERT_EQ(playTricks, 13);
        EXPECT_EQ(g->nDeclarerWinTrick + g->nDefenderWinTrick, 13);
        EXPECT_EQ(g->PlayHistory.size(), 78u);
        EXPECT_TRUE(g->MyHand.empty() && g->OppoHand.empty());

        ASSERT_EQ(g->SetNextState(TandorGame::PLAY_CARD), TandorGame::SCORE_DETAIL);
        bool roundDone = g->P5_CountScore();
        AfterOp();
        EXPECT_EQ(roundDone, g->ResultHistory.size() == 4u);
        EXPECT_EQ(g->ResultHistory.back().ResultTrick, g->nDeclarerWinTrick);
        g->P6_WaitStart();
        AfterOp();
        expectedDealer = OtherSeat(expectedDealer);
    }
}

INSTANTIATE_TEST_SUITE_P(Levels, Boards, ::testing::Values(0, 1, 2));

}  // namespace
