#pragma once
// One decision of the computer opponent: a function of what it sees of the
// board from its seat, its memory of the board and its level. It changes
// nothing of the board; its memory keeps the suit preferences it forms.
// Level 0 sees the board from its seat only; levels 1 and 2 play with the
// other hand face up, and are given an OpenBoardView to say so.
#include <span>
#include <string>

#include "ai/board_view.hpp"
#include "ai/game_data_rec.hpp"
#include "ai/suit_mask.hpp"
#include "core/deal_random.hpp"

class HAND_CARDVAL;

class Opponent {
  public:
    // `rng` breaks the ties the level leaves to chance; `log` receives the
    // faults it works round, and its reasoning when `debug` is on.
    Opponent(const Bridge::Base::BoardView& view, GameDataRec& rec, Bridge::Base::DealRandom& rng,
             Bridge::Base::LogSink log, bool debug);
    Opponent(const Bridge::Base::OpenBoardView& view, int level, GameDataRec& rec,
             Bridge::Base::DealRandom& rng, Bridge::Base::LogSink log, bool debug);

    Bridge::Base::BID_NO ChooseBid() const;
    // The card to play in the exchange or the play, always one the seat may
    // play (of the led suit when it can follow); I_NONE in other phases.
    Bridge::Base::Card ChooseCard() const;

    // Exchange phase.
    Bridge::Base::Card AI_GetTableCard_LeadCard() const;
    Bridge::Base::Card AI_GetTableCard_FollowCard() const;
    // clist sorted highest first within each suit; `win` has no effect.
    Bridge::Base::Card SelMin2ListCard(const Bridge::Base::CardList& clist, bool win,
                                       bool discard) const;
    int CardImportance(const Bridge::Base::Card& card) const;
    Bridge::Base::Card AI_GetTableCard_LeadCardL2() const;

    // Trick play.
    Bridge::Base::Card AI_PlayCard_LeadCard() const;
    Bridge::Base::Card AI_PlayCard_LeadCardL01() const;
    Bridge::Base::Card AI_PlayCard_LeadCardL2() const;
    Bridge::Base::Card AI_PlayCard_FollowCard() const;
    // 10 x quick winners of the attacker + stoppers of the defender, one suit.
    static int GetQuickWinStopper(const Bridge::Base::CardList& carddefence,
                                  const Bridge::Base::CardList& cardattack);
    // The same on two lists already sorted highest first.
    static int QuickWinStopperSorted(std::span<const Bridge::Base::Card> carddefence,
                                     std::span<const Bridge::Base::Card> cardattack);
    // The same for the cards of one suit held by each side.
    static int QuickWinStopperMasks(AIMask::Mask carddefence, AIMask::Mask cardattack);
    int SimulatePlayCardScore(const Bridge::Base::Card& card) const;

    // What the decision files share.
    bool Dbg() const { return debug_; }
    void DebugLog(const std::string& line) const {
        if (debug_ && log_) log_(line);
    }
    void Log(const std::string& line) const {
        if (log_) log_(line);
    }
    int GetAILevel() const { return level_; }

  private:
    const Bridge::Base::BoardView& view_;
    // Levels 1 and 2 only.
    const Bridge::Base::OpenBoardView* open_ = nullptr;
    int level_ = 0;
    GameDataRec& rec_;
    Bridge::Base::DealRandom& rng_;
    Bridge::Base::LogSink log_;
    bool debug_ = false;

    const Bridge::Base::BoardView& Game() const { return view_; }
    // The other hand; only the levels that see it reach the code that asks.
    const Bridge::Base::CardList& OtherHand() const;
    GameDataRec& Rec() const { return rec_; }
    Bridge::Base::SUIT Trump() const { return view_.Trump(); }
    bool IsTrump(const Bridge::Base::Card& card) const { return card.Suit() == Trump(); }
    bool IsNTContract() const { return Trump() == Bridge::Base::S_NT; }
    bool IsTrumpContract() const { return Trump() != Bridge::Base::S_NT; }
    // The memory's live cards count in the play only.
    GameDataRec* LiveRec() const;
    HAND_CARDVAL Value(std::span<const Bridge::Base::Card> cards) const;
    // The seat's own cards of each suit, as masks.
    AIMask::SuitMasks OwnMasks() const { return AIMask::Of(view_.Hand()); }
    // A card's rank among the live cards of its suit (see GameDataRec), the
    // seat's own cards being `own`.
    int Rank(const Bridge::Base::Card& c, const AIMask::SuitMasks& own, bool checklose = false,
             bool reverse = false) const;
    float RankPercent(const Bridge::Base::Card& c, const AIMask::SuitMasks& own, bool zerobased,
                      bool checklose) const;
    const Bridge::Base::LogSink* DebugSink() const { return debug_ ? &log_ : nullptr; }
    // The public entry points above, given what the decision already holds:
    // the valuation `V` of the seat's own hand, the valuation `H` of the
    // other hand.
    int CardImportance(const Bridge::Base::Card& card, const HAND_CARDVAL& V) const;
    Bridge::Base::Card SelMin2(std::span<const Bridge::Base::Card> clist, bool discard) const;
    int SimulatePlayCardScore(const Bridge::Base::Card& card, const HAND_CARDVAL& H) const;
    Bridge::Base::Card EnsureLegal(const Bridge::Base::Card& card) const;
};
