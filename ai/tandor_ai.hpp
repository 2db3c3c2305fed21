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
    static void AI_InitPlayCard();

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
    static Bridge::Base::Card AI_GetNextPlayCard();
};
