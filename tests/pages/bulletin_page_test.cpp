// The score bulletin: the round panel with its timed reveal, the history
// panel's figures, the zoom between the panels, and the way out.
#include <gtest/gtest.h>

#include <array>
#include <vector>

#include "pages/bulletin/page_bulletin.hpp"
#include "start_fixture.hpp"

namespace StartTest {
namespace {

using Platform::Key;
using Platform::Vec2;

// Feeds board results and record figures to the score bulletin and reads the outcome off its
// nodes: texts, sprites, panel scales, sound counts and the session's state. There are two ways
// in: Round with ShowAfterBoard starts the timed reveal of the newest board, while the start
// page's score button shows everything at once. Tests of plain content skip both and call the
// page's fill methods directly. Session and record are reached through GameRun, so they must be
// set before the page is shown or filled. The reveal takes the session from SCORE_DETAIL to
// WAIT_START, which the tests check along with the picture.
const std::string kRound = "PageBulletin/SessionData/";

// Launches a game for each test and leaves it on the start page. Shown and Text take paths below
// the round panel; the history panel and the page's own buttons need full paths.
class BulletinTest : public ::testing::Test {
  protected:
    void SetUp() override { run.Launch(); }

    Platform::TestDriver& ui() { return run.ui(); }
    // Works while the bulletin is still hidden: several tests fill its panels straight after
    // launch without opening it.
    PageBulletin* page() { return ui().Find("PageBulletin")->GetBehaviour<PageBulletin>(); }
    // The count runs on through the test, so a later check expects the sum so far, not the sounds
    // since the last check.
    int Sounds(const char* clip) { return ui().audio().PlayCount(clip); }

    // The round so far, with the session waiting on the newest board's score.
    void Round(std::vector<BoardResult> results) {
        TandorGame& g = GameRun::Session();
        g.ResultHistory = std::move(results);
        // The reveal starts from this state. A session in another state, such as PLAY_CARD in the
        // start page test, must come out unchanged.
        g.PlayState = TandorGame::SCORE_DETAIL;
    }

    // The table page's hand-over after a board.
    void ShowAfterBoard() {
        // The hand-over is posted to the engine, and the Frame call after it lets it run before
        // the test looks. Within it the page is made active first, then told PageActive, then
        // ShowFinalData.
        ui().engine().Post([this] {
            ui().Find("PageStart")->SetActive(false);
            Platform::Node* b = ui().Find("PageBulletin");
            b->SetActive(true);
            b->SendMessage("PageActive");
            b->SendMessage("ShowFinalData", false);
        });
        ui().Frame();
    }

    bool Shown(int row, const std::string& part) {
        return ui().IsActive(kRound + "Board" + std::to_string(row) + "/" + part);
    }
    std::string Text(const std::string& path) { return ui().TextOf(kRound + path); }

    GameRun run;
};

// The human declares 4♥ for 420, the computer 1NT for 90, the human goes two
// down for -100, the computer one down for -50.
std::vector<BoardResult> WonRound() {
    // The last argument is the declarer's tricks, measured against six plus the level: 2♠ needs 8,
    // so 6 tricks are two down, 2 x 50 = 100 for the other side. The human ends with 420 + 50 =
    // 470 and the computer with 90 + 100 = 190.
    return {BoardResult(B_4H, B_NONE, ME, V_NONE, V_NONE, 10),
            BoardResult(B_1NT, B_NONE, OPPO, V_NONE, V_NONE, 7),
            BoardResult(B_2S, B_NONE, ME, V_NONE, V_NONE, 6),
            BoardResult(B_1C, B_NONE, OPPO, V_NONE, V_NONE, 6)};
}

// Follows the reveal step by step: a beep at once, the contract within 0.6 s, the score with a
// second beep within 1.1 s, and the new totals, crown and buttons within 1.6 s.
TEST_F(BulletinTest, CompleteRoundRevealsTheLastBoardThenCrownsTheWinner) {
    Round(WonRound());
    ShowAfterBoard();
    ASSERT_TRUE(ui().IsActive("PageBulletin"));
    EXPECT_FALSE(ui().IsActive("PageBulletin/NextBtn"));
    EXPECT_FALSE(ui().IsActive("PageBulletin/BackBtn"));
    EXPECT_EQ(Sounds("Sounds/beep"), 1);
    EXPECT_FALSE(Shown(4, "Contract"));
    EXPECT_FALSE(Shown(4, "Score"));
    EXPECT_TRUE(Shown(4, "block/focus"));
    EXPECT_FALSE(Shown(3, "block/focus"));
    // The totals still leave out the hidden fourth board: 420 against 90 + 100 = 190. Its 50
    // points would give the result away.
    EXPECT_EQ(Text("Summary/myTotal"), "420");
    EXPECT_EQ(Text("Summary/oppoTotal"), "190");

    // Rows as seen from the human.
    const char* my[] = {"420", nullptr, nullptr, "50"};
    const char* oppo[] = {nullptr, "90", "100", nullptr};
    for (int n = 1; n <= 4; ++n) {
        SCOPED_TRACE(n);
        const std::string row = "Board" + std::to_string(n) + "/Score/";
        // IsActiveSelf ignores hidden parents. It is needed for row 4, whose figure is already set
        // while its Score node is still hidden; IsActive would report false there.
        EXPECT_EQ(ui().IsActiveSelf(kRound + row + "myScore"), my[n - 1] != nullptr);
        EXPECT_EQ(ui().IsActiveSelf(kRound + row + "oppoScore"), oppo[n - 1] != nullptr);
        if (my[n - 1]) {
            EXPECT_EQ(Text(row + "myScore"), my[n - 1]);
        }
        if (oppo[n - 1]) {
            EXPECT_EQ(Text(row + "oppoScore"), oppo[n - 1]);
        }
    }

    // The checks at 0.4 s and 0.6 s bracket the contract's appearance, so both a reveal that comes
    // too early and one that comes too late fail.
    ui().AdvanceSeconds(0.4);
    EXPECT_FALSE(Shown(4, "Contract"));
    ui().AdvanceSeconds(0.2);
    EXPECT_TRUE(Shown(4, "Contract"));
    EXPECT_FALSE(Shown(4, "Score"));
    EXPECT_EQ(Sounds("Sounds/beep"), 1);
    ui().AdvanceSeconds(0.5);
    EXPECT_TRUE(Shown(4, "Score"));
    EXPECT_EQ(Sounds("Sounds/beep"), 2);
    // The row's score comes before the sum: the total stays at 420 and the session in SCORE_DETAIL
    // until the next step.
    EXPECT_EQ(Text("Summary/myTotal"), "420");
    EXPECT_FALSE(ui().IsActive(kRound + "C0/myIcon/crown"));
    EXPECT_EQ(GameRun::Session().GetCurrentState(), TandorGame::SCORE_DETAIL);

    ui().AdvanceSeconds(0.5);
    // The fourth board is now added, 420 + 50 = 470 against 190, so the human gets the crown and
    // the winning sound.
    EXPECT_EQ(Text("Summary/myTotal"), "470");
    EXPECT_EQ(Text("Summary/oppoTotal"), "190");
    EXPECT_TRUE(ui().IsActive(kRound + "C0/myIcon/crown"));
    EXPECT_TRUE(ui().IsActive(kRound + "Summary/myTotal/lblWin"));
    EXPECT_FALSE(ui().IsActive(kRound + "C0/oppoIcon/crown"));
    EXPECT_FALSE(ui().IsActive(kRound + "Summary/lblTie"));
    EXPECT_EQ(Sounds("Sounds/win"), 1);
    EXPECT_EQ(Sounds("Sounds/lose"), 0);
    EXPECT_TRUE(ui().IsActive("PageBulletin/NextBtn"));
    EXPECT_TRUE(ui().IsActive("PageBulletin/BackBtn"));
    EXPECT_EQ(GameRun::Session().GetCurrentState(), TandorGame::WAIT_START);
    EXPECT_TRUE(GameRun::Session().WaitToNextState());
    EXPECT_EQ(page()->timer_showfinal, -1);
}

TEST_F(BulletinTest, UnfinishedRoundAddsTheBoardWithoutCrowns) {
    auto results = WonRound();
    // Keeps the human's 420 and the computer's 90, which makes the computer's 1NT the board to be
    // revealed.
    results.resize(2);
    Round(results);
    ShowAfterBoard();
    EXPECT_EQ(Text("Summary/myTotal"), "420");
    // Without the newest board the computer has no points yet, and its total is hidden rather than
    // shown as 0.
    EXPECT_FALSE(ui().IsActiveSelf(kRound + "Summary/oppoTotal"));
    // As long as all the steps of the full-round test together: 0.4 + 0.2 + 0.5 + 0.5 s.
    ui().AdvanceSeconds(1.6);
    EXPECT_EQ(Text("Summary/oppoTotal"), "90");
    for (const char* p :
         {"C0/myIcon/crown", "C0/oppoIcon/crown", "Summary/lblTie", "Summary/myTotal/lblWin"}) {
        EXPECT_FALSE(ui().IsActive(kRound + p)) << p;
    }
    EXPECT_EQ(Sounds("Sounds/win") + Sounds("Sounds/lose"), 0);
    EXPECT_FALSE(Shown(3, "Contract"));
    EXPECT_FALSE(Shown(3, "Score"));
    EXPECT_EQ(GameRun::Session().GetCurrentState(), TandorGame::WAIT_START);
}

TEST_F(BulletinTest, FromTheStartPageEverythingShowsAtOnce) {
    auto results = WonRound();
    results.resize(2);
    TandorGame& g = GameRun::Session();
    g.ResultHistory = results;
    // Stands for a session in the middle of a board. Looking at the sheet must not move it on,
    // which is checked below.
    g.PlayState = TandorGame::PLAY_CARD;
    ASSERT_TRUE(ui().Click("PageStart/btnScore"));
    ASSERT_TRUE(ui().IsActive("PageBulletin"));
    EXPECT_FALSE(ui().IsActive("PageStart"));
    for (int n = 1; n <= 2; ++n) {
        EXPECT_TRUE(Shown(n, "Contract"));
        EXPECT_TRUE(Shown(n, "Score"));
    }
    EXPECT_FALSE(Shown(3, "Contract"));
    EXPECT_EQ(Text("Summary/myTotal"), "420");
    EXPECT_EQ(Text("Summary/oppoTotal"), "90");
    // Longer than the whole 1.6 s reveal, so one started by mistake would have beeped by now.
    ui().AdvanceSeconds(2);
    EXPECT_EQ(Sounds("Sounds/beep"), 0);
    EXPECT_TRUE(ui().IsActive("PageBulletin/NextBtn"));
    EXPECT_TRUE(ui().IsActive("PageBulletin/BackBtn"));
    EXPECT_FALSE(ui().IsActive(kRound + "C0/myIcon/crown"));
    EXPECT_EQ(g.GetCurrentState(), TandorGame::PLAY_CARD);
    EXPECT_EQ(Text("txtRound"), "Round 1 (vs Beginner AI)");
    EXPECT_FALSE(ui().IsActive("PageBulletin/btnLeaderboard"));
}

TEST_F(BulletinTest, TitleNamesTheRoundOnTheSheet) {
    // The record counts a round when its fourth board is scored, so a complete
    // sheet is the last round counted and an unfinished one the next.
    struct Case {
        int roundsCounted;
        size_t boards;
        const char* title;
    };
    // Three rounds counted with a full sheet read Round 3, and so do two counted with one board on
    // the sheet, since that board belongs to the round after them. An empty sheet counts as
    // unfinished.
    for (Case c :
         {Case{0, 0, "Round 1 (vs Beginner AI)"}, Case{0, 3, "Round 1 (vs Beginner AI)"},
          Case{1, 4, "Round 1 (vs Beginner AI)"}, Case{1, 0, "Round 2 (vs Beginner AI)"},
          Case{2, 1, "Round 3 (vs Beginner AI)"}, Case{3, 4, "Round 3 (vs Beginner AI)"}}) {
        auto results = WonRound();
        results.resize(c.boards);
        GameRun::Session().ResultHistory = results;
        GameRun::Record().nTotalRounds = c.roundsCounted;
        // Refills the panel from the session and the record, so both have to be set first.
        page()->SetRoundData(true, 0);
        EXPECT_EQ(Text("txtRound"), c.title) << c.roundsCounted << " rounds, " << c.boards;
    }
}

TEST_F(BulletinTest, ContractColumnShowsTheLevelStrainDeclarerAndResult) {
    struct Case {
        BoardResult r;
        const char* line;
        const char* suit;
        const char* declarer;
        const char* makedown;
        const char* myScore;  // nullptr: the computer's column
        const char* oppoScore;
    };
    // Each row covers another outcome. 2♠ vulnerable with 7 tricks is one down for 100. 4♥ made
    // exactly is 120 + 300 = 420. 3NT with 10 tricks is 100 + 300 + 30 = 430. 7♦ doubled needs 13
    // tricks, so 9 are four down: 100 + 200 + 200 + 300 = 800. Points for a contract that fails go
    // to the other side's column.
    const std::vector<Case> cases{
        {BoardResult(B_2S, B_NONE, OPPO, V_AI, V_AI, 7), "Pics/num_2", "Pics/icons_s",
         "Pics/icon_comp0", "-1", "100", nullptr},
        {BoardResult(B_4H, B_NONE, ME, V_NONE, V_NONE, 10), "Pics/num_4", "Pics/icons_h",
         "Pics/icon_player", "+0", "420", nullptr},
        {BoardResult(B_3NT, B_NONE, OPPO, V_NONE, V_NONE, 10), "Pics/num_3", "Pics/icons_n",
         "Pics/icon_comp0", "+1", nullptr, "430"},
        {BoardResult(B_7D, B_DOUBLE, ME, V_NONE, V_NONE, 9), "Pics/num_7", "Pics/icons_d",
         "Pics/icon_player", "-4", nullptr, "800"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.makedown);
        GameRun::Session().ResultHistory = {c.r};
        page()->SetRoundData(true, 0);
        EXPECT_EQ(ui().SpriteOf(kRound + "Board1/Contract/line"), c.line);
        EXPECT_EQ(ui().SpriteOf(kRound + "Board1/Contract/suit"), c.suit);
        EXPECT_EQ(ui().SpriteOf(kRound + "Board1/Contract/declarerIcon"), c.declarer);
        EXPECT_EQ(Text("Board1/Contract/makedown"), c.makedown);
        EXPECT_EQ(ui().IsActiveSelf(kRound + "Board1/Score/myScore"), c.myScore != nullptr);
        EXPECT_EQ(ui().IsActiveSelf(kRound + "Board1/Score/oppoScore"), c.oppoScore != nullptr);
        if (c.myScore) {
            EXPECT_EQ(Text("Board1/Score/myScore"), c.myScore);
        }
        if (c.oppoScore) {
            EXPECT_EQ(Text("Board1/Score/oppoScore"), c.oppoScore);
        }
    }
}

TEST_F(BulletinTest, HistoryPanelShowsTheRecord) {
    const std::string h = "PageBulletin/HistoryData/Left/";
    page()->SetHistoryData();
    EXPECT_EQ(ui().TextOf(h + "lblTitle"), "Statistics (vs Beginner AI)");
    EXPECT_EQ(ui().TextOf(h + "Val/txtRound"), "0");
    // With no rounds there is nothing to divide by. The two trailing spaces are part of the text
    // and of the comparison.
    EXPECT_EQ(ui().TextOf(h + "Percent/pWinTieLoss"), "NA  ");
    EXPECT_EQ(ui().TextOf(h + "Percent/pSlamStat"), "NA  ");

    auto& r = GameRun::Record();
    r.nTotalRounds = 4;
    r.nTotalWin = 3;
    r.nTotalLose = 1;
    r.nStreakWin = 2;
    // A losing streak is stored as a negative number but shown without its sign, as 1 below. The
    // lost score of -420 keeps its sign.
    r.nStreakLose = -1;
    r.nTotalDeclarer = 3;
    r.nTotalMake = 2;
    r.nTotalDefend = 16;
    r.nTotalDown = 1;
    r.nTotalLoseScore = -420;
    // The labels are filled by this call, so it is repeated after the record has changed.
    page()->SetHistoryData();
    EXPECT_EQ(ui().TextOf(h + "Val/txtWinTieLoss"), "3/0/1");
    // 3 wins out of 4 rounds. The other ratios work the same way: 2 of 3 gives 66.7%, and 1 of 16
    // is 6.25, shown as 6.3%.
    EXPECT_EQ(ui().TextOf(h + "Percent/pWinTieLoss"), "75.0%");
    EXPECT_EQ(ui().TextOf(h + "Val/txtWinRow"), "2");
    EXPECT_EQ(ui().TextOf(h + "Val/txtLossRow"), "1");
    EXPECT_EQ(ui().TextOf(h + "Val/txtLossScore"), "-420");
    EXPECT_EQ(ui().TextOf(h + "Val/txtMakeStat"), "2/3");
    EXPECT_EQ(ui().TextOf(h + "Percent/pMakeStat"), "66.7%");
    EXPECT_EQ(ui().TextOf(h + "Val/txtDownStat"), "1/16");
    EXPECT_EQ(ui().TextOf(h + "Percent/pDownStat"), "6.3%");
}

// Tests a plain function, so it needs neither the fixture nor a launched game.
TEST(BulletinPercent, RatiosToOneDecimal) {
    struct Case {
        int num, den;
        const char* text;
    };
    // Pins the edges: 0/0 has no ratio while 0/5 is a true zero, and 5/4 is not capped at 100.
    // Exact halves round up: 1/16 is 6.25 and gives 6.3, where rounding to the even digit would
    // give 6.2. 1/2001 is just under 0.05 and falls to 0.0.
    for (Case c :
         {Case{0, 0, "NA  "}, Case{0, 5, "0.0%"}, Case{1, 2, "50.0%"}, Case{1, 1, "100.0%"},
          Case{1, 3, "33.3%"}, Case{1, 16, "6.3%"}, Case{3, 16, "18.8%"}, Case{1, 1000, "0.1%"},
          Case{1, 2001, "0.0%"}, Case{5, 4, "125.0%"}}) {
        EXPECT_EQ(BulletinPercent(c.num, c.den), c.text) << c.num << "/" << c.den;
    }
}

TEST_F(BulletinTest, ThumbnailSwipesAndKeysSwapThePanels) {
    ASSERT_TRUE(ui().Click("PageStart/btnScore"));
    const std::string round = "PageBulletin/SessionData", history = "PageBulletin/HistoryData";
    EXPECT_EQ(ui().Scale(round).x, 1.f);
    EXPECT_EQ(ui().Scale(history).x, 0.24f);

    // The thumbnail's button zooms it to full size in 0.38 s.
    EXPECT_FALSE(ui().IsInteractable(round));
    ASSERT_TRUE(ui().Click(history));
    // Falls inside the 0.38 s zoom, so the scale must lie between its two ends; the second 0.2 s
    // passes the end.
    ui().AdvanceSeconds(0.2);
    EXPECT_GT(ui().Scale(history).x, 0.24f);
    EXPECT_LT(ui().Scale(history).x, 1.f);
    ui().AdvanceSeconds(0.2);
    EXPECT_EQ(ui().Scale(history).x, 1.f);
    EXPECT_EQ(ui().Scale(round).x, 0.24f);
    EXPECT_TRUE(ui().IsInteractable(round));
    EXPECT_FALSE(ui().IsInteractable(history));

    // A swipe counts from the press: 20 to the right does nothing, 21 does.
    const Vec2 press{-900, -520};
    ui().PointerDown(press);
    ui().MovePointer({press.x + 20, press.y});
    // Longer than a zoom, so a swipe wrongly taken at 20 would show up in the scale.
    ui().AdvanceSeconds(0.5);
    EXPECT_EQ(ui().Scale(history).x, 1.f);
    // The pointer has stayed down, so this is 21 from the original press and not a new move of 1.
    // Measured from the last position it would never count.
    ui().MovePointer({press.x + 21, press.y});
    ui().AdvanceSeconds(0.5);
    EXPECT_EQ(ui().Scale(round).x, 1.f);
    EXPECT_EQ(ui().Scale(history).x, 0.24f);
    ui().PointerUp({press.x + 21, press.y});

    // Space swaps when idle and does nothing during a zoom.
    ui().PressKey(Key::Space);
    // Comes before any time has passed, while the first swap is still zooming. Had it counted, the
    // history panel would not end at full size.
    ui().PressKey(Key::Space);
    ui().AdvanceSeconds(0.5);
    EXPECT_EQ(ui().Scale(history).x, 1.f);
    ui().PressKey(Key::Left);
    ui().AdvanceSeconds(0.5);
    EXPECT_EQ(ui().Scale(round).x, 1.f);
}

// The thumbnail lies inside the full panel's frame and says that a tap opens
// it; opened, the statistics never shrink below 20 pixels at 1280x720.
TEST_F(BulletinTest, ThumbnailSitsInsideTheFrameAndOpensReadable) {
    ASSERT_TRUE(ui().Click("PageStart/btnScore"));
    const std::string round = "PageBulletin/SessionData", history = "PageBulletin/HistoryData";
    // The frame's size is in the panel's own units, so it is multiplied by the panel's scale, and
    // halved to reach from the centre to each edge. The result is left, lower, right and upper
    // edge, with y growing upwards.
    auto bounds = [this](const std::string& panel) {
        const Vec2 c = ui().WorldPosition(panel + "/Frame");
        const Vec2 half = ui().Find(panel + "/Frame")->size() * (ui().Scale(panel).x / 2);
        return std::array<float, 4>{c.x - half.x, c.y - half.y, c.x + half.x, c.y + half.y};
    };
    // Two passes let each panel be the thumbnail once. The click at the end of a pass sets up the
    // next one, and after the second the round panel is at full size again.
    for (int swap = 0; swap < 2; ++swap) {
        const std::string& full = swap == 0 ? round : history;
        const std::string& thumb = swap == 0 ? history : round;
        const auto outer = bounds(full), inner = bounds(thumb);
        EXPECT_GT(inner[0], outer[0]);
        EXPECT_GT(inner[1], outer[1]);
        EXPECT_LT(inner[2], outer[2]);
        EXPECT_LT(inner[3], outer[3]);
        EXPECT_TRUE(ui().IsActive(thumb + "/Hint"));
        EXPECT_FALSE(ui().IsActive(full + "/Hint"));
        ASSERT_TRUE(ui().Click(thumb));
        ui().AdvanceSeconds(0.5);
        ASSERT_EQ(ui().Scale(thumb).x, 1.f);
    }
    // The loop has left the statistics as the thumbnail, so they are opened once more before their
    // text sizes are read.
    ASSERT_TRUE(ui().Click(history));
    ui().AdvanceSeconds(0.5);
    // Visits every node below the statistics with a stack of its own, so labels at any depth are
    // checked.
    std::vector<const Platform::Node*> stack{ui().Find(history + "/Left")};
    while (!stack.empty()) {
        const Platform::Node* n = stack.back();
        stack.pop_back();
        for (size_t i = 0; i < n->childCount(); ++i) stack.push_back(n->child(i));
        if (const auto* t = n->Get<Platform::Text>()) {
            // The canvas is 1920 wide, so at 1280 a unit is 2/3 of a pixel and 30 units make the
            // 20 pixels. Text that fits itself to its box is judged by the smallest size it may
            // shrink to.
            EXPECT_GE(t->bestFit() ? t->bestFitMin() : t->fontSize(), 30) << n->name();
        }
    }
}

TEST_F(BulletinTest, SwipeLengthIsCountedInScreenPixels) {
    // A window of half the canvas: 20 pixels are 40 canvas units.
    ui().engine().SetScreenSize(960, 540);
    ASSERT_TRUE(ui().Click("PageStart/btnScore"));
    const std::string round = "PageBulletin/SessionData", history = "PageBulletin/HistoryData";
    const Vec2 press{-900, -520};
    ui().PointerDown(press);
    // 40 canvas units at half scale are exactly 20 pixels, which is not yet a swipe; the 42 units
    // below are 21 pixels and are. The move goes left here, where the other swipe test goes right.
    ui().MovePointer({press.x - 40, press.y});
    ui().AdvanceSeconds(0.5);
    EXPECT_EQ(ui().Scale(round).x, 1.f);
    ui().MovePointer({press.x - 42, press.y});
    ui().AdvanceSeconds(0.5);
    EXPECT_EQ(ui().Scale(history).x, 1.f);
    EXPECT_EQ(ui().Scale(round).x, 0.24f);
}

TEST_F(BulletinTest, MovingTheMouseAfterAClickIsNoSwipe) {
    ASSERT_TRUE(ui().Click("PageStart/btnScore"));
    const std::string round = "PageBulletin/SessionData";
    const Vec2 click{-900, -520};
    ui().PointerDown(click);
    ui().AdvanceSeconds(0.1);
    ui().PointerUp(click);
    ui().AdvanceSeconds(0.1);
    // Far beyond the swipe length, but the button is up. The press that ended must no longer serve
    // as a starting point.
    ui().MovePointer({click.x - 300, click.y});
    ui().AdvanceSeconds(0.5);
    EXPECT_EQ(ui().Scale(round).x, 1.f);
}

TEST_F(BulletinTest, LeavingTheBulletin) {
    Round(WonRound());
    ShowAfterBoard();
    // During the reveal the way out is closed: the buttons are hidden and the
    // keys wait, so the reveal ends on the session it began with.
    ui().PressKey(Key::Return);
    ui().PressKey(Key::Escape);
    EXPECT_TRUE(ui().IsActive("PageBulletin"));
    ui().AdvanceSeconds(1.5);
    // Asserted, since the keys below work only once the reveal has finished.
    ASSERT_EQ(GameRun::Session().GetCurrentState(), TandorGame::WAIT_START);

    ui().PressKey(Key::Escape);
    EXPECT_TRUE(ui().IsActive("PageStart"));
    EXPECT_FALSE(ui().IsActive("PageBulletin"));

    // Opens the sheet a second time to try the other way out: Escape led to the start page, and
    // the next button leads to the table.
    ASSERT_TRUE(ui().Click("PageStart/btnScore"));
    ASSERT_TRUE(ui().Click("PageBulletin/NextBtn"));
    EXPECT_TRUE(ui().IsActive("PageMain"));
    EXPECT_FALSE(ui().IsActive("PageBulletin"));
    // After a full round the next board is board 1 of a new round (this
    // round was never reported to the record, which still counts none).
    EXPECT_TRUE(GameRun::Session().ResultHistory.empty());
    EXPECT_EQ(run.Table()->noticeInfoText->text(), "Round 1\nBoard 1");
}

}  // namespace
}  // namespace StartTest
