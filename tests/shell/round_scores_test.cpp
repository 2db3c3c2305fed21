// The last round scores of each level: kept in order and bounded, a stored
// value that does not read is rejected whole, and before any is stored the
// complete rounds among the kept boards stand in.
#include "records/round_scores.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "core/tandor_game.hpp"
#include "platform/context.hpp"
#include "shell/scoped_game_context.hpp"
#include "shell/tand_io.hpp"

namespace {

using Bridge::Base::ME;
using Bridge::Base::OPPO;

// Gives every test a fresh context with an empty log sink and with capturing on, so that Logged
// can search the messages.
class RoundScoresTest : public ::testing::Test {
  protected:
    Shell::ScopedGameContext ctx;
    RoundScoresTest() {
        ctx->SetLogSink({});
        ctx->captureLog = true;
    }
    bool Logged(const std::string& start) {
        return std::any_of(ctx->captured.begin(), ctx->captured.end(),
                           [&](const std::string& l) { return l.starts_with(start); });
    }
};

// Decode either accepts a text completely or returns nothing. An accepted text must also encode
// back to itself, so there is only one way to write a given list.
TEST_F(RoundScoresTest, TextsReadWholeOrNotAtAll) {
    const std::vector<int> twenty(20, -7);
    const std::string twentyText = RoundScores::Encode(twenty);
    struct Case {
        std::string text;
        bool reads;
    };
    // The limits of plus and minus 1000000 are included, and one more is refused. "R1:" is a valid
    // empty list, while an empty string lacks the prefix and is refused.
    const Case cases[] = {
        {"R1:", true},
        {"R1:0", true},
        {"R1:-120,350,0", true},
        {"R1:1000000,-1000000", true},
        {twentyText, true},
        {twentyText + ",1", false},  // one more than is kept
        {"R1:1000001", false},
        {"R1:12,,3", false},
        {"R1:12,", false},
        {"R1: 12", false},
        {"R1:12a", false},
        {"R1:+12", false},
        {"R2:12", false},
        {"12,13", false},
        {"", false},
    };
    for (const Case& c : cases) {
        const auto got = RoundScores::Decode(c.text);
        EXPECT_EQ(got.has_value(), c.reads) << c.text;
        if (got) {
            EXPECT_EQ(RoundScores::Encode(*got), c.text);
        }
    }
    EXPECT_EQ(RoundScores::Key(2), "RoundScores.2");
}

TEST_F(RoundScoresTest, KeepsTheLastTwentyInOrderPerLevel) {
    // Scores run from -90 for i = 1 to 130 for i = 23. Twenty are kept, so the first three drop
    // out and the list starts at i = 4 with -60.
    for (int i = 1; i <= 23; ++i) RoundScores::Keep(1, i * 10 - 100);
    RoundScores::Keep(2, 450);
    std::vector<int> expected;
    for (int i = 4; i <= 23; ++i) expected.push_back(i * 10 - 100);
    EXPECT_EQ(RoundScores::Read(1), expected);
    EXPECT_EQ(RoundScores::Read(2), std::vector<int>{450});
    // Nothing was kept for level 0, so the lists of the other levels must not show up in it.
    EXPECT_EQ(RoundScores::Read(0), std::vector<int>{});
    EXPECT_EQ(Platform::Context::Current().prefs().GetString("RoundScores.2").value_or(""),
              "R1:450");
}

TEST_F(RoundScoresTest, AStoredValueThatDoesNotReadIsRejectedWhole) {
    // The first number is readable on its own, yet 100 must not survive: one bad entry discards
    // the whole list.
    Platform::Context::Current().prefs().SetString("RoundScores.0", "R1:100,oops,300");
    EXPECT_EQ(RoundScores::Read(0), std::vector<int>{});
    EXPECT_TRUE(Logged("RoundScores: stored value of level 0 rejected"));
    // The next round starts the list afresh.
    RoundScores::Keep(0, -50);
    EXPECT_EQ(RoundScores::Read(0), std::vector<int>{-50});
}

TEST_F(RoundScoresTest, TheRoundCompletedGoesToTheLevelsList) {
    // The listener's text "1" selects the level, and both rounds have to arrive in that level's
    // list in the order they were completed.
    Bridge::Base::SessionListener listener("1");
    Bridge::Base::TandorGame g;
    listener.RoundComplete(g, 720);
    listener.RoundComplete(g, -40);
    EXPECT_EQ(RoundScores::Read(1), (std::vector<int>{720, -40}));
}

// Fills in only the fields these tests use. The score is given from the declarer's side, whichever
// seat that is.
BoardArchive::Board Kept(int round, int board, Bridge::Base::SEAT declarer, int score) {
    BoardArchive::Board b;
    b.round = round;
    b.board = board;
    b.score = score;
    b.data.declarer = declarer;
    return b;
}

TEST_F(RoundScoresTest, TheKeptBoardsGiveTheirCompleteRounds) {
    // Round 1 only from its third board on, rounds 2 and 3 whole, round 4 begun.
    const std::vector<BoardArchive::Board> boards{
        Kept(1, 3, ME, 400),    Kept(1, 4, ME, 100), Kept(2, 1, ME, 420),   Kept(2, 2, OPPO, 50),
        Kept(2, 3, OPPO, -100), Kept(2, 4, ME, -50), Kept(3, 1, OPPO, 620), Kept(3, 2, ME, 110),
        Kept(3, 3, ME, 0),      Kept(3, 4, ME, 90),  Kept(4, 1, ME, 300)};
    // The player's side: the declarer's score, turned round when OPPO declared.
    EXPECT_EQ(RoundScores::FromArchive(boards), (std::vector<int>{420, -620 + 200}));
    EXPECT_EQ(RoundScores::FromArchive({}), std::vector<int>{});
}

// A reset stores an empty list instead of removing the value. With the value gone, the level would
// count as never stored and the kept boards could stand in again.
TEST_F(RoundScoresTest, AnEmptiedListStaysEmptyAfterAReset) {
    RoundScores::Keep(0, 100);
    RoundScores::ClearAll();
    // Levels 1 and 2 never had a score, and they must receive the stored empty list as well.
    for (int level = 0; level < 3; ++level) {
        EXPECT_EQ(
            Platform::Context::Current().prefs().GetString(RoundScores::Key(level)).value_or(""),
            "R1:")
            << level;
        EXPECT_EQ(RoundScores::Read(level), std::vector<int>{}) << level;
    }
}

}  // namespace
