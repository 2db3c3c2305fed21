#include "shell/board_sequencer.hpp"

#include <gtest/gtest.h>

#include "shell/config.hpp"
#include "shell/scoped_game_context.hpp"
#include "shell/selection.hpp"
#include "shell/tandor.hpp"
#include "shell/tandor_ai.hpp"

using namespace Bridge::Base;

// The next board from each place a round can stand at: its number, whether a
// new round began, the vulnerability carried over, and who deals it.
TEST(BoardSequencer, NextBoardFromEachPointOfTheRound) {
    struct Case {
        int results;      // boards of the round already scored
        SEAT lastDealer;  // who dealt the last deal
        int board;        // the board announced
        bool newRound;
        VULNERABLE vul;  // after the deal
        SEAT dealer;     // of the new deal
    };
    const Case cases[] = {
        {0, ME, 1, false, V_NONE, ME},      // a fresh round, or its first board passed out
        {0, OPPO, 1, false, V_NONE, ME},    // a passed-out first board: the round starts again
        {1, ME, 2, false, V_PLAYER, OPPO},  // the dealer moves on, the vulnerability stays
        {2, OPPO, 3, false, V_PLAYER, ME},  // also after a passed-out board: it was a deal
        {3, ME, 4, false, V_PLAYER, OPPO},
        {4, OPPO, 1, true, V_NONE, ME},  // a full round: a new one
    };
    for (const Case& c : cases) {
        Shell::ScopedGameContext ctx;
        Config::SetDealType(1);
        Config::SetManualSeed(77);
        SelectedLevel() = 1;
        TandorAI::SetAILevel(1);
        TandorGame& g = Tandor::GetSelectedSession();
        g.P0_SetStart();
        for (int i = 0; i < c.results; ++i) {
            BoardResult r;
            r.NextBoardVul = V_PLAYER;
            g.ResultHistory.push_back(r);
        }
        g.Dealer = c.lastDealer;
        g.VulStat = V_AI;  // whatever the last board was played at

        const NextBoardInfo next = PrepareNextBoard(g);
        EXPECT_EQ(next.board, c.board) << c.results;
        EXPECT_EQ(next.newRound, c.newRound) << c.results;
        EXPECT_EQ(DealNextBoard(g), TandorGame::ASSIGN_CARD) << c.results;
        EXPECT_EQ(g.VulStat, c.vul) << c.results;
        EXPECT_EQ(g.Dealer, c.dealer) << c.results;
        EXPECT_EQ(g.CardDeck.size(), 52u);
        EXPECT_EQ(Config::GetManualSeed(), 78) << "the manual seed moves on with each deal";
    }
}
