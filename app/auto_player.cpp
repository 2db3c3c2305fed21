/*
 * Drives the game's pages one tap at a time and records the boards that result. Act handles
 * adverts first, then the message box, then the pages, and sends at most one tap; a frame has to
 * run before the next call so that the tap takes effect. On the table a bid or card is chosen
 * once, kept as pending and tapped over as many frames as it needs. BoardWatcher works apart from
 * the tapper: called after each frame, it infers the start and end of a board from the session's
 * state and result count.
 */
#include "app/auto_player.hpp"

#include "core/btool.hpp"
#include "pages/main/page_main.hpp"
#include "pages/msgbox/msgbox.hpp"
#include "platform/local_ads.hpp"
#include "records/history_data.hpp"
#include "shell/tandor.hpp"

using namespace Bridge::Base;
using Platform::Node;

namespace TandorApp {

namespace {

std::vector<int> Ids(const CardList& cards) {
    std::vector<int> ids;
    ids.reserve(cards.size());
    for (const Card& c : cards) ids.push_back(c.IDint());
    return ids;
}

// Ten seconds of frames.
constexpr int kPatienceFrames = 300;

bool Usable(Node* n) {
    if (n == nullptr) return false;
    if (auto* b = n->Get<Platform::Button>()) return b->IsUsable();
    if (auto* t = n->Get<Platform::Toggle>()) return t->IsUsable();
    return false;
}

}  // namespace

bool BoardWatcher::Observe(const TandorGame& g, BoardRecord& done) {
    const auto state = g.GetCurrentState();
    if (!inBoard_) {
        if (state >= TandorGame::ASSIGN_CARD && state <= TandorGame::PLAY_CARD) Begin(g);
        return false;
    }
    // Must come before the WAIT_START test: a scored board that has already moved on to WAIT_START
    // would otherwise be written down as passed out.
    if (g.ResultHistory.size() > results_) {
        const BoardResult& r = g.ResultHistory.back();
        board_.contract = g.Contract;
        board_.extra = g.ExtraX;
        board_.declarer = g.Declarer;
        board_.tricks = g.nDeclarerWinTrick;
        board_.score = r.Score;
        board_.nextVul = r.NextBoardVul;
        return End(g, done);
    }
    if (state == TandorGame::WAIT_START) {
        board_.passedOut = true;
        board_.contract = g.Contract;
        board_.extra = g.ExtraX;
        board_.nextVul = g.VulStat;
        return End(g, done);
    }
    return false;
}

void BoardWatcher::Begin(const TandorGame& g) {
    inBoard_ = true;
    // A baseline: Observe takes the board as scored once the history is longer than this. It also
    // numbers the board, so 2 earlier results make this board 3.
    results_ = g.ResultHistory.size();
    board_ = BoardRecord{};
    board_.round = Tandor::GetRecord().TotalRound() + 1;
    board_.board = static_cast<int>(results_) + 1;
    board_.level = level_;
    board_.dealer = g.Dealer;
    board_.vul = g.VulStat;
    board_.deck = Ids(g.CardDeck);
}

bool BoardWatcher::End(const TandorGame& g, BoardRecord& done) {
    board_.bids.assign(g.BidHistory.begin(), g.BidHistory.end());
    board_.history = Ids(g.PlayHistory);
    board_.cardby = CardByNumbers(g.CardBy);
    done = board_;
    inBoard_ = false;
    return true;
}

AutoTapper::AutoTapper(Platform::Scene& scene, BuiltinPlayer& player, int level)
    : scene_(scene), player_(player), level_(level) {
    // Without a PageMain the pointer stays null; Settled then answers false, which keeps Bid and
    // PlayCard from using it.
    if (Node* main = Find("PageMain")) pageMain_ = main->GetBehaviour<PageMain>();
}

Node* AutoTapper::Find(const std::string& path) const {
    return scene_.Find("Canvas/" + path);
}

bool AutoTapper::Active(const std::string& path) const {
    Node* n = Find(path);
    return n != nullptr && n->activeInHierarchy();
}

// A click on a control, delivered inside the next frame.
bool AutoTapper::Tap(Platform::Engine& engine, const std::string& path) {
    Node* n = Find(path);
    if (!Usable(n)) return false;
    if (deliver) {
        deliver(*n);
        return true;
    }
    // The posted call holds a bare node pointer, so the node must still exist when the engine runs
    // it.
    engine.Post([n] {
        if (auto* b = n->Get<Platform::Button>())
            b->Click();
        else if (auto* t = n->Get<Platform::Toggle>())
            t->Click();
    });
    return true;
}

bool AutoTapper::Fail(const std::string& why) {
    error_ = why;
    return false;
}

bool AutoTapper::Act(Platform::Engine& engine, bool stopAtBulletin) {
    TandorGame& g = Tandor::GetSelectedSession();
    // A full-screen advert covers the game: close it once its close button
    // is there, as a player would, and touch nothing else meanwhile.
    using Platform::LocalAdNetwork;
    if (Active(LocalAdNetwork::kInterstitial) || Active(LocalAdNetwork::kRewarded)) {
        if (!Tap(engine, LocalAdNetwork::kInterstitialClose))
            Tap(engine, LocalAdNetwork::kRewardedClose);
        return true;
    }
    if (MsgBox::IsShow()) {
        if (!Tap(engine, "MsgBox/body/btnOkay")) Tap(engine, "MsgBox/body/btnOkay0");
        return true;
    }
    if (Active("PageStart")) return StartPage(engine);
    if (Active("PageMain")) return TablePage(engine, g);
    if (Active("PageBulletin") && !stopAtBulletin &&
        g.GetCurrentState() == TandorGame::WAIT_START) {
        Tap(engine, "PageBulletin/NextBtn");
    }
    // Nothing to tap is not a failure: the caller runs another frame and asks again. Only PlayCard
    // can make this function return false.
    return true;
}

bool AutoTapper::StartPage(Platform::Engine& engine) {
    const std::string lvl = "PageStart/Level/lvl" + std::to_string(level_);
    Node* toggle = Find(lvl);
    // Level and start take separate calls: the start button is tapped only once the toggle reads
    // as on. With chooseLevel unset, or no such toggle, start is tapped at once.
    if (chooseLevel && toggle != nullptr && toggle->Get<Platform::Toggle>() != nullptr &&
        !toggle->Get<Platform::Toggle>()->isOn()) {
        Tap(engine, lvl);
        return true;
    }
    Tap(engine, "PageStart/btnStart");
    return true;
}

bool AutoTapper::Settled(const TandorGame& g) const {
    // A picked card of -1 means none is picked. Requiring ME's turn also keeps the built-in player
    // from deciding for the other hand.
    return pageMain_ != nullptr && !pageMain_->TimerRunning() && !pageMain_->ClearingCards() &&
           !pageMain_->OpponentThinking() && pageMain_->PickedCard() == -1 && !pageMain_->Tip() &&
           !g.WaitToNextState() && !g.IsTurnFinish() && g.GetTurn() == ME;
}

bool AutoTapper::TablePage(Platform::Engine& engine, TandorGame& g) {
    const auto state = g.GetCurrentState();
    if (state == TandorGame::SCORE_DETAIL) {
        Tap(engine, "PageMain/BoardScore/NextBtn");
        return true;
    }
    if (!Settled(g)) return true;
    if (state == TandorGame::BID_CARD) return Bid(engine, g);
    if (state == TandorGame::PLAY_TABLECARD || state == TandorGame::PLAY_CARD)
        return PlayCard(engine, g);
    return true;
}

bool AutoTapper::SameTurn(const TandorGame& g, size_t made) const {
    // The count alone would not do: a count such as 0 comes up again on the next board, and the
    // deck tells the two turns apart.
    return made == turnMade_ && g.CardDeck == turnDeck_;
}

void AutoTapper::NoteTurn(const TandorGame& g, size_t made) {
    turnMade_ = made;
    turnDeck_ = g.CardDeck;
}

bool AutoTapper::Bid(Platform::Engine& engine, TandorGame& g) {
    if (!Active("PageMain/BidPanel")) return true;
    // A bid can need one frame for the level and another for the strain, so the choice is kept
    // until the turn changes and the player is not asked again midway.
    if (!pendingBid_ || !SameTurn(g, g.BidHistory.size())) {
        BoardDriver::SortHands(g);
        pendingBid_ = player_.ChooseBid(g);
        // Bids and cards share one turn note, so the other kind of decision is dropped: 4 calls
        // made and 4 cards played on one deck would otherwise look like the same turn.
        pendingCard_.reset();
        NoteTurn(g, g.BidHistory.size());
    }
    const BID_NO bid = *pendingBid_;
    static const char* const kStrainButtons[] = {"bid_suit/bidc", "bid_suit/bidd", "bid_suit/bidh",
                                                 "bid_suit/bids", "bid_suit/bidnt"};
    const int line = bid == B_PASS ? 0 : BTool::BidLine(bid);
    const int strain = bid == B_PASS ? -1 : static_cast<int>(BTool::BidSuit(bid));
    Platform::Toggle* level =
        line >= 1 && line <= 7 ? pageMain_->bidPanel_Line[static_cast<size_t>(line - 1)] : nullptr;
    // A call the panel does not offer is a pass, as the board driver has it.
    if (level == nullptr || !level->IsUsable() || strain < 0 || strain > 4) {
        Tap(engine, "PageMain/BidPanel/bidpass");
        return true;
    }
    if (!level->isOn()) {
        if (deliver)
            deliver(level->node());
        else
            engine.Post([level] { level->Click(); });
        return true;
    }
    if (!Tap(engine, std::string("PageMain/BidPanel/") + kStrainButtons[strain]))
        Tap(engine, "PageMain/BidPanel/bidpass");
    return true;
}

bool AutoTapper::PlayCard(Platform::Engine& engine, TandorGame& g) {
    if (!pendingCard_ || !SameTurn(g, g.PlayHistory.size())) {
        BoardDriver::SortHands(g);
        pendingCard_ = player_.ChooseCard(g);
        pendingBid_.reset();
        NoteTurn(g, g.PlayHistory.size());
    }
    // The position in MyHand is also the number in the card's node name, so the hand must be in
    // the order the page draws it.
    for (size_t i = 0; i < g.MyHand.size(); ++i) {
        if (!(g.MyHand[i] == *pendingCard_)) continue;
        // The page offers the card once its display is refreshed; a card it
        // keeps refusing is one the rules do not allow.
        const bool playable = pageMain_->CardPlayable(i);
        if (!playable || !Tap(engine, "PageMain/MyHand/card" + std::to_string(i))) {
            // Refusals add up over frames and a successful tap clears them: 300 are waited out,
            // and the 301st ends with an error.
            if (++refusedFrames_ > kPatienceFrames) {
                return Fail("the built-in player chose " + Name(pendingCard_->ID()) +
                            ", which the page does not take");
            }
            return true;
        }
        refusedFrames_ = 0;
        return true;
    }
    return Fail("the built-in player chose " + Name(pendingCard_->ID()) +
                ", which is not in the hand");
}

}  // namespace TandorApp
