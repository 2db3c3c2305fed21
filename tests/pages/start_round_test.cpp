// Whole games through the pages, the built-in player tapping: a round of four
// boards from the start page to the bulletin and back, and boards left in the
// middle, continued or abandoned after a restart.
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>

#include "pages/start/page_start.hpp"
#include "shell/tandor_ai.hpp"
#include "start_fixture.hpp"

namespace StartTest {
namespace {

TEST(StartRound, FourBoardsFromTheStartPageAndBackAtEachLevel) {
    for (int level = 0; level < 3; ++level) {
        SCOPED_TRACE(level);
        GameRun run;
        // Each level plays from its own seed: 20, 21 and 22.
        run.Seed(20 + level);
        run.Launch();
        auto& ui = run.ui();
        ASSERT_TRUE(run.PlayBoards(4, level));
        EXPECT_EQ(PageStart::GetLevelSelect(), level);
        EXPECT_EQ(TandorAI::GetAILevel(), level);
        // Addresses are compared, not contents: the record in use must be the very object kept for
        // this level, since equal totals could also come from another level's record.
        EXPECT_EQ(&GameRun::Record(),
                  &(level == 0   ? HistoryData::Record(0, Platform::Context::Current().prefs())
                    : level == 1 ? HistoryData::Record(1, Platform::Context::Current().prefs())
                                 : HistoryData::Record(2, Platform::Context::Current().prefs())));
        EXPECT_EQ(GameRun::Record().TotalRound(), 1);
        EXPECT_EQ(GameRun::Record().TotalBoards(), 4);
        EXPECT_EQ(GameRun::Session().ResultHistory.size(), 4u);

        // The bulletin has shown the complete round and its winner.
        ASSERT_TRUE(ui.IsActive("PageBulletin"));
        const std::string s = "PageBulletin/SessionData/";
        // Each bool adds 0 or 1, so a sum of 1 means that exactly one of the two crowns and the
        // tie label is showing.
        const int decided = ui.IsActive(s + "C0/myIcon/crown") +
                            ui.IsActive(s + "C0/oppoIcon/crown") +
                            ui.IsActive(s + "Summary/lblTie");
        EXPECT_EQ(decided, 1);

        ASSERT_TRUE(ui.Click("PageBulletin/BackBtn"));
        ASSERT_TRUE(ui.IsActive("PageStart"));
        // A finished round is still offered for continuing. Its four results complete round 1, so
        // the next start opens round 2 at board 1.
        EXPECT_TRUE(ui.IsActiveSelf("PageStart/Continue"));
        ASSERT_TRUE(ui.Click("PageStart/btnStart"));
        ui.Frame();
        EXPECT_EQ(run.Table()->noticeInfoText->text(), "Round 2\nBoard 1");
    }
}

TEST(StartRound, QuitInTheMiddleAndFinishTheBoardWithTheSameCards) {
    // `stop` is asked about the live session during play and names the moment at which the first
    // run is cut off.
    struct Case {
        const char* name;
        std::function<bool(const TandorGame&)> stop;
    };
    const std::vector<Case> cases{
        {"exchange trick awaiting its stock cards",
         [](const TandorGame& g) {
             // More than eight entries in the history keeps the stop clear of the opening exchange
             // tricks.
             return g.GetCurrentState() == TandorGame::PLAY_TABLECARD && g.IsTurnFinish() &&
                    g.PlayHistory.size() > 8;
         }},
        {"trick play with a card on the table",
         [](const TandorGame& g) {
             // A full history has 78 entries, and the last 26 are the 13 tricks of two cards, so
             // 52 come before trick play. Entry 57 is the fifth card after that: two whole tricks
             // and one card waiting for its answer.
             return g.GetCurrentState() == TandorGame::PLAY_CARD && g.PlayHistory.size() == 57;
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        CardList deck, played;
        {
            GameRun before(dir.str());
            before.Seed(4);
            before.Launch();
            ASSERT_TRUE(before.PlayUntil([&] { return c.stop(GameRun::Session()); }));
            // Deck and history are copied before the first run ends, to be compared with the
            // finished board.
            deck = GameRun::Session().CardDeck;
            played = GameRun::Session().PlayHistory;
        }
        GameRun run(dir.str());
        run.Launch();
        ASSERT_EQ(run.ui().ToggleOf("PageStart/Continue"), true);
        ASSERT_TRUE(run.ui().IsActiveSelf("PageStart/Continue"));
        // The first result appears only when the restored board has been played out, so this
        // carries it from the stopping point to its end.
        ASSERT_TRUE(run.PlayUntil([] { return GameRun::Session().ResultHistory.size() == 1; }));
        const TandorGame& g = GameRun::Session();
        EXPECT_EQ(g.CardDeck, deck);
        // This has to hold before the comparison below, which walks `played` and reads as many
        // entries from the finished history.
        ASSERT_EQ(g.PlayHistory.size(), 78u);
        // Only the beginning is compared: the cards played before the restart must stand unchanged
        // in front of those added after it.
        EXPECT_TRUE(std::equal(played.begin(), played.end(), g.PlayHistory.begin()));
        EXPECT_EQ(g.nDeclarerWinTrick + g.nDefenderWinTrick, 13);
        EXPECT_EQ(GameRun::Record().TotalBoards(), 1);
    }
}

TEST(StartRound, UntickingContinueAbandonsABoardPastItsAuction) {
    struct Case {
        const char* name;
        std::function<bool(const TandorGame&)> stop;
        bool abandoned;
    };
    const std::vector<Case> cases{
        {"trick play, the opponent declares",
         [](const TandorGame& g) {
             // 60 entries are the 52 before trick play and 8 more, so four tricks are complete.
             return g.GetCurrentState() == TandorGame::PLAY_CARD && g.PlayHistory.size() == 60;
         },
         true},
        // Already played and recorded: starting anew adds nothing.
        {"board result on show",
         [](const TandorGame& g) { return g.GetCurrentState() == TandorGame::SCORE_DETAIL; },
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        std::optional<HistoryData::SumData> before;
        {
            GameRun first(dir.str());
            first.Seed(2);
            first.Launch();
            ASSERT_TRUE(first.PlayUntil([&] { return c.stop(GameRun::Session()); }));
            // The seed has to give a board that OPPO declares, because the check below looks for
            // the abandoned board among the defended ones.
            ASSERT_EQ(GameRun::Session().Declarer, OPPO);
            // A copy of the totals, taken before the restart. A board that was already scored is
            // included, so each check below measures only what starting anew adds.
            before = GameRun::Record();
        }
        GameRun run(dir.str());
        run.Launch();
        auto& ui = run.ui();
        ASSERT_TRUE(ui.IsActiveSelf("PageStart/Continue"));
        ASSERT_TRUE(ui.SetToggle("PageStart/Continue", false));
        ASSERT_TRUE(ui.Click("PageStart/btnStart"));
        const auto& r = GameRun::Record();
        EXPECT_EQ(r.TotalDefend(), before->TotalDefend() + (c.abandoned ? 1 : 0));
        EXPECT_EQ(r.TotalDeclarer(), before->TotalDeclarer());
        // An abandoned board is neither a board played nor a score lost, so these two totals stay
        // put in both cases.
        EXPECT_EQ(r.TotalBoards(), before->TotalBoards());
        EXPECT_EQ(r.TotalLoseScore(), before->TotalLoseScore());
        EXPECT_TRUE(GameRun::Session().ResultHistory.empty());
        ui.Frame();
        // No round was completed, so the new one is again round 1.
        EXPECT_EQ(run.Table()->noticeInfoText->text(), "Round 1\nBoard 1");
    }
}

}  // namespace
}  // namespace StartTest
