/*
 * Keeps the opponent's level and card record in the current application context and connects them
 * to the session. Each access looks the state up afresh, so it follows whichever context is
 * current.
 */
#include "ai/tandor_ai.hpp"

#include "core/btool.hpp"
#include "shell/selection.hpp"
#include "shell/tandor.hpp"
#include "platform/context.hpp"

using namespace Bridge::Base;

namespace {
struct AIState {
    int level = 0;
    GameDataRec rec;
};
AIState& State() { return Platform::Context::Current().State<AIState>(); }
}  // namespace

int& TandorAI::AILevel() { return State().level; }
GameDataRec& TandorAI::playDataRec() { return State().rec; }

void TandorAI::AI_InitPlayCard(const TandorGame& g) {
    // A trump contract leaves the suit preferences as they are.
    if (BTool::BidSuit(g.Contract) != S_NT) return;
    auto len = BTool::GetHandLen(g.OppoHand);
    for (int s = S_CLUB; s <= S_SPADE; ++s) {
        // A five-card suit passes 10, a void 0.
        playDataRec().AddSuitPref(static_cast<SUIT>(s), 2 * len[static_cast<size_t>(s)]);
    }
}

void TandorAI::SetAILevel(int lvl) {
    // Changing the level also clears the card record, which all levels share.
    AI_InitClearData();
    AILevel() = lvl;
}

TandorGame::PLAY_STATE TandorAI::GetCurState() { return Tandor::GetSession(-1).GetCurrentState(); }

SUIT TandorAI::Trump() { return BTool::BidSuit(Tandor::GetSession(-1).Contract); }

CardList& TandorAI::PlayableHand() {
    TandorGame& g = Tandor::GetSession(-1);
    return g.PlayableList.empty() ? g.OppoHand : g.PlayableList;
}

void TandorAI::DebugLog(const std::string& str) {
    if (DebugSwitch()) Platform::Log(str);
}
