/*
 * Moves a level on by one board, with the number of results in ResultHistory choosing the path in
 * both the notice and the deal.
 */
#include "shell/board_sequencer.hpp"

#include "shell/config.hpp"
#include "shell/tandor.hpp"
#include "shell/tandor_ai.hpp"

namespace Bridge::Base {

NextBoardInfo PrepareNextBoard(TandorGame& g) {
    NextBoardInfo next;
    const int n = static_cast<int>(g.ResultHistory.size());
    if (n == Config::GetSessionBoard()) {
        g.PX_ClearState();
        next.newRound = true;
    } else if (n > 0) {
        g.VulStat = g.ResultHistory.back().NextBoardVul;
        // With three results kept this is board 4; with none, the default 1 stands.
        next.board = n + 1;
    }
    return next;
}

TandorGame::PLAY_STATE DealNextBoard(TandorGame& g) {
    if (!g.ResultHistory.empty())
        g.P0X_NextHand();
    else
        g.P0_SetStart();
    // The weaker the opponent, the closer in strength the two hands.
    return Tandor::AssignCard(g, (2 - TandorAI::GetAILevel()) * 4);
}

}  // namespace Bridge::Base
