// `tandor screenshot`: every moment of the game comes out as a picture of the
// asked size, each one different from the others, without a display; bad
// options are refused before anything is written.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>

#include "app/command_fixture.hpp"
#include "app/commands.hpp"
#include "platform/file_output.hpp"

#if defined(TANDOR_HAVE_SDL)
#include "platform/sdl/png_file.hpp"
#endif

namespace {

namespace fs = std::filesystem;

using TandorTest::Result;
using TandorTest::Tandor;

// Without SDL, SetUp skips before a directory is made, so the test bodies never run and can keep
// their SDL parts compiled out.
class ScreenshotCommand : public ::testing::Test {
  protected:
    void SetUp() override {
#if !defined(TANDOR_HAVE_SDL)
        GTEST_SKIP() << "built without SDL2";
#endif
        // The process id keeps test programs running at the same time apart; tests within one
        // process reuse the name, each after TearDown has removed it.
        dir_ = fs::temp_directory_path() / ("tandor-shots-" + std::to_string(::getpid()));
        fs::create_directories(dir_);
    }
    void TearDown() override {
        // The path is still empty after a skip, since GTEST_SKIP returns from SetUp before setting
        // it, yet TearDown runs all the same.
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
    const Platform::Sdl::SurfacePtr png = Platform::Sdl::ReadPng(path);
    // An unreadable file comes back as 0 by 0, which fails the callers' size checks instead of
    // crashing here.
    if (png == nullptr) return p;
    const SDL_Surface* s = png.get();
    p.w = s->w;
    p.h = s->h;
    std::set<uint32_t> seen;
    p.digest = 1469598103934665603ull;
    for (int y = 0; y < s->h; ++y) {
        // The pitch counts bytes and may exceed the width times four, so the row is found in bytes
        // before it is read as 32-bit pixels.
        const auto* row = reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(s->pixels) +
                                                            y * s->pitch);
        for (int x = 0; x < s->w; ++x) {
            // The mask drops the top byte, so pixels differing only there count as one colour; the
            // digest below takes all 32 bits.
            seen.insert(row[x] & 0xFFFFFF);
            // Multiplying after each XOR makes the order count: the same colours in other places
            // give another digest. Unsigned overflow just wraps.
            p.digest = (p.digest ^ row[x]) * 1099511628211ull;
        }
    }
    p.colours = seen.size();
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
        // Seed, level and size are the same for every moment, so only the moment can change the
        // picture. The insert answers false when an earlier moment already left this digest.
        EXPECT_TRUE(digests.insert(p.digest).second) << "the same picture as another moment";
    }
#endif
}

TEST_F(ScreenshotCommand, SameSeedSamePicture) {
#if defined(TANDOR_HAVE_SDL)
    // Both runs share these options and differ only in the file they write.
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
        // Code 2 means the options were refused. The last argument labels the failing case.
        EXPECT_EQ(r.code, 2) << args.back();
        EXPECT_FALSE(r.err.empty()) << args.back();
        // Nothing removes the file between cases, so one wrongly written would fail the later
        // cases too.
        EXPECT_FALSE(fs::exists(out)) << args.back();
    }
    // These options are all valid; only the missing parent directory stops the write, hence code 1
    // and not 2.
    const Result r = Tandor(
        {"screenshot", "--out", Path("no-such-dir/x.png"), "--at", "start", "--size", "64x36"});
    EXPECT_EQ(r.code, 1);
    EXPECT_NE(r.err.find("cannot write"), std::string::npos) << r.err;
}

}  // namespace

namespace {

// Whatever is at the path that is not a regular file stays as it was.
TEST_F(ScreenshotCommand, WritesOnlyANewPathOrARegularFile) {
#if defined(TANDOR_HAVE_SDL)
    const fs::path dir = Path("targets");
    fs::create_directories(dir / "a-directory");
    const fs::path fifo = dir / "a-fifo";
    // Opening a fifo for writing blocks until a reader comes, so a command that opened it before
    // checking would hang here.
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    const fs::path kept = dir / "kept.txt";
    { std::ofstream(kept) << "kept"; }
    // The link leads to a regular file, so refusing it shows that the link itself is judged and
    // not its target.
    fs::create_symlink(kept, dir / "a-link");
    const std::string refused[] = {fifo, "/dev/null", (dir / "a-link").string(),
                                   (dir / "a-directory").string()};
    for (const std::string& out : refused) {
        SCOPED_TRACE(out);
        const Result r = Tandor({"screenshot", "--out", out, "--at", "start", "--size", "64x36"});
        EXPECT_EQ(r.code, 2);
        EXPECT_NE(r.err.find("only a new file or a regular file"), std::string::npos) << r.err;
    }
    EXPECT_EQ(fs::status(fifo).type(), fs::file_type::fifo);
    // symlink_status looks at the link itself; status would follow it and report the regular file
    // behind it.
    EXPECT_EQ(fs::symlink_status(dir / "a-link").type(), fs::file_type::symlink);
    EXPECT_EQ(fs::status(dir / "a-directory").type(), fs::file_type::directory);
    EXPECT_EQ(fs::file_size(kept), 4u);

    // A regular file is replaced whole; nothing else is left in the directory.
    const Result r =
        Tandor({"screenshot", "--out", kept.string(), "--at", "start", "--size", "64x36"});
    ASSERT_EQ(r.code, 0) << r.err;
    EXPECT_EQ(Load(kept.string()).w, 64);
    size_t entries = 0;
    for ([[maybe_unused]] const auto& e : fs::directory_iterator(dir)) ++entries;
    // The directory, the fifo, the link and kept.txt make four; a leftover temporary file would be
    // a fifth.
    EXPECT_EQ(entries, 4u);
#endif
}

// A write that fails (a full disk) leaves the old file and no temporary one.
TEST(FileOutput, AFailedWriteLeavesNothingBehind) {
    const fs::path dir =
        fs::temp_directory_path() / ("tandor-output-" + std::to_string(::getpid()));
    // Clears what an earlier process with the same id may have left, which would upset the entry
    // counts below.
    fs::remove_all(dir);
    fs::create_directories(dir);
    const fs::path out = dir / "picture.png";
    { std::ofstream(out) << "old"; }
    // With 0 the very first write fails; with 1000 part of the data gets out before the disk is
    // full.
    for (size_t failAfter : {size_t{0}, size_t{1000}}) {
        size_t written = 0;
        std::string error;
        const bool ok =
            Platform::WriteFileReplacing(out.string(), std::string(5000, 'p'), error,
                                         [&](int fd, const void* buf, size_t n) -> ssize_t {
                                             // With a limit of 1000, a first request for all 5000
                                             // bytes is cut to 1000 and reported as a short write;
                                             // the next call finds no room and fails.
                                             if (written + n > failAfter) {
                                                 const size_t room = failAfter - written;
                                                 if (room == 0) {
                                                     // The error text expected below is the system's
                                                     // message for this errno, so it must be set before
                                                     // returning -1.
                                                     errno = ENOSPC;
                                                     return -1;
                                                 }
                                                 n = room;
                                             }
                                             written += n;
                                             return ::write(fd, buf, n);
                                         });
        EXPECT_FALSE(ok);
        EXPECT_NE(error.find("No space left on device"), std::string::npos) << error;
        // Three bytes are the "old" content, still whole even after 1000 new bytes were written.
        EXPECT_EQ(fs::file_size(out), 3u);
        size_t entries = 0;
        for ([[maybe_unused]] const auto& e : fs::directory_iterator(dir)) ++entries;
        EXPECT_EQ(entries, 1u);
    }
    std::string error;
    // The same call without a failing writer now succeeds on the same path, so the earlier
    // failures left nothing in its way.
    EXPECT_TRUE(Platform::WriteFileReplacing(out.string(), "new picture", error)) << error;
    EXPECT_EQ(fs::file_size(out), 11u);
    fs::remove_all(dir);
}

}  // namespace
