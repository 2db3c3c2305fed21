// Resampling pictures to the size they are shown at: the result agrees with
// a plain floating-point resampler (kept here as the measure) to within one
// step per channel, whatever the sizes, the alpha and the colour hidden
// under transparent pixels; nine-sliced pictures, clipping at the edges of
// the target and bad input are handled too.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "platform/sdl/resample.hpp"

namespace Platform::Sdl {
namespace {

// The measure: premultiplied alpha in floating point, an area average where
// the picture shrinks and a linear blend where it grows, each row across
// and then down, divided back per pixel.
void ReferenceInto(SDL_Surface* src, SDL_Surface* out, const SDL_Rect& at) {
    const int w = at.w, h = at.h;
    // An empty source or target writes nothing. Otherwise `at` must lie wholly inside `out`:
    // unlike the code under test, the measure does not clip.
    if (src->w <= 0 || src->h <= 0 || w <= 0 || h <= 0) return;
    // The source pixels that make up each output position, along one axis. Position i uses
    // `count[i]` pixels starting at `first[i]`, with weights that start at `at[i]` in the one
    // shared `weight` list.
    struct Taps {
        std::vector<int> first, count, at;
        std::vector<float> weight;
    };
    auto taps = [](int from, int to) {
        Taps t;
        const double s = double(from) / to;
        for (int i = 0; i < to; ++i) {
            t.at.push_back(int(t.weight.size()));
            if (s >= 1) {
                // Shrinking: output i covers the source from a to b, and each pixel weighs as much
                // as its overlap. From 5 to 2 pixels, s is 2.5: output 0 covers 0 to 2.5 and takes
                // pixels 0, 1 and 2 with weights 0.4, 0.4 and 0.2. The `min` keeps a rounded-up
                // end from passing the last pixel.
                const double a = i * s, b = (i + 1) * s;
                const int k0 = int(std::floor(a)), k1 = std::min(from, int(std::ceil(b)));
                t.first.push_back(k0);
                for (int k = k0; k < k1; ++k)
                    t.weight.push_back(float((std::min(b, k + 1.0) - std::max(a, double(k))) / s));
                t.count.push_back(k1 - k0);
            } else {
                // Growing: pixel centres are lined up, and the two nearest source pixels are
                // blended. From 2 to 4 pixels, output 1 has c = 0.25 and takes 0.75 of pixel 0 and
                // 0.25 of pixel 1.
                const double c = (i + 0.5) * s - 0.5;
                const int k = int(std::floor(c));
                const float f = float(c - k);
                const int k0 = std::clamp(k, 0, from - 1), k1 = std::clamp(k + 1, 0, from - 1);
                t.first.push_back(k0);
                // At the borders both neighbours are clamped to the same pixel, which then counts
                // once with full weight. Output 0 of the example has c = -0.25 and is simply pixel
                // 0.
                if (k1 == k0) {
                    t.weight.push_back(1.f);
                    t.count.push_back(1);
                } else {
                    t.weight.push_back(1.f - f);
                    t.weight.push_back(f);
                    t.count.push_back(2);
                }
            }
        }
        return t;
    };
    const Taps across = taps(src->w, w), down = taps(src->h, h);
    // The first pass changes only the width, so it keeps a row for each source row; the second
    // pass then combines these rows downwards. Each pixel has four floats: the three colours times
    // alpha, then alpha.
    std::vector<float> rows(size_t(src->h) * size_t(w) * 4);
    for (int sy = 0; sy < src->h; ++sy) {
        const auto* in = reinterpret_cast<const uint32_t*>(
            static_cast<const uint8_t*>(src->pixels) + ptrdiff_t(sy) * src->pitch);
        for (int x = 0; x < w; ++x) {
            const int first = across.first[size_t(x)], n = across.count[size_t(x)];
            const float* wt = &across.weight[size_t(across.at[size_t(x)])];
            float cr = 0, cg = 0, cb = 0, ca = 0;
            for (int k = 0; k < n; ++k) {
                const uint32_t p = in[first + k];
                // Reads alpha from the top byte, so the source must be ARGB8888. Colour is
                // weighted by alpha as well as by coverage, so a fully transparent pixel adds
                // nothing, whatever colour it holds.
                const float a = float(p >> 24) * (1.f / 255.f) * wt[k];
                cr += float((p >> 16) & 0xFF) * a;
                cg += float((p >> 8) & 0xFF) * a;
                cb += float(p & 0xFF) * a;
                ca += a;
            }
            float* o = &rows[(size_t(sy) * size_t(w) + size_t(x)) * 4];
            o[0] = cr, o[1] = cg, o[2] = cb, o[3] = ca;
        }
    }
    std::vector<float> acc(size_t(w) * 4);
    for (int y = 0; y < h; ++y) {
        const int first = down.first[size_t(y)], n = down.count[size_t(y)];
        const float* wt = &down.weight[size_t(down.at[size_t(y)])];
        std::fill(acc.begin(), acc.end(), 0.f);
        for (int k = 0; k < n; ++k) {
            const float* r = &rows[size_t(std::min(first + k, src->h - 1)) * size_t(w) * 4];
            for (size_t i = 0; i < acc.size(); ++i) acc[i] += r[i] * wt[k];
        }
        auto* o = reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(out->pixels) +
                                              ptrdiff_t(at.y + y) * out->pitch) +
                  at.x;
        for (int x = 0; x < w; ++x) {
            const float* c = &acc[size_t(x) * 4];
            const float a = std::min(c[3], 1.f);
            // Alpha that would round to less than one step makes the whole pixel zero, colour
            // included. This also keeps the division below away from zero.
            if (a <= 0.5f / 255.f) {
                o[x] = 0;
                continue;
            }
            const float inv = 1.f / a;
            // Divides the alpha back out and rounds to the nearest step. Colour 200 at alpha 0.5
            // was summed as 100, and 100 * 2 gives 200 again.
            auto ch = [&](float v) { return uint32_t(std::clamp(v * inv, 0.f, 255.f) + 0.5f); };
            o[x] =
                (uint32_t(a * 255.f + 0.5f) << 24) | (ch(c[0]) << 16) | (ch(c[1]) << 8) | ch(c[2]);
        }
    }
}

// Makes an ARGB8888 surface. `fill` is written as the raw pixel value without blending, so a
// transparent colour or a marker value arrives exactly as given.
SurfacePtr Blank(int w, int h, uint32_t fill = 0) {
    SurfacePtr s(SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888));
    SDL_FillRect(s.get(), nullptr, fill);
    return s;
}

// Gives direct access to one pixel for reading and writing. It takes pixels to be four bytes wide
// and checks no bounds.
uint32_t& At(SDL_Surface* s, int x, int y) {
    return reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(s->pixels) +
                                       ptrdiff_t(y) * s->pitch)[x];
}

enum class Look { Patches, Gradient, Noise, Opaque };

// Pictures with real alpha: `Patches` has blocks of fully transparent
// pixels over random colour (which must not show), fully opaque blocks,
// faint blocks (alpha 1..6) and blocks of any alpha, with hard edges
// between them; `Gradient` ramps alpha across and colour down, with a
// transparent band of garbage; `Noise` is random in every channel and
// `Opaque` in every channel but alpha.
SurfacePtr Picture(int w, int h, Look look, unsigned seed) {
    // The generator is seeded by the caller, so the same arguments give the same picture again
    // within a run, and a failure can be repeated.
    SurfacePtr s = Blank(w, h);
    std::mt19937 rng(seed);
    auto byte = [&](int lo = 0, int hi = 255) {
        return uint32_t(std::uniform_int_distribution<int>(lo, hi)(rng));
    };
    std::vector<int> kind(64);
    for (int& k : kind) k = int(byte(0, 3));
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const uint32_t colour = byte() << 16 | byte() << 8 | byte();
            uint32_t a = 0;
            switch (look) {
                case Look::Patches: {
                    // Blocks are 7 wide and 5 high, and their kinds come from an 8 x 8 table, so
                    // the pattern repeats after 56 columns and 40 rows. These sizes put hard edges
                    // at many different places relative to the resampled pixels.
                    const int k = kind[size_t((y / 5 % 8) * 8 + (x / 7 % 8))];
                    a = k == 0 ? 0 : k == 1 ? 255 : k == 2 ? byte(1, 6) : byte();
                    break;
                }
                case Look::Gradient: {
                    // Alpha is zero in columns 0, 13, 26 and so on, and elsewhere rises to 255 in
                    // the last column. The `max` keeps a picture one pixel wide from dividing by
                    // zero.
                    a = (x * 7) % 13 == 0 ? 0 : uint32_t(255 * x / std::max(1, w - 1));
                    const uint32_t shade = uint32_t(255 * y / std::max(1, h - 1));
                    At(s.get(), x, y) =
                        (a << 24) | (a ? (shade << 16 | (255 - shade) << 8 | 90) : colour);
                    // Goes on with the next pixel, since this look has written its own colour and
                    // must skip the shared write below the switch.
                    continue;
                }
                case Look::Noise:
                    a = byte();
                    break;
                case Look::Opaque:
                    a = 255;
                    break;
            }
            At(s.get(), x, y) = (a << 24) | colour;
        }
    return s;
}

// Every pixel of `got` within one step of `want` in each channel, and
// fully transparent exactly where `want` is.
void ExpectClose(SDL_Surface* want, SDL_Surface* got, const std::string& what) {
    // Stops after five bad pixels, so a wrong picture does not flood the log. `want` sets the size
    // that is walked, so `got` must be at least as large.
    int bad = 0;
    for (int y = 0; y < want->h && bad < 5; ++y)
        for (int x = 0; x < want->w && bad < 5; ++x) {
            const uint32_t a = At(want, x, y), b = At(got, x, y);
            // Compares whole pixels with zero, so a transparent result must also have its colour
            // cleared, as the measure does.
            bool ok = (a == 0) == (b == 0);
            for (int c = 0; c < 32; c += 8)
                ok = ok && std::abs(int((a >> c) & 0xFF) - int((b >> c) & 0xFF)) <= 1;
            if (!ok) {
                ++bad;
                ADD_FAILURE() << what << " at " << x << "," << y << ": want " << std::hex << a
                              << " got " << b;
            }
        }
}

// The source size, then the target size.
struct Case {
    int sw, sh, w, h;
};

TEST(Resample, AgreesWithFloatingPointWithinOneStep) {
    // Covers shrinking, the same size and growing, one axis growing while the other shrinks, and
    // sources or targets a single pixel wide.
    const Case cases[] = {
        {220, 320, 73, 106},  {220, 320, 97, 141},  {220, 320, 100, 145}, {220, 320, 150, 218},
        {220, 320, 220, 320}, {220, 320, 300, 436}, {220, 320, 7, 3},     {220, 320, 1, 1},
        {3, 500, 2, 900},     {1, 1, 5, 4},         {2, 2, 1, 1},         {17, 13, 40, 7},
        {64, 64, 48, 80},     {501, 7, 9, 31},      {61, 37, 59, 41},     {400, 300, 11, 9},
        {5, 1, 1, 3},         {129, 3, 1, 2},
    };
    for (const Case& c : cases)
        for (Look look : {Look::Patches, Look::Gradient, Look::Noise, Look::Opaque}) {
            const std::string what = std::to_string(c.sw) + "x" + std::to_string(c.sh) + " -> " +
                                     std::to_string(c.w) + "x" + std::to_string(c.h) + " look " +
                                     std::to_string(int(look));
            SurfacePtr src = Picture(c.sw, c.sh, look, unsigned(c.sw * 31 + c.h));
            // `got` starts out filled with a marker value, so a pixel that was never written shows
            // up as a difference.
            SurfacePtr want = Blank(c.w, c.h), got = Blank(c.w, c.h, 0x12345678);
            ReferenceInto(src.get(), want.get(), {0, 0, c.w, c.h});
            ResampleInto(src.get(), got.get(), {0, 0, c.w, c.h});
            ExpectClose(want.get(), got.get(), what);
            if (look == Look::Opaque) {
                // One step of tolerance would let alpha 254 pass. An opaque picture must stay
                // exactly opaque, so this is asked separately.
                EXPECT_TRUE(Opaque(got.get())) << what;
            }
        }
}

TEST(Resample, HiddenColourDoesNotBleed) {
    // Opaque blue beside transparent pixels holding bright red.
    SurfacePtr src = Blank(40, 40, 0x00FF0000);
    // Odd rows are shifted right by one, which makes the edge between blue and transparent jagged
    // and leaves column 0 of those rows transparent.
    for (int y = 0; y < 40; ++y)
        for (int x = 0; x < 20; ++x) At(src.get(), x + (y & 1), y) = 0xFF0000FF;
    for (const Case& c : {Case{40, 40, 13, 9}, Case{40, 40, 97, 61}}) {
        SurfacePtr out = Resample(src.get(), c.w, c.h);
        for (int y = 0; y < c.h; ++y)
            for (int x = 0; x < c.w; ++x) {
                // The mask takes red and green together. Only blue is visible in the source, so
                // both must be exactly zero, whether the picture shrinks (13 x 9) or grows (97 x
                // 61).
                const uint32_t p = At(out.get(), x, y);
                ASSERT_EQ((p >> 8) & 0xFFFF, 0u) << x << "," << y << " " << std::hex << p;
            }
    }
}

TEST(Resample, SameResultWhateverCameBefore) {
    // The working buffers are kept between calls: a call after larger and
    // smaller ones gives the same pixels as the first.
    SurfacePtr card = Picture(220, 320, Look::Patches, 7);
    SurfacePtr big = Picture(600, 40, Look::Noise, 8);
    SurfacePtr first = Resample(card.get(), 101, 147);
    Resample(big.get(), 1500, 90);
    Resample(big.get(), 7, 2);
    Resample(card.get(), 33, 500);
    SurfacePtr again = Resample(card.get(), 101, 147);
    for (int y = 0; y < 147; ++y)
        for (int x = 0; x < 101; ++x) ASSERT_EQ(At(first.get(), x, y), At(again.get(), x, y));
}

TEST(Resample, WritesOnlyItsRectangleAndClipsAtTheEdges) {
    SurfacePtr src = Picture(50, 70, Look::Gradient, 3);
    SurfacePtr whole = Resample(src.get(), 40, 45);
    // The first place lies wholly inside the 60 x 50 target, the second is cut at the left and the
    // bottom, and the third at the right and the top.
    const SDL_Rect places[] = {{5, 3, 40, 45}, {-10, 30, 40, 45}, {35, -20, 40, 45}};
    for (const SDL_Rect& at : places) {
        SurfacePtr out = Blank(60, 50, 0xDEADBEEF);
        ResampleInto(src.get(), out.get(), at);
        for (int y = 0; y < 50; ++y)
            for (int x = 0; x < 60; ++x) {
                // Position within the unclipped picture. Pixels inside must equal the same pixel
                // of `whole`, so clipping may not shift or rescale what is left, and pixels
                // outside must keep the marker.
                const int u = x - at.x, v = y - at.y;
                const bool inside = u >= 0 && v >= 0 && u < at.w && v < at.h;
                ASSERT_EQ(At(out.get(), x, y), inside ? At(whole.get(), u, v) : 0xDEADBEEFu)
                    << at.x << "," << at.y << " pixel " << x << "," << y;
            }
    }
}

TEST(Resample, NineSlicesAgreeWithFloatingPoint) {
    SurfacePtr src = Picture(96, 80, Look::Patches, 11);
    // The order is left, top, right, bottom, as the cuts below show: across at 0, 20, 84 and 96,
    // and down at 0, 16, 56 and 80.
    const int border[4] = {20, 16, 12, 24};
    struct Slice {
        std::array<int, 4> edges;
        int w, h;
    };
    // The first slice draws the borders at three quarters of their size, the second leaves only 61
    // - 30 - 20 = 11 columns for the middle, and the third keeps every size as it was.
    for (const Slice& s : {Slice{{15, 12, 9, 18}, 300, 170}, Slice{{30, 20, 20, 40}, 61, 90},
                           Slice{{20, 16, 12, 24}, 96, 80}}) {
        SurfacePtr got = ResampleSliced(src.get(), border, s.edges, s.w, s.h);
        SurfacePtr want = Blank(s.w, s.h);
        const int us[4] = {0, border[0], src->w - border[2], src->w};
        const int vs[4] = {0, border[1], src->h - border[3], src->h};
        const int xs[4] = {0, s.edges[0], s.w - s.edges[2], s.w};
        const int ys[4] = {0, s.edges[1], s.h - s.edges[3], s.h};
        for (int j = 0; j < 3; ++j)
            for (int i = 0; i < 3; ++i) {
                // A view into the source's pixels using its pitch, with no copy made, so `src`
                // must outlive it. Each of the nine pieces is resampled on its own, so at a cut no
                // colour from the neighbouring piece is blended in.
                SurfacePtr piece(SDL_CreateRGBSurfaceWithFormatFrom(
                    &At(src.get(), us[i], vs[j]), us[i + 1] - us[i], vs[j + 1] - vs[j], 32,
                    src->pitch, SDL_PIXELFORMAT_ARGB8888));
                ReferenceInto(piece.get(), want.get(),
                              {xs[i], ys[j], xs[i + 1] - xs[i], ys[j + 1] - ys[j]});
            }
        ExpectClose(want.get(), got.get(), "sliced " + std::to_string(s.w));
    }
}

TEST(Resample, BadInputLeavesAPictureAndNoHarm) {
    SurfacePtr src = Picture(30, 20, Look::Noise, 5);
    // Borders wider than the picture: stretched whole rather than cut
    // outside it.
    const int wide[4] = {25, 4, 25, 4};
    SurfacePtr sliced = ResampleSliced(src.get(), wide, {8, 2, 8, 2}, 45, 30);
    SurfacePtr whole = Resample(src.get(), 45, 30);
    ASSERT_TRUE(sliced && whole);
    for (int y = 0; y < 30; ++y)
        for (int x = 0; x < 45; ++x) ASSERT_EQ(At(sliced.get(), x, y), At(whole.get(), x, y));
    // Edges wider than the target stay within it: the target is the top
    // left of a larger picture, whose other pixels must stay as they were.
    SurfacePtr around = Blank(20, 12, 0xDEADBEEF);
    // Shares the memory of `around` and its pitch, so a write past the 10 x 6 target lands in
    // pixels that the loop below can check.
    SurfacePtr small(SDL_CreateRGBSurfaceWithFormatFrom(around->pixels, 10, 6, 32, around->pitch,
                                                        SDL_PIXELFORMAT_ARGB8888));
    const int border[4] = {5, 5, 5, 5};
    ResampleSlicedInto(src.get(), border, {40, 40, 40, 40}, small.get());
    for (int y = 0; y < 12; ++y)
        for (int x = 0; x < 20; ++x)
            if (x >= 10 || y >= 6) {
                ASSERT_EQ(At(around.get(), x, y), 0xDEADBEEFu) << x << "," << y;
            }
    // Pixels of three bytes are not read as four.
    SurfacePtr rgb(SDL_CreateRGBSurfaceWithFormat(0, 30, 20, 24, SDL_PIXELFORMAT_RGB24));
    // The source is refused as a whole, so the target keeps its marker up to its last pixel.
    SurfacePtr out = Blank(12, 12, 0xDEADBEEF);
    ResampleInto(rgb.get(), out.get(), {0, 0, 12, 12});
    EXPECT_EQ(At(out.get(), 11, 11), 0xDEADBEEFu);
}

TEST(Resample, OpaqueOnlyWhenEveryPixelIs) {
    SurfacePtr s = Blank(37, 5, 0xFF102030);
    EXPECT_TRUE(Opaque(s.get()));
    for (const auto& [x, y] : {std::pair{36, 4}, std::pair{0, 0}, std::pair{17, 2}}) {
        // Alpha one step below full in a single pixel is enough. The places are the last pixel,
        // the first and one in the middle, and each is restored so that the next is tested alone.
        At(s.get(), x, y) = 0xFE102030;
        EXPECT_FALSE(Opaque(s.get())) << x << "," << y;
        At(s.get(), x, y) = 0xFF102030;
    }
    // This format has four bytes but no alpha channel, so it counts as opaque whatever the spare
    // byte holds.
    SurfacePtr rgb(SDL_CreateRGBSurfaceWithFormat(0, 4, 4, 32, SDL_PIXELFORMAT_RGB888));
    EXPECT_TRUE(Opaque(rgb.get()));
}

}  // namespace
}  // namespace Platform::Sdl
