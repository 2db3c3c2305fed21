#pragma once
// The order of a level's boards, as the table page and the screenless
// drivers both run it: the board notice (a full round starts a new one,
// otherwise the vulnerability carries over from the last result), then the
// deal (once the round has a result, every deal moves the dealer on, a
// passed-out board included; before that the round starts afresh with ME
// dealing), with the deal type and the strength limit of the level.
#include "core/tandor_game.hpp"

namespace Bridge::Base {

struct NextBoardInfo {
    int board = 1;          // 1-based within the round
    bool newRound = false;  // the session's full round was cleared for this board
};

// At WAIT_START, before the board notice.
NextBoardInfo PrepareNextBoard(TandorGame& g);

// Deals the board the notice announced, with the opponent's current level.
TandorGame::PLAY_STATE DealNextBoard(TandorGame& g);

}  // namespace Bridge::Base
