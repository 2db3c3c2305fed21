// The boards a level keeps: the last 50 in play order, and a stored value
// that does not fit rejected whole.
#include "records/board_archive.hpp"

#include <gtest/gtest.h>

#include "app/board_driver.hpp"
#include "platform/context.hpp"
#include "shell/builtin_player.hpp"
#include "shell/config.hpp"
#include "shell/game_data.hpp"
#include "shell/scoped_game_context.hpp"

namespace {

using namespace Bridge::Base;

// Plays real boards through the driver, compares what the archive kept with what was played, then
// writes damaged values straight into the store to see them refused.
TEST(BoardArchive, KeepsTheLastFiftyAndRejectsAValueThatDoesNotFit) {
    Shell::ScopedGameContext ctx;
    ctx->SetLogSink({});
    ctx->captureLog = true;
    Config::SetDealType(1);
    Config::SetManualSeed(77);
    BuiltinPlayer player(5);
    TandorApp::BoardDriver driver(2, player);
    driver.StartSession();
    std::vector<TandorApp::BoardRecord> played;
    TandorApp::BoardRecord b;
    // Three boards more than the archive holds, so the oldest must fall out. Passed-out deals do
    // not count, and the limit of 500 deals ends the loop if too few are played.
    for (int dealt = 0; played.size() < 53 && dealt < 500; ++dealt) {
        ASSERT_TRUE(driver.PlayDeal(b)) << driver.error();
        if (!b.passedOut) played.push_back(b);
    }
    ASSERT_EQ(played.size(), 53u);

    const auto kept = BoardArchive::Read(2);
    ASSERT_EQ(kept.size(), BoardArchive::kKept);
    EXPECT_TRUE(BoardArchive::Read(0).empty());
    for (size_t i = 0; i < kept.size(); ++i) {
        // The first three boards were dropped: kept[0] is played[3] and kept[49] is played[52].
        const auto& want = played[i + 3];
        EXPECT_EQ(kept[i].round, want.round);
        EXPECT_EQ(kept[i].board, want.board);
        EXPECT_EQ(kept[i].data.deck, want.deck);
        EXPECT_EQ(kept[i].data.history, want.history);
        EXPECT_EQ(kept[i].score, want.score);
    }

    const std::string stored = UTool::GameData::Read(BoardArchive::Key(2));
    std::vector<BoardArchive::Board> out;
    // An empty string from Decode means success. Encoding the result again must give the same
    // text, so nothing is lost or rewritten on the way.
    ASSERT_EQ(BoardArchive::Decode(stored, 2, out), "");
    EXPECT_EQ(BoardArchive::Encode(out), stored);

    // Each spoils one board only; the whole value is refused all the same.
    auto swapped = [&](const std::string& from, const std::string& to) {
        std::string s = stored;
        const size_t at = s.rfind(from);
        return at == std::string::npos ? std::string("x") : s.replace(at, from.size(), to);
    };
    const auto lastBoard = stored.substr(stored.rfind('|') + 1);
    // Holds everything in the last board before its final semicolon, not one number. Adding "0"
    // behind it makes the field before that semicolon ten times as large.
    const auto lastScore = lastBoard.substr(0, lastBoard.rfind(';'));
    // Among these, appending the last board again gives 51 well-formed boards, one more than the
    // archive keeps.
    for (const std::string& bad :
         {std::string("B2") + stored.substr(2), stored + "|", stored + "|" + lastBoard,
          stored.substr(0, stored.size() - 2), swapped(lastScore, lastScore + "0"),
          swapped(";", ";;"), swapped(",", ",,")}) {
        // Emptied for each case, so that a message from the case before cannot satisfy the check.
        ctx->captured.clear();
        UTool::GameData::Write(BoardArchive::Key(2), bad);
        EXPECT_TRUE(BoardArchive::Read(2).empty()) << bad.substr(bad.size() - 80);
        ASSERT_FALSE(ctx->captured.empty());
        EXPECT_EQ(ctx->captured.back().rfind("BoardArchive.Read(2): rejected, ", 0), 0u)
            << ctx->captured.back();
    }

    // The next board kept starts the list again from the refused value.
    do {
        ASSERT_TRUE(driver.PlayDeal(b)) << driver.error();
    } while (b.passedOut);
    const auto fresh = BoardArchive::Read(2);
    // Exactly one board: nothing from the refused value was taken over.
    ASSERT_EQ(fresh.size(), 1u);
    EXPECT_EQ(fresh[0].data.history, b.history);
}

}  // namespace
