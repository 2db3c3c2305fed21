/*
 * Runs the start page. Awake looks up the nodes by path, restores the stored level and its saved
 * board, and only then attaches the handlers; PageActive repeats the restoring when another page
 * hands back. The level lives outside the page, behind lvlSelect(), and the player's change of it
 * goes through OnLvlChanged, which loads that level's saved game, sets the AI level and stores the
 * choice. OnStartGame continues or replaces the board, and GotoPage switches pages by activating
 * the target and sending it messages. Update drives the logo effect and the notice about failing
 * storage.
 */
#include "pages/start/page_start.hpp"

#include <algorithm>
#include <charconv>
#include <exception>
#include <vector>

#include "pages/main/page_main.hpp"
#include "pages/msgbox/msgbox.hpp"
#include "pages/page_sound.hpp"
#include "platform/context.hpp"
#include "platform/engine.hpp"
#include "records/history_data.hpp"
#include "shell/config.hpp"
#include "shell/game_data.hpp"
#include "shell/loc.hpp"
#include "shell/poor_mvc.hpp"
#include "shell/selection.hpp"
#include "shell/tandor.hpp"
#include "shell/tandor_ai.hpp"
#include "shell/utool.hpp"

using namespace Bridge::Base;
using Platform::Key;

namespace {

Platform::Input& Keys() {
    return Platform::CurrentEngine().input();
}

}  // namespace

// The reference is to state outside the page, so an assignment through it changes the level for
// every user of SelectedLevel().
int32_t& PageStart::lvlSelect() {
    return SelectedLevel();
}
bool& PageStart::DebugBuild() {
    return DebugSwitch();
}

// May throw when the stored game cannot be read; both callers on this page catch that and clear
// the session.
bool PageStart::LoadSavedGame(int level) {
    return Tandor::LoadState(level);
}

void PageStart::Awake() {
    Platform::Log("PageStart");
    Platform::Context::Current().app().SetTargetFrameRate(30);

    pageStart = &node();
    pageHelp = UTool::Find("PageHelp");
    pageMain = UTool::Find("PageMain");
    pageBulletin = UTool::Find("PageBulletin");
    pageSetup = UTool::Find("PageSetup");
    if (Platform::Node* n = UTool::Find(pageStart, "txtDevelopment"))
        txtDevelopment = n->Get<Platform::Text>();
    // A missing node or component leaves its pointer null, so later code checks these pointers
    // before use.
    for (size_t i = 0; i < lvl.size(); ++i) {
        if (Platform::Node* n = UTool::Find(pageStart, "Level/lvl" + std::to_string(i)))
            lvl[i] = n->Get<Platform::Toggle>();
    }
    if (Platform::Node* n = UTool::Find(pageStart, "Continue"))
        continueToggle = n->Get<Platform::Toggle>();
    if (Platform::Node* n = UTool::Find(pageStart, "Logo"))
        logoAnimator = n->Get<Platform::Animator>();
    reward_.Attach(
        UTool::Find(pageStart, "btPauseBanner"), [this] { OnRewardAvailable(); },
        [this] { OnRewardVideoViewed(); }, [this](int32_t sec) { OnRewardTimer(sec); });

    DebugBuild() = IsDebug;
    InitRewardVideoObj();
    pageStart->SetActive(true);
    for (Platform::Node* p : {pageHelp, pageMain, pageBulletin}) {
        if (p != nullptr) p->SetActive(false);
    }
    if (txtDevelopment != nullptr) txtDevelopment->node().SetActive(Config::IsDevelopmentBuild());
    // The AI has to be told of the restored level here, as no OnLvlChanged runs yet.
    lvlSelect() = InitPageStart();
    TandorAI::SetAILevel(lvlSelect());
    if (continueToggle != nullptr) continueToggle->SetIsOn(true);
    UTool::Loc::Init();

    // The handlers go on last: setting up the toggles above is not a
    // player's change of level.
    for (size_t i = 0; i < lvl.size(); ++i) {
        if (lvl[i] != nullptr)
            lvl[i]->onValueChanged.AddListener(
                [this, i](bool) { OnLvlChanged(static_cast<int>(i)); });
    }
    auto wire = [this](const char* path, void (PageStart::*fn)()) {
        if (Platform::Node* n = UTool::Find(pageStart, path)) {
            if (auto* b = n->Get<Platform::Button>())
                b->onClick.AddListener([this, fn] { (this->*fn)(); });
        }
    };
    wire("btnStart", &PageStart::OnStartGame);
    wire("btnSetup", &PageStart::OnSetupPage);
    wire("btnScore", &PageStart::OnScoreView);
    wire("btnExit", &PageStart::OnBtnExit);
    wire("btPauseBanner", &PageStart::OnPauseBanner);

    Answer("PageActive", [this] { PageActive(); });
    Answer("OnApplicationQuit", [this] { OnApplicationQuit(); });
    shownFrame_ = Platform::Time::FrameCount();
}

// The toggles are set again while the node is still inactive from GotoPage, so OnLvlChanged
// ignores the changes they raise. Activated first, the page would take them for the player's and
// could play the level sound. The frame is noted at the end so that OnGUI skips the key press that
// led here.
void PageStart::PageActive() {
    isPageActive = true;
    InitPageStart();
    if (logoAnimator != nullptr) logoAnimator->SetEnabled(false);
    pageStart->SetActive(true);
    PoorMVC::Bind(pageStart, "PageStart");
    shownFrame_ = Platform::Time::FrameCount();
}

// The tick is set even when the box is hidden, so an untick made for one level is not carried over
// to the next.
void PageStart::ShowContinueBox(bool show) {
    if (continueToggle == nullptr) return;
    continueToggle->node().SetActive(show);
    continueToggle->SetIsOn(true);
}

int32_t PageStart::InitPageStart() {
    InitLogoEffect();
    const int32_t level = LoadAILevel();
    // The toggles share a group that does not allow switching off, so an untick may not hold until
    // the wanted level is ticked. The later passes ask for the same state again and change nothing
    // once it is reached.
    for (int pass = 0; pass < 3; ++pass) {
        for (size_t i = 0; i < lvl.size(); ++i) {
            if (lvl[i] != nullptr) lvl[i]->SetIsOn(level == static_cast<int32_t>(i));
        }
    }
    try {
        ShowContinueBox(LoadSavedGame(level));
    } catch (const std::exception& e) {
        Platform::Log(std::string("PageStart: saved game of level ") + std::to_string(level) +
                      " could not be read: " + e.what());
        Tandor::GetSession(level).PX_ClearState();
    }
    return level;
}

// While the page is away the selected level counts, not the toggles. One ticked toggle gives its
// index and none gives 0. With more than one ticked, as in the middle of a change, the selected
// level stands, and -1 (none chosen yet) becomes 0.
int32_t PageStart::GetAILevel() {
    if (!isPageActive) return lvlSelect();
    int ticked = 0;
    for (auto* t : lvl) ticked += (t != nullptr && t->isOn()) ? 1 : 0;
    if (ticked <= 1) {
        for (size_t i = 0; i < lvl.size(); ++i) {
            if (lvl[i] != nullptr && lvl[i]->isOn()) return static_cast<int32_t>(i);
        }
        return 0;
    }
    return lvlSelect() == -1 ? 0 : lvlSelect();
}

int32_t PageStart::LoadAILevel() {
    const int level = UTool::GameData::ReadInt("LastLevel", 0);
    // A level that names no session would select one level's session and
    // another's record; fall back to the first level.
    if (level < 0 || level > 2) {
        Platform::Log("PageStart: stored LastLevel " + std::to_string(level) +
                      " is not a level; using 0");
        return 0;
    }
    return level;
}

void PageStart::SaveAILevel(int level) {
    UTool::GameData::Write("LastLevel", level);
}

// Runs for the toggle going off as well as for the one going on, so the argument is ignored.
// Changing from 0 to 2 with lvl2 ticked first, GetAILevel sees two ticks and still gives 0, so
// nothing happens; when lvl0 then goes off it gives 2, and the change is made once.
void PageStart::OnLvlChanged(int /*level*/) {
    if (Quiting || !pageStart->activeSelf() || !isPageActive) return;
    const int32_t now = GetAILevel();
    if (lvlSelect() == now) return;
    if (lvlSelect() != -1) PlaySound(SOUND_LVL, true);
    lvlSelect() = now;
    try {
        ShowContinueBox(LoadSavedGame(now));
    } catch (const std::exception& e) {
        // Treated as on the page's showing: the unreadable game is dropped.
        Platform::Log(std::string("PageStart: saved game of level ") + std::to_string(now) +
                      " could not be read: " + e.what());
        Tandor::GetSession(now).PX_ClearState();
        ShowContinueBox(false);
    }
    TandorAI::SetAILevel(GetAILevel());
    SaveAILevel(GetAILevel());
}

bool PageStart::IsContinueCheck() const {
    return continueToggle != nullptr && continueToggle->isOn();
}

void PageStart::OnStartGame() {
    const int32_t level = GetAILevel();
    {
        // A new game is one step: the abandoned board's count, its saved
        // game gone and the reward used land together.
        Platform::WriteGroup group;
        TandorAI::SetAILevel(level);
        SaveAILevel(level);
        Platform::Log("StartButton pressed");

        // The box is ticked even when hidden, so the tick alone would pass for a wish to continue;
        // it counts only while the box is shown.
        const bool shown = continueToggle != nullptr && continueToggle->node().activeSelf();
        if (!shown || !IsContinueCheck()) {
            TandorGame& g = Tandor::GetSelectedSession();
            // A board past its auction is abandoned and counts as such; a
            // board already scored (SCORE_DETAIL) is in the record as played.
            const auto state = g.GetCurrentState();
            // The test relies on the order of the states: a board at BID_CARD or before it is not
            // counted.
            if (shown && state > TandorGame::BID_CARD && state != TandorGame::SCORE_DETAIL) {
                // Read before PX_ClearState wipes the session. The status is handed on as three
                // flags (not negative, equal to 1, equal to 2), so a negative status sets none of
                // them.
                const int s = g.GetBidStatus();
                Tandor::GetRecord().ReportAbort(s >= 0, s == 1, s == 2,
                                                Platform::Context::Current().prefs());
            }
            g.PX_ClearState();
            g.P0_SetStart();
            // Counted as abandoned, the board must not be continued after a
            // restart before the new deal replaces it.
            if (shown) Tandor::SessionIO(SelectedLevel()).DeleteState();
            // Only a new game uses up reward; continuing a saved board skips this block.
            Config::DecReward();
        }
    }
    GotoPage("Main");
}

void PageStart::OnSetupPage() {
    GotoPage("Setup");
}
void PageStart::OnScoreView() {
    GotoPage("Score");
}

// An unknown name, or a page that Awake did not find, is logged and leaves the start page as it
// is. Otherwise the target is activated before it is sent messages, and PageActive comes before
// the two messages that only the score page gets.
void PageStart::GotoPage(const std::string& page) {
    Platform::Node* target = nullptr;
    if (page == "Setup")
        target = pageSetup;
    else if (page == "Main")
        target = pageMain;
    else if (page == "Score")
        target = pageBulletin;
    if (target == nullptr) {
        Platform::Log("PageStart.GotoPage: no page " + page);
        return;
    }
    pageStart->SetActive(false);
    isPageActive = false;
    target->SetActive(true);
    target->SendMessage("PageActive");
    if (page == "Score") {
        target->SendMessage("InitData");
        target->SendMessage("ShowFinalData", true);
    }
}

void PageStart::OnBtnExit() {
    Platform::Context::Current().app().Quit();
}

void PageStart::OnApplicationQuit() {
    Quiting = true;
    Platform::Log("OnApplicationQuit");
}

void PageStart::InitLogoEffect() {
    effect_duration = Platform::Context::Current().random().Range(30.f, 60.f);
}

// PageActive leaves the animator off, so it is switched on again here and plays the effect from
// its start. A new random wait of 30 to 60 then begins.
void PageStart::CheckLogoEffect(float dt) {
    effect_duration -= dt;
    if (effect_duration > 0) return;
    if (logoAnimator != nullptr) {
        logoAnimator->SetEnabled(false);
        logoAnimator->SetEnabled(true);
        logoAnimator->Play("LogoEffect", -1, 0);
    }
    InitLogoEffect();
}

void PageStart::Update(float dt) {
    CheckLogoEffect(dt);
    CheckStoreProblem();
}

std::string PageStart::NotSavingText() {
    const Platform::StoreProblem& p = Platform::Context::Current().prefs().problem();
    if (!p) return {};
    // The general reason, kept for a kind of problem without a case of its own below.
    const char* why = "store.why.writefailed";
    switch (p.kind) {
        case Platform::StoreProblem::Unavailable:
            why = "store.why.unavailable";
            break;
        case Platform::StoreProblem::ReadOnly:
            why = "store.why.readonly";
            break;
        case Platform::StoreProblem::Full:
            why = "store.why.full";
            break;
        default:
            break;
    }
    std::string text = UTool::Loc::Get("store.notsaved");
    if (size_t at = text.find("#1"); at != std::string::npos)
        text.replace(at, 2, UTool::Loc::Get(why));
    return text;
}

// Tells the player once for each spell of failures. While another box is open the flag stays
// unset, so the notice waits for a later frame instead of being lost.
void PageStart::CheckStoreProblem() {
    const std::string text = NotSavingText();
    if (text.empty()) {
        storeProblemShown_ = false;  // saving again: a later failure is told anew
        return;
    }
    if (storeProblemShown_ || MsgBox::IsShow()) return;
    storeProblemShown_ = true;
    MsgBox::Show(text, 0, "store");
}

// The wait until the next logo effect, never negative even when the countdown has run past zero.
double PageStart::NextWake() const {
    return std::max(0.0, double(effect_duration));
}

void PageStart::OnGUI() {
    // The key that brought this page up belongs to the page that left.
    if (Platform::Time::FrameCount() == shownFrame_) return;
    const Platform::Input& in = Keys();
    // The rewarded video's offer is open: the keys answer it, as on the
    // table page, and reach nothing beneath it.
    if (MsgBox::IsShow()) {
        if (in.GetKeyDown(Key::Escape))
            MsgBox::SetCancel();
        else if (in.GetKeyDown(Key::Return) || in.GetKeyDown(Key::KeypadEnter))
            MsgBox::SetOK();
        return;
    }
    if (in.GetKeyDown(Key::Escape)) {
        OnBtnExit();
    } else if (in.GetKeyDown(Key::Return) || in.GetKeyDown(Key::KeypadEnter)) {
        OnStartGame();
    } else if (in.GetKeyDown(Key::Space)) {
        if (continueToggle != nullptr) continueToggle->SetIsOn(!continueToggle->isOn());
    }
}

// SOUND_END is a count, not a clip: the check keeps the index within effSounds.
void PageStart::PlaySound(SOUND_TYPE type, bool bPlay) {
    if (type < 0 || type >= SOUND_END) return;
    PlayPageSound(node().Get<Platform::AudioSource>(), effSounds[static_cast<size_t>(type)], bPlay);
}

void PageStart::InitRewardVideoObj() {
    reward_.Hide();
}

void PageStart::OnRewardAvailable() {
    // A loaded video is not offered while its reward runs.
    if (reward_.InRewardingPeriod()) return;
    Tandor::AddDbgStr("OnRewardAvailable");
    reward_.Offer();
}

void PageStart::OnRewardVideoViewed() {
    reward_.Viewed();
}

void PageStart::OnRewardTimer(int sec) {
    reward_.Countdown(sec);
}

void PageStart::OnPauseBanner() {
    reward_.Press();
}

void PageStart::SetInterstitialState(bool bSupport) {
    Config::SetSupportInterstitial(bSupport);
    // Only switching off is passed on to the table page; switching on just changes the setting.
    if (!bSupport) PageMain::SetInterstitialState(0);
}
