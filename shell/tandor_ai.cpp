#include "shell/tandor_ai.hpp"

#include "ai/opponent.hpp"
#include "core/btool.hpp"
#include "platform/context.hpp"
#include "shell/game.hpp"
#include "shell/selection.hpp"
#include "shell/tandor.hpp"

using namespace Bridge::Base;

namespace {
struct AIState {
    int level = 0;
    GameDataRec rec;
};
AIState& State() {
    return Shell::Game::Current().State<AIState>();
}

LogSink ContextLog() {
    return [](const std::string& line) { Platform::Log(line); };
}

// Runs `decide` on an Opponent for seat OPPO of the selected session, at
// the level set: level 0 sees the board from its seat, levels 1 and 2 with
// the other hand face up.
template <class F>
auto Decide(F decide) {
    const TandorGame& g = Tandor::GetSelectedSession();
    DealRandomOf<Platform::Random> rng(Platform::Context::Current().random());
    const int level = TandorAI::GetAILevel();
    if (level == 0) {
        const BoardView view(g, OPPO);
        return decide(Opponent(view, TandorAI::playDataRec(), rng, ContextLog(), DebugSwitch()));
    }
    const OpenBoardView view(g, OPPO);
    return decide(Opponent(view, level, TandorAI::playDataRec(), rng, ContextLog(), DebugSwitch()));
}
}  // namespace

int& TandorAI::AILevel() {
    return State().level;
}
GameDataRec& TandorAI::playDataRec() {
    return State().rec;
}

void TandorAI::RecVoidNext() {
    playDataRec().AgeVoids(DebugSwitch() ? ContextLog() : LogSink{});
}

void TandorAI::AI_InitPlayCard(const TandorGame& g) {
    if (BTool::BidSuit(g.Contract) != S_NT) return;
    auto len = BTool::GetHandLen(g.OppoHand);
    for (int s = S_CLUB; s <= S_SPADE; ++s) {
        playDataRec().AddSuitPref(static_cast<SUIT>(s), 2 * len[static_cast<size_t>(s)]);
    }
}

void TandorAI::SetAILevel(int lvl) {
    AI_InitClearData();
    AILevel() = lvl;
}

TandorGame::PLAY_STATE TandorAI::GetCurState() {
    return Tandor::GetSelectedSession().GetCurrentState();
}

void TandorAI::DebugLog(const std::string& str) {
    if (DebugSwitch()) Platform::Log(str);
}

BID_NO TandorAI::AI_GetNextBid() {
    return Decide([](const Opponent& o) { return o.ChooseBid(); });
}

Card TandorAI::AI_GetNextPlayCard() {
    TandorGame& g = Tandor::GetSelectedSession();
    // Following without a card of the led suit, the opponent arranges its
    // hand high to low by suit before it chooses, and the hand keeps that
    // order (the saved game shows it).
    const bool playing =
        g.PlayState == TandorGame::PLAY_TABLECARD || g.PlayState == TandorGame::PLAY_CARD;
    if (playing && g.LeadCard != OPPO && g.PlayableList.empty())
        BTool::SortHandCard(g.OppoHand, false, true);
    return Decide([](const Opponent& o) { return o.ChooseCard(); });
}

Card TandorAI::SelMin2ListCard(const CardList& clist, bool win, bool discard) {
    return Decide([&](const Opponent& o) { return o.SelMin2ListCard(clist, win, discard); });
}

int TandorAI::CardImportance(const Card& card) {
    return Decide([&](const Opponent& o) { return o.CardImportance(card); });
}

int TandorAI::GetQuickWinStopper(const CardList& carddefence, const CardList& cardattack) {
    return Opponent::GetQuickWinStopper(carddefence, cardattack);
}
