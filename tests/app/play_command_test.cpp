// `tandor play` on a machine without a display: it says so and what to do
// instead, exits non-zero, and leaves no trace (no data directory, no store).
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <sstream>

#include "app/command_fixture.hpp"

namespace {

using TandorTest::Unset;

TEST(PlayCommand, WithoutADisplaySaysWhatToDoAndWritesNothing) {
#if !defined(TANDOR_HAVE_SDL)
    GTEST_SKIP() << "built without SDL2";
#else
    Unset display("DISPLAY"), wayland("WAYLAND_DISPLAY"), driver("SDL_VIDEODRIVER");
    const auto dir =
        std::filesystem::temp_directory_path() / ("tandor-play-" + std::to_string(::getpid()));
    std::filesystem::remove_all(dir);
    for (std::vector<std::string> args : {std::vector<std::string>{"--data-dir", dir.string()},
                                          {"--data-dir", dir.string(), "play"}}) {
        std::istringstream in;
        std::ostringstream out, err;
        TandorApp::CommandIO io{in, out, err};
        EXPECT_EQ(TandorApp::Run(args, io), 1);
        const std::string text = err.str();
        EXPECT_NE(text.find("no display"), std::string::npos) << text;
        EXPECT_NE(text.find("tandor screenshot"), std::string::npos) << text;
        EXPECT_NE(text.find("tandor autoplay"), std::string::npos) << text;
        EXPECT_FALSE(std::filesystem::exists(dir));
    }
#endif
}

}  // namespace
