// The player's helpers at the table: the hint, the take-back and the claim.
// The hint looks at a copy of the board and changes nothing; the claim plays
// the rest of the board as it would be played, the opponent answering by
// its own rules; the take-back returns the board, the opponent's memory and
// the generator to what they were.
#include <algorithm>
#include <string>

#include "core/btool.hpp"
#include "pages/main/page_main.hpp"
#include "pages/msgbox/msgbox.hpp"
#include "platform/context.hpp"
#include "platform/engine.hpp"
#include "shell/config.hpp"
#include "shell/loc.hpp"
#include "shell/table_aids.hpp"
#include "shell/take_back.hpp"

using namespace Bridge::Base;
using Platform::Key;

namespace {

// Each helper starts from its button or from a key, and both ways end in the same handler, which
// asks HelpReady before it touches anything. ShowHelpButtons uses the same test to decide what
// looks usable. NoteMyAction and AfterMyAction stand around a move of the player: the first stores
// a state to return to, the second throws it away if the session refused the move. OnTakeBack
// relies on the two being called in this order.
const char* const kHintButton = "HelpButtons/btnHint";
const char* const kTakeBackButton = "HelpButtons/btnTakeBack";
const char* const kClaimButton = "HelpButtons/btnClaim";
// The order must follow the numeric value of the suit, because OnHint uses that value as the
// index: clubs at 0, notrump at 4.
const char* const kStrainButtons[5] = {"bid_suit/bidc", "bid_suit/bidd", "bid_suit/bidh",
                                       "bid_suit/bids", "bid_suit/bidnt"};
// How long the refused claim's note stays up.
constexpr double kNoteSeconds = 2.5;
// A helper that may not be used now is drawn dim.
constexpr Platform::Color kDim = Platform::Color::Rgb(0xFFFFFF, 0.45f);

bool LiveHelpPhase(TandorGame::PLAY_STATE p) {
    return p == TandorGame::BID_CARD || p == TandorGame::PLAY_TABLECARD ||
           p == TandorGame::PLAY_CARD;
}

// Replaces only the first #1 of the localized text, so "#1 hints" with 3 becomes "3 hints"; a text
// without the mark comes back unchanged.
std::string Filled(const std::string& key, int n) {
    std::string text = UTool::Loc::Get(key);
    const size_t at = text.find("#1");
    if (at != std::string::npos) text.replace(at, 2, std::to_string(n));
    return text;
}

}  // namespace

void PageMain::InitHelpButtons() {
    const std::pair<const char*, void (PageMain::*)()> buttons[3] = {
        {kHintButton, &PageMain::OnHint},
        {kTakeBackButton, &PageMain::OnTakeBack},
        {kClaimButton, &PageMain::OnClaim}};
    for (const auto& [path, fn] : buttons) {
        // The handler is copied into the lambda because the array is gone once this method
        // returns.
        if (Node* n = PageNode(path))
            n->Add<Platform::Button>().onClick.Replace([this, fn = fn] { (this->*fn)(); });
    }
}

// True only when the board is at rest and waits for the player. A helper started earlier would
// work on a board that a running timer, the opponent or a remembered tap is about to change.
bool PageMain::HelpReady() const {
    const TandorGame& g = Session();
    const PLAY_STATE p = g.GetCurrentState();
    if (!LiveHelpPhase(p) || g.GetTurn() != ME || g.WaitToNextState() || g.IsTurnFinish())
        return false;
    if (bTimerWorking || isAIWorking || bWaitClearCard || prevClickCard != -1) return false;
    // A flight started after this frame's timers ran counts as well.
    for (float t : fTimers) {
        // A negative value marks an idle timer; zero already counts as running.
        if (t >= 0) return false;
    }
    if (MsgBox::IsShow() || (NoticeInfo && NoticeInfo->activeSelf())) return false;
    if (!Page_Main || !Page_Main->activeInHierarchy()) return false;
    // In the exchange the stock's face-up card shows what the trick is for.
    if (p == TandorGame::PLAY_TABLECARD && !(openCard && openCard->activeInHierarchy()))
        return false;
    return true;
}

// Shown and usable are separate: a button stays visible but dim through the opponent's turn, and
// goes away when the phase or its setting rules it out. Properties are written only when they
// differ from the wanted value.
void PageMain::ShowHelpButtons() {
    if (!Page_Main || !Page_Main->activeInHierarchy()) return;
    const TandorGame& g = Session();
    const PLAY_STATE p = g.GetCurrentState();
    const bool live = LiveHelpPhase(p);
    const bool ready = HelpReady();
    const struct {
        const char* path;
        bool shown;
        bool usable;
    } buttons[3] = {
        {kHintButton, live && Config::GetShowHint(), ready},
        {kTakeBackButton, live && Config::GetTakeBack(), ready && TakeBack::Available(-1)},
        {kClaimButton, p == TandorGame::PLAY_CARD, ready},
    };
    for (const auto& b : buttons) {
        Node* n = PageNode(b.path);
        if (!n) continue;
        if (n->activeSelf() != b.shown) n->SetActive(b.shown);
        if (!b.shown) continue;
        auto& button = n->Add<Platform::Button>();
        if (button.interactable() != b.usable) {
            button.SetInteractable(b.usable);
            n->Add<Platform::Image>().SetColor(b.usable ? Platform::Color::White() : kDim);
        }
    }
}

// True means the key is used up, even if the handler then declines, so CheckKeyPress looks no
// further. In the auction H and C give false and go on to OnKeyCall.
bool PageMain::CheckHelpKeys() {
    const Platform::Input& in = Platform::CurrentEngine().input();
    const PLAY_STATE p = GetCurState();
    // U, and Z for Ctrl+Z; H and C are the hearts and clubs calls in the
    // auction, so the hint and the claim keys count at the tricks only.
    if (in.GetKeyUp(Key::U) || in.GetKeyUp(Key::Z)) {
        OnTakeBack();
        return true;
    }
    const bool tricks = p == TandorGame::PLAY_TABLECARD || p == TandorGame::PLAY_CARD;
    if (tricks && in.GetKeyUp(Key::H)) {
        OnHint();
        return true;
    }
    if (p == TandorGame::PLAY_CARD && in.GetKeyUp(Key::C)) {
        OnClaim();
        return true;
    }
    return false;
}

// In the auction the hint marks a button of the bid panel; at the tricks it moves the keyboard
// cursor to the card, so that Enter can play it.
void PageMain::OnHint() {
    if (!Config::GetShowHint() || !HelpReady()) return;
    TandorGame& g = Session();
    if (g.GetCurrentState() == TandorGame::BID_CARD) {
        const BID_NO call = TableAids::HintCall(g);
        Node* mark = PageNode("BidPanel/HintMark");
        if (call == B_NONE || !mark) return;
        Platform::Vec2 at{0, -110};
        Platform::Vec2 size{332, 102};
        if (call != B_PASS) {
            const int line = BTool::BidLine(call);
            const int strain = static_cast<int>(BTool::BidSuit(call));
            if (line < 1 || line > 7 || strain < 0 || strain > 4) return;
            Platform::Toggle* level = bidPanel_Line[static_cast<size_t>(line - 1)];
            if (lineok[static_cast<size_t>(line - 1)] && level) level->SetIsOn(true);
            Node* button = PageNode(std::string("BidPanel/") + kStrainButtons[strain]);
            if (!button) return;
            const Node* row = button->parent();
            // The button lies inside bid_suit while the mark is a direct child of BidPanel, so the
            // row's offset is added: a row at y -50 and a button at y 20 put the mark at y -30.
            at = {button->localPosition().x + (row ? row->localPosition().x : 0.f),
                  button->localPosition().y + (row ? row->localPosition().y : 0.f)};
            size = {147, 122};
        }
        mark->SetLocalPosition(at);
        mark->SetSize(size);
        mark->SetActive(true);
        // Counted only once the mark is up; the early returns above add nothing to the count.
        TakeBack::CountHint(-1);
        return;
    }
    const Card card = TableAids::HintCard(g);
    if (card.IsNone()) return;
    const size_t n = std::min<size_t>(13, g.MyHand.size());
    for (size_t i = 0; i < n; ++i) {
        if (g.MyHand[i] == card && card_playable[i]) {
            keyCard = static_cast<int>(i);
            LiftCards();
            TakeBack::CountHint(-1);
            return;
        }
    }
}

void PageMain::OnTakeBack() {
    if (!HelpReady() || !TakeBack::Available(-1)) return;
    if (!TakeBack::Undo(-1)) return;
    // The table is drawn again from the board as it was.
    InitTimers();
    fasttimer = false;
    prevClickCard = -1;
    // Hand positions from before the undo may name other cards in the restored hand.
    keyCard = -1;
    showAuction = false;
    HideNoticeInfo();
    HideHelpMarks();
    DestroyTakenCards();
    ClearDropCards();
    SetDisplay();
    ShowDropCards();
    ShowHelpButtons();
}

void PageMain::OnClaim() {
    if (!HelpReady() || GetCurState() != TandorGame::PLAY_CARD) return;
    TandorGame& g = Session();
    HideHelpMarks();
    // On a refusal the cards on the table are not redrawn and only the note appears.
    if (!TableAids::PlayOutClaim(g)) {
        ShowHelpNote(UTool::Loc::Get("main.claimrefused"));
        return;
    }
    RetireTip("P");
    keyCard = -1;
    DisableCardSelectable();
    ClearDropCards();
    CheckShowByState();
    ShowHelpButtons();
}

void PageMain::NoteMyAction() {
    HideHelpMarks();
    TakeBack::Before(-1);
}

void PageMain::AfterMyAction(bool accepted) {
    if (!accepted) TakeBack::Drop(-1);
}

// Two hints and one take-back give two lines; with neither, the node is hidden.
void PageMain::ShowBoardAids() {
    Node* aids = PageNode("BoardScore/Aids");
    if (!aids) return;
    const TakeBack::Aids a = TakeBack::Current(-1);
    std::string text;
    if (a.hints > 0) text = Filled("main.hintsused", a.hints);
    if (a.takeBacks > 0) {
        if (!text.empty()) text += "\n";
        text += Filled("main.takebacks", a.takeBacks);
    }
    if (!text.empty()) aids->Add<Platform::Text>().SetText(text);
    aids->SetActive(!text.empty());
}

void PageMain::ShowHelpNote(const std::string& text) {
    Node* note = PageNode("HelpNote");
    if (!note) return;
    if (Node* t = note->Child("Text")) t->Add<Platform::Text>().SetText(text);
    note->SetActive(true);
    // A timer left from an earlier note would hide this one too soon: with refusals at 0 and 2
    // seconds, the second note would go at 2.5 instead of 4.5.
    StopCoroutine("HideHelpNoteLater");
    StartCoroutine(HideHelpNoteLater(), "HideHelpNoteLater");
}

Platform::Routine PageMain::HideHelpNoteLater() {
    co_await Platform::Wait{kNoteSeconds};
    SetActive(PageNode("HelpNote"), false);
}

void PageMain::HideHelpMarks() {
    SetActive(PageNode("BidPanel/HintMark"), false);
    SetActive(PageNode("HelpNote"), false);
}
