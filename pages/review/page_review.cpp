/*
 * Lets the player walk through a finished board: the deal, the calls one by one, 13 exchange
 * tricks and 13 tricks of play. Open loads the board, which replays and judges it, and only then
 * navigates to the page. Buttons and arrow keys change the step through GoTo, which clamps it and
 * has Show redraw the whole page. Show rebuilds the hands from the replay each time, so steps can
 * be visited in any order. The functions at the end choose which board to hand to Open.
 */
#include "pages/review/page_review.hpp"

#include <algorithm>

#include "core/btool.hpp"
#include "core/text_fields.hpp"
#include "pages/card_text.hpp"
#include "platform/context.hpp"
#include "platform/engine.hpp"
#include "shell/config.hpp"
#include "shell/loc.hpp"
#include "shell/navigation.hpp"
#include "shell/selection.hpp"
#include "shell/tandor.hpp"
#include "shell/utool.hpp"

using namespace Bridge::Base;

namespace {

// Puts the first value at each #1, the second at each #2 and so on: "#1 of #2" with 3 and 5 gives
// "3 of 5". The search resumes behind the inserted value, so a value that contains its own mark
// cannot loop forever. Keep to nine values, because #1 also matches the start of #10.
std::string Fill(std::string text, std::initializer_list<std::string> values) {
    int n = 1;
    for (const std::string& v : values) {
        const std::string mark = "#" + std::to_string(n++);
        for (size_t at = text.find(mark); at != std::string::npos;
             at = text.find(mark, at + v.size()))
            text.replace(at, mark.size(), v);
    }
    return text;
}

std::string Tr(const std::string& key) {
    return UTool::Loc::Get(key);
}

std::string SeatName(SEAT s) {
    return Tr(s == ME ? "review.you" : "review.oppo");
}

std::string CardSprite(const Card& c) {
    return CardFaceSprite(c.IDint());
}

// Works on its own copy of the hand, so the caller must assign the result. A card that is not in
// the hand changes nothing.
CardList Without(CardList hand, const Card& c) {
    hand.erase(std::remove(hand.begin(), hand.end(), c), hand.end());
    return hand;
}

}  // namespace

void PageReview::Awake() {
    Answer("PageActive", [this] { PageActive(); });
    auto wire = [this](const char* path, std::function<void()> fn) {
        Platform::Node* n = UTool::Find(&node(), path);
        if (auto* b = n ? n->Get<Platform::Button>() : nullptr)
            b->onClick.AddListener(std::move(fn));
    };
    wire("btnPrev", [this] { Step(-1); });
    wire("btnNext", [this] { Step(1); });
    wire("btnBack", [this] { OnBack(); });
}

void PageReview::PageActive() {
    node().SetActive(true);
    Show();
}

void PageReview::Update(float /*dt*/) {
    const auto& input = Platform::CurrentEngine().input();
    // Back on the key's release, a frame later: the page returned to must
    // see neither the press nor the release (the table page goes back on a
    // release of its own).
    if (backPending_) {
        backPending_ = false;
        OnBack();
        return;
    }
    // The release only sets the flag; the next Update does the leaving.
    if (input.GetKeyUp(Platform::Key::Escape)) {
        backPending_ = true;
    } else if (input.GetKeyDown(Platform::Key::Left)) {
        Step(-1);
    } else if (input.GetKeyDown(Platform::Key::Right)) {
        Step(1);
    }
}

// The board is loaded before navigating, so one that cannot be replayed leaves the player on the
// page they came from. from_ is kept for OnBack.
bool PageReview::Open(const std::string& from, const BoardArchive::Board& board) {
    Platform::Node* n = UTool::Find("PageReview");
    PageReview* page = n ? n->GetBehaviour<PageReview>() : nullptr;
    if (page == nullptr) {
        Platform::Log("PageReview.Open: no review page");
        return false;
    }
    if (!page->Load(board)) return false;
    page->from_ = from;
    return Navigation::Go(from, "review");
}

// Created on first use and then kept, since both Load and BetterCards need it.
Bridge::Base::DdSolver& PageReview::Solver() {
    if (!solver_) solver_ = std::make_unique<Bridge::Base::DdSolver>(16);
    return *solver_;
}

bool PageReview::Load(const BoardArchive::Board& board) {
    // Replayed into a local first: a failure returns before any member changes, so the board
    // loaded earlier stays whole.
    BoardReplay replay;
    if (std::string e = ReplayBoard(board.data, replay); !e.empty()) {
        Platform::Log("PageReview.Load: the board does not replay, " + e);
        return false;
    }
    if (replay.passedOut) {
        Platform::Log("PageReview.Load: a passed-out board has no play to review");
        return false;
    }
    board_ = board;
    replay_ = std::move(replay);
    // The solver outlives a board, so it is cleared before it judges the new one.
    Solver().Clear();
    judge_ = JudgeBoard(Solver(), replay_);
    step_ = 0;
    backPending_ = false;
    return true;
}

// One step for the deal, one per call, then the two sets of 13 tricks. With 5 calls there are 32
// steps: 0 is the deal, 1 to 5 the calls, 6 to 18 the exchange and 19 to 31 the play.
int PageReview::stepCount() const {
    return 1 + static_cast<int>(replay_.bids.size()) + 13 + 13;
}

// Finds the first trick in which a card lost something. judge_.steps holds two cards per trick, so
// index 7 belongs to the fourth trick, three steps after the first. With nothing lost it picks the
// seventh trick, the middle of the play.
int PageReview::FirstMarkedStep() const {
    for (size_t i = 0; i < judge_.steps.size(); ++i) {
        if (judge_.steps[i].lost > 0) return FirstPlayStep() + static_cast<int>(i / 2);
    }
    return FirstPlayStep() + 6;
}

void PageReview::Step(int delta) {
    GoTo(step_ + delta);
}

// A step past either end stays on the first or last one and just redraws it.
void PageReview::GoTo(int step) {
    step_ = std::clamp(step, 0, stepCount() - 1);
    Show();
}

// Any origin other than "PageBulletin" returns to the main page.
void PageReview::OnBack() {
    Navigation::Go("PageReview", from_ == "PageBulletin" ? "bulletin" : "main");
}

void PageReview::SetText(const std::string& path, const std::string& text) {
    Platform::Node* n = UTool::Find(&node(), path);
    if (auto* t = n ? n->Get<Platform::Text>() : nullptr) t->SetText(text);
}

void PageReview::SetActive(const std::string& path, bool on) {
    if (Platform::Node* n = UTool::Find(&node(), path)) n->SetActive(on);
}

// A none card hides its place, which is how ShowHands clears the places beyond a shorter hand.
void PageReview::ShowCard(const std::string& path, const Card& c) {
    Platform::Node* n = UTool::Find(&node(), path);
    if (n == nullptr) return;
    n->SetActive(!c.IsNone());
    if (auto* img = n->Get<Platform::Image>()) img->SetSprite(CardSprite(c));
}

void PageReview::ShowHands(const CardList& me, const CardList& oppo) {
    const bool shcd = Config::GetSortOrder() == 0;
    const CardList rows[2] = {BTool::SortNewHandCard(me, true, shcd),
                              BTool::SortNewHandCard(oppo, false, shcd)};
    const char* names[2] = {"MyHand", "OppoHand"};
    for (int r = 0; r < 2; ++r) {
        const CardList& h = rows[r];
        for (size_t i = 0; i < 13; ++i) {
            const std::string path = std::string(names[r]) + "/c" + std::to_string(i);
            ShowCard(path, i < h.size() ? h[i] : Card());
            if (Platform::Node* n = UTool::Find(&node(), path)) {
                // Centres the row whatever its length, 100 units per card: 13 cards run from -600
                // to 600, 12 cards from -550 to 550.
                const float x =
                    (static_cast<float>(i) - (static_cast<float>(h.size()) - 1.f) / 2.f) * 100.f;
                n->SetLocalPosition({x, 0});
            }
        }
    }
}

// Names the cards that would have taken the most tricks in place of played card k. k counts single
// cards from the first lead, two per trick: an even k is a lead, an odd k the reply to it.
std::string PageReview::BetterCards(size_t k) {
    // The position just before the card: the play so far taken from the
    // hands at the first lead.
    DdPosition p{{replay_.playHands[0], replay_.playHands[1]},
                 BTool::BidSuit(replay_.contract),
                 HandIndex(replay_.play[k / 2].leader),
                 Card()};
    for (size_t i = 0; i < k; ++i) {
        const ReplayTrick& tr = replay_.play[i / 2];
        const bool lead = i % 2 == 0;
        const SEAT seat = lead ? tr.leader : OtherSeat(tr.leader);
        CardList& h = p.hands[HandIndex(seat)];
        h = Without(h, lead ? tr.led : tr.followed);
        // Set only when the lead of k's own trick is already down. For k = 5 the loop ends with
        // card 4, the lead of that trick, so it becomes p.led; for k = 4 it ends in the trick
        // before and p.led stays none.
        if (i / 2 == k / 2) p.led = tr.led;
    }
    const auto values = Solver().CardValues(p);
    // Equal best cards are all collected. With no values at all the list stays empty and so does
    // the returned text.
    int best = -1;
    for (const DdCardValue& v : values) best = std::max(best, v.tricks);
    CardList cards;
    for (const DdCardValue& v : values) {
        if (v.tricks == best) cards.push_back(v.card);
    }
    cards = BTool::SortNewHandCard(cards, true, Config::GetSortOrder() == 0);
    std::string out;
    for (size_t i = 0; i < cards.size(); ++i) {
        // At most three cards are named; a fourth turns the rest into ", ...".
        if (i == 3) return out + ", ...";
        out += (i > 0 ? ", " : "") + CardText(cards[i]);
    }
    return out;
}

void PageReview::Show() {
    // Nothing to draw until a board has been loaded, and the trick code below indexes into play.
    if (replay_.play.empty()) return;
    const int calls = static_cast<int>(replay_.bids.size());
    const SEAT declarer = replay_.declarer;
    std::string contract = CallText(replay_.contract);
    if (replay_.extra == B_DOUBLE) contract += "X";
    if (replay_.extra == B_REDOUBLE) contract += "XX";
    SetText("txtTitle",
            Fill(Tr("review.heading"), {std::to_string(board_.round), std::to_string(board_.board),
                                        contract, SeatName(declarer)}));
    // Without a valid judgement the line is emptied, so figures of an earlier board do not remain.
    SetText("txtAnalysis", judge_.ok()
                               ? Fill(Tr("review.analysis"),
                                      {std::to_string(judge_.ddTricks), std::to_string(judge_.made),
                                       std::to_string(judge_.lost[HandIndex(ME)]),
                                       std::to_string(judge_.lost[HandIndex(OPPO)])})
                               : std::string());
    // The step shown before may have been of another kind, so all three middle views are hidden
    // and both lines emptied; each branch below turns on what it needs.
    SetActive("Middle/Stock", false);
    SetActive("Middle/Calls", false);
    SetActive("Middle/Trick", false);
    SetText("Middle/txtInfo", "");
    SetText("Middle/txtBetter", "");
    if (Platform::Node* prev = UTool::Find(&node(), "btnPrev")) {
        if (auto* b = prev->Get<Platform::Button>()) b->SetInteractable(step_ > 0);
    }
    if (Platform::Node* next = UTool::Find(&node(), "btnNext")) {
        if (auto* b = next->Get<Platform::Button>()) b->SetInteractable(step_ < stepCount() - 1);
    }

    // No card has left a hand during the deal and the auction, so both are shown as dealt.
    if (step_ <= calls) {
        ShowHands(replay_.dealt[0], replay_.dealt[1]);
        if (step_ == 0) {
            SetText("txtStep", Tr("review.deal"));
            SetActive("Middle/Stock", true);
            // Top of the stock first: the stock is dealt from its end.
            for (size_t i = 0; i < 26; ++i)
                ShowCard("Middle/Stock/c" + std::to_string(i), replay_.stock[25 - i]);
            return;
        }
        SetText("txtStep",
                Fill(Tr("review.auction"), {std::to_string(step_), std::to_string(calls)}));
        SetActive("Middle/Calls", true);
        std::string text;
        SEAT caller = replay_.dealer;
        // Calls alternate from the dealer, two to a line. At step 3 the first line holds calls one
        // and two, and the second line holds call three.
        for (int i = 0; i < step_; ++i) {
            text += (i % 2 == 0 ? (i > 0 ? "\n" : "") : "    ") + SeatName(caller) + ": " +
                    CallText(replay_.bids[static_cast<size_t>(i)]);
            caller = OtherSeat(caller);
        }
        SetText("Middle/Calls", text);
        return;
    }

    SetActive("Middle/Trick", true);
    // With 5 calls, step 6 gives 1, the first exchange trick, and step 19 gives 14, which becomes
    // trick 1 of the play.
    const int exchangeTrick = step_ - calls;  // 1..13, then the play
    const bool exchange = exchangeTrick <= 13;
    const int t = exchange ? exchangeTrick : exchangeTrick - 13;
    const ReplayTrick& tr =
        (exchange ? replay_.exchange : replay_.play)[static_cast<size_t>(t - 1)];
    // The replay stores cards by led and followed; the page places them by player, so the leader
    // decides which is which.
    const Card& meCard = tr.leader == ME ? tr.led : tr.followed;
    const Card& oppoCard = tr.leader == ME ? tr.followed : tr.led;
    ShowCard("Middle/Trick/Me", meCard);
    ShowCard("Middle/Trick/Oppo", oppoCard);
    SetActive("Middle/Trick/Shown", exchange);
    SetActive("Middle/Trick/ShownName", exchange);
    SetActive("Middle/Trick/Hidden", exchange);
    SetActive("Middle/Trick/HiddenName", exchange);
    SetText("Middle/Trick/MeMark", "");
    SetText("Middle/Trick/OppoMark", "");

    CardList hands[2];
    if (exchange) {
        hands[0] = replay_.dealt[0];
        hands[1] = replay_.dealt[1];
        // Brings the hands to the moment before trick t. Each earlier trick takes one card from
        // both hands, then gives the shown card to the winner and the hidden one to the other, so
        // the hands keep their size. For t = 1 nothing is replayed.
        for (int k = 0; k < t - 1; ++k) {
            const ReplayTrick& e = replay_.exchange[static_cast<size_t>(k)];
            const int lead = HandIndex(e.leader);
            hands[lead] = Without(hands[lead], e.led);
            hands[1 - lead] = Without(hands[1 - lead], e.followed);
            hands[HandIndex(e.winner)].push_back(e.shown);
            hands[1 - HandIndex(e.winner)].push_back(e.hidden);
        }
        ShowCard("Middle/Trick/Shown", tr.shown);
        ShowCard("Middle/Trick/Hidden", tr.hidden);
        SetText("txtStep", Fill(Tr("review.exchange"), {std::to_string(t)}));
        SetText("Middle/txtInfo",
                Fill(Tr("review.exwin"),
                     {SeatName(tr.leader), SeatName(tr.winner), SeatName(OtherSeat(tr.winner))}));
    } else {
        hands[0] = replay_.playHands[0];
        hands[1] = replay_.playHands[1];
        int won = 0;
        for (int k = 0; k < t - 1; ++k) {
            const ReplayTrick& p = replay_.play[static_cast<size_t>(k)];
            hands[HandIndex(p.leader)] = Without(hands[HandIndex(p.leader)], p.led);
            hands[1 - HandIndex(p.leader)] = Without(hands[1 - HandIndex(p.leader)], p.followed);
        }
        // Unlike the hands above, the score includes the trick on view: at t = 3 two tricks have
        // left the hands but three are counted. won is the declarer's share and t - won the other
        // side's.
        for (int k = 0; k < t; ++k)
            won += replay_.play[static_cast<size_t>(k)].winner == declarer ? 1 : 0;
        SetText("txtStep", Fill(Tr("review.trick"), {std::to_string(t)}));
        SetText("Middle/txtInfo",
                Fill(Tr("review.trickwin"), {SeatName(tr.leader), SeatName(tr.winner),
                                             std::to_string(won), std::to_string(t - won)}));
        std::string better;
        if (judge_.ok()) {
            // Trick t owns cards 2(t - 1) and 2t - 1, so trick 3 checks k = 4 and 5. The size test
            // covers a judgement with fewer steps. Cards that lost nothing get neither a mark nor
            // a suggestion.
            for (size_t k = 2 * static_cast<size_t>(t - 1);
                 k < 2 * static_cast<size_t>(t) && k < judge_.steps.size(); ++k) {
                const DdStep& s = judge_.steps[k];
                if (s.lost <= 0) continue;
                const SEAT seat = s.hand == HandIndex(ME) ? ME : OPPO;
                SetText(seat == ME ? "Middle/Trick/MeMark" : "Middle/Trick/OppoMark",
                        "\u2212" + std::to_string(s.lost));
                if (!better.empty()) better += "    ";
                better += Fill(Tr("review.better"), {SeatName(seat), BetterCards(k)});
            }
        }
        SetText("Middle/txtBetter", better);
    }
    // The two cards of this trick lie in the middle, so they leave the hands for both kinds of
    // trick. In the exchange the stock pair is not added yet, so the hands show one card fewer at
    // this step.
    const int lead = HandIndex(tr.leader);
    hands[lead] = Without(hands[lead], tr.led);
    hands[1 - lead] = Without(hands[1 - lead], tr.followed);
    ShowHands(hands[0], hands[1]);
}

namespace {

// Two different boards can agree on all four values, so the caller checks the board number as
// well.
bool SameResult(const BoardArchive::Board& b, const BoardResult& r) {
    return b.data.contract == r.Contract && b.data.extra == r.ExtraX &&
           b.data.declarer == r.Declarer && b.data.tricks == r.ResultTrick;
}

}  // namespace

bool ReviewLastBoard(const std::string& from) {
    const TandorGame& g = Tandor::GetSelectedSession();
    const int level = SelectedLevel();
    const auto kept = BoardArchive::Read(level);
    // The kept copy carries the round's number; the session itself serves
    // when the store could not keep it.
    BoardArchive::Board b =
        BoardArchive::FromSession(g, level, kept.empty() ? 0 : kept.back().round);
    // The kept copy replaces the session's only if deck and history both match; otherwise the
    // newest kept board is a different one and the session's is opened.
    if (!kept.empty() && kept.back().data.deck == b.data.deck &&
        kept.back().data.history == b.data.history)
        b = kept.back();
    return PageReview::Open(from, b);
}

// index counts from 0 within the round, while the stored board number counts from 1.
bool ReviewRoundBoard(const std::string& from, int index) {
    const TandorGame& g = Tandor::GetSelectedSession();
    if (index < 0 || index >= static_cast<int>(g.ResultHistory.size())) return false;
    const int level = SelectedLevel();
    const auto kept = BoardArchive::Read(level);
    // The round on the sheet is the newest kept one: its boards are the last kept.
    const size_t count = g.ResultHistory.size();
    // With 10 boards kept and 4 in the round, index 1 reads kept[7], which must be board 2 with
    // the same result as the sheet. Too few kept boards or a mismatch ends in the log line instead
    // of opening a wrong board.
    if (kept.size() >= count) {
        const BoardArchive::Board& b = kept[kept.size() - count + static_cast<size_t>(index)];
        if (b.board == index + 1 && SameResult(b, g.ResultHistory[static_cast<size_t>(index)]))
            return PageReview::Open(from, b);
    }
    Platform::Log("ReviewRoundBoard: board " + std::to_string(index + 1) +
                  " of the round is not kept");
    return false;
}
