#pragma once
// The computer opponent in seat OPPO of the selected level's session, as the
// table and the board driver ask it: its level and its one memory of the
// board (shared by all levels) live in the application context. Each
// decision is an Opponent built on a view of the board from OPPO's seat.
#include <string>

#include "ai/game_data_rec.hpp"
#include "core/tandor_game.hpp"

class TandorAI {
  public:
    static int& AILevel();
    static GameDataRec& playDataRec();

    // Recording, fed by what the session reports.
    static void RecVoid(Bridge::Base::SUIT suit, int set) { playDataRec().RecVoid(suit, set); }
    static void RecVoidNext();
    static void RecCard(const Bridge::Base::Card& card, int set) {
        playDataRec().RecCard(card, set);
    }
    static void AI_InitClearData() { playDataRec().clear(); }
    static void AI_InitPlayTableCard() { playDataRec().clear(); }
    // The trick play begins on `g`: in no trump the opponent prefers its long suits.
    static void AI_InitPlayCard(const Bridge::Base::TandorGame& g);

    static void SetAILevel(int lvl);
    static int GetAILevel() { return AILevel(); }
    static Bridge::Base::TandorGame::PLAY_STATE GetCurState();
    static void DebugLog(const std::string& str);

    // Decisions.
    static Bridge::Base::BID_NO AI_GetNextBid();
    // The opponent's card in the exchange or the play, always one its hand
    // may play (of the led suit when it can follow); I_NONE in other phases.
    static Bridge::Base::Card AI_GetNextPlayCard();

    // The opponent's measures, on the selected session.
    static Bridge::Base::Card SelMin2ListCard(const Bridge::Base::CardList& clist, bool win,
                                              bool discard);
    static int CardImportance(const Bridge::Base::Card& card);
    static int GetQuickWinStopper(const Bridge::Base::CardList& carddefence,
                                  const Bridge::Base::CardList& cardattack);
};
