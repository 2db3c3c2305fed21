/*
 * Calls TandorApp::Run inside the test process with string streams for input, output and error,
 * then checks the exit code and the text. Simulate puts the command name in front of the
 * arguments, and Lines reads JSON output as one value per line. The tests cover repeatable seeded
 * runs, the numbering of boards and rounds, the closing totals, refused arguments, the caller's
 * own context, and equal output for different numbers of jobs.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <sstream>

#include "app/commands.hpp"
#include "platform/context.hpp"
#include "shell/scoped_game_context.hpp"

namespace {

struct Result {
    int code;
    std::string out;
    std::string err;
};

Result Simulate(std::vector<std::string> args) {
    args.insert(args.begin(), "simulate");
    std::istringstream in;
    std::ostringstream out;
    std::ostringstream err;
    TandorApp::CommandIO io{in, out, err};
    const int code = TandorApp::Run(args, io);
    return {code, out.str(), err.str()};
}

// parse throws on a line that is not JSON, an empty one included, so stray text in the output
// fails the test.
std::vector<nlohmann::json> Lines(const std::string& text) {
    std::vector<nlohmann::json> lines;
    std::istringstream in(text);
    std::string line;
    while (std::getline(in, line)) lines.push_back(nlohmann::json::parse(line));
    return lines;
}

}  // namespace

TEST(SimulateCommand, JsonIsReproducibleAndFollowsTheRound) {
    const Result a = Simulate({"--boards", "9", "--level", "1", "--seed", "42", "--json"});
    const Result b = Simulate({"--boards", "9", "--level", "1", "--seed", "42", "--json"});
    ASSERT_EQ(a.code, 0) << a.err;
    EXPECT_EQ(a.out, b.out);
    EXPECT_TRUE(a.err.empty());

    const auto boards = Lines(a.out);
    int played = 0;
    // These two follow the numbering the command should print, and move on only after a board that
    // was played.
    int expectBoard = 1;
    int expectRound = 1;
    for (const auto& j : boards) {
        for (const char* key :
             {"round", "board", "level", "dealer", "vul", "passed_out", "deck", "bids", "history",
              "cardby", "contract", "extra", "declarer", "tricks", "score", "next_vul"}) {
            ASSERT_TRUE(j.contains(key)) << key;
        }
        EXPECT_EQ(j["level"], 1);
        EXPECT_EQ(j["round"], expectRound);
        EXPECT_EQ(j["board"], expectBoard);
        EXPECT_EQ(j["deck"].size(), 52u);
        // Odd boards of a round are dealt by ME (6), even ones by OPPO (5).
        EXPECT_EQ(j["dealer"], expectBoard % 2 == 1 ? 6 : 5);
        // A passed-out board leaves the expected numbers alone, so the next line must carry the
        // same round, board and dealer again.
        if (j["passed_out"]) {
            EXPECT_EQ(j["bids"], nlohmann::json::array({1, 1}));
            EXPECT_EQ(j["score"], 0);
            continue;
        }
        ++played;
        EXPECT_EQ(j["history"].size(), 52u + 26u);
        // The two lists run in parallel, one cardby entry for each history entry.
        EXPECT_EQ(j["cardby"].size(), j["history"].size());
        EXPECT_GE(j["tricks"], 0);
        EXPECT_LE(j["tricks"], 13);
        // After the fourth played board the count returns to 1 and the round goes up. Nine played
        // boards therefore make rounds 1 and 2 in full and the first board of round 3.
        if (++expectBoard > 4) {
            expectBoard = 1;
            ++expectRound;
        }
    }
    // --boards counts played boards, so passed-out ones come as extra lines.
    EXPECT_EQ(played, 9);
}

TEST(SimulateCommand, TextModeEndsWithTotals) {
    const Result r = Simulate({"--boards", "2", "--seed", "7"});
    ASSERT_EQ(r.code, 0) << r.err;
    EXPECT_NE(r.out.find("Round 1 board 1: dealer ME"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("2 boards ("), std::string::npos) << r.out;
    // The speed varies from run to run, so only its unit and the line end are checked.
    EXPECT_NE(r.out.find(" boards/s\n"), std::string::npos) << r.out;
}

TEST(SimulateCommand, BadArgumentsExitTwo) {
    // 2147483647 is just past the accepted seeds; the thread test below runs with 2147483640.
    const std::vector<std::vector<std::string>> cases = {
        {"--level", "3"}, {"--boards", "0"},        {"--boards", "many"},
        {"--seed", "-1"}, {"--seed", "2147483647"}, {"--bogus"},
        {"extra"},
    };
    for (const auto& args : cases) {
        SCOPED_TRACE(args.front());
        const Result r = Simulate(args);
        EXPECT_EQ(r.code, 2);
        EXPECT_TRUE(r.out.empty());
        EXPECT_FALSE(r.err.empty());
        // The first newline is also the last character, which means exactly one finished line.
        EXPECT_EQ(r.err.find('\n'), r.err.size() - 1) << r.err;  // one line
    }
}

TEST(SimulateCommand, LeavesTheCallersContextAlone) {
    Shell::ScopedGameContext ctx;
    // A value other than the run's seed 5, so a run that stored its seed in the caller's
    // preferences would show.
    ctx->prefs().SetInt("BoardSeed", 99);
    ASSERT_EQ(Simulate({"--boards", "1", "--seed", "5", "--json"}).code, 0);
    EXPECT_EQ(ctx->prefs().GetInt("BoardSeed"), 99);
    EXPECT_FALSE(ctx->prefs().HasKey("playstate.0"));
}

// Several threads, each on a table of its own, print what one thread prints:
// every board, in order, with the run's log lines where they belong. Short
// runs hand the run from thread to thread every few boards.
TEST(SimulateCommand, ThreadsPrintWhatOneThreadPrints) {
    // The closing line ends with the speed, which is the one thing allowed to differ.
    const auto withoutSpeed = [](std::string text) {
        // Cuts at the last "; " only, so the totals before it are still compared. Text without
        // that mark is compared whole.
        const size_t cut = text.rfind("; ");
        return cut == std::string::npos ? text : text.substr(0, cut);
    };
    struct Case {
        std::vector<std::string> args;
    };
    const Case cases[] = {
        {{"simulate", "--boards", "30", "--level", "2", "--seed", "11", "--json"}},
        {{"simulate", "--boards", "17", "--level", "0", "--seed", "2147483640"}},
        {{"--verbose", "simulate", "--boards", "6", "--level", "1", "--seed", "3"}},
    };
    for (const Case& c : cases) {
        std::vector<std::string> one = c.args;
        one.insert(one.end(), {"--jobs", "1"});
        // Simulate cannot be used here: it would put the command name first, and one case has
        // --verbose in front of it.
        const auto run = [](const std::vector<std::string>& args) {
            std::istringstream in;
            std::ostringstream out, err;
            TandorApp::CommandIO io{in, out, err};
            const int code = TandorApp::Run(args, io);
            return Result{code, out.str(), err.str()};
        };
        // The run with one job is the reference for both larger job counts.
        const Result a = run(one);
        ASSERT_EQ(a.code, 0) << a.err;
        for (const char* jobs : {"2", "4"}) {
            std::vector<std::string> many = c.args;
            many.insert(many.end(), {"--jobs", jobs});
            const Result b = run(many);
            EXPECT_EQ(b.code, 0);
            EXPECT_EQ(withoutSpeed(b.out), withoutSpeed(a.out)) << jobs << " jobs";
            EXPECT_EQ(b.err, a.err) << jobs << " jobs";
        }
    }
}
