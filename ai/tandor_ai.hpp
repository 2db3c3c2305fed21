#pragma once
// The computer opponent in seat OPPO. A static class: its state (the level
// and one card record shared by all levels) lives in the application context.
#include <string>

#include "ai/game_data_rec.hpp"
#include "core/tandor_game.hpp"

class TandorAI {
public:
    static int& AILevel();
    static GameDataRec& playDataRec();

    // Recording, fed by the session.
    static void RecVoid(Bridge::Base::SUIT suit, int set) { playDataRec().RecVoid(suit, set); }
    static void RecVoidNext() { playDataRec().RectVoidNext(); }
    static void RecCard(const Bridge::Base::Card& card, int set) { playDataRec().RecCard(card, set); }
    static void AI_InitClearData() { playDataRec().clear(); }
    static void AI_InitPlayTableCard() { playDataRec().clear(); }
    // The trick play begins on `g`: in no trump the opponent prefers its long suits.
    static void AI_InitPlayCard(const Bridge::Base::TandorGame& g);

    static void SetAILevel(int lvl);
    static int GetAILevel() { return AILevel(); }
    static Bridge::Base::TandorGame::PLAY_STATE GetCurState();
    static Bridge::Base::SUIT Trump();
    static bool IsTrump(const Bridge::Base::Card& card) { return card.Suit() == Trump(); }
    static bool IsNTContract() { return Trump() == Bridge::Base::S_NT; }
    static bool IsTrumpContract() { return Trump() != Bridge::Base::S_NT; }
    // The session's PlayableList when it is not empty, else the opponent's
    // whole hand. The session's own list, not a copy.
    static Bridge::Base::CardList& PlayableHand();
    static void DebugLog(const std::string& str);

    // Decisions.
    static Bridge::Base::BID_NO AI_GetNextBid();
    // The opponent's card in the exchange or the play, always one its hand
    // may play (of the led suit when it can follow); I_NONE in other phases.
    static Bridge::Base::Card AI_GetNextPlayCard();

    // Exchange phase.
    static Bridge::Base::Card AI_GetTableCard_LeadCard();
    static Bridge::Base::Card AI_GetTableCard_FollowCard();
    // clist sorted highest first within each suit; `win` has no effect.
    static Bridge::Base::Card SelMin2ListCard(const Bridge::Base::CardList& clist, bool win, bool discard);
    static int CardImportance(const Bridge::Base::Card& card);
    static Bridge::Base::Card AI_GetTableCard_LeadCardL2();

    // Trick play.
    static Bridge::Base::Card AI_PlayCard_LeadCard();
    static Bridge::Base::Card AI_PlayCard_LeadCardL01();
    static Bridge::Base::Card AI_PlayCard_LeadCardL2();
    static Bridge::Base::Card AI_PlayCard_FollowCard();
    // 10 x quick winners of the attacker + stoppers of the defender, one suit.
    static int GetQuickWinStopper(const Bridge::Base::CardList& carddefence,
                                  const Bridge::Base::CardList& cardattack);
    static int SimulatePlayCardScore(const Bridge::Base::Card& card);
};
