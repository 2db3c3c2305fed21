/*
 * Checks the player's statistics that HistoryData keeps per level: how reported rounds, boards and
 * aborts change the counters, and how a record is written to and read from the preferences store
 * as 21 numbers joined by colons. The fixture gives each test a fresh game and store, and rec()
 * picks the record by the level set in the test. Reports are saved at once, so tests can compare
 * the stored text right after a call, or build a second SumData on the same key to see what
 * loading makes of it.
 */
#include "records/history_data.hpp"

#include <gtest/gtest.h>

#include <vector>

#include "platform/context.hpp"
#include "platform/game.hpp"
#include "platform/headless/headless_context.hpp"
#include "platform/prefs.hpp"

namespace {

class PlayerRecord : public ::testing::Test {
  protected:
    // The game outlives the context, as in the application.
    Platform::ScopedGame game;
    Platform::HeadlessContext ctx;
    PlayerRecord() {
        ctx->SetLogSink({});
        ctx->captureLog = true;
    }
    // The level whose record rec() is; -1 (none chosen) reads the third.
    int level = -1;
    // Both the records and the raw Read, Write and Exist helpers go through this one store, so a
    // test can plant text behind a record's back and inspect what was saved.
    Platform::Prefs& store() { return ctx->prefs(); }
    // Looked up anew on each call, so a change of level takes effect with the next rec().
    HistoryData::SumData& rec() { return HistoryData::Record(level, store()); }
    // An absent key reads as empty text; use Exist where the two must be told apart.
    std::string Read(const std::string& key) { return store().GetString(key).value_or(""); }
    void Write(const std::string& key, const std::string& text) { store().SetString(key, text); }
    bool Exist(const std::string& key) { return store().HasKey(key); }
};

TEST_F(PlayerRecord, RecordByLevel) {
    const std::pair<int, std::string> cases[] = {{0, "GameRecord.0"},
                                                 {1, "GameRecord.1"},
                                                 {2, "GameRecord.2"},
                                                 {3, "GameRecord.2"},
                                                 {-1, "GameRecord.2"}};
    for (const auto& [asked, key] : cases) {
        EXPECT_EQ(HistoryData::Record(asked, store()).Key(), key) << asked;
        // Comparing addresses shows that a level's record is one lasting object and not a copy
        // loaded per call; otherwise values set through one rec() would be lost to the next.
        EXPECT_EQ(&HistoryData::Record(asked, store()), &HistoryData::Record(asked, store()));
    }
    EXPECT_TRUE(HistoryData::Record(1, store()).init);
}

TEST_F(PlayerRecord, Streaks) {
    // The status is positive while winning and negative while losing. In the first case it runs 1,
    // 2, 3, then -1 after the loss and 1 after the last win, so the best is 3 and the worst -1.
    struct {
        std::vector<int> rounds;
        int status, best, worst;
    } cases[] = {
        {{10, 20, 30, -5, 40}, 1, 3, -1},
        {{10, 10, 0}, 2, 2, 0},          // a tie keeps a winning streak
        {{-10, -10, 0, -1}, -3, 0, -3},  // and a losing one
    };
    for (const auto& c : cases) {
        // The record outlives a pass of the loop, so it is cleared before each case.
        rec().Clear(store());
        for (int s : c.rounds) rec().ReportRound(s, store());
        EXPECT_EQ(rec().StreakStatus(), c.status);
        EXPECT_EQ(rec().StreakWin(), c.best);
        EXPECT_EQ(rec().StreakLose(), c.worst);
        EXPECT_EQ(rec().TotalRound(), static_cast<int>(c.rounds.size()));
    }
    // Only the last case is left in the record here: -10, -10, 0, -1 make no win, three losses and
    // one tie.
    EXPECT_EQ(rec().TotalWin(), 0);
    EXPECT_EQ(rec().TotalLose(), 3);
    EXPECT_EQ(rec().TotalTie(), 1);
}

TEST_F(PlayerRecord, RoundScoreAndMasterPoints) {
    // Set by hand to a value other than 0, so the check below proves that reporting a round puts
    // it back to 0.
    rec().nMasterPoint = 7;
    rec().ReportRound(-300, store());
    // RoundScore keeps the best round and starts at 0, so a loss of 300 does not lower it, and 100
    // after 250 leaves 250.
    EXPECT_EQ(rec().RoundScore(), 0);
    EXPECT_EQ(rec().MasterPoint(), 0);
    rec().ReportRound(250, store());
    rec().ReportRound(100, store());
    EXPECT_EQ(rec().RoundScore(), 250);
}

TEST_F(PlayerRecord, Boards) {
    // The score is given from the declarer's side, and the second argument says whether that is
    // the player. The opponent's 420 therefore counts as -420 here, and the opponent's -100 below
    // as 100 won.
    rec().ReportBoard(420, false, true, false, store());  // the opponent made a game
    EXPECT_EQ(rec().TotalLoseScore(), -420);
    EXPECT_EQ(rec().TotalDefend(), 1);
    EXPECT_EQ(rec().TotalDown(), 0);
    // Game bids are counted for the player as declarer only, although the opponent's board carried
    // the game flag.
    EXPECT_EQ(rec().TotalGameBid(), 0);
    rec().ReportBoard(-100, false, false, false, store());  // and went down
    EXPECT_EQ(rec().TotalDown(), 1);
    EXPECT_EQ(rec().TotalWinScore(), 100);
    rec().ReportBoard(-50, true, true, true, store());  // the player's slam failed
    rec().ReportBoard(1430, true, true, true, store());
    EXPECT_EQ(rec().TotalDeclarer(), 2);
    EXPECT_EQ(rec().TotalMake(), 1);
    EXPECT_EQ(rec().TotalGameBid(), 2);
    EXPECT_EQ(rec().TotalGameMake(), 1);
    EXPECT_EQ(rec().TotalSlamBid(), 2);
    EXPECT_EQ(rec().TotalSlamMake(), 1);
    EXPECT_EQ(rec().TotalBoards(), 4);
    // Won points are 100 + 1430 = 1530 and lost points -420 - 50 = -470; the two sums are kept
    // apart and never offset each other.
    EXPECT_EQ(rec().TotalWinScore(), 1530);
    EXPECT_EQ(rec().TotalLoseScore(), -470);
}

TEST_F(PlayerRecord, Aborts) {
    rec().ReportRound(10, store());
    rec().ReportRound(10, store());
    // An abort ends a winning streak but keeps the best one. The contract still counts as declared
    // and as a game bid, while the number of boards stays 0.
    rec().ReportAbort(true, true, false, store());
    EXPECT_EQ(rec().StreakStatus(), 0);
    EXPECT_EQ(rec().StreakWin(), 2);
    EXPECT_EQ(rec().TotalDeclarer(), 1);
    EXPECT_EQ(rec().TotalGameBid(), 1);
    EXPECT_EQ(rec().TotalBoards(), 0);

    rec().ReportRound(-10, store());
    rec().ReportRound(-10, store());
    rec().ReportAbort(false, false, false, store());
    // A losing streak survives an abort: -2 stays -2.
    EXPECT_EQ(rec().StreakStatus(), -2);
    EXPECT_EQ(rec().TotalDefend(), 1);
}

TEST_F(PlayerRecord, StoredFormAndReload) {
    level = 1;
    rec().ReportBoard(90, true, false, false, store());
    // The first field is the version. The values set here are one board, 90 points won, one
    // contract declared and one made.
    const std::string stored = "0:0:0:0:0:0:0:0:0:0:1:90:0:1:1:0:0:0:0:0:0";
    EXPECT_EQ(Read("GameRecord.1"), stored);
    EXPECT_EQ(ctx->captured.back(), "SumData Save 1: " + stored);

    // The constructor loads the text stored for that key suffix, so this second object shows what
    // a restart would read.
    HistoryData::SumData again("1", store());
    EXPECT_EQ(again.toString(), stored);

    // Every field in its place; the version is written, never read.
    ASSERT_TRUE(again.fromString("9:1:2:3:4:5:6:7:8:9:10:11:12:13:14:15:16:17:18:19:20"));
    // The getters stand in the order of the stored fields after the version, so entry i must hold
    // i + 1. The message adds 2 because it counts fields from 1 and the version is the first.
    const int read[] = {
        again.MasterPoint(),   again.TotalRound(),    again.TotalWin(),      again.TotalTie(),
        again.TotalLose(),     again.StreakStatus(),  again.StreakWin(),     again.StreakLose(),
        again.RoundScore(),    again.TotalBoards(),   again.TotalWinScore(), again.TotalLoseScore(),
        again.TotalDeclarer(), again.TotalMake(),     again.TotalDefend(),   again.TotalDown(),
        again.TotalGameBid(),  again.TotalGameMake(), again.TotalSlamBid(),  again.TotalSlamMake()};
    for (int i = 0; i < 20; ++i) EXPECT_EQ(read[i], i + 1) << "field " << i + 2;
    EXPECT_EQ(again.toString(), "0:1:2:3:4:5:6:7:8:9:10:11:12:13:14:15:16:17:18:19:20");

    HistoryData::ResetAllRecord(store());
    EXPECT_FALSE(Exist("GameRecord.1"));
    // The reset also reaches the record already in memory, not just the stored key.
    EXPECT_EQ(rec().TotalBoards(), 0);
}

TEST_F(PlayerRecord, MalformedStringChangesNothing) {
    rec().ReportBoard(90, true, false, false, store());
    // The record holds a board first, so a parse that failed halfway and left some fields changed
    // would show up in the comparison.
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
    // Searched for in the whole log, because the other malformed strings add lines after this one.
    EXPECT_TRUE(std::find(ctx->captured.begin(), ctx->captured.end(),
                          "HistoryData.fromString: wrong strs count 20") != ctx->captured.end());

    // A stored record that does not fit leaves a fresh record at zero.
    Write("GameRecord.2", "1:2:3");
    HistoryData::SumData loaded("2", store());
    EXPECT_EQ(loaded.toString(), "0:0:0:0:0:0:0:0:0:0:0:0:0:0:0:0:0:0:0:0:0");
    // A stored "0" also loads, and loading removes its key.
    Write("GameRecord.2", "0");
    HistoryData::SumData zero("2", store());
    EXPECT_FALSE(Exist("GameRecord.2"));
}

// An unreadable record is copied aside before the next board replaces it;
// each different text gets its own slot, the same text only one.
TEST_F(PlayerRecord, UnreadableRecordIsKeptBeforeItIsReplaced) {
    level = 0;
    Write("GameRecord.0", "1:2:3");
    HistoryData::SumData first("0", store());
    EXPECT_EQ(Read("GameRecord.0.unreadable"), "1:2:3");
    EXPECT_NE(std::find(ctx->captured.begin(), ctx->captured.end(),
                        "HistoryData: record 0 is unreadable; kept under GameRecord.0.unreadable"),
              ctx->captured.end());
    first.ReportBoard(90, true, false, false, store());
    EXPECT_EQ(Read("GameRecord.0"), "0:0:0:0:0:0:0:0:0:0:1:90:0:1:1:0:0:0:0:0:0");

    Write("GameRecord.0", "1:2:3");
    // The same text matches the copy already kept, so no slot is added. "garbage" differs and
    // takes the next one, whose suffix is .2 because the first slot has no number.
    HistoryData::SumData again("0", store());
    Write("GameRecord.0", "garbage");
    HistoryData::SumData other("0", store());
    EXPECT_EQ(Read("GameRecord.0.unreadable"), "1:2:3");
    EXPECT_EQ(Read("GameRecord.0.unreadable.2"), "garbage");
    EXPECT_FALSE(Exist("GameRecord.0.unreadable.3"));
}

// Stored counters at the ends of the 32-bit range stay there.
TEST_F(PlayerRecord, CountersStopAtTheEndsOfTheirRange) {
    const std::string max = "2147483647", min = "-2147483648";
    // Every counter at its end (master points are 0 after any round):
    // positive ones at the largest value, the streak, the worst streak and
    // the lost points at the smallest.
    std::string fields = "0:0";
    // One sign for each of the 19 fields after the version and the master points, in stored order,
    // giving 21 fields in all.
    const char* ends[] = {"+", "+", "+", "+", "-", "+", "-", "+", "+", "+",
                          "-", "+", "+", "+", "+", "+", "+", "+", "+"};
    for (const char* e : ends) fields += ":" + (*e == '+' ? max : min);
    Write("GameRecord.0", fields);
    level = 0;
    HistoryData::SumData r("0", store());
    r.ReportRound(-100, store());  // streak further down
    // Written as a subtraction because 2147483648 does not fit an int. Turned round for the player
    // it is one more than the largest int, so a plain 32-bit negation would overflow.
    r.ReportBoard(-2147483647 - 1, false, false, false,
                  store());  // the opponent's INT_MIN: +2^31 for me
    r.ReportBoard(-2147483647 - 1, true, true, true, store());
    r.ReportAbort(true, true, true, store());
    const std::string stored = Read("GameRecord.0");
    // Comparing the whole text covers all counters at once: each report above pushes some of them
    // past their end, and none may wrap.
    EXPECT_EQ(stored, fields) << stored;
    r.ReportRound(100, store());  // a won round starts a streak from a losing one
    // Starting again at 1 is different from adding 1 to the old status, which would leave it far
    // below zero.
    EXPECT_EQ(r.StreakStatus(), 1);
    EXPECT_EQ(r.TotalRound(), 2147483647);
}

}  // namespace
