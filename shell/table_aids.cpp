#include "shell/table_aids.hpp"

#include <string>

#include "ai/board_view.hpp"
#include "ai/game_data_rec.hpp"
#include "ai/opponent.hpp"
#include "core/btool.hpp"
#include "core/dd_solver.hpp"
#include "platform/context.hpp"
#include "platform/random.hpp"
#include "shell/config.hpp"
#include "shell/tandor_ai.hpp"

namespace Bridge::Base {

namespace {

constexpr int kExpertLevel = 2;

LogSink ContextLog() {
    return [](const std::string& line) { Platform::Log(line); };
}

// What the player's seat knows as the opponent's memory knows it of the
// player, turned round: the cards out of play are the same for both; the
// other hand is in view, so its cards and its voids are known.
GameDataRec MirroredMemory(const TandorGame& g) {
    const GameDataRec& theirs = TandorAI::playDataRec();
    GameDataRec rec;
    rec.playedcard = theirs.playedcard;
    for (const Card& c : g.OppoHand) rec.RecCard(c, 1);
    const auto len = BTool::GetHandLen(g.OppoHand);
    for (int s = S_CLUB; s <= S_SPADE; ++s) {
        if (len[static_cast<size_t>(s)] == 0) rec.RecVoid(static_cast<SUIT>(s), 1);
    }
    // In no trump the player's long suits are the ones to play, as the
    // opponent prefers its own when the play begins.
    if (g.GetCurrentState() == TandorGame::PLAY_CARD && BTool::BidSuit(g.Contract) == S_NT) {
        const auto mine = BTool::GetHandLen(g.MyHand);
        for (int s = S_CLUB; s <= S_SPADE; ++s)
            rec.AddSuitPref(static_cast<SUIT>(s), 2 * mine[static_cast<size_t>(s)]);
    }
    return rec;
}

// Runs `decide` on the expert's rules for the player's seat of a copy of the
// board, with a copy of the generator: the board, the opponent's memory and
// the application's generator are left as they were.
template <class F>
auto DecideForMe(const TandorGame& g, F decide) {
    TandorGame look = g;
    const bool playing =
        look.PlayState == TandorGame::PLAY_TABLECARD || look.PlayState == TandorGame::PLAY_CARD;
    if (playing && look.LeadCard != ME && look.PlayableList.empty())
        BTool::SortHandCard(look.MyHand, false, true);
    GameDataRec rec = MirroredMemory(look);
    Platform::Random own = Platform::Context::Current().random();
    DealRandomOf<Platform::Random> rng(own);
    const OpenBoardView view(look, ME);
    return decide(Opponent(view, kExpertLevel, rec, rng, ContextLog(), false));
}

bool PlayerPlays(const TandorGame& g) {
    const TandorGame::PLAY_STATE p = g.GetCurrentState();
    return (p == TandorGame::PLAY_TABLECARD || p == TandorGame::PLAY_CARD) && g.GetTurn() == ME &&
           !g.MyHand.empty();
}

}  // namespace

namespace TableAids {

BID_NO HintCall(const TandorGame& g) {
    if (g.GetCurrentState() != TandorGame::BID_CARD || g.GetTurn() != ME) return B_NONE;
    return DecideForMe(g, [](const Opponent& o) { return o.ChooseBid(); });
}

Card HintCard(const TandorGame& g) {
    if (!PlayerPlays(g)) return Card();
    const Card pick = DecideForMe(g, [](const Opponent& o) { return o.ChooseCard(); });
    for (const Card& c : g.MyHand) {
        if (c == pick) return pick;
    }
    return Card();
}

std::optional<Card> ClaimCard(const TandorGame& g) {
    if (g.GetCurrentState() != TandorGame::PLAY_CARD || !PlayerPlays(g)) return std::nullopt;
    DdPosition p;
    p.hands[0] = g.MyHand;
    p.hands[1] = g.OppoHand;
    p.trump = BTool::BidSuit(g.Contract);
    if (g.LeadCard == ME) {
        p.leader = 0;
    } else {
        p.leader = 1;
        p.led = g.PlayedCard_Oppo;
    }
    const std::string why = DdSolver::Check(p);
    if (!why.empty()) {
        Platform::Log("Claim: the position cannot be judged: " + why);
        return std::nullopt;
    }
    // Every trick still to play, the one in progress included.
    const int left = static_cast<int>(g.MyHand.size());
    DdSolver solver(16);
    for (const DdCardValue& v : solver.CardValues(p)) {
        if (v.tricks >= left) return v.card;
    }
    return std::nullopt;
}

bool PlayOutClaim(TandorGame& g) {
    if (!ClaimCard(g)) return false;
    const bool shcd = Config::GetSortOrder() == 0;
    // Two cards a trick; the bound only guards against a refused card.
    for (int step = 0; step < 30; ++step) {
        if (g.IsTurnFinish()) g.ClearTurnFinish();
        if (g.GetCurrentState() != TandorGame::PLAY_CARD || g.WaitToNextState()) break;
        BTool::SortHandCard(g.MyHand, true, shcd);
        BTool::SortHandCard(g.OppoHand, false, shcd);
        if (g.GetTurn() == ME) {
            const std::optional<Card> card = ClaimCard(g);
            if (!card || !g.P4_PlayCard(*card, ME)) {
                Platform::Log("Claim: the winning line broke off");
                break;
            }
        } else {
            if (!g.P4_PlayCard(TandorAI::AI_GetNextPlayCard(), OPPO)) {
                Platform::Log("Claim: the opponent's card was refused");
                break;
            }
        }
    }
    if (g.IsTurnFinish()) g.ClearTurnFinish();
    return true;
}

}  // namespace TableAids

}  // namespace Bridge::Base
