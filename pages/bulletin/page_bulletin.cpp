/*
 * Runs the score sheet: fills one panel with the current round and the other with the statistics,
 * zooms between them, and reveals a newly scored board in steps. Awake finds the panels and ties
 * buttons and messages to the methods. ShowFinalData(false) starts a reveal through SetRoundData,
 * and OnGUI then drives it, the zoom and the swipe from frame to frame. The zoom and the reveal
 * each have a timer, with -1 meaning idle.
 */
#include "pages/bulletin/page_bulletin.hpp"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <limits>

#include "core/btool.hpp"
#include "pages/bulletin/round_chart.hpp"
#include "pages/card_text.hpp"
#include "pages/page_keys.hpp"
#include "pages/page_sound.hpp"
#include "pages/review/page_review.hpp"
#include "platform/context.hpp"
#include "platform/engine.hpp"
#include "records/history_data.hpp"
#include "records/round_scores.hpp"
#include "shell/config.hpp"
#include "shell/loc.hpp"
#include "shell/poor_mvc.hpp"
#include "shell/selection.hpp"
#include "shell/take_back.hpp"
#include "shell/tandor.hpp"
#include "shell/tandor_ai.hpp"
#include "shell/utool.hpp"

using namespace Bridge::Base;
using Platform::Key;
using Platform::Node;

namespace {

// The search goes on after the inserted text, so a `to` that contains `from` is not replaced
// again. `from` must not be empty: an empty string is found at every position and the loop would
// not end.
std::string ReplaceAll(std::string s, const std::string& from, const std::string& to) {
    for (size_t pos = s.find(from); pos != std::string::npos; pos = s.find(from, pos + to.size())) {
        s.replace(pos, from.size(), to);
    }
    return s;
}

std::string LevelCaption() {
    const int level = TandorAI::GetAILevel();
    if (level == 0) return UTool::Loc::Get("comm.level0");
    if (level == 1) return UTool::Loc::Get("comm.level1");
    return UTool::Loc::Get("comm.level2");
}

std::string VsTitle(const std::string& head) {
    return head + " (vs " + LevelCaption() + " AI)";
}

bool IsFullSize(const Node* panel) {
    return panel != nullptr && std::fabs(panel->localScale().x - 1.f) < 1e-4f;
}

// The thumbnail's button says what a tap does.
void SetPanelButton(Node* panel, bool enabled) {
    if (panel == nullptr) return;
    if (auto* b = panel->Get<Platform::Button>()) b->SetEnabled(enabled);
    if (Node* hint = panel->Child("Hint")) hint->SetActive(enabled);
}

// A panel scales about its top right corner; as it shrinks it also moves in
// from that corner, so the thumbnail lies inside the full panel's frame
// instead of over its edge.
void ScalePanel(Node* panel, float scale) {
    if (panel == nullptr) return;
    const float s = std::clamp(scale, PageBulletin::kThumbScale, 1.f);
    // The inset grows evenly from 0 at full size to kThumbInset at thumbnail size. Halfway, at
    // 0.62, it is 30 * 0.38 / 0.76 = 15, which puts the corner at (835, 435).
    const float in = PageBulletin::kThumbInset * (1.f - s) / (1.f - PageBulletin::kThumbScale);
    panel->SetLocalScale(scale);
    panel->SetLocalPosition(PageBulletin::kPanelCorner - Platform::Vec2{in, in});
}

// The thumbnail is drawn over the full-size panel.
void DrawAbove(Node* top, Node* other) {
    if (top == nullptr || other == nullptr) return;
    if (top->siblingIndex() < other->siblingIndex()) top->SetSiblingIndex(other->siblingIndex());
}

// The pointer in screen pixels: the canvas is fitted into the screen with its
// aspect kept, so a swipe's length is measured on the glass whatever the
// window's size.
Platform::Vec2 PointerPixels(const Platform::Input& in) {
    const Platform::Engine& e = Platform::CurrentEngine();
    // In a 1280x720 window, where 30 canvas units are 20 pixels, a drag has to cover more than 30
    // units to pass kSwipeDistance.
    const float scale =
        std::min(static_cast<float>(e.screenWidth()) / Platform::kReferenceCanvas.x,
                 static_cast<float>(e.screenHeight()) / Platform::kReferenceCanvas.y);
    return in.pointerPosition() * scale;
}

}  // namespace

std::string BulletinPercent(int32_t num, int32_t den) {
    if (den == 0) return "NA  ";
    // Tenths of a per cent, rounded half away from zero.
    const long long n = static_cast<long long>(num) * 1000;
    const long long d = den;
    const bool negative = (n < 0) != (d < 0);
    const long long an = std::llabs(n), ad = std::llabs(d);
    // Adding half the divisor rounds to the nearest tenth: 1 of 16 gives an = 1000 and ad = 16, so
    // (2000 + 16) / 32 = 63 and the text is "6.3%". Working on absolute values makes -1 of 16 come
    // out as "-6.3%" and not "-6.2%".
    long long tenths = (2 * an + ad) / (2 * ad);
    if (negative) tenths = -tenths;
    const long long whole = std::llabs(tenths) / 10;
    const long long frac = std::llabs(tenths) % 10;
    // The sign is written separately because -3 tenths has a whole part of 0, which would lose it.
    // A ratio that rounds to zero gets no minus.
    return std::string(tenths < 0 ? "-" : "") + std::to_string(whole) + "." + std::to_string(frac) +
           "%";
}

Node* PageBulletin::Find(const std::string& path) const {
    return UTool::Find(path);
}

// A path that leads nowhere is passed over silently, so a node renamed in the layout shows up only
// as a text that no longer changes.
void PageBulletin::SetText(const std::string& path, const std::string& text) const {
    if (Node* n = Find(path)) {
        if (auto* t = n->Get<Platform::Text>()) t->SetText(text);
    }
}

void PageBulletin::SetActive(const std::string& path, bool on) const {
    if (Node* n = Find(path)) n->SetActive(on);
}

void PageBulletin::Awake() {
    // The panels have to be found first: the wiring below needs them, and so does InitData at the
    // end.
    panelRound = Find("PageBulletin/SessionData");
    panelHistory = Find("PageBulletin/HistoryData");
    auto wire = [](Node* n, std::function<void()> fn) {
        if (n == nullptr) return;
        if (auto* b = n->Get<Platform::Button>()) b->onClick.AddListener(std::move(fn));
    };
    wire(Find("PageBulletin/NextBtn"), [this] { OnNextGame(); });
    wire(Find("PageBulletin/BackBtn"), [this] { OnStartMenu(); });
    wire(panelRound, [this] { OnButtonClicked("btnRoundScore"); });
    wire(panelHistory, [this] { OnButtonClicked("btnHistoryScore"); });
    for (int n = 1; n <= 4; ++n) {
        wire(Find("PageBulletin/SessionData/Board" + std::to_string(n)), [this, n] {
            // On the small sheet a tap brings the round forward first.
            if (!IsFullSize(panelRound))
                OnButtonClicked("btnRoundScore");
            else
                ReviewRoundBoard("PageBulletin", n - 1);
        });
    }

    Answer("PageActive", [this] { PageActive(); });
    Answer("InitData", [this] { InitData(); });
    Answer("ShowFinalData",
           [this](const Platform::MessageArg& a) { ShowFinalData(Platform::ArgBool(a)); });
    Answer("OnNotification", [this](const Platform::MessageArg& a) { OnNotification(a); });

    PoorMVC::Bind(&node(), "PageBulletin");
    InitData();
}

void PageBulletin::ShowButtons(bool show) {
    SetActive("PageBulletin/NextBtn", show);
    SetActive("PageBulletin/BackBtn", show);
}

// This shows the buttons even while a reveal is running, so ShowFinalData(false) has to come after
// it if they are to stay hidden until the reveal ends.
void PageBulletin::PageActive() {
    mdown = false;
    ShowButtons(true);
    node().SetActive(true);
}

// Runs from Awake, on its own message and at the start of ShowFinalData, so it has to stay
// repeatable. The statistics are refreshed even when the round panel is missing.
void PageBulletin::InitData() {
    if (panelRound != nullptr) {
        panelRound->SetActive(true);
        if (panelHistory != nullptr) {
            panelHistory->SetActive(true);
            ScalePanel(panelHistory, kThumbScale);
        }
        SetPanelButton(panelRound, false);
        SetPanelButton(panelHistory, true);
        DrawAbove(panelHistory, panelRound);
        if (Node* icon = Find("PageBulletin/SessionData/C0/oppoIcon")) {
            if (auto* img = icon->Get<Platform::Image>()) img->SetSprite(GetSpriteIcon(OPPO));
        }
    }
    SetHistoryData();
}

// With `showall` true the rows appear complete at once. With false, SetRoundData's phase 0 holds
// back the newest board, hides the buttons and starts timer_showfinal, after which
// FinalDisplayStep supplies phases 1 to 3.
void PageBulletin::ShowFinalData(bool showall) {
    InitData();
    if (panelRound != nullptr) ScalePanel(panelRound, 1.f);
    if (panelHistory != nullptr) ScalePanel(panelHistory, kThumbScale);
    SetPanelButton(panelRound, false);
    SetPanelButton(panelHistory, true);
    DrawAbove(panelHistory, panelRound);
    SetRoundData(showall, 0);
}

void PageBulletin::SetHistoryData() {
    const HistoryData::SumData& r = Tandor::GetRecord();
    const std::string base = "PageBulletin/HistoryData/Left/";
    SetText(base + "lblTitle", VsTitle(UTool::Loc::Get("score.summary")));
    auto pair = [](int a, int b) { return std::to_string(a) + "/" + std::to_string(b); };
    SetText(base + "Val/txtRound", std::to_string(r.TotalRound()));
    SetText(base + "Val/txtWinTieLoss", std::to_string(r.TotalWin()) + "/" +
                                            std::to_string(r.TotalTie()) + "/" +
                                            std::to_string(r.TotalLose()));
    SetText(base + "Percent/pWinTieLoss", BulletinPercent(r.TotalWin(), r.TotalRound()));
    SetText(base + "Val/txtWinRow", std::to_string(r.StreakWin()));
    // Widened before the sign is flipped, so that negating the lowest 32-bit value cannot
    // overflow.
    SetText(base + "Val/txtLossRow", std::to_string(-static_cast<long long>(r.StreakLose())));
    SetText(base + "Val/txtRoundScore", std::to_string(r.RoundScore()));
    SetText(base + "Val/txtBoard", std::to_string(r.TotalBoards()));
    SetText(base + "Val/txtWinScore", std::to_string(r.TotalWinScore()));
    SetText(base + "Val/txtLossScore", std::to_string(r.TotalLoseScore()));
    SetText(base + "Val/txtMakeStat", pair(r.TotalMake(), r.TotalDeclarer()));
    SetText(base + "Percent/pMakeStat", BulletinPercent(r.TotalMake(), r.TotalDeclarer()));
    SetText(base + "Val/txtDownStat", pair(r.TotalDown(), r.TotalDefend()));
    SetText(base + "Percent/pDownStat", BulletinPercent(r.TotalDown(), r.TotalDefend()));
    SetText(base + "Val/txtGameStat", pair(r.TotalGameMake(), r.TotalGameBid()));
    SetText(base + "Percent/pGameStat", BulletinPercent(r.TotalGameMake(), r.TotalGameBid()));
    SetText(base + "Val/txtSlamStat", pair(r.TotalSlamMake(), r.TotalSlamBid()));
    SetText(base + "Percent/pSlamStat", BulletinPercent(r.TotalSlamMake(), r.TotalSlamBid()));
    if (Node* chart = Find(base + "Chart")) {
        const RoundChart::Plot plot = RoundChart::Layout(RoundScores::Read(SelectedLevel()),
                                                         r.TotalRound(), RoundChart::kPlotFrame);
        RoundChart::Draw(*chart, plot, RoundChart::kPlotFrame);
    }
}

std::string PageBulletin::GetSpriteIcon(SEAT seat) {
    if (seat == ME) return "Pics/icon_player";
    return "Pics/icon_comp" + std::to_string(TandorAI::GetAILevel());
}

// Redraws the whole sheet from the session's results on each call, so a phase skipped by a long
// frame leaves no part undrawn. For the newest board, phase 0 shows the row without contract or
// score, 1 adds the contract, 2 the score, and 3 counts it in the totals. Older boards ignore the
// phase.
void PageBulletin::SetRoundData(bool showall, int showphase) {
    const std::string base = "PageBulletin/SessionData/";
    const std::vector<BoardResult>& results = Tandor::GetSelectedSession().ResultHistory;
    const int count = static_cast<int>(results.size());

    // The round in play is the one after those counted. A complete sheet's
    // round was counted when its last board was scored, so it is the last
    // one counted: "+ 1" there would name the round that has not begun.
    int roundNo = Tandor::GetRecord().TotalRound() + 1;
    // With 7 rounds counted, an unfinished sheet is round 8 and a complete one round 7. The test
    // on roundNo keeps the number from dropping to 0.
    if (count >= Config::GetSessionBoard() && roundNo > 1) --roundNo;
    SetText(base + "txtRound",
            VsTitle(ReplaceAll(UTool::Loc::Get("score.boardN"), "#1", std::to_string(roundNo))));

    long long oppoTotal = 0, myTotal = 0;
    for (int n = 1; n <= 4; ++n) {
        const int i = n - 1;
        const std::string row = base + "Board" + std::to_string(n) + "/";
        if (Node* block = Find(row + "block")) {
            if (auto* img = block->Get<Platform::Image>()) img->SetEnabled(i < count);
        }
        SetActive(row + "block/focus", n == count);
        const bool newest = i < count && !showall && n == count;
        SetActive(row + "Contract", newest ? showphase > 0 : i < count);
        SetActive(row + "Score", newest ? showphase > 1 : i < count);
        SetActive(row + "aidMark",
                  i < count && TakeBack::OfBoard(-1, static_cast<size_t>(i)).takeBacks > 0);
        if (i >= count) continue;

        const BoardResult& r = results[static_cast<size_t>(i)];
        const int line = BTool::BidLine(r.Contract);
        // Tricks beyond the first six, less the contract's level: at level 4, ten tricks give 0,
        // shown as "+0", and nine give "-1", where to_string supplies the minus.
        const int over = r.ResultTrick - 6 - line;
        SetText(row + "Contract/makedown", (over >= 0 ? "+" : "") + std::to_string(over));
        auto sprite = [&](const std::string& path, const std::string& name) {
            if (Node* img = Find(path)) {
                if (auto* im = img->Get<Platform::Image>()) im->SetSprite(name);
            }
        };
        sprite(row + "Contract/line", "Pics/num_" + std::to_string(line));
        const int suit = static_cast<int>(BTool::BidSuit(r.Contract));
        if (suit >= 0 && suit <= 4) sprite(row + "Contract/suit", StrainSprite(suit));
        sprite(row + "Contract/declarerIcon", GetSpriteIcon(r.Declarer));

        // Score counts for the declarer, so it changes sign when the opponent declared: the
        // opponent's -50 becomes 50 for the player. A result of 0 shows on both sides.
        const long long my = r.Declarer == ME ? r.Score : -static_cast<long long>(r.Score);
        SetActive(row + "Score/oppoScore", my <= 0);
        SetText(row + "Score/oppoScore", std::to_string(-my));
        SetActive(row + "Score/myScore", my >= 0);
        SetText(row + "Score/myScore", std::to_string(my));
        if (!(newest && showphase < 3)) {
            if (my <= 0)
                oppoTotal += -my;
            else
                myTotal += my;
        }
    }

    // Only amounts of 0 or more are added, so a hidden total is one of exactly 0. Each lblWin is a
    // child of its total and still appears, because a winner's total is above 0; lblTie hangs from
    // Summary itself and can show at 0 to 0.
    SetActive(base + "Summary/oppoTotal", oppoTotal != 0);
    SetText(base + "Summary/oppoTotal", std::to_string(oppoTotal));
    SetActive(base + "Summary/myTotal", myTotal != 0);
    SetText(base + "Summary/myTotal", std::to_string(myTotal));

    const bool decided = count == Config::GetSessionBoard() && showphase >= 3;
    SetActive(base + "C0/oppoIcon/crown", decided && oppoTotal > myTotal);
    SetActive(base + "Summary/oppoTotal/lblWin", decided && oppoTotal > myTotal);
    SetActive(base + "C0/myIcon/crown", decided && myTotal > oppoTotal);
    SetActive(base + "Summary/myTotal/lblWin", decided && myTotal > oppoTotal);
    SetActive(base + "Summary/lblTie", decided && myTotal == oppoTotal);

    if (showall) return;
    if (decided) {
        if (myTotal > oppoTotal)
            PlaySound(WIN, true);
        else if (myTotal < oppoTotal)
            PlaySound(LOSE, true);
        return;
    }
    if (showphase % 2 == 0) PlaySound(BEEP, true);
    if (showphase == 0) {
        ShowButtons(false);
        timer_showfinal = 0;
    }
}

// Only sets the zoom up; ZoomStep does the moving. Clearing mdown ends the drag that asked for it.
// Asking for the panel that is already full size changes nothing, so a drag that began the wrong
// way can still turn back and count.
void PageBulletin::SetMainPanel(bool showround) {
    Node* target = showround ? panelRound : panelHistory;
    if (target == nullptr || IsFullSize(target)) return;
    zoominObj = target;
    zoomoutObj = showround ? panelHistory : panelRound;
    timer_zoom = 0;
    mdown = false;
}

void PageBulletin::SwitchPanel() {
    SetMainPanel(!IsFullSize(panelRound));
}

void PageBulletin::OnButtonClicked(const std::string& btnname) {
    if (btnname == "btnRoundScore")
        SetMainPanel(true);
    else if (btnname == "btnHistoryScore")
        SetMainPanel(false);
}

// Only the horizontal distance decides, and it must exceed the limit: exactly 20 pixels do
// nothing.
void PageBulletin::GestureCtrl(Platform::Vec2 start, Platform::Vec2 end) {
    const float dx = end.x - start.x;
    const float dy = end.y - start.y;
    if (dx == 0 && dy == 0) return;
    if (dx > kSwipeDistance)
        SetMainPanel(true);
    else if (dx < -kSwipeDistance)
        SetMainPanel(false);
}

void PageBulletin::ZoomStep(float dt) {
    // The factor 2 below is tied to the constants: over kZoomTime the scale changes by 2 * 0.38 =
    // 0.76, the distance from kThumbScale to 1. Changing one of the three alone makes the panels
    // jump on the last frame.
    const float t = std::min(timer_zoom + dt, kZoomTime);
    timer_zoom = t;
    const bool done = t >= kZoomTime;
    // At the end the two scales are exactly full size and thumbnail size.
    if (zoominObj != nullptr) ScalePanel(zoominObj, done ? 1.f : 2 * t + kThumbScale);
    if (zoomoutObj != nullptr) ScalePanel(zoomoutObj, done ? kThumbScale : 1 - 2 * t);
    if (!done) return;
    // Buttons and drawing order change hands only once the zoom is over, so the growing panel
    // stays above the shrinking one while they move.
    timer_zoom = -1;
    SetPanelButton(zoomoutObj, true);
    SetPanelButton(zoominObj, false);
    DrawAbove(zoomoutObj, zoominObj);
}

void PageBulletin::FinalDisplayStep(float dt) {
    timer_showfinal = std::min(timer_showfinal + dt, kFinalTime);
    if (timer_showfinal >= 0.5f) {
        // Half-second steps: 0.5 s gives phase 1, 1.0 s phase 2, and 1.5 s, where the timer is
        // capped, phase 3. last_showfinal keeps a phase from being redrawn, and its sound
        // replayed, on each frame it lasts.
        const int phase = static_cast<int>(2 * timer_showfinal);
        if (phase != last_showfinal) {
            last_showfinal = phase;
            SetRoundData(false, phase);
        }
    }
    // Resetting the timer frees the leaving keys within this same frame, so the session has to be
    // moved on here, before OnGUI goes on to read them.
    if (timer_showfinal >= kFinalTime) {
        timer_showfinal = -1;
        ShowButtons(true);
        Tandor::GetSelectedSession().P6_WaitStart();
    }
}

// The zoom and the reveal move frame by frame, and so does a swipe.
double PageBulletin::NextWake() const {
    if (timer_zoom != -1 || timer_showfinal != -1 || mdown) return 0;
    return std::numeric_limits<double>::infinity();
}

void PageBulletin::OnGUI() {
    const float dt = static_cast<float>(Platform::Time::DeltaTime());
    const Platform::Input& in = Platform::CurrentEngine().input();
    // A zoom takes the whole frame: a reveal waits at its current time, and key presses are not
    // acted on, so the keyboard cannot start a second swap midway.
    if (timer_zoom != -1) {
        ZoomStep(dt);
        return;
    }
    if (timer_showfinal != -1) {
        FinalDisplayStep(dt);
    } else if (mdown) {
        endPos = PointerPixels(in);
        GestureCtrl(startPos, endPos);
        // A mouse pointer moves without a press: the swipe is the drag, so
        // letting go ends it. (Tracking on after the release would swap the
        // panels when the player merely moves the mouse after a click.)
        if (mdown && !in.GetPointerButton(0)) mdown = false;
    } else if (in.GetPointerButtonDown(0)) {
        mdown = true;
        startPos = PointerPixels(in);
    }

    if (in.GetKeyDown(Key::Left) || in.GetKeyDown(Key::Right) || in.GetKeyDown(Key::Space)) {
        SwitchPanel();
    } else if (timer_showfinal == -1) {
        // Leaving is for the next and back buttons, which the reveal hides:
        // the reveal ends by moving the session on, and must not run later
        // on whatever session is current then.
        if (PageKeys::BackPressed())
            OnStartMenu();
        else if (in.GetKeyDown(Key::Return) || in.GetKeyDown(Key::KeypadEnter))
            OnNextGame();
    }
}

void PageBulletin::PlaySound(SOUND_TYPE type, bool bPlay) {
    if (type < 0 || type >= SOUND_END) return;
    PlayPageSound(node().Get<Platform::AudioSource>(), effSounds[static_cast<size_t>(type)], bPlay);
}

void PageBulletin::OnNextGame() {
    // The target is looked up before this page is hidden, so if it is missing the bulletin stays
    // on screen.
    Node* main = Find("PageMain");
    if (main == nullptr) {
        Platform::Log("PageBulletin.OnNextGame: no page PageMain");
        return;
    }
    node().SetActive(false);
    main->SetActive(true);
    main->SendMessage("PlayNextBoard");
}

void PageBulletin::OnStartMenu() {
    Node* start = Find("PageStart");
    if (start == nullptr) {
        Platform::Log("PageBulletin.OnStartMenu: no page PageStart");
        return;
    }
    node().SetActive(false);
    start->SetActive(true);
    start->SendMessage("PageActive");
}

void PageBulletin::OnNotification(const Platform::MessageArg& /*retobj*/) {}
