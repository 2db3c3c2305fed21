// `tandor autoplay`: the game played through its pages gives the boards
// `tandor simulate` gives, and a store of its own carries a round over from
// one run to the next.
#include <gtest/gtest.h>
#include <unistd.h>

#include <atomic>
#include <filesystem>
#include <sstream>

#include "app/commands.hpp"

namespace {

struct Result {
    int code;
    std::string out;
    std::string err;
};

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
        EXPECT_GT(Lines(a.out).size(), 30u);
        EXPECT_EQ(a.out, s.out);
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
    const auto dir =
        std::filesystem::temp_directory_path() /
        ("tandor-autoplay-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
    std::filesystem::remove_all(dir);

    const Result first =
        Tandor({"autoplay", "--boards", "2", "--seed", "9", "--data-dir", dir.string()});
    const Result second = Tandor({"autoplay", "--boards", "2", "--data-dir", dir.string()});
    const Result third = Tandor({"autoplay", "--boards", "1", "--data-dir", dir.string()});
    std::filesystem::remove_all(dir);
    ASSERT_EQ(first.code, 0) << first.err;
    ASSERT_EQ(second.code, 0) << second.err;
    ASSERT_EQ(third.code, 0) << third.err;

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
    EXPECT_EQ(boards(third), (std::vector<std::string>{"Round 2 board 1"}));
}

TEST(AutoplayCommand, BadArgumentsExitTwo) {
    for (std::vector<std::string> args : {std::vector<std::string>{"autoplay", "--level", "3"},
                                          std::vector<std::string>{"autoplay", "--boards", "0"},
                                          std::vector<std::string>{"autoplay", "--seed", "x"}}) {
        const Result r = Tandor(args);
        EXPECT_EQ(r.code, 2) << args[1];
        EXPECT_TRUE(r.out.empty());
    }
}

}  // namespace
