// `tandor analyze` and `tandor boards`: board lines judged double-dummy, a
// line that is not a legal board answered in its place, and the boards a
// level keeps read back after the game has closed.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "app/commands.hpp"

namespace {

struct Result {
    int code;
    std::string out;
    std::string err;
};

// Runs the command inside the test process with string streams in place of the standard ones, so
// exit code, output and errors can be checked separately.
Result Tandor(std::vector<std::string> args, const std::string& input = "") {
    std::istringstream in(input);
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

// Keeps the lines that start with a brace and drops the rest, so the result holds JSON boards
// only. A file that cannot be opened gives an empty list.
std::vector<std::string> GoldenBoards(int level) {
    std::ifstream f(std::string(TANDOR_SOURCE_DIR) + "/tests/golden/simulate_level" +
                    std::to_string(level) + ".jsonl");
    std::vector<std::string> lines;
    for (std::string line; std::getline(f, line);) {
        if (!line.empty() && line[0] == '{') lines.push_back(line);
    }
    return lines;
}

TEST(AnalyzeCommand, JudgesEveryBoardOfARun) {
    const auto boards = GoldenBoards(2);
    ASSERT_GT(boards.size(), 50u);
    std::string input;
    for (const auto& l : boards) input += l + "\n";
    const Result r = Tandor({"analyze"}, input);
    ASSERT_EQ(r.code, 0) << r.err;
    const auto out = Lines(r.out);
    ASSERT_EQ(out.size(), boards.size());
    int judged = 0;
    for (size_t i = 0; i < out.size(); ++i) {
        const auto in = nlohmann::json::parse(boards[i]);
        const auto j = nlohmann::json::parse(out[i]);
        ASSERT_FALSE(j.contains("error")) << out[i];
        // A passed-out board has no play to judge and must come back unchanged, without the added
        // figures.
        if (in["passed_out"].get<bool>()) {
            EXPECT_EQ(out[i], boards[i]);
            continue;
        }
        ++judged;
        // The line comes back whole, with the three figures after it.
        EXPECT_EQ(out[i].substr(0, boards[i].size() - 1),
                  boards[i].substr(0, boards[i].size() - 1));
        const int dd = j["dd_tricks"], me = j["dd_lost_me"], oppo = j["dd_lost_oppo"];
        const int tricks = j["tricks"];
        EXPECT_GE(me, 0);
        EXPECT_GE(oppo, 0);
        // What the declarer made is what perfect play gives, less the
        // declarer's losses, plus the defenders'.
        const bool meDeclares = j["declarer"].get<int>() == 6;
        // For example, with 9 double-dummy tricks, 1 lost by me and 2 by the opponent, my contract
        // makes 9-1+2 = 10. If the opponent declares, the two losses change places and the result
        // is 9-2+1 = 8.
        EXPECT_EQ(tricks, dd - (meDeclares ? me : oppo) + (meDeclares ? oppo : me)) << out[i];
    }
    // Guards against a run in which nearly every board was passed out and the checks above hardly
    // ran.
    EXPECT_GT(judged, 50);

    const Result s = Tandor({"analyze", "--summary"}, input);
    const auto summary = Lines(s.out);
    ASSERT_EQ(summary.size(), 2u) << s.out;
    // Searching backwards from position 0 can match at the start only, so this is a prefix test.
    // The count covers judged boards and leaves out the passed-out ones.
    EXPECT_EQ(summary[0].rfind("level 2: " + std::to_string(judged) + " boards; dd_tricks ", 0), 0u)
        << summary[0];
}

TEST(AnalyzeCommand, AnswersABrokenLineInItsPlaceAndGoesOn) {
    const std::string good = GoldenBoards(0).front();
    // The ordered type keeps the fields in their original order, so a dumped line differs from the
    // good one by its edit alone.
    const auto base = nlohmann::ordered_json::parse(good);
    // Works on a new copy of the good board each time, so the damage from one case does not carry
    // into the next.
    auto edit = [&](auto change) {
        auto j = base;
        change(j);
        return j.dump();
    };
    const std::vector<std::string> broken = {
        "not json",
        "[1,2,3]",
        edit([](auto& j) { j.erase("deck"); }),
        edit([](auto& j) { j["deck"][1] = j["deck"][0]; }),                    // a card dealt twice
        edit([](auto& j) { std::swap(j["history"][0], j["history"][1]); }),    // played out of hand
        edit([](auto& j) { std::swap(j["history"][52], j["history"][54]); }),  // the play reordered
        edit([](auto& j) {
            // Subtracting from 3 turns 1 into 2 and 2 into 1.
            j["cardby"][2] = 3 - j["cardby"][2].template get<int>();
        }),  // stock to the wrong hand
        edit([](auto& j) { j["tricks"] = (j["tricks"].template get<int>() + 1) % 14; }),
        edit([](auto& j) { j["contract"] = 40; }),
        edit([](auto& j) {
            // Both lists lose the same entry and so still agree in length with each other; what is
            // wrong is that a card is short.
            j["history"].erase(77);
            j["cardby"].erase(77);
        }),
    };
    std::string input = good + "\n";
    // A good board follows each broken one, which shows that an error neither stops the run nor
    // disturbs the next line. With ten broken lines the input has 1 + 2*10 = 21 lines.
    for (const auto& b : broken) input += b + "\n" + good + "\n";
    const Result r = Tandor({"analyze"}, input);
    // Broken lines are reported in the output and do not change the exit code.
    ASSERT_EQ(r.code, 0);
    const auto out = Lines(r.out);
    ASSERT_EQ(out.size(), 1 + 2 * broken.size());
    for (size_t i = 0; i < out.size(); ++i) {
        const auto j = nlohmann::json::parse(out[i]);
        // Counting from 0, even positions are good boards and odd ones broken: position 1 is
        // broken[0]. The line number in the answer counts from 1, so it is i + 1.
        if (i % 2 == 0) {
            EXPECT_TRUE(j.contains("dd_tricks")) << out[i];
        } else {
            EXPECT_TRUE(j.contains("error")) << "line " << i + 1 << ": " << broken[i / 2];
            EXPECT_EQ(j["line"], i + 1);
        }
    }
}

TEST(BoardsCommand, KeptBoardsReadBackAsTheRunWroteThem) {
    const auto dir =
        std::filesystem::temp_directory_path() / ("tandor-boards-" + std::to_string(::getpid()));
    // Clears what an earlier run with the same process id may have left, since old boards would be
    // counted with the new.
    std::filesystem::remove_all(dir);
    const Result run = Tandor({"autoplay", "--boards", "6", "--seed", "11", "--level", "1",
                               "--json", "--data-dir", dir.string()});
    // A second process on the same store: the boards survived the first's end.
    const Result kept = Tandor({"--data-dir", dir.string(), "boards", "--level", "1", "--json"});
    const Result none = Tandor({"--data-dir", dir.string(), "boards", "--level", "0", "--json"});
    const Result readable = Tandor({"--data-dir", dir.string(), "boards"});
    // Removed before the first assertion, so a failure below does not leave the directory behind.
    std::filesystem::remove_all(dir);
    ASSERT_EQ(run.code, 0) << run.err;
    ASSERT_EQ(kept.code, 0) << kept.err;

    std::vector<std::string> played;
    // The archive holds played boards only, so the passed-out lines are taken out before
    // comparing. The six asked for are six played boards, however many deals that took.
    for (const auto& l : Lines(run.out)) {
        if (l.find("\"passed_out\":false") != std::string::npos) played.push_back(l);
    }
    ASSERT_EQ(played.size(), 6u);
    EXPECT_EQ(Lines(kept.out), played);
    EXPECT_EQ(none.out, "");
    const auto text = Lines(readable.out);
    // Two headings and six boards make eight lines; the ninth is not checked by its text.
    ASSERT_EQ(text.size(), 9u) << readable.out;
    EXPECT_EQ(text[0], "Level 0: 0 boards kept");
    EXPECT_EQ(text[1], "Level 1: 6 boards kept");
    EXPECT_EQ(text[2].rfind("Round 1 board 1: ", 0), 0u);
}

}  // namespace
