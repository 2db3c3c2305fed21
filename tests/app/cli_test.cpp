// The command line's conventions: the options of every command stand before
// or after the command's name, every --help lists them with the exit
// statuses, and the statuses are 0 done, 1 failed, 2 bad usage.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>

#include "app/command_fixture.hpp"

namespace {

namespace fs = std::filesystem;
using TandorTest::Result;
using TandorTest::Tandor;
using TandorTest::Unset;

bool Has(const std::string& text, const std::string& part) {
    return text.find(part) != std::string::npos;
}

TEST(Cli, EveryHelpListsTheCommonOptionsAndTheExitStatuses) {
    for (const char* command : {"", "play", "score", "simulate", "autoplay", "screenshot"}) {
        std::vector<std::string> args;
        if (*command != '\0') args.emplace_back(command);
        args.emplace_back("--help");
        const Result r = Tandor(args);
        EXPECT_EQ(r.code, 0) << command;
        for (const char* part :
             {"--data-dir", "--verbose", "Exit status:", "0  done", "1  failed", "2  bad usage"})
            EXPECT_TRUE(Has(r.out, part)) << command << " --help lacks " << part << ":\n" << r.out;
    }
}

TEST(Cli, CommonOptionsWorkOnEitherSideOfTheCommand) {
    const std::vector<std::string> boards{"--boards", "1", "--seed", "3", "--json"};
    auto with = [&](std::vector<std::string> before, std::vector<std::string> after) {
        before.emplace_back("simulate");
        before.insert(before.end(), boards.begin(), boards.end());
        before.insert(before.end(), after.begin(), after.end());
        return Tandor(before);
    };
    const Result quiet = with({}, {});
    const Result after = with({}, {"--verbose"});
    const Result before = with({"--verbose"}, {});
    ASSERT_EQ(quiet.code, 0) << quiet.err;
    ASSERT_EQ(after.code, 0) << after.err;
    ASSERT_EQ(before.code, 0) << before.err;
    // The log goes to standard error only when asked for, from either place.
    EXPECT_FALSE(Has(quiet.err, "P1_AssignCard")) << quiet.err;
    EXPECT_TRUE(Has(after.err, "P1_AssignCard")) << after.err;
    EXPECT_EQ(after.err, before.err);
    EXPECT_EQ(after.out, quiet.out);

    // --data-dir after the name, where the command has no option of its own.
    const fs::path dir = fs::temp_directory_path() / ("tandor-cli-" + std::to_string(::getpid()));
    const Result score = Tandor({"score", "3NT", "9", "--data-dir", dir.string()});
    EXPECT_EQ(score.code, 0) << score.err;
    EXPECT_TRUE(Has(score.out, "\"Score\":400,")) << score.out;
    fs::remove_all(dir);
}

TEST(Cli, ExitStatuses) {
    Unset display("DISPLAY"), wayland("WAYLAND_DISPLAY"), driver("SDL_VIDEODRIVER");
    const std::string dir =
        (fs::temp_directory_path() / ("tandor-cli-" + std::to_string(::getpid()))).string();
    struct Case {
        std::vector<std::string> args;
        int code;
        const char* err;  // part of what standard error says
    };
    const Case cases[] = {
        {{"score", "4H", "10"}, 0, ""},
        // A window of that size, in full screen, is asked for; there is no display.
        {{"play", "--size", "800x600", "--fullscreen", "--data-dir", dir}, 1, "no display"},
        {{"play", "--size", "big"}, 2, "--size must be WIDTHxHEIGHT"},
        {{"play", "--size", "10x10"}, 2, "--size must be WIDTHxHEIGHT"},
        {{"autoplay", "--bogus"}, 2, "(see tandor autoplay --help)"},
        {{"simulate", "--level", "3"}, 2, "(see tandor simulate --help)"},
        {{"--bogus"}, 2, "(see tandor --help)"},
        {{"nonsense"}, 2, "(see tandor --help)"},
    };
    for (const Case& c : cases) {
        const Result r = Tandor(c.args);
        EXPECT_EQ(r.code, c.code) << c.args.front() << " " << c.args.back() << ": " << r.err;
        EXPECT_TRUE(Has(r.err, c.err)) << r.err;
    }
    EXPECT_FALSE(fs::exists(dir));
}

}  // namespace
