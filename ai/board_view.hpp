#pragma once
// The board as one seat sees it, read-only: its own hand, the cards it may
// play, the card led to it, the stock's open card, the contract and the
// auction. The rules let the opponent's levels 1 and 2 play with the other
// hand face up: only an OpenBoardView shows it.
#include <vector>

#include "core/btool.hpp"
#include "core/card.hpp"
#include "core/tandor_game.hpp"

namespace Bridge::Base {

class BoardView {
  public:
    BoardView(const TandorGame& g, SEAT seat) : g_(g), seat_(seat) {}

    SEAT Seat() const { return seat_; }
    TandorGame::PLAY_STATE Phase() const { return g_.GetCurrentState(); }
    const CardList& Hand() const { return seat_ == ME ? g_.MyHand : g_.OppoHand; }
    // On the seat's turn: its cards of the led suit when it follows and
    // holds some, else its whole hand.
    const CardList& Playable() const { return g_.PlayableList.empty() ? Hand() : g_.PlayableList; }
    bool Leads() const { return g_.LeadCard == seat_; }
    // The card the other seat played to this trick.
    const Card& LedCard() const { return seat_ == ME ? g_.PlayedCard_Oppo : g_.PlayedCard_My; }
    Card OpenTableCard() const { return g_.GetOpenTableCard(); }
    int TableCardCount() const { return g_.GetTableCardCount(); }
    BID_NO Contract() const { return g_.Contract; }
    SUIT Trump() const { return BTool::BidSuit(g_.Contract); }
    const std::vector<BID_NO>& Bids() const { return g_.BidHistory; }
    int TricksPlayed() const { return g_.nDeclarerWinTrick + g_.nDefenderWinTrick; }

  protected:
    const TandorGame& g_;
    SEAT seat_;
};

class OpenBoardView : public BoardView {
  public:
    using BoardView::BoardView;
    const CardList& OtherHand() const { return seat_ == ME ? g_.OppoHand : g_.MyHand; }
};

}  // namespace Bridge::Base
