// The table page's timers: durations per stored speed, the board notice on
// the clock, the tap speed-up and the landing rule's early end of a pass.
#include <cmath>
#include <functional>

#include "main_fixture.hpp"

namespace MainTest {
namespace {

using T = PageMain;

// Compares every listed timer at each speed with a table in seconds.
TEST_F(MainPageTest, TimerDurationsFollowTheStoredSpeed) {
    // In every row the normal time is 0.45 of the slow one and the fast time 0.25 of it: 6 gives
    // 2.7 and 1.5. A new row should keep these ratios.
    struct Row {
        PageMain::MyTimer t;
        float slow, normal, fast;  // stored speed 0, 1, 2
    };
    const Row rows[] = {
        {T::T_SHOWBOARD, 6, 2.7f, 1.5f},           {T::T_SHUFFLECARD, 2.08f, 0.936f, 0.52f},
        {T::T_ASSIGNCARD, 4.16f, 1.872f, 1.04f},   {T::T_MOVECOVERCARDLEFT, 2, 0.9f, 0.5f},
        {T::T_MOVECOVERCARDCENTER, 2, 0.9f, 0.5f}, {T::T_NOTE_CHANGECARD, 6, 2.7f, 1.5f},
        {T::T_NOTE_PLAYCARD, 6, 2.7f, 1.5f},       {T::T_PLAYCARD_1, 0.6f, 0.27f, 0.15f},
        {T::T_PLAYCARD_2, 0.6f, 0.27f, 0.15f},     {T::T_PLAYCARD_2_X, 1.6f, 0.72f, 0.4f},
        {T::T_GETCARD_1, 1.2f, 0.54f, 0.3f},       {T::T_GETCARD_2, 2.4f, 1.08f, 0.6f},
        {T::T_GETCARD_3, 1.6f, 0.72f, 0.4f},       {T::T_PLAYEND_WAIT, 6, 2.7f, 1.5f},
        {T::T_TRASHCARD_HIDEOPEN, 6, 2.7f, 1.5f},  {T::T_CHECKINTERSTITIAL, 4, 1.8f, 1},
    };
    // A speed outside 0..2 runs at the normal speed.
    for (int speed : {0, 1, 2, 7}) {
        Config::SetSpeedVal(speed);
        for (const Row& r : rows) {
            // Only 0 and 2 are singled out, so 7 falls to the normal column just as 1 does.
            float want = speed == 0 ? r.slow : speed == 2 ? r.fast : r.normal;
            EXPECT_NEAR(PageMain::TimerRange(r.t), want, 1e-4)
                << "speed " << speed << " timer " << r.t;
        }
    }
}

// Checks the duration on the frame clock from both sides: the notice is still there shortly before
// its time and gone shortly after.
TEST_F(MainPageTest, BoardNoticeStaysForItsDurationThenTheDealStarts) {
    struct Case {
        int speed;
        double seconds;
    };
    for (Case c : {Case{0, 6.0}, Case{1, 2.7}, Case{2, 1.5}, Case{7, 2.7}}) {
        SCOPED_TRACE(c.speed);
        Config::SetSpeedVal(c.speed);
        G().PX_ClearState();
        G().P0_SetStart();
        Enter();
        ASSERT_TRUE(Active("PageMain/NoticeInfo"));
        // At 30 frames a second 2.7 s is 81 frames. Rounding matters because the floating-point
        // product may fall just below 81 and truncate to 80.
        int frames = static_cast<int>(std::lround(c.seconds * 30));
        // Stops two frames short, at 79 of 81; the three frames further down then pass the end.
        ui->Frame(frames - 2);
        EXPECT_TRUE(Active("PageMain/NoticeInfo"));
        EXPECT_EQ(G().GetCurrentState(), TandorGame::WAIT_START);
        ui->Frame(3);
        EXPECT_FALSE(Active("PageMain/NoticeInfo"));
        EXPECT_EQ(G().GetCurrentState(), TandorGame::ASSIGN_CARD);
        Leave();
    }
}

// The tap only changes the pace of running timers, and the faster pace lasts until a tap made when
// no timer runs.
TEST_F(MainPageTest, TapDuringAnAnimationRunsTimersThreeTimesFaster) {
    Config::SetSpeedVal(2);
    G().PX_ClearState();
    G().P0_SetStart();
    Enter();
    ui->Frame(2);  // the notice runs
    float before = page->fTimer(T::T_SHOWBOARD);
    InFrame([this] { page->onClickCard(0); });
    EXPECT_TRUE(page->FastTimers());
    // Read after the tap's own frame, so the next single frame is measured purely at the fast
    // pace: 3/30 = 0.1 s instead of 1/30.
    float step = page->fTimer(T::T_SHOWBOARD);
    ui->Frame();
    EXPECT_NEAR(page->fTimer(T::T_SHOWBOARD) - step, 3.f / 30.f, 1e-4);
    EXPECT_GT(step, before);
    EXPECT_EQ(G().GetCurrentState(), TandorGame::WAIT_START);  // a tap deals nothing

    // Once nothing runs, the next tap restores the normal speed.
    ASSERT_TRUE(RunUntil(
        [this] { return G().GetCurrentState() == TandorGame::BID_CARD && !page->TimerRunning(); }));
    InFrame([this] { page->onClickCard(0); });
    EXPECT_FALSE(page->FastTimers());
}

// Uses the slowest speed on purpose: if these pauses were scaled like the timers, the frame counts
// would change.
TEST_F(MainPageTest, OpponentsTurnAndTrickClearingKeepFixedPausesAtAnySpeed) {
    // Counts the frames until `done`, at most `limit`.
    auto framesUntil = [this](const std::function<bool()>& done, int limit = 120) {
        // Returning the limit instead of looping on makes a condition that never comes true show
        // up as a wrong count.
        int n = 0;
        while (!done() && n < limit) {
            ui->Frame();
            ++n;
        }
        return n;
    };
    Config::SetSpeedVal(0);  // the slowest timers: the pauses are not scaled
    DealTo(TandorGame::BID_CARD);
    // Dealer and turn are both given to the opponent before entering, so it makes the first call.
    G().Dealer = OPPO;
    G().PlayTurn = OPPO;
    Enter();
    EXPECT_EQ(framesUntil([] { return !G().BidHistory.empty(); }), 9);  // 0.3 s
    EXPECT_FALSE(Active("PageMain/BidPanel"));
    // Counted from the call, not from the start of the turn: 9 + 21 frames, one second in all,
    // before we can bid.
    EXPECT_EQ(framesUntil([this] { return Active("PageMain/BidPanel"); }), 21);  // 0.7 s
    Leave();

    // Two cards each, so one is left in each hand when the first trick is cleared.
    PlayPosition(Cards({I_SA, I_HK}), Cards({I_S2, I_H3}), ME);
    Enter();
    ASSERT_TRUE(ui->Click("PageMain/MyHand/card0"));
    ASSERT_TRUE(RunUntil([] { return G().IsTurnFinish(); }, 10));
    ASSERT_TRUE(RunUntil([this] { return page->ClearingCards(); }, 10));
    EXPECT_EQ(framesUntil([] { return !G().IsTurnFinish(); }), 15);  // 0.5 s
}

// Starts two timers by hand and checks that the one ending first stops that frame's pass before
// the later one is advanced.
TEST_F(MainPageTest, LandingPauseEndsThePassBeforeLaterTimers) {
    PlayPosition(Cards({I_SA}), Cards({I_S2}), OPPO);
    Enter();
    InFrame([this] {
        // Clears the timers first, so that only the two set below are running.
        page->InitTimers();
        PageMainStage::LastPlayed(*page) = OPPO;
        PageMainStage::PickedCard(*page) = -1;
        // One millisecond before its end, so the next step of 1/30 s is sure to finish it.
        PageMainStage::Timers(*page)[T::T_PLAYCARD_2] =
            PageMain::TimerRange(T::T_PLAYCARD_2) - 0.001f;
        // Serves as a witness: had the pass gone on, it would read about 0.533 after this frame.
        PageMainStage::Timers(*page)[T::T_TRASHCARD_HIDEOPEN] = 0.5f;
    });
    // That frame's pass already ended the flight: the pause started, the
    // recall view's timer did not move.
    EXPECT_FLOAT_EQ(page->fTimer(T::T_PLAYCARD_2_X), 0.f);
    // A negative value means the timer is not running, while zero above means the pause has just
    // begun.
    EXPECT_LT(page->fTimer(T::T_PLAYCARD_2), 0.f);
    EXPECT_FLOAT_EQ(page->fTimer(T::T_TRASHCARD_HIDEOPEN), 0.5f);
    ui->Frame();
    // With the flight over, nothing cuts the next pass short and the witness moves by one normal
    // step.
    EXPECT_NEAR(page->fTimer(T::T_TRASHCARD_HIDEOPEN), 0.5f + 1.f / 30.f, 1e-5);
}

}  // namespace
}  // namespace MainTest
