// The table page's turn driver: timers, phase transitions, the opponent's
// turn, the trick clearing, novice tips, sound and page activation.
#include "pages/main/page_main.hpp"

#include <algorithm>
#include <cmath>
#include <limits>

#include "core/btool.hpp"
#include "pages/msgbox/msgbox.hpp"
#include "platform/context.hpp"
#include "platform/engine.hpp"
#include "platform/resources.hpp"
#include "records/history_data.hpp"
#include "shell/board_sequencer.hpp"
#include "shell/config.hpp"
#include "shell/game.hpp"
#include "shell/loc.hpp"
#include "shell/selection.hpp"
#include "shell/tandor.hpp"
#include "shell/tandor_ai.hpp"
#include "shell/utool.hpp"

using namespace Bridge::Base;
using Platform::Wait;

namespace {

// Replaces each occurrence of `from`, resuming the search just past the inserted text, so a `to`
// that contains `from` is not expanded again. `from` must not be empty: an empty pattern matches
// everywhere and the loop would not end.
std::string ReplaceAll(std::string s, const std::string& from, const std::string& to) {
    for (size_t pos = s.find(from); pos != std::string::npos; pos = s.find(from, pos + to.size())) {
        s.replace(pos, from.size(), to);
    }
    return s;
}

// Values behind the four accessors below. They are fetched through the current Shell::Game instead
// of being PageMain members, and the accessors return references, so a call can stand on the left
// of an assignment, as `nInterstitial() = 0` does in TimerEnd.
struct PageMainStatics {
    int32_t useBanner = -1;
    int32_t nInterstitial = 0;
    bool isAdPlayed = false;
    bool isAdShowing = false;
};
PageMainStatics& Statics() {
    return Shell::Game::Current().State<PageMainStatics>();
}

}  // namespace

int32_t& PageMain::useBanner() {
    return Statics().useBanner;
}
int32_t& PageMain::nInterstitial() {
    return Statics().nInterstitial;
}
bool& PageMain::isAdPlayed() {
    return Statics().isAdPlayed;
}
bool& PageMain::isAdShowing() {
    return Statics().isAdShowing;
}

PageMain::PageMain() {
    // A timer value of zero or more means running, so a zero-filled array would start every timer
    // at once. The fill with -1 marks them all idle.
    fTimers.fill(-1);
    Answer("PageActive", [this] { PageActive(); });
    Answer("PlayNextBoard", [this] { PlayNextBoard(); });
}

// Looked up on every call and not cached, so the page follows whichever session is selected at
// that moment.
TandorGame& PageMain::Session() {
    return Tandor::GetSelectedSession();
}

PageMain::PLAY_STATE PageMain::GetCurState() const {
    return Session().GetCurrentState();
}

void PageMain::DebugLog(const std::string& str) const {
    if (DebugSwitch()) Platform::Log(str);
}

// ---------------------------------------------------------------- timers

void PageMain::InitTimers() {
    fTimers.fill(-1);
}
// Zero means running with no time elapsed. Starting a timer that is already running rewinds it.
void PageMain::StartTimer(MyTimer t) {
    fTimers[t] = 0;
}
// Stops the timer without running its TimerEnd step, so whatever that step would have started next
// does not happen.
void PageMain::ResetTimer(MyTimer t) {
    fTimers[t] = -1;
}
bool PageMain::IsTimerWorking(MyTimer t) const {
    return fTimers[t] > 0;
}
float PageMain::fTimer(MyTimer t) const {
    return fTimers[t];
}

// Factor applied to every timer's duration, so a larger value means a slower game: setting 0 makes
// a one-second step last four seconds, setting 2 leaves it at one. Unknown settings get the middle
// pace.
float PageMain::speedratio() {
    switch (Config::GetSpeedVal()) {
        case 0:
            return 4.0f;
        case 1:
            return 1.8f;
        case 2:
            return 1.0f;
        default:
            return 1.8f;
    }
}

// Worked out afresh at each call, so a changed speed setting also affects timers that are already
// running.
float PageMain::TimerRange(MyTimer t) {
    return cTimerRange[t] * speedratio();
}

// Tells whether the timer has reached its range. With `bReset` it also goes idle here, before the
// caller runs TimerEnd, so that the end step is free to start the same timer again without having
// it wiped afterwards.
bool PageMain::PassedTimer(MyTimer t, bool bReset) {
    if (fTimers[t] < TimerRange(t)) return false;
    if (bReset) fTimers[t] = -1;
    return true;
}

namespace {
// How many of `count` equal steps of `range` have passed after `elapsed`;
// the small allowance keeps float rounding from losing the last step.
int StepsPassed(float elapsed, float range, int count) {
    // A timer without duration counts as complete, which also avoids dividing by zero.
    if (range <= 0) return count;
    // With a range of 1.3 and 13 steps, an elapsed time of 0.65 gives 6.5 and so 6 finished steps;
    // the full 1.3 gives all 13.
    return static_cast<int>(std::floor(static_cast<double>(elapsed) * count / range + 1e-4));
}
}  // namespace

// Advances every running timer by the frame time, draws its step and, once it is full, runs its
// end action. Timers are visited in enum order, so one started by an end action is stepped in this
// same pass if it comes later in the enum, and otherwise in the next pass.
void PageMain::CheckTimerOnGUI() {
    // Recomputed on each pass. It stays true in the pass where the last timer ends, so OnGUI takes
    // remembered taps and keys only from the following pass on.
    bTimerWorking = false;
    float dt = static_cast<float>(Platform::Time::DeltaTime());
    for (int i = 0; i < T_END; ++i) {
        auto t = static_cast<MyTimer>(i);
        if (fTimers[t] < 0) continue;
        bTimerWorking = true;
        TimerWorking = t;
        fTimers[t] += dt * (fasttimer ? 3.f : 1.f);
        float range = TimerRange(t);
        // The clamp makes the last step see exactly the full range, so moving nodes land on their
        // targets instead of overshooting, and PassedTimer then finds the timer complete.
        if (fTimers[t] > range) fTimers[t] = range;
        TimerStep(t, fTimers[t]);
        // A true result from TimerEnd abandons the rest of the pass; the remaining timers keep
        // their values until the next one.
        if (PassedTimer(t, true) && TimerEnd(t)) return;
    }
}

// Draws one frame of a timer's animation. It changes only what is shown; session state moves on in
// TimerEnd. Timers without a case are plain delays.
void PageMain::TimerStep(MyTimer t, float elapsed) {
    float range = TimerRange(t);
    // Fraction of the way through, from 0 to 1. A zero range counts as finished.
    float f = range > 0 ? elapsed / range : 1.f;
    switch (t) {
        case T_SHUFFLECARD:
            ShowHideTableCard(std::min(52, StepsPassed(elapsed, range, 52)));
            break;
        case T_ASSIGNCARD: {
            int k = std::min(13, StepsPassed(elapsed, range, 13));
            // Each step takes two cards from the stock, one for each hand. After 5 steps the stock
            // shows 42 cards and each hand 5; after all 13 it shows 26 and each hand 13.
            ShowHideTableCard(52 - 2 * k);
            ShowHandCard(k);
            ShowOppoCard(k);
            break;
        }
        case T_MOVECOVERCARDLEFT:
            // Slides the cover from 0 to -500.
            if (CoverCards) CoverCards->SetLocalPosition({std::max(-500.f, -500.f * f), 0});
            break;
        case T_MOVECOVERCARDCENTER:
            // The way back from -500 to 0: halfway through, 250 - 500 puts the cover at -250.
            if (CoverCards) CoverCards->SetLocalPosition({std::min(0.f, 500.f * f - 500.f), 0});
            break;
        case T_PLAYCARD_1:
            if (objTempPlay && objTempPlayTarget) {
                Platform::Vec2 to = objTempPlayTarget->localPosition();
                // Straight-line movement from the stored start to the target slot. From x 20 to x
                // 100, a quarter of the way gives 20 + 80 * 0.25 = 40.
                objTempPlay->SetLocalPosition(
                    {tempPlayx + (to.x - tempPlayx) * f, tempPlayy + (to.y - tempPlayy) * f});
                objTempPlay->SetLocalScale(1 + PLAYCARD_ZOOM * f);
            }
            break;
        case T_PLAYCARD_2:
            // Starts at the scale the flight ended with and shrinks to 1, so there is no jump
            // between the two timers.
            if (objTempPlay) objTempPlay->SetLocalScale((1 + PLAYCARD_ZOOM) - PLAYCARD_ZOOM * f);
            break;
        case T_GETCARD_1:
            if (objGet1) {
                // Both taken cards leave from the same start point and part towards their own
                // targets.
                objGet1->SetLocalPosition({tempPlayx + (posGet1To[0] - tempPlayx) * f,
                                           tempPlayy + (posGet1To[1] - tempPlayy) * f});
            }
            if (objGet2) {
                objGet2->SetLocalPosition({tempPlayx + (posGet2To[0] - tempPlayx) * f,
                                           tempPlayy + (posGet2To[1] - tempPlayy) * f});
            }
            break;
        default:
            break;
    }
}

// Runs what follows a finished timer, mostly by starting the next one or moving the session on. A
// new board runs through T_SHOWBOARD, T_SHUFFLECARD, T_ASSIGNCARD and T_MOVECOVERCARDLEFT before
// the session's state is advanced. The result is true only when the caller must stop stepping
// timers for this frame.
bool PageMain::TimerEnd(MyTimer t) {
    TandorGame& g = Session();
    switch (t) {
        case T_SHOWBOARD:
            DoPassCards();
            break;
        case T_SHUFFLECARD:
            StartTimer(T_ASSIGNCARD);
            // Passing false stops the looping deal sound that DoPassCards started.
            PlaySound(SOUND_TYPE::ASSIGN_CARD, false);
            break;
        case T_ASSIGNCARD:
            PlaySound(SOUND_TYPE::MOVE, true);
            StartTimer(T_MOVECOVERCARDLEFT);
            break;
        case T_MOVECOVERCARDLEFT:
            // While this tip is enabled, the state change waits for the message box to close;
            // CheckTipMsgOK then makes the same two calls as the other branch.
            if (IsShowNoviceTip("B")) {
                SetTipMsg("B");
            } else {
                g.SetNextState(TandorGame::ASSIGN_CARD);
                CheckShowByState();
            }
            break;
        case T_MOVECOVERCARDCENTER:
            g.SetNextState(TandorGame::BID_CARD);
            CheckShowByState();
            break;
        case T_NOTE_CHANGECARD:
            HideNoticeInfo();
            StartTimer(T_MOVECOVERCARDCENTER);
            PlaySound(SOUND_TYPE::MOVE, true);
            break;
        case T_NOTE_PLAYCARD:
            HideNoticeInfo();
            g.SetNextState(TandorGame::PLAY_TABLECARD);
            CheckShowByState();
            break;
        case T_PLAYCARD_1:
            StartTimer(T_PLAYCARD_2);
            break;
        case T_PLAYCARD_2:
            // The opponent's card rests on the table, unless the player has
            // already tapped the answer.
            if (lastplay == OPPO && prevClickCard == -1) {
                // Ending the pass here keeps this frame's time from being charged to the pause
                // that has just started.
                StartTimer(T_PLAYCARD_2_X);
                return true;
            }
            LandPlayedCard();
            break;
        case T_PLAYCARD_2_X:
            LandPlayedCard();
            break;
        case T_GETCARD_1:
            // The player's card gets its face only now, on arrival, not during the flight.
            if (objGetMe) objGetMe->Add<Platform::Image>().SetSprite(CardImg(myGetCard));
            if (objGetOppo) objGetOppo->SetLocalScale(0.8f);
            // The timer depends on whether the player received the first or the second card. Both
            // end in the same cleanup and may differ only in length.
            StartTimer(objGetMe != nullptr && objGetMe == objGet1 ? T_GETCARD_2 : T_GETCARD_3);
            ClearDropCards();
            break;
        case T_GETCARD_2:
        case T_GETCARD_3:
            DestroyTakenCards();
            // For an exchange trick the flag raised by WaitClearCards stays up through the whole
            // flight. It drops only here, once the flying nodes are gone and before the next step
            // is chosen.
            bWaitClearCard = false;
            CheckShowByState();
            break;
        case T_TRASHCARD_HIDEOPEN:
            SetSideCards();
            break;
        case T_CHECKINTERSTITIAL:
            nInterstitial() = 0;
            break;
        default:
            break;
    }
    return false;
}

// Swaps the flying card for the node lying in its slot, then lets the session's state decide what
// comes next.
void PageMain::LandPlayedCard() {
    SetActive(objTempPlayTarget, true);
    SetActive(objTempPlay, false);
    CheckShowByState();
}

// Safe to repeat, since each pointer is nulled after its node is destroyed. The owner pointers
// refer to the same nodes, so they are cleared and not destroyed a second time.
void PageMain::DestroyTakenCards() {
    for (Node** n : {&objGet1, &objGet2}) {
        if (*n) {
            (*n)->SetActive(false);
            (*n)->Destroy();
            *n = nullptr;
        }
    }
    objGetMe = nullptr;
    objGetOppo = nullptr;
}

// Timers that move cards or covers need every frame; the others only end.
double PageMain::NextWake() const {
    // Infinity stands for no running timer, so nothing here asks for a wake-up.
    double wake = std::numeric_limits<double>::infinity();
    const double pace = fasttimer ? 3.0 : 1.0;
    for (int i = 0; i < T_END; ++i) {
        const auto t = static_cast<MyTimer>(i);
        if (fTimers[t] < 0) continue;
        switch (t) {
            case T_SHUFFLECARD:
            case T_ASSIGNCARD:
            case T_MOVECOVERCARDLEFT:
            case T_MOVECOVERCARDCENTER:
            case T_PLAYCARD_1:
            case T_PLAYCARD_2:
            case T_GETCARD_1:
                return 0;
            default:
                // Seconds left until the timer ends. With 1.5 left and the fast pace of 3, the
                // wait is 0.5.
                wake = std::min(wake, (TimerRange(t) - fTimers[t]) / pace);
        }
    }
    // A speed change can shorten a range below the time already elapsed, which would give a
    // negative wait.
    return std::max(wake, 0.0);
}

// ---------------------------------------------------------------- the pass

void PageMain::OnGUI() {
    if (Session().WaitToNextState()) SetTurnLight(true);
    // Comes before the timers, so that a delay started by closing a tip is already running when
    // taps are considered further down.
    CheckTipMsgOK();
    CheckTimerOnGUI();
    if (!bTimerWorking) {
        // A card tapped during the end of the opponent's flight is played once
        // the table has settled, even when the landing found the page still busy.
        TandorGame& g = Session();
        // The bounds are tested first because the remembered position is used as an index into
        // `card_playable` at the end of the condition.
        if (prevClickCard >= 0 && prevClickCard < static_cast<int>(g.MyHand.size()) &&
            prevClickCard < 13 && GetCurState() == TandorGame::PLAY_CARD && g.GetTurn() == ME &&
            !bWaitClearCard && card_playable[static_cast<size_t>(prevClickCard)]) {
            onClickCard(prevClickCard);
        }
        CheckKeyPress();
    }
    LiftCards();
    ShowHelpButtons();
    CheckShowInterstitialHide();
}

// Decides what the page does next, and is called again after each finished step. A completed trick
// comes first, then a pending state change, and only then the redraw and a remembered tap.
void PageMain::CheckShowByState() {
    TandorGame& g = Session();
    if (g.IsTurnFinish()) {
        StartCoroutine(WaitClearCards(), "WaitClearCards");
        return;
    }
    // True means CheckNextState has handed control to a timer or a tip, whose end calls back here.
    // False falls through to a normal redraw.
    if (g.WaitToNextState() && CheckNextState()) return;
    SetDisplay();
    if (prevClickCard != -1) {
        DebugLog("send prev click...");
        onClickCard(prevClickCard);
    }
}

bool PageMain::CheckNextState() {
    // The transition stays pending while a message box is open and has to be asked for again
    // later.
    if (MsgBox::IsShow()) return false;
    TandorGame& g = Session();
    PLAY_STATE p = g.GetCurrentState();
    Tandor::AddDbgStr("CheckNextState: " + TandorGame::Name(p));
    switch (p) {
        case TandorGame::WAIT_START: {
            Platform::Log("Start assigncard");
            const int b = PrepareNextBoard(g).board;
            DisplayPanels();
            std::string text = UTool::Loc::Get("main.roundboard");
            // Counts the round about to start: with 4 rounds recorded, the notice says 5.
            text = ReplaceAll(text, "#1", std::to_string(Tandor::GetRecord().TotalRound() + 1));
            text = ReplaceAll(text, "#2", std::to_string(b));
            ShowNoticeInfo(text);
            StartTimer(T_SHOWBOARD);
            return true;
        }
        case TandorGame::ASSIGN_CARD:
            return false;
        case TandorGame::BID_CARD:
            // The auction stays up with its final call until the contract
            // panel takes over; the notice and the tip sit clear of it.
            ShowHideBidPanel(false);
            ShowHideBiddingHistory(true);
            SetBiddingHistory();
            ShowNoticeInfo(UTool::Loc::Get("main.statexchange"));
            if (NoticeInfo) NoticeInfo->SetLocalPosition({0, kNoticeBelowAuctionY});
            // If the tip is shown, CheckTipMsgOK starts this delay when the box closes; otherwise
            // it starts right here. Starting it in both places would move play on behind the open
            // box.
            if (SetTipMsg("E")) return true;
            StartTimer(T_NOTE_CHANGECARD);
            return true;
        case TandorGame::PLAY_TABLECARD:
            // Both hands hold their 13 cards again and the stock is gone.
            ShowHandCard(-1);
            ShowOppoCard(-1);
            ShowHideTableCard(-1);
            ShowNoticeInfo(UTool::Loc::Get("main.statplay"));
            if (SetTipMsg("P")) return true;
            StartTimer(T_NOTE_PLAYCARD);
            return true;
        case TandorGame::PLAY_CARD:
            NotifyHideBanner();
            g.SetNextState(TandorGame::PLAY_CARD);
            g.P5_CountScore();
            return false;
        case TandorGame::SCORE_DETAIL:
            return false;
    }
    return false;
}

void PageMain::DoPassCards() {
    HideNoticeInfo();
    // A tap remembered on an earlier board names a position in another hand.
    prevClickCard = -1;
    keyCard = -1;
    DealNextBoard(Session());
    ShowHandCard(-1);
    ShowOppoCard(-1);
    StartTimer(T_SHUFFLECARD);
    // This clip loops, so it has to be stopped explicitly, which happens when T_SHUFFLECARD ends.
    PlaySound(SOUND_TYPE::ASSIGN_CARD, true);
}

// ---------------------------------------------------------------- tips

bool PageMain::IsShowNoviceTip(const std::string& Msg) const {
    return Config::GetNoviceTip(Msg);
}

// True tells the caller that a tip has taken over and that the flow resumes from CheckTipMsgOK;
// false means the tip is switched off and the caller must carry on itself. No message clears the
// current tip.
bool PageMain::SetTipMsg(const std::optional<std::string>& Msg) {
    if (!Msg) {
        curtip.reset();
        return true;
    }
    if (!Config::GetNoviceTip(*Msg)) return false;
    curtip = Msg;
    std::string text;
    if (*Msg == "B") {
        text = UTool::Loc::Get("tip.bid");
    } else if (*Msg == "E") {
        text = UTool::Loc::Get("tip.exchange");
    } else if (*Msg == "P") {
        TandorGame& g = Session();
        int level = BTool::BidLine(g.Contract);
        bool oppoDeclares = g.Declarer == OPPO;
        text = UTool::Loc::Get(oppoDeclares ? "tip.play2" : "tip.play1");
        // Tricks the player needs. At level 3 a declaring player needs 9, while a defending one
        // needs 8 - 3 = 5, since 5 of the 13 leave the declarer only 8.
        text = ReplaceAll(text, "$1", std::to_string(oppoDeclares ? 8 - level : level + 6));
    } else {
        return true;
    }
    MsgBox::Show(text, 1, {});
    // The exchange tip leaves the finished auction above it readable.
    if (*Msg == "E") MsgBox::MoveBody(kNoticeBelowAuctionY);
    return true;
}

void PageMain::CheckTipMsgOK() {
    if (!curtip || MsgBox::IsShow()) return;
    // Copied and cleared before acting, because CheckShowByState can set a new tip, which a later
    // reset would erase.
    std::string tip = *curtip;
    curtip.reset();
    if (tip == "B") {
        Session().SetNextState(TandorGame::ASSIGN_CARD);
        CheckShowByState();
    } else if (tip == "E") {
        StartTimer(T_NOTE_CHANGECARD);
    } else if (tip == "P") {
        StartTimer(T_NOTE_PLAYCARD);
    }
}

void PageMain::RetireTip(const std::string& letter) {
    if (Config::GetNoviceTip(letter) && MsgBox::GetLastCheckStatus() == 1)
        Config::DelNoviceTip(letter);
}

// ---------------------------------------------------------------- notices, sound

void PageMain::ShowNoticeInfo(const std::string& infostr) {
    if (noticeInfoText) noticeInfoText->SetText(infostr);
    // Returns the notice to its default place, as the auction step moves it. A caller wanting
    // another position must set it after this call.
    if (NoticeInfo) NoticeInfo->SetLocalPosition({0, 0});
    SetActive(NoticeInfo, true);
}

void PageMain::HideNoticeInfo() {
    if (noticeInfoText) noticeInfoText->SetText("");
    SetActive(NoticeInfo, false);
}

// All effects share one audio source, so a new clip replaces the previous one. Asking for a sound
// while sound is turned off stops the source, just like passing false.
void PageMain::PlaySound(SOUND_TYPE type, bool bPlay) {
    if (!audioSound) return;
    auto i = static_cast<size_t>(type);
    if (i >= effSounds.size()) return;
    audioSound->SetClip(effSounds[i]);
    if (bPlay && Config::GetSoundOnOff()) {
        // Set on every play, so that looping does not carry over from the deal sound to the next
        // effect.
        audioSound->loop = type == SOUND_TYPE::ASSIGN_CARD;
        audioSound->Play();
    } else {
        audioSound->Stop();
    }
}

void PageMain::PlayMusic(bool bPlay) {
    if (!audioMusic) return;
    audioMusic->SetClip(backMusic);
    // With music turned off, even a request to play ends in Stop.
    if (bPlay && Config::GetMusicOnOff()) {
        audioMusic->loop = true;
        audioMusic->volume = 0.5f;
        audioMusic->Play();
    } else {
        audioMusic->Stop();
    }
}

// ---------------------------------------------------------------- activation

void PageMain::Awake() {
    InitLang();
    InitIcons();
    InitTimers();
    InitADBanner();
}

void PageMain::InitLang() {
    str_declarer = UTool::Loc::Get("main.declarer");
    str_defender = UTool::Loc::Get("main.defender");
}

void PageMain::InitIcons() {
    // InitIcons runs again on each activation, but the card back is loaded only while it is still
    // empty.
    if (CARDBACK.empty())
        CARDBACK = Platform::Context::Current().resources().LoadSprite("Cards/cardback01");
    SetSideCards();
    SetInspectIcon();
}

// Brings the page to a clean start each time it is shown: leftovers of the last visit are removed
// first, then StartPlay resumes from the session's state. That order matters, because StartPlay
// may start timers and routines that a later reset would kill.
void PageMain::PageActive() {
    Platform::Log("PageActive: " + TandorGame::Name(GetCurState()));
    curtip.reset();
    InitTimers();
    InitLang();
    InitIcons();
    // Leaving the page ended its step routines and InitTimers its animations:
    // their flags must not outlive them, or the opponent's turn and the trick
    // clearing would never start again. The session's own flags restart them.
    StopAllCoroutines();
    isAIWorking = false;
    bWaitClearCard = false;
    HideHelpMarks();
    DestroyTakenCards();
    SetActive(Page_Main, true);
    StartPlay();
    SetInspectIcon();
    ShowHideInspect();
    // Read after StartPlay, which may have moved the session on. The banner is requested at once
    // in the two states below; in others it is only marked as due.
    PLAY_STATE p = GetCurState();
    if (p != TandorGame::SCORE_DETAIL) PlayMusic(true);
    if (p == TandorGame::BID_CARD || p == TandorGame::PLAY_TABLECARD) {
        NotifyShowBanner();
    } else {
        bLateNotifyBanner = true;
    }
}

void PageMain::StartPlay() {
    TandorGame& g = Session();
    PLAY_STATE p = g.GetCurrentState();
    Platform::Log("StartPlay: current state " + TandorGame::Name(p) +
                  (g.WaitToNextState() ? "True" : "False"));
    // An interrupted transition is not replayed: the session moves straight
    // on. An exchange trick whose stock cards are still to be handed out is
    // collected first (the collection raises the flag after the last trick).
    if (g.WaitToNextState() &&
        (p == TandorGame::ASSIGN_CARD || p == TandorGame::BID_CARD ||
         p == TandorGame::PLAY_TABLECARD) &&
        !g.IsCollectionDue()) {
        g.SetNextState(p);
    }
    p = g.GetCurrentState();
    // The state is read again because the step above may have changed it. The playable cards are
    // worked out before SetDisplay draws the page.
    if (p == TandorGame::PLAY_TABLECARD || p == TandorGame::PLAY_CARD) g.P3_4_0_GetPlayableList();
    SetDisplay();
    ShowDropCards();
    CheckShowByState();
}

void PageMain::PlayNextBoard() {
    PageActive();
    CheckShowByState();
}

// ---------------------------------------------------------------- step routines

Platform::Routine PageMain::TandorAITurn() {
    if (Session().GetTurn() == ME || isAIWorking) {
        co_await Wait{0.01};
        isAIWorking = false;
        co_return;
    }
    isAIWorking = true;
    co_await Wait{0.3};

    // Fetched after the pause, so the turn acts on the session selected now and on its present
    // state.
    TandorGame& g = Session();
    switch (g.GetCurrentState()) {
        case TandorGame::BID_CARD: {
            BID_NO bid = TandorAI::AI_GetNextBid();
            g.P2_Bid(bid, OPPO);
            PlaySound(SOUND_TYPE::NEXT, true);
            SetBiddingHistory();
            SetContractTrick();
            // Leaves the opponent's bid on view for a moment before the page moves on.
            co_await Wait{0.7};
            CheckShowByState();
            isAIWorking = false;
            co_return;
        }
        case TandorGame::PLAY_TABLECARD:
        case TandorGame::PLAY_CARD: {
            // Read once before the card is played, so that the rule applied and the slot used
            // below agree even if the play changes the state.
            bool exchange = g.GetCurrentState() == TandorGame::PLAY_TABLECARD;
            Card card = TandorAI::AI_GetNextPlayCard();
            if (exchange) {
                g.P3_2_PlayCard(card, OPPO);
            } else {
                g.P4_PlayCard(card, OPPO);
            }
            SetTurnLight(true);
            PlaySound(SOUND_TYPE::PLAY, true);
            Node* slot = exchange ? dropCard_Oppo : dropCard_Oppo0;
            if (slot) slot->Add<Platform::Image>().SetSprite(CardImg(card));
            // Unlike after a bid, CheckShowByState is not called here; LandPlayedCard calls it
            // when the card's flight is over.
            PlayCardPlay(OPPO, card);
            isAIWorking = false;
            co_return;
        }
        default:
            isAIWorking = false;
            co_return;
    }
}

// Leaves the finished trick on the table for half a second, then clears it. In the exchange phase
// each side also receives a card and the flight timers finish the job; in the play phase the
// routine continues by itself.
Platform::Routine PageMain::WaitClearCards() {
    bWaitClearCard = true;
    co_await Wait{0.5};
    TandorGame& g = Session();
    // Must be cleared before the next CheckShowByState, which would otherwise start this routine
    // again for the same trick.
    g.ClearTurnFinish();
    ClearDropCards();
    if (g.GetCurrentState() == TandorGame::PLAY_TABLECARD) {
        // Read before the two cards are handed out, so the comparison below uses the card that lay
        // open during the trick.
        Card open = g.GetOpenTableCard();
        Card mine = g.P3_3_GetCard(ME);
        Card theirs = g.P3_3_GetCard(OPPO);
        DebugLog("GetCard-(me,oppo)-" + Bridge::Base::Name(mine.ID()) + "," +
                 Bridge::Base::Name(theirs.ID()));
        // Cards are unique in the deck: the same identity is the same card.
        GetCardPlay(mine, theirs, mine == open);
        // Leaves `bWaitClearCard` raised on purpose: the end of the card flight in TimerEnd lowers
        // it and moves the page on.
        co_return;
    }
    bWaitClearCard = false;
    CheckShowByState();
    if (prevClickCard != -1) {
        DebugLog("send prev click---");
        onClickCard(prevClickCard);
    }
}

// ---------------------------------------------------------------- helpers

Platform::Node* PageMain::PageNode(const std::string& path) const {
    // Gives null when the page node is not set, and the helpers below then do nothing, so callers
    // need no checks of their own.
    return Page_Main ? Page_Main->Find(path) : nullptr;
}

void PageMain::SetActive(Node* n, bool on) const {
    if (n) n->SetActive(on);
}

void PageMain::SetText(const std::string& path, const std::string& text) const {
    if (Node* n = PageNode(path)) n->Add<Platform::Text>().SetText(text);
}

void PageMain::SetSprite(const std::string& path, const Sprite& sprite) const {
    if (Node* n = PageNode(path)) n->Add<Platform::Image>().SetSprite(sprite);
}
