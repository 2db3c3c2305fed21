/*
 * Runs the single message box by looking up its nodes by path and keeping its answer in a record
 * of the current game. Show resets that record, sets up the texts and buttons and leaves the box
 * open without waiting. The buttons, or a page calling SetOK or SetCancel, hide the box, record
 * the answer and fire the close event last. Callers either listen to that event or read the record
 * later.
 */
#include "pages/msgbox/msgbox.hpp"

#include "pages/msgbox/layout.hpp"
#include "platform/context.hpp"
#include "shell/game.hpp"
#include "shell/loc.hpp"
#include "shell/utool.hpp"

namespace {
struct MsgBoxState {
    MsgEvent onClose;
    int32_t lastChecked = -1;
    int32_t pressKey = -1;
    std::string strContext;
};
MsgBoxState& State() {
    return Shell::Game::Current().State<MsgBoxState>();
}

// A message this wide or wider (Loc::StrLen) takes the small text.
constexpr int32_t kLongText = 100;

void SetActive(const char* path, bool on) {
    if (Platform::Node* n = UTool::Find(path)) n->SetActive(on);
}
void SetLabel(const char* path, const std::string& text) {
    Platform::Node* n = UTool::Find(path);
    if (Platform::Text* t = n ? n->Get<Platform::Text>() : nullptr) t->SetText(text);
}
Platform::Toggle* CheckBox() {
    Platform::Node* n = UTool::Find("MsgBox/body/chkHideNext");
    return n ? n->Get<Platform::Toggle>() : nullptr;
}
}  // namespace

MsgEvent& MsgBox::onClose() {
    return State().onClose;
}
int32_t& MsgBox::lastChecked() {
    return State().lastChecked;
}
int32_t& MsgBox::pressKey() {
    return State().pressKey;
}
std::string& MsgBox::strContext() {
    return State().strContext;
}

void MsgBox::InitLang() {
    SetLabel("MsgBox/body/btnOkay/Text", UTool::Loc::Get("msgbox.okay"));
    SetLabel("MsgBox/body/btnOkay0/Text", UTool::Loc::Get("msgbox.okay"));
    SetLabel("MsgBox/body/btnCancel/Text", UTool::Loc::Get("msgbox.cancel"));
    SetLabel("MsgBox/body/chkHideNext/Label", UTool::Loc::Get("msgbox.hidenexttime"));
}

void MsgBox::Show(const std::string& text, int showtype, const std::string& context,
                  bool destructive) {
    MsgBoxState& s = State();
    s.pressKey = -1;
    s.lastChecked = -1;
    s.strContext = context;

    InitLang();
    Platform::Node* box = UTool::Find("MsgBox");
    // The record is already reset here, so without a box the answer stays -1 and no close event
    // follows.
    if (!box) {
        Platform::Log("MsgBox.Show: no \"MsgBox\" node in the scene");
        return;
    }
    box->SetActive(true);
    box->SetAsLastSibling();  // above whatever page is showing
    MoveBody(0);

    SetActive("MsgBox/body/btnOkay", showtype == 0);
    SetActive("MsgBox/body/btnOkay0", showtype != 0);
    SetActive("MsgBox/body/btnCancel", showtype == 2);
    SetActive("MsgBox/body/chkHideNext", showtype == 1);
    // Coloured on each Show, so the red of one question does not carry over to the next. btnOkay
    // is left out, so destructive changes nothing for showtype 0.
    if (Platform::Node* ok = UTool::Find("MsgBox/body/btnOkay0"))
        ok->Add<Platform::Image>().SetColor(destructive ? MsgBoxLook::kDestructive
                                                        : MsgBoxLook::kButton);

    std::string shown = UTool::Loc::Get(text);
    // Both texts get the message and one of them is shown: a StrLen of 99 uses msgTextBig, 100
    // uses msgText.
    bool isLong = UTool::Loc::StrLen(shown) >= kLongText;
    SetLabel("MsgBox/body/msgText", shown);
    SetLabel("MsgBox/body/msgTextBig", shown);
    SetActive("MsgBox/body/msgText", isLong);
    SetActive("MsgBox/body/msgTextBig", !isLong);

    // The tick of an earlier question must not count as the answer to this one.
    if (Platform::Toggle* chk = CheckBox()) chk->SetIsOn(false);
}

// frame and body are siblings, so both have to move; the shade behind them stays in place.
void MsgBox::MoveBody(float y) {
    for (const char* path : {"MsgBox/frame", "MsgBox/body"}) {
        if (Platform::Node* n = UTool::Find(path)) n->SetLocalPosition({0, y});
    }
}

bool MsgBox::IsShow() {
    Platform::Node* box = UTool::Find("MsgBox");
    return box && box->activeSelf();
}

// The event fires last, so a handler already finds pressKey and lastChecked filled in and may open
// the next box with Show.
void MsgBox::SetOK() {
    MsgBoxState& s = State();
    SetActive("MsgBox", false);
    s.pressKey = 1;
    Platform::Node* chkNode = UTool::Find("MsgBox/body/chkHideNext");
    // The box itself is closed by now: ask the check box's own flag.
    if (chkNode && chkNode->activeSelf()) {
        Platform::Toggle* chk = chkNode->Get<Platform::Toggle>();
        s.lastChecked = chk && chk->isOn() ? 1 : 0;
    }
    s.onClose.Invoke(true);
}

// lastChecked keeps the -1 that Show gave it, since a cancelled box reports no tick.
void MsgBox::SetCancel() {
    SetActive("MsgBox", false);
    State().pressKey = 0;
    State().onClose.Invoke(false);
}

int32_t MsgBox::GetPressedKey() {
    return State().pressKey;
}
int32_t MsgBox::GetLastCheckStatus() {
    return State().lastChecked;
}
std::string MsgBox::GetLastContext() {
    return State().strContext;
}

void MsgBox::OnOK() {
    SetOK();
}
void MsgBox::OnCancel() {
    SetCancel();
}

// Reopens the box with the message, buttons and answer left from before; only the fixed labels are
// renewed.
void MsgBox::PageActive() {
    InitLang();
    SetActive("MsgBox", true);
}

void MsgBox::Awake() {
    Answer("PageActive", [this] { PageActive(); });
    InitLang();
    // Layout wiring: persistent, so a page's "replace" of run-time handlers
    // never unhooks the box's own buttons.
    for (const char* path : {"body/btnOkay", "body/btnOkay0"}) {
        Platform::Node* n = node().Find(path);
        if (auto* b = n ? n->Get<Platform::Button>() : nullptr)
            b->onClick.AddPersistentListener([this] { OnOK(); });
    }
    Platform::Node* cancel = node().Find("body/btnCancel");
    if (auto* b = cancel ? cancel->Get<Platform::Button>() : nullptr)
        b->onClick.AddPersistentListener([this] { OnCancel(); });
}

// The event handed out is the one the message box fires for other questions too; strContext is
// "reward_prompt" while this one is the latest shown.
RewardPrompt MsgBoxRewardPrompt() {
    return {[](const std::string& text) { MsgBox::Show(text, 2, "reward_prompt"); },
            &MsgBox::onClose()};
}
