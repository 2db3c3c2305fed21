// PNG files of surfaces: what is written reads back pixel for pixel whatever
// the surface's format, a write that cannot be made leaves nothing behind,
// and data that is not a whole PNG is refused with a line in the log.
#include <SDL.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "platform/context.hpp"
#include "platform/headless/headless_context.hpp"
#include "platform/sdl/png_file.hpp"

namespace Platform::Sdl {
namespace {

namespace fs = std::filesystem;

// 7x5 straight-alpha pixels: clear and faint pixels keep colours of their
// own (anything premultiplied or blended loses them), and the odd width
// shows a row stride taken wrong.
constexpr int kW = 7, kH = 5;

// The casts to uint8_t wrap each channel into its own byte, so a large sum cannot spill into its
// neighbour. At (6, 4) the alpha index is 14 % 7 = 0, red is 269 and wraps to 13, green is 53, and
// blue is 412 and wraps to 156: a fully clear pixel that still has a colour to lose. Seven alphas
// over seven columns put every alpha in each row.
uint32_t FixtureArgb(int x, int y) {
    static constexpr uint8_t kAlphas[] = {0, 1, 127, 128, 200, 254, 255};
    const uint32_t a = kAlphas[(x + 2 * y) % 7];
    const uint32_t r = uint8_t(37 * x + 11 * y + 3);
    const uint32_t g = uint8_t(255 - 29 * x - 7 * y);
    const uint32_t b = uint8_t(13 * x * y + 100);
    return a << 24 | r << 16 | g << 8 | b;
}

// Returns a null pointer when SDL cannot make the surface, so callers assert on the result before
// using it.
SurfacePtr Fixture() {
    SurfacePtr s(SDL_CreateRGBSurfaceWithFormat(0, kW, kH, 32, SDL_PIXELFORMAT_ARGB8888));
    if (!s) return s;
    // Rows are found through the surface's pitch, in bytes, because SDL may place them further
    // apart than kW * 4.
    for (int y = 0; y < kH; ++y)
        for (int x = 0; x < kW; ++x)
            reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(s->pixels) + y * s->pitch)[x] =
                FixtureArgb(x, y);
    return s;
}

// Every pixel as ARGB, whatever the surface's format.
std::vector<uint32_t> Argb(SDL_Surface* s) {
    std::vector<uint32_t> out;
    SDL_LockSurface(s);
    for (int y = 0; y < s->h; ++y)
        for (int x = 0; x < s->w; ++x) {
            // Starts at zero because a 24-bit format copies just three bytes into it; the fourth
            // must not hold leftovers. The copy also avoids reading a 32-bit value from an address
            // that is not a multiple of four.
            uint32_t p = 0;
            std::memcpy(&p,
                        static_cast<const uint8_t*>(s->pixels) + y * s->pitch +
                            x * s->format->BytesPerPixel,
                        s->format->BytesPerPixel);
            uint8_t r = 0, g = 0, b = 0, a = 0;
            // For a format without alpha SDL reports 255 here, which is why the round trip below
            // expects such pixels to be opaque.
            SDL_GetRGBA(p, s->format, &r, &g, &b, &a);
            out.push_back(uint32_t(a) << 24 | uint32_t(r) << 16 | uint32_t(g) << 8 | b);
        }
    SDL_UnlockSurface(s);
    return out;
}

// Binary mode keeps the bytes as they are on disk. A file that cannot be opened gives an empty
// string, not an error.
std::string Slurp(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

// Reads through uint8_t so that bytes from 0x80 up are not sign-extended before the shifts. The
// caller makes sure that four bytes exist at `at`.
uint32_t Be32(const std::string& png, size_t at) {
    const auto* p = reinterpret_cast<const uint8_t*>(png.data() + at);
    return uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | p[3];
}

// Overwrites four bytes in place, highest first (shifts of 24, 16, 8, 0), so the length of the
// data and the offsets after it stay the same.
void PutBe32(std::string& png, size_t at, uint32_t v) {
    for (int i = 0; i < 4; ++i) png[at + size_t(i)] = char(v >> (24 - 8 * i));
}

// The checksum PNG keeps for each chunk, worked out bit by bit. It covers the chunk's type and
// data but not its length field.
uint32_t Crc32(const std::string& bytes, size_t from, size_t n) {
    uint32_t c = 0xFFFFFFFFu;
    for (size_t i = from; i < from + n; ++i) {
        c ^= uint8_t(bytes[i]);
        // 0 - (c & 1) is all ones when the low bit is set and zero otherwise, so the polynomial is
        // mixed in without a branch.
        for (int k = 0; k < 8; ++k) c = (c >> 1) ^ (0xEDB88320u & (0u - (c & 1u)));
    }
    return ~c;
}

// Where the first chunk of `type` starts (its length field), or npos.
size_t FindChunk(const std::string& png, const char* type) {
    // Chunks begin after the 8-byte signature and take 12 bytes besides their data: length, type
    // and checksum. The 13-byte header therefore leads from 8 to 8 + 12 + 13 = 33. The loop
    // condition keeps the length and type reads inside the string.
    for (size_t at = 8; at + 12 <= png.size(); at += 12 + Be32(png, at))
        if (png.compare(at + 4, 4, type) == 0) return at;
    return std::string::npos;
}

class PngFileTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // The process id keeps test processes running side by side out of each other's folder,
        // which matters because the tests count the files in it.
        dir_ = fs::temp_directory_path() / ("tandor-png-test-" + std::to_string(::getpid()));
        fs::create_directories(dir_);
    }
    void TearDown() override { fs::remove_all(dir_); }
    std::string Path(const std::string& name) const { return (dir_ / name).string(); }
    // Counts folders as well as files, and does not look inside them.
    size_t FilesInDir() const {
        return size_t(std::distance(fs::directory_iterator(dir_), fs::directory_iterator()));
    }

    HeadlessContext ctx;
    fs::path dir_;
};

TEST_F(PngFileTest, EveryPixelSurvivesARoundTripWhateverTheSurfaceFormat) {
    SurfacePtr fixture = Fixture();
    ASSERT_TRUE(fixture);
    const std::vector<uint32_t> want = Argb(fixture.get());
    struct Case {
        const char* name;
        Uint32 format;
    };
    // Four byte orders with alpha and two formats without; RGB888 still takes four bytes a pixel
    // while RGB24 takes three, so both pixel widths are read.
    const Case cases[] = {
        {"ARGB8888", SDL_PIXELFORMAT_ARGB8888}, {"ABGR8888", SDL_PIXELFORMAT_ABGR8888},
        {"RGBA8888", SDL_PIXELFORMAT_RGBA8888}, {"BGRA8888", SDL_PIXELFORMAT_BGRA8888},
        {"RGB888", SDL_PIXELFORMAT_RGB888},     {"RGB24", SDL_PIXELFORMAT_RGB24},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SurfacePtr source(SDL_ConvertSurfaceFormat(fixture.get(), c.format, 0));
        ASSERT_TRUE(source);
        std::string png, error;
        ASSERT_TRUE(EncodePng(source.get(), png, error)) << error;
        // 8-bit RGBA, as the screenshots and icons have always been.
        ASSERT_GT(png.size(), 33u);
        // The size check above covers the signature and the whole header chunk, 8 + 25 = 33 bytes,
        // so the fixed offsets below exist: width at 16, height at 20, bit depth at 24, colour
        // type at 25.
        EXPECT_EQ(png.compare(0, 8, "\x89PNG\r\n\x1a\n"), 0);
        EXPECT_EQ(Be32(png, 16), uint32_t(kW));
        EXPECT_EQ(Be32(png, 20), uint32_t(kH));
        EXPECT_EQ(png[24], 8);
        EXPECT_EQ(png[25], 6);
        SurfacePtr back = DecodePng(png);
        ASSERT_TRUE(back);
        EXPECT_EQ(back->format->format, Uint32(SDL_PIXELFORMAT_ARGB8888));
        // A copy for each format, as the loop below may change the alphas and the next format
        // needs the original ones.
        std::vector<uint32_t> expected = want;
        // A format without alpha is opaque.
        if (SDL_ISPIXELFORMAT_ALPHA(c.format) == 0)
            for (uint32_t& p : expected) p |= 0xFF000000u;
        EXPECT_EQ(Argb(back.get()), expected);
    }

    // Rows further apart than their pixels (a surface inside a larger
    // buffer), through a file on disk.
    const int pitch = kW * 4 + 12;
    // Each row is 28 bytes of pixels and 12 of filler. An encoder that stepped by 28 would take
    // filler for the start of the second row. SDL does not copy this buffer, so it has to outlive
    // the surface; declared first, it is destroyed last.
    std::vector<uint8_t> buffer(size_t(pitch) * kH, 0xAB);
    SurfacePtr padded(SDL_CreateRGBSurfaceWithFormatFrom(buffer.data(), kW, kH, 32, pitch,
                                                         SDL_PIXELFORMAT_ARGB8888));
    ASSERT_TRUE(padded);
    for (int y = 0; y < kH; ++y)
        std::memcpy(buffer.data() + size_t(y) * size_t(pitch),
                    static_cast<const uint8_t*>(fixture->pixels) + y * fixture->pitch,
                    size_t(kW) * 4);
    const std::string path = Path("padded.png");
    std::string error;
    ASSERT_TRUE(WritePng(padded.get(), path, error)) << error;
    SurfacePtr back = ReadPng(path);
    ASSERT_TRUE(back);
    EXPECT_EQ(Argb(back.get()), want);
    EXPECT_EQ(FilesInDir(), 1u) << "a temporary file was left beside the picture";
    EXPECT_TRUE(ctx->captured.empty());
}

TEST_F(PngFileTest, AWriteThatCannotBeMadeLeavesNothing) {
    SurfacePtr fixture = Fixture();
    ASSERT_TRUE(fixture);
    fs::create_directories(dir_ / "a-folder");
    struct Case {
        const char* name;
        std::string path;
    };
    // In the first case there is no folder to write into, in the second a folder already has the
    // file's name.
    const Case cases[] = {
        {"folder that does not exist", Path("missing/shot.png")},
        {"a folder", Path("a-folder")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string error;
        EXPECT_FALSE(WritePng(fixture.get(), c.path, error));
        EXPECT_FALSE(error.empty());
    }
    EXPECT_FALSE(fs::exists(dir_ / "missing"));
    EXPECT_TRUE(fs::is_directory(dir_ / "a-folder"));
    EXPECT_TRUE(fs::is_empty(dir_ / "a-folder"));
    // The one entry is a-folder itself; a temporary file left by either attempt would raise the
    // count.
    EXPECT_EQ(FilesInDir(), 1u);

    // A picture that cannot be encoded leaves the file already there as it was.
    const std::string kept = Path("kept.png");
    std::string error;
    ASSERT_TRUE(WritePng(fixture.get(), kept, error)) << error;
    const std::string before = Slurp(kept);
    // One pixel over the limit and a single row high, so the surface itself stays small and SDL
    // can still make it.
    SurfacePtr tooWide(
        SDL_CreateRGBSurfaceWithFormat(0, kPngMaxSide + 1, 1, 32, SDL_PIXELFORMAT_ARGB8888));
    ASSERT_TRUE(tooWide);
    for (SDL_Surface* bad : {static_cast<SDL_Surface*>(nullptr), tooWide.get()}) {
        // Without this the message from the null surface could satisfy the check for the wide one.
        error.clear();
        EXPECT_FALSE(WritePng(bad, kept, error));
        EXPECT_NE(error.find("cannot encode " + kept), std::string::npos) << error;
        EXPECT_EQ(Slurp(kept), before);
    }
    EXPECT_EQ(FilesInDir(), 2u);
}

TEST_F(PngFileTest, DataThatIsNotAWholePngIsRefusedWithALogLine) {
    SurfacePtr fixture = Fixture();
    ASSERT_TRUE(fixture);
    std::string good, error;
    ASSERT_TRUE(EncodePng(fixture.get(), good, error)) << error;
    const size_t idat = FindChunk(good, "IDAT");
    ASSERT_NE(idat, std::string::npos);
    const size_t idatData = idat + 8, idatLength = Be32(good, idat);
    // Makes sure the middle of the pixel data, used for the cut and the damage below, lies inside
    // the chunk and not at its edge.
    ASSERT_GT(idatLength, 4u);

    std::string damaged = good;
    // Flips one bit and leaves the stored checksum alone, so the chunk keeps its length but no
    // longer matches its checksum.
    damaged[idatData + idatLength / 2] = char(damaged[idatData + idatLength / 2] ^ 0x20);
    // A header that checks out but claims a picture far larger than any we
    // make: refused before memory is taken for it.
    auto withSize = [&](uint32_t w, uint32_t h) {
        std::string png = good;
        PutBe32(png, 16, w);
        PutBe32(png, 20, h);
        // The checksum covers the type and 13 data bytes, 17 in all from offset 12, and is stored
        // right after them at 29. Left stale, it would get the picture refused for the checksum
        // and not for its size.
        PutBe32(png, 29, Crc32(png, 12, 17));
        return png;
    };
    struct Case {
        const char* name;
        std::string bytes;
    };
    const Case cases[] = {
        {"empty", ""},
        {"not a PNG", "GIF89a this is some other picture entirely"},
        {"the signature alone", good.substr(0, 8)},
        {"the header alone", good.substr(0, 33)},
        {"cut inside the pixel data", good.substr(0, idatData + idatLength / 2)},
        {"damaged pixel data", damaged},
        {"100000 pixels wide", withSize(100000, 100000)},
        {"no width", withSize(0, kH)},
    };
    ctx->captureLog = true;
    // Rewriting the true size must still decode; otherwise the two resized cases could be refused
    // for a badly patched header.
    ASSERT_TRUE(DecodePng(withSize(kW, kH))) << "the resized header itself is sound";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ctx->captured.clear();
        EXPECT_FALSE(DecodePng(c.bytes));
        ASSERT_EQ(ctx->captured.size(), 1u);
        // rfind with a start of 0 can match at the beginning and nowhere else, so this checks a
        // prefix; the reason after it is free to vary.
        EXPECT_EQ(ctx->captured[0].rfind("PNG: cannot read the picture's data: ", 0), 0u)
            << ctx->captured[0];

        const std::string path = Path("bad.png");
        // The unnamed stream is closed at the end of this statement, so the bytes are on file
        // before ReadPng opens it. Opening also empties the file left by the case before.
        std::ofstream(path, std::ios::binary) << c.bytes;
        ctx->captured.clear();
        EXPECT_FALSE(ReadPng(path));
        ASSERT_EQ(ctx->captured.size(), 1u);
        EXPECT_EQ(ctx->captured[0].rfind("PNG: cannot read " + path + ": ", 0), 0u)
            << ctx->captured[0];
    }
    // A path with no file and a path that is a folder: both must be reported like unreadable data,
    // with the path in the line.
    for (const std::string& path : {Path("no-such.png"), dir_.string()}) {
        SCOPED_TRACE(path);
        ctx->captured.clear();
        EXPECT_FALSE(ReadPng(path));
        ASSERT_EQ(ctx->captured.size(), 1u);
        EXPECT_EQ(ctx->captured[0].rfind("PNG: cannot read " + path + ": ", 0), 0u)
            << ctx->captured[0];
    }
}

}  // namespace
}  // namespace Platform::Sdl
