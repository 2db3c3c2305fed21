// `tandor screenshot`: every moment of the game comes out as a picture of the
// asked size, each one different from the others, without a display; bad
// options are refused before anything is written.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <set>
#include <sstream>

#include "app/command_fixture.hpp"

#if defined(TANDOR_HAVE_SDL)
#include <SDL_image.h>
#endif

namespace {

namespace fs = std::filesystem;

using TandorTest::Result;
using TandorTest::Tandor;

class ScreenshotCommand : public ::testing::Test {
  protected:
    void SetUp() override {
#if !defined(TANDOR_HAVE_SDL)
        GTEST_SKIP() << "built without SDL2";
#endif
        dir_ = fs::temp_directory_path() / ("tandor-shots-" + std::to_string(::getpid()));
        fs::create_directories(dir_);
    }
    void TearDown() override {
        if (!dir_.empty()) fs::remove_all(dir_);
    }
    std::string Path(const std::string& name) const {
        return (dir_ / name).string();
    }
    fs::path dir_;
};

#if defined(TANDOR_HAVE_SDL)
// The picture's size and its number of distinct colours (up to `cap`), and a
// digest of its pixels.
struct Picture {
    int w = 0, h = 0;
    size_t colours = 0;
    uint64_t digest = 0;
};

Picture Load(const std::string& path) {
    Picture p;
    SDL_Surface* raw = IMG_Load(path.c_str());
    if (raw == nullptr) return p;
    SDL_Surface* s = SDL_ConvertSurfaceFormat(raw, SDL_PIXELFORMAT_ARGB8888, 0);
    SDL_FreeSurface(raw);
    if (s == nullptr) return p;
    p.w = s->w;
    p.h = s->h;
    std::set<uint32_t> seen;
    p.digest = 1469598103934665603ull;
    for (int y = 0; y < s->h; ++y) {
        const auto* row = reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(s->pixels) +
                                                            y * s->pitch);
        for (int x = 0; x < s->w; ++x) {
            seen.insert(row[x] & 0xFFFFFF);
            p.digest = (p.digest ^ row[x]) * 1099511628211ull;
        }
    }
    p.colours = seen.size();
    SDL_FreeSurface(s);
    return p;
}
#endif

TEST_F(ScreenshotCommand, EveryMomentIsDrawnAtTheAskedSize) {
#if defined(TANDOR_HAVE_SDL)
    std::set<uint64_t> digests;
    for (const char* at :
         {"start", "bid", "exchange", "play", "score", "bulletin", "setup", "help", "about"}) {
        SCOPED_TRACE(at);
        const std::string out = Path(std::string(at) + ".png");
        const Result r = Tandor({"screenshot", "--out", out, "--at", at, "--seed", "3", "--size",
                                 "384x216", "--level", "1"});
        ASSERT_EQ(r.code, 0) << r.err;
        EXPECT_NE(r.out.find(out), std::string::npos) << r.out;
        const Picture p = Load(out);
        EXPECT_EQ(p.w, 384);
        EXPECT_EQ(p.h, 216);
        // Baize, cards, panels and text, not a plain fill.
        EXPECT_GT(p.colours, 200u);
        EXPECT_TRUE(digests.insert(p.digest).second) << "the same picture as another moment";
    }
#endif
}

TEST_F(ScreenshotCommand, SameSeedSamePicture) {
#if defined(TANDOR_HAVE_SDL)
    const std::vector<std::string> args{"--at", "exchange", "--seed", "12", "--size", "320x180"};
    std::vector<std::string> first{"screenshot", "--out", Path("a.png")};
    std::vector<std::string> second{"screenshot", "--out", Path("b.png")};
    first.insert(first.end(), args.begin(), args.end());
    second.insert(second.end(), args.begin(), args.end());
    ASSERT_EQ(Tandor(first).code, 0);
    ASSERT_EQ(Tandor(second).code, 0);
    EXPECT_EQ(Load(Path("a.png")).digest, Load(Path("b.png")).digest);
#endif
}

TEST_F(ScreenshotCommand, BadOptionsWriteNothing) {
    const std::string out = Path("bad.png");
    const std::vector<std::vector<std::string>> cases{
        {"screenshot", "--out", out, "--size", "big"},
        {"screenshot", "--out", out, "--size", "10x10"},
        {"screenshot", "--out", out, "--size", "9000x100"},
        {"screenshot", "--out", out, "--at", "lunch"},
        {"screenshot", "--out", out, "--level", "3"},
        {"screenshot", "--at", "start"},
    };
    for (const auto& args : cases) {
        const Result r = Tandor(args);
        EXPECT_EQ(r.code, 2) << args.back();
        EXPECT_FALSE(r.err.empty()) << args.back();
        EXPECT_FALSE(fs::exists(out)) << args.back();
    }
    const Result r = Tandor(
        {"screenshot", "--out", Path("no-such-dir/x.png"), "--at", "start", "--size", "64x36"});
    EXPECT_EQ(r.code, 1);
    EXPECT_NE(r.err.find("cannot write"), std::string::npos) << r.err;
}

}  // namespace
