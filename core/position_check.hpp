#pragma once
// Whether a saved game holds a position the rules can reach. The saved line
// keeps the deal (CardDeck), the calls and every card played or taken in
// order, so the board can be replayed from its deal; everything the game
// reads to go on (hands, stock, turn, leader, contract, the cards of the
// trick on the table, the wait flag) must agree with that replay. A position
// that does not is refused whole: the game could not go on from it (a hand
// one card short mid exchange waits for ever).
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "core/board_result.hpp"
#include "core/card.hpp"
#include "core/tandor_game.hpp"

namespace Bridge::Base {

// Everything a saved game holds, as read from its line.
struct SavedPosition {
    TandorGame::PLAY_STATE playState = TandorGame::WAIT_START;
    bool wait = false;
    std::vector<BoardResult> results;
    SEAT dealer = NONE, declarer = NONE;
    BID_NO contract = B_NONE, extraX = B_NONE;
    VULNERABLE vul = V_NONE;
    SEAT playTurn = NONE, leadCard = NONE, lastRoundWin = NONE;
    int32_t nDeclarer = 0, nDefender = 0;
    // PlayedCard_My, PlayedCard_Oppo, cardShow, cardHide, cardPlay0.
    std::array<Card, 5> cards;
    std::vector<BID_NO> bids;
    CardList playHistory;
    std::vector<int32_t> cardBy;
    CardList deck;
    CardList table, myHand, oppoHand, played;
    // The opponent's memory, a token its owner reads and checks.
    std::string rec;
};

// Empty when the position is reachable; otherwise the first reason it is not.
std::string WhyUnreachable(const SavedPosition& p);

}  // namespace Bridge::Base
