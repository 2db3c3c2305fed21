#pragma once
// One game session: the board in play at one level, its phase machine, and
// the results of the round so far. A value: a copy is a board to look ahead
// on, reporting to no one until it is given a listener of its own.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "core/board_listener.hpp"
#include "core/board_result.hpp"
#include "core/card.hpp"
#include "core/deal_random.hpp"

namespace Bridge::Base {

// Who played or took each card of a session's PlayHistory. A played card:
// ME or OPPO. A card taken from the stock: OPPO's codes have bit 0 set, the
// face-up card's bit 1. The saved game and the board records store the
// numbers.
enum class CardByCode : int32_t { ME = 0, OPPO = 1, ME_SHOWN = 2, OPPO_SHOWN = 3 };

// The code of a stock card taken by OPPO (or ME), face up (or hidden).
constexpr CardByCode TakenCode(bool byOppo, bool shown) {
    return static_cast<CardByCode>((byOppo ? 1 : 0) + (shown ? 2 : 0));
}
// A face-up stock card's code.
constexpr bool IsShownCard(CardByCode c) {
    return (static_cast<int32_t>(c) & 2) != 0;
}
// The codes as the numbers stored, and back (numbers from 0 to 3).
inline std::vector<int32_t> CardByNumbers(const std::vector<CardByCode>& codes) {
    std::vector<int32_t> out;
    out.reserve(codes.size());
    for (CardByCode c : codes) out.push_back(static_cast<int32_t>(c));
    return out;
}
inline std::vector<CardByCode> CardByCodes(const std::vector<int32_t>& numbers) {
    std::vector<CardByCode> out;
    out.reserve(numbers.size());
    for (int32_t n : numbers) out.push_back(static_cast<CardByCode>(n));
    return out;
}

class TandorGame {
  public:
    enum PLAY_STATE : int32_t {
        WAIT_START = 0,
        ASSIGN_CARD = 1,
        BID_CARD = 2,
        PLAY_TABLECARD = 3,
        PLAY_CARD = 4,
        SCORE_DETAIL = 5,
    };

    // Boards in a round.
    static constexpr int kRoundBoards = 4;

    PLAY_STATE PlayState = WAIT_START;
    std::vector<BoardResult> ResultHistory;
    SEAT Dealer = ME;
    SEAT Declarer = NONE;
    BID_NO Contract = B_NONE;
    BID_NO ExtraX = B_NONE;
    VULNERABLE VulStat = V_NONE;
    CardList CardDeck;
    CardList MyHand;
    CardList OppoHand;
    CardList TableCards;
    CardList PlayHistory;
    std::vector<CardByCode> CardBy;
    CardList PlayedCard;
    CardList PlayableList;
    Card PlayedCard_My;
    Card PlayedCard_Oppo;
    SEAT PlayTurn = NONE;
    SEAT LeadCard = NONE;
    SEAT LastRoundWin = NONE;
    std::vector<BID_NO> BidHistory;
    int32_t nDeclarerWinTrick = 0;
    int32_t nDefenderWinTrick = 0;
    Card cardShow;
    Card cardHide;
    Card cardPlay0;
    bool turn_finish = false;
    bool bWaitNextState = false;

    TandorGame() = default;

    // Where the board reports; nullptr: nowhere. A copy starts with none and
    // an assignment keeps the target's own.
    void SetListener(BoardListener* listener) { listener_.p = listener; }
    BoardListener* Listener() const { return listener_.p; }

    PLAY_STATE GetCurrentState() const { return PlayState; }
    bool WaitToNextState() const { return bWaitNextState; }
    void SetWaitNextState() { bWaitNextState = true; }
    PLAY_STATE SetNextState(PLAY_STATE state);
    SEAT GetTurn() const { return PlayTurn; }
    void SwitchDealer();
    void SwitchPlayTurn();

    void PX_ClearState();
    void P0_SetStart();
    void P0X_NextHand();
    void InitHand();
    // Deals from `rng`: from `seed` when one is given (the strength limit
    // then does not apply), else until the human's hand reaches `ptslimit`.
    PLAY_STATE P1_AssignCard(int ptslimit, DealRandom& rng, std::optional<int32_t> seed = {});
    void DebugLog(const std::string& str) const;

    // Exchange phase.
    bool IsTrump(const Card& card) const;
    bool WinCard(const Card& card0, const Card& card1) const;
    bool AddDelCard(SEAT seat, const Card& card, bool add);
    Card GetOpenTableCard() const { return cardShow; }
    // The face-up stock card of the current trick; an I_NONE card when the stock is empty.
    Card P3_1_GetOpenTableCard();
    bool P3_2_PlayCard(const Card& card, SEAT fromseat);
    Card P3_3_GetCard(SEAT seat);
    void P3_4_0_GetPlayableList();
    static CardList GetPlayableList(const Card& playcard, const CardList& hand);
    bool IsTurnFinish() const { return turn_finish; }
    void ClearTurnFinish() { turn_finish = false; }
    int GetTableCardCount() const { return static_cast<int>(TableCards.size()); }
    // In the exchange, a trick has had both its cards and its stock pair is
    // still to be handed out; with a seat: that seat's card is still owed.
    // A board saved in between resumes from this (the saved game does not
    // keep turn_finish).
    bool IsCollectionDue() const;
    bool IsCollectionDue(SEAT seat) const;

    // Auction, play and scoring.
    int P2_Bid(BID_NO bid, SEAT seat);
    bool P4_PlayCard(const Card& card, SEAT fromseat);
    struct ScoreStep {
        BoardResult board;
        bool roundDone = false;
        int roundScore = 0;  // the player's total, once the round is done
    };
    // Scores the board, adds it to the round and answers what it made.
    ScoreStep P5_ScoreBoard();
    // The same, answering whether the round is complete.
    bool P5_CountScore() { return P5_ScoreBoard().roundDone; }
    void P6_WaitStart();
    int GetBidStatus() const;

    static std::string Name(PLAY_STATE s);

  private:
    struct ListenerSlot {
        BoardListener* p = nullptr;
        ListenerSlot() = default;
        ListenerSlot(const ListenerSlot&) {}
        // NOLINTNEXTLINE(bugprone-unhandled-self-assignment): it copies nothing
        ListenerSlot& operator=(const ListenerSlot&) { return *this; }
    };
    ListenerSlot listener_;

    // Brackets one step for the listener, on every way out of it.
    class StepScope {
      public:
        explicit StepScope(BoardListener* l) : l_(l) {
            if (l_) l_->StepBegins();
        }
        ~StepScope() {
            if (l_) l_->StepEnds();
        }
        StepScope(const StepScope&) = delete;
        StepScope& operator=(const StepScope&) = delete;

      private:
        BoardListener* l_;
    };

    // Whether a diagnostic line would reach anyone: build it only then.
    bool DebugOn() const { return listener_.p && listener_.p->WantsDebugLines(); }
    void StepDone() const {
        if (listener_.p) listener_.p->StepDone(*this);
    }
    // PlayableList: the cards of `hand` that follow `led`.
    void SetPlayable(const Card& led, const CardList& hand);
    // The seat that made BidHistory[index], counted back from the seat on turn.
    SEAT CallerOf(size_t index) const;
};

}  // namespace Bridge::Base
