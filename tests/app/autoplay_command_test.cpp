// `tandor autoplay`: the game played through its pages gives the boards
// `tandor simulate` gives, and a store of its own carries a round over from
// one run to the next.
#include <gtest/gtest.h>
#include <unistd.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "app/auto_player.hpp"
#include "app/board_report.hpp"
#include "app/commands.hpp"
#include "app/game_app.hpp"
#include "core/text_fields.hpp"
#include "platform/context.hpp"
#include "platform/instance_lock.hpp"
#include "shell/builtin_player.hpp"
#include "shell/config.hpp"
#include "shell/game_data.hpp"
#include "shell/scoped_game_context.hpp"
#include "shell/tandor.hpp"

namespace {

struct Result {
    int code;
    std::string out;
    std::string err;
};

// Calls the command in this process with its own streams, so several runs can follow one another
// in a single test and be compared as text.
Result Tandor(std::vector<std::string> args) {
    std::istringstream in;
    std::ostringstream out, err;
    TandorApp::CommandIO io{in, out, err};
    const int code = TandorApp::Run(args, io);
    return {code, out.str(), err.str()};
}

std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

TEST(AutoplayCommand, SameBoardsAsSimulateAtEachLevel) {
    for (const char* level : {"0", "1", "2"}) {
        SCOPED_TRACE(level);
        // Several rounds, passed-out boards among them.
        const std::vector<std::string> opts{"--boards", "30", "--level", level,
                                            "--seed",   "1",  "--json"};
        std::vector<std::string> autoplay{"autoplay"}, simulate{"simulate"};
        autoplay.insert(autoplay.end(), opts.begin(), opts.end());
        simulate.insert(simulate.end(), opts.begin(), opts.end());
        const Result a = Tandor(autoplay);
        const Result s = Tandor(simulate);
        ASSERT_EQ(a.code, 0) << a.err;
        ASSERT_EQ(s.code, 0) << s.err;
        // Passed-out deals get a line but do not count towards the 30, so more than 30 lines
        // proves that some were among them.
        EXPECT_GT(Lines(a.out).size(), 30u);
        EXPECT_EQ(a.out, s.out);
        // In JSON mode the speed figures go to standard error, which is why standard output can be
        // compared byte for byte above.
        EXPECT_NE(a.err.find("boards/s"), std::string::npos) << a.err;
        EXPECT_NE(a.err.find("simulated play time"), std::string::npos) << a.err;
    }
}

TEST(AutoplayCommand, ReadableLinesMatchSimulate) {
    const Result a = Tandor({"autoplay", "--boards", "3", "--seed", "5"});
    const Result s = Tandor({"simulate", "--boards", "3", "--seed", "5"});
    ASSERT_EQ(a.code, 0) << a.err;
    auto al = Lines(a.out), sl = Lines(s.out);
    ASSERT_EQ(al.size(), sl.size());
    // All but the closing line, whose rate differs.
    al.pop_back();
    sl.pop_back();
    EXPECT_EQ(al, sl);
}

TEST(AutoplayCommand, DataDirectoryCarriesTheRoundOver) {
    static std::atomic<int> counter{0};
    // The process id separates test processes running at once, and the counter separates calls
    // within one process.
    const auto dir =
        std::filesystem::temp_directory_path() /
        ("tandor-autoplay-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
    std::filesystem::remove_all(dir);

    const Result first =
        Tandor({"autoplay", "--boards", "2", "--seed", "9", "--data-dir", dir.string()});
    // No seed is given from the second run on: what happens next has to come from the store that
    // the first run left.
    const Result second = Tandor({"autoplay", "--boards", "2", "--data-dir", dir.string()});
    const Result third = Tandor({"autoplay", "--boards", "1", "--data-dir", dir.string()});
    std::filesystem::remove_all(dir);
    ASSERT_EQ(first.code, 0) << first.err;
    ASSERT_EQ(second.code, 0) << second.err;
    ASSERT_EQ(third.code, 0) << third.err;

    // Reduces a line such as "Round 1 board 3: ..." to the part before the colon. Passed-out deals
    // are skipped because they do not count as boards.
    auto boards = [](const Result& r) {
        std::vector<std::string> heads;
        for (const auto& line : Lines(r.out)) {
            if (line.rfind("Round ", 0) == 0 && line.find("passed out") == std::string::npos) {
                heads.push_back(line.substr(0, line.find(':')));
            }
        }
        return heads;
    };
    EXPECT_EQ(boards(first), (std::vector<std::string>{"Round 1 board 1", "Round 1 board 2"}));
    EXPECT_EQ(boards(second), (std::vector<std::string>{"Round 1 board 3", "Round 1 board 4"}));
    // The round closes after board 4, so the fifth played board opens round 2.
    EXPECT_EQ(boards(third), (std::vector<std::string>{"Round 2 board 1"}));
}

TEST(AutoplayCommand, BadArgumentsExitTwo) {
    // Each case spoils one option: a level just above the highest, a count of zero and a seed that
    // is not a number. The option's name in args[1] labels a failure.
    for (std::vector<std::string> args : {std::vector<std::string>{"autoplay", "--level", "3"},
                                          std::vector<std::string>{"autoplay", "--boards", "0"},
                                          std::vector<std::string>{"autoplay", "--seed", "x"}}) {
        const Result r = Tandor(args);
        EXPECT_EQ(r.code, 2) << args[1];
        EXPECT_TRUE(r.out.empty());
    }
}

// Returns a path at which nothing exists; it does not create the directory. A caller that needs to
// put a file inside must create it first.
std::filesystem::path FreshDir() {
    static std::atomic<int> counter{0};
    auto dir =
        std::filesystem::temp_directory_path() /
        ("tandor-autoplay-x-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
    std::filesystem::remove_all(dir);
    return dir;
}

// Moves on by one character after a match, so overlapping matches are counted too: "aa" is found
// twice in "aaa".
size_t Count(const std::string& text, const std::string& part) {
    size_t n = 0;
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
    return n;
}

// Boards played are counted whether or not the store keeps them; a store
// that keeps nothing is said once on standard error and in the exit status.
TEST(AutoplayCommand, ExitsThreeWhenTheGamesWereNotSaved) {
    const auto dir = FreshDir();
    std::filesystem::create_directories(dir);
    const auto file = dir / "a-file";
    // A regular file stands where the data directory should be, so no store can be opened there.
    // Unlike a directory with its permissions removed, this also works when the tests run as root.
    std::ofstream(file) << "x";
    const Result r =
        Tandor({"autoplay", "--boards", "2", "--seed", "3", "--data-dir", file.string()});
    EXPECT_EQ(r.code, 3) << r.err;
    // Two boards were played, yet the warning must appear once and not once per board.
    EXPECT_EQ(Count(r.err, "your games are not being saved"), 1u) << r.err;
    EXPECT_EQ(Count(r.out, "Round 1 board"), 2u);
    std::filesystem::remove_all(dir);
}

TEST(AutoplayCommand, ASecondCopyOnTheSameStoreIsRefused) {
    const auto dir = FreshDir();
    Platform::InstanceLock::Result held;
    std::string why;
    {
        // The lock lives as long as this variable, so the command below runs while the store is
        // held by someone else.
        auto first = Platform::InstanceLock::Acquire(dir.string(), held, why);
        ASSERT_EQ(held, Platform::InstanceLock::Result::Acquired) << why;
        const Result r = Tandor({"autoplay", "--boards", "1", "--data-dir", dir.string()});
        EXPECT_EQ(r.code, 1);
        EXPECT_NE(r.err.find(dir.string()), std::string::npos) << r.err;
        EXPECT_TRUE(r.out.empty());
        // The refusal must come before the store is opened, or a database file would already be
        // there.
        EXPECT_FALSE(std::filesystem::exists(dir / "tandor.db"));
    }
    // Released with its holder.
    EXPECT_EQ(Tandor({"autoplay", "--boards", "1", "--data-dir", dir.string()}).code, 0);
    std::filesystem::remove_all(dir);
}

// A board saved after its last card, before it was scored: the next run
// scores it, prints it and counts it as one of its boards.
TEST(AutoplayCommand, ABoardResumedAtItsLastTrickIsPrintedAndCounted) {
    using namespace Bridge::Base;
    const auto dir = FreshDir();
    {
        // The inner scope ends the game and its context before the command opens the same
        // directory, as if the program had closed at that moment.
        Shell::ScopedGameContext ctx;
        ctx->SetLogSink(nullptr);
        ctx->SetPrefs(Platform::OpenSqlitePrefs(dir.string()));
        Config::SetDealType(1);
        Config::SetManualSeed(21);
        BuiltinPlayer player(TandorApp::PlayerSeed(21));
        TandorApp::GameApp app;
        TandorApp::AutoTapper tapper(app.scene(), player, 0);
        // A reference to the live session, so lastTrick sees each frame's changes. Before :: the
        // compiler looks for types and namespaces only, so the helper function called Tandor does
        // not get in the way.
        const TandorGame& g = Tandor::GetSession(0);
        // Both hands are empty but the state is still card play: the last trick is on the table
        // and the board has not moved on to scoring.
        auto lastTrick = [&] {
            return g.GetCurrentState() == TandorGame::PLAY_CARD && g.MyHand.empty() &&
                   g.OppoHand.empty();
        };
        // The limit of 108000 frames turns a game that gets stuck into a failed test instead of an
        // endless loop. The condition is checked before each tap, so the loop stops before
        // anything moves the finished trick on.
        for (int frame = 0; frame < 3600 * 30 && !lastTrick(); ++frame) {
            ASSERT_TRUE(tapper.Act(app.engine())) << tapper.error();
            app.RunFrame();
        }
        // Tells reaching the last trick apart from running out of frames.
        ASSERT_TRUE(lastTrick());
    }
    const Result r = Tandor({"autoplay", "--boards", "1", "--json", "--data-dir", dir.string()});
    ASSERT_EQ(r.code, 0) << r.err;
    // The resumed board uses up the one board asked for, so no further deal may be printed.
    ASSERT_EQ(Lines(r.out).size(), 1u) << r.out;
    // The comma is part of the search so that a board number such as 12 does not match.
    EXPECT_NE(r.out.find("\"board\":1,"), std::string::npos) << r.out;
    auto store = Platform::OpenSqlitePrefs(dir.string());
    const auto record =
        Bridge::Base::SplitFields(store->GetString("GameRecord.0").value_or(""), ':');
    ASSERT_EQ(record.size(), 21u);
    EXPECT_EQ(record[10], "1");  // boards played
    // Closes the store before its directory is deleted.
    store.reset();
    std::filesystem::remove_all(dir);
}

}  // namespace
