#include "records/history_data.hpp"

#include <gtest/gtest.h>

#include <vector>

#include "platform/context.hpp"
#include "shell/game_data.hpp"
#include "shell/scoped_game_context.hpp"
#include "shell/selection.hpp"

namespace {

class PlayerRecord : public ::testing::Test {
  protected:
    Shell::ScopedGameContext ctx;
    PlayerRecord() {
        ctx->SetLogSink({});
        ctx->captureLog = true;
    }
    HistoryData::SumData& rec() { return HistoryData::GetRecord(); }
};

TEST_F(PlayerRecord, RecordByLevel) {
    const std::pair<int, HistoryData::SumData*> cases[] = {{0, &HistoryData::gameRecord0()},
                                                           {1, &HistoryData::gameRecord1()},
                                                           {2, &HistoryData::gameRecord2()},
                                                           {3, &HistoryData::gameRecord2()},
                                                           {-1, &HistoryData::gameRecord2()}};
    for (auto [level, record] : cases) {
        Bridge::Base::SelectedLevel() = level;
        EXPECT_EQ(&HistoryData::GetRecord(), record) << level;
    }
    EXPECT_EQ(HistoryData::gameRecord1().Key(), "GameRecord.1");
    EXPECT_TRUE(HistoryData::gameRecord1().init);
}

TEST_F(PlayerRecord, Streaks) {
    struct {
        std::vector<int> rounds;
        int status, best, worst;
    } cases[] = {
        {{10, 20, 30, -5, 40}, 1, 3, -1},
        {{10, 10, 0}, 2, 2, 0},          // a tie keeps a winning streak
        {{-10, -10, 0, -1}, -3, 0, -3},  // and a losing one
    };
    for (const auto& c : cases) {
        rec().Clear();
        for (int s : c.rounds) HistoryData::ReportRound(s);
        EXPECT_EQ(rec().StreakStatus(), c.status);
        EXPECT_EQ(rec().StreakWin(), c.best);
        EXPECT_EQ(rec().StreakLose(), c.worst);
        EXPECT_EQ(rec().TotalRound(), static_cast<int>(c.rounds.size()));
    }
    EXPECT_EQ(rec().TotalWin(), 0);
    EXPECT_EQ(rec().TotalLose(), 3);
    EXPECT_EQ(rec().TotalTie(), 1);
}

TEST_F(PlayerRecord, RoundScoreAndMasterPoints) {
    rec().nMasterPoint = 7;
    HistoryData::ReportRound(-300);
    EXPECT_EQ(rec().RoundScore(), 0);
    EXPECT_EQ(rec().MasterPoint(), 0);
    HistoryData::ReportRound(250);
    HistoryData::ReportRound(100);
    EXPECT_EQ(rec().RoundScore(), 250);
}

TEST_F(PlayerRecord, Boards) {
    HistoryData::ReportBoard(420, false, true, false);  // the opponent made a game
    EXPECT_EQ(rec().TotalLoseScore(), -420);
    EXPECT_EQ(rec().TotalDefend(), 1);
    EXPECT_EQ(rec().TotalDown(), 0);
    EXPECT_EQ(rec().TotalGameBid(), 0);
    HistoryData::ReportBoard(-100, false, false, false);  // and went down
    EXPECT_EQ(rec().TotalDown(), 1);
    EXPECT_EQ(rec().TotalWinScore(), 100);
    HistoryData::ReportBoard(-50, true, true, true);  // the player's slam failed
    HistoryData::ReportBoard(1430, true, true, true);
    EXPECT_EQ(rec().TotalDeclarer(), 2);
    EXPECT_EQ(rec().TotalMake(), 1);
    EXPECT_EQ(rec().TotalGameBid(), 2);
    EXPECT_EQ(rec().TotalGameMake(), 1);
    EXPECT_EQ(rec().TotalSlamBid(), 2);
    EXPECT_EQ(rec().TotalSlamMake(), 1);
    EXPECT_EQ(rec().TotalBoards(), 4);
    EXPECT_EQ(rec().TotalWinScore(), 1530);
    EXPECT_EQ(rec().TotalLoseScore(), -470);
}

TEST_F(PlayerRecord, Aborts) {
    HistoryData::ReportRound(10);
    HistoryData::ReportRound(10);
    HistoryData::ReportAbort(true, true, false);
    EXPECT_EQ(rec().StreakStatus(), 0);
    EXPECT_EQ(rec().StreakWin(), 2);
    EXPECT_EQ(rec().TotalDeclarer(), 1);
    EXPECT_EQ(rec().TotalGameBid(), 1);
    EXPECT_EQ(rec().TotalBoards(), 0);

    HistoryData::ReportRound(-10);
    HistoryData::ReportRound(-10);
    HistoryData::ReportAbort(false, false, false);
    EXPECT_EQ(rec().StreakStatus(), -2);
    EXPECT_EQ(rec().TotalDefend(), 1);
}

TEST_F(PlayerRecord, StoredFormAndReload) {
    Bridge::Base::SelectedLevel() = 1;
    HistoryData::ReportBoard(90, true, false, false);
    const std::string stored = "0:0:0:0:0:0:0:0:0:0:1:90:0:1:1:0:0:0:0:0:0";
    EXPECT_EQ(UTool::GameData::Read("GameRecord.1"), stored);
    EXPECT_EQ(ctx->captured.back(), "SumData Save 1: " + stored);

    HistoryData::SumData again("1");
    EXPECT_EQ(again.toString(), stored);

    // Every field in its place; the version is written, never read.
    ASSERT_TRUE(again.fromString("9:1:2:3:4:5:6:7:8:9:10:11:12:13:14:15:16:17:18:19:20"));
    const int read[] = {
        again.MasterPoint(),   again.TotalRound(),    again.TotalWin(),      again.TotalTie(),
        again.TotalLose(),     again.StreakStatus(),  again.StreakWin(),     again.StreakLose(),
        again.RoundScore(),    again.TotalBoards(),   again.TotalWinScore(), again.TotalLoseScore(),
        again.TotalDeclarer(), again.TotalMake(),     again.TotalDefend(),   again.TotalDown(),
        again.TotalGameBid(),  again.TotalGameMake(), again.TotalSlamBid(),  again.TotalSlamMake()};
    for (int i = 0; i < 20; ++i) EXPECT_EQ(read[i], i + 1) << "field " << i + 2;
    EXPECT_EQ(again.toString(), "0:1:2:3:4:5:6:7:8:9:10:11:12:13:14:15:16:17:18:19:20");

    HistoryData::ResetAllRecord();
    EXPECT_FALSE(UTool::GameData::Exist("GameRecord.1"));
    EXPECT_EQ(rec().TotalBoards(), 0);
}

TEST_F(PlayerRecord, MalformedStringChangesNothing) {
    HistoryData::ReportBoard(90, true, false, false);
    const std::string before = rec().toString();
    const char* bad[] = {
        "0:0:0:0:0:0:0:0:0:0:1:90:0:1:1:0:0:0:0:0",      // 20 fields
        "0:0:0:0:0:0:0:0:0:0:1:90:0:1:1:0:0:0:0:0:0:0",  // 22
        "0:0:0:0:0:0:0:0:0:0:1:9x:0:1:1:0:0:0:0:0:0",    // not a number
        "0:0:0:0:0:0:0:0:0:0:1::0:1:1:0:0:0:0:0:0",      // empty field
        "v:0:0:0:0:0:0:0:0:0:1:90:0:1:1:0:0:0:0:0:0",    // version not a number
        "0:0:0:0:0:0:0:0:0:0:1:99999999999:0:1:1:0:0:0:0:0:0",
    };
    for (const char* s : bad) {
        EXPECT_FALSE(rec().fromString(s)) << s;
        EXPECT_EQ(rec().toString(), before) << s;
    }
    EXPECT_TRUE(std::find(ctx->captured.begin(), ctx->captured.end(),
                          "HistoryData.fromString: wrong strs count 20") != ctx->captured.end());

    // A stored record that does not fit leaves a fresh record at zero.
    UTool::GameData::Write("GameRecord.2", "1:2:3");
    HistoryData::SumData loaded("2");
    EXPECT_EQ(loaded.toString(), "0:0:0:0:0:0:0:0:0:0:0:0:0:0:0:0:0:0:0:0:0");
    UTool::GameData::Write("GameRecord.2", "0");
    HistoryData::SumData zero("2");
    EXPECT_FALSE(UTool::GameData::Exist("GameRecord.2"));
}

// An unreadable record is copied aside before the next board replaces it;
// each different text gets its own slot, the same text only one.
TEST_F(PlayerRecord, UnreadableRecordIsKeptBeforeItIsReplaced) {
    Bridge::Base::SelectedLevel() = 0;
    UTool::GameData::Write("GameRecord.0", "1:2:3");
    HistoryData::SumData first("0");
    EXPECT_EQ(UTool::GameData::Read("GameRecord.0.unreadable"), "1:2:3");
    EXPECT_NE(std::find(ctx->captured.begin(), ctx->captured.end(),
                        "HistoryData: record 0 is unreadable; kept under GameRecord.0.unreadable"),
              ctx->captured.end());
    first.ReportBoard(90, true, false, false);
    EXPECT_EQ(UTool::GameData::Read("GameRecord.0"), "0:0:0:0:0:0:0:0:0:0:1:90:0:1:1:0:0:0:0:0:0");

    UTool::GameData::Write("GameRecord.0", "1:2:3");
    HistoryData::SumData again("0");
    UTool::GameData::Write("GameRecord.0", "garbage");
    HistoryData::SumData other("0");
    EXPECT_EQ(UTool::GameData::Read("GameRecord.0.unreadable"), "1:2:3");
    EXPECT_EQ(UTool::GameData::Read("GameRecord.0.unreadable.2"), "garbage");
    EXPECT_FALSE(UTool::GameData::Exist("GameRecord.0.unreadable.3"));
}

// Stored counters at the ends of the 32-bit range stay there.
TEST_F(PlayerRecord, CountersStopAtTheEndsOfTheirRange) {
    const std::string max = "2147483647", min = "-2147483648";
    // Every counter at its end (master points are 0 after any round):
    // positive ones at the largest value, the streak, the worst streak and
    // the lost points at the smallest.
    std::string fields = "0:0";
    const char* ends[] = {"+", "+", "+", "+", "-", "+", "-", "+", "+", "+",
                          "-", "+", "+", "+", "+", "+", "+", "+", "+"};
    for (const char* e : ends) fields += ":" + (*e == '+' ? max : min);
    UTool::GameData::Write("GameRecord.0", fields);
    Bridge::Base::SelectedLevel() = 0;
    HistoryData::SumData r("0");
    r.ReportRound(-100);                                  // streak further down
    r.ReportBoard(-2147483647 - 1, false, false, false);  // the opponent's INT_MIN: +2^31 for me
    r.ReportBoard(-2147483647 - 1, true, true, true);
    r.ReportAbort(true, true, true);
    const std::string stored = UTool::GameData::Read("GameRecord.0");
    EXPECT_EQ(stored, fields) << stored;
    r.ReportRound(100);  // a won round starts a streak from a losing one
    EXPECT_EQ(r.StreakStatus(), 1);
    EXPECT_EQ(r.TotalRound(), 2147483647);
}

}  // namespace
