#include "platform/sdl/resample.hpp"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "platform/context.hpp"

namespace Platform::Sdl {

namespace {

void Complain(const std::string& line) {
    if (Context::Installed())
        Log(line);
    else
        std::fprintf(stderr, "%s\n", line.c_str());
}

// For each output index along one axis: where its source pixels start and
// their weights, `taps` an index. With `padded`, every index has exactly
// `taps` weights (zeros past its own, its start moved back where it would
// run off the end), so the loop across a row has no branch in it; without,
// `count` says how many of an index's weights are its own. `fixed` holds
// the same weights in 1/65536ths.
struct Axis {
    std::vector<int> first, count;
    std::vector<float> weight;
    std::vector<uint16_t> fixed;
    int taps = 1;
};

// An area average where the picture shrinks, a linear blend where it grows.
// `round` makes the padded tap count a multiple of it.
void MakeAxis(Axis& t, int from, int to, bool padded, int round = 1) {
    const double s = double(from) / to;
    t.first.resize(size_t(to));
    t.count.resize(size_t(to));
    auto span = [&](int i, int& k0, int& k1) {
        if (s >= 1) {
            const double a = i * s, b = (i + 1) * s;
            k0 = int(std::floor(a));
            k1 = std::min(from, int(std::ceil(b)));
        } else {
            const int k = int(std::floor((i + 0.5) * s - 0.5));
            k0 = std::clamp(k, 0, from - 1);
            k1 = std::clamp(k + 1, 0, from - 1) == k0 ? k0 + 1 : k0 + 2;
        }
    };
    t.taps = 1;
    for (int i = 0; i < to; ++i) {
        int k0 = 0, k1 = 0;
        span(i, k0, k1);
        t.taps = std::max(t.taps, k1 - k0);
    }
    if (padded) t.taps = (t.taps + round - 1) / round * round;
    const size_t n = size_t(t.taps);
    t.weight.assign(size_t(to) * n, 0.f);
    t.fixed.assign(size_t(to) * n, 0);
    for (int i = 0; i < to; ++i) {
        int k0 = 0, k1 = 0;
        span(i, k0, k1);
        // Padded weights that would run past the last source pixel start
        // early instead, with zeros in front.
        const int start = padded ? std::clamp(k0, 0, std::max(0, from - t.taps)) : k0;
        const size_t at = size_t(i) * n + size_t(k0 - start);
        t.first[size_t(i)] = start;
        t.count[size_t(i)] = k1 - k0;
        float* w = &t.weight[at];
        if (s >= 1) {
            const double a = i * s, b = (i + 1) * s;
            for (int k = k0; k < k1; ++k)
                w[k - k0] = float((std::min(b, k + 1.0) - std::max(a, double(k))) / s);
        } else if (k1 - k0 == 1) {
            w[0] = 1.f;
        } else {
            const double c = (i + 0.5) * s - 0.5;
            const float f = float(c - std::floor(c));
            w[0] = 1.f - f;
            w[1] = f;
        }
        for (int k = 0; k < k1 - k0; ++k)
            t.fixed[at + size_t(k)] = uint16_t(std::min(65535, int(w[k] * 65536.f + 0.5f)));
    }
}

// Premultiplied pixels (colour times alpha, alpha) back to straight
// ARGB8888; a pixel whose alpha rounds to nothing is all zero, so no colour
// hides under it. Colours are 0..255 times alpha, alpha 0..1.
uint32_t Straight(float b, float g, float r, float a) {
    a = std::min(a, 1.f);
    if (a <= 0.5f / 255.f) return 0;
    const float inv = 1.f / a;
    auto ch = [&](float v) { return uint32_t(int(std::clamp(v * inv, 0.f, 255.f) + 0.5f)); };
    return (uint32_t(int(a * 255.f + 0.5f)) << 24) | (ch(r) << 16) | (ch(g) << 8) | ch(b);
}

// The general way, in floating point: each source row premultiplied and
// resampled across once into a ring, then rows blended down. It takes any
// number of source pixels per output pixel.

// One source row with its alpha multiplied in: blue, green, red (0..255
// times alpha) and alpha (0..1) for each pixel, as they lie in memory.
void Premultiply(const uint32_t* in, int n, float* out) {
    for (int x = 0; x < n; ++x) {
        const uint32_t p = in[x];
        const float a = float(int(p >> 24)) * (1.f / 255.f);
        out[4 * x + 0] = float(int(p & 0xFF)) * a;
        out[4 * x + 1] = float(int((p >> 8) & 0xFF)) * a;
        out[4 * x + 2] = float(int((p >> 16) & 0xFF)) * a;
        out[4 * x + 3] = a;
    }
}

void Across(const float* row, const int* first, const float* weight, int taps, int n, float* out) {
    for (int x = 0; x < n; ++x) {
        const float* s = row + size_t(first[x]) * 4;
        const float* w = weight + size_t(x) * size_t(taps);
        float c0 = 0, c1 = 0, c2 = 0, c3 = 0;
        for (int k = 0; k < taps; ++k) {
            c0 += s[4 * k + 0] * w[k];
            c1 += s[4 * k + 1] * w[k];
            c2 += s[4 * k + 2] * w[k];
            c3 += s[4 * k + 3] * w[k];
        }
        out[4 * x + 0] = c0;
        out[4 * x + 1] = c1;
        out[4 * x + 2] = c2;
        out[4 * x + 3] = c3;
    }
}

// What one thread's calls reuse, so that resampling allocates only when a
// picture is larger than any before it.
struct Scratch {
    Axis across, down;
    std::vector<float> row, ring, acc;
    std::vector<uint16_t> pre, col, wide;
    std::vector<int> ringRow, faint;
};

const uint32_t* SourceRow(SDL_Surface* src, int y) {
    return reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(src->pixels) +
                                             ptrdiff_t(y) * src->pitch);
}

// Where the output goes: columns x0..x1 and rows y0..y1 of the output
// rectangle, which starts at (left, top) of `out`.
struct Target {
    SDL_Surface* out;
    int left, top;
    int x0, x1, y0, y1;
    uint32_t* Row(int y) const {
        return reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(out->pixels) +
                                           ptrdiff_t(top + y) * out->pitch) +
               (left + x0);
    }
};

void ResampleFloat(SDL_Surface* src, Scratch& sc, const Target& t) {
    const int span = t.x1 - t.x0;
    const int taps = sc.across.taps;
    const int* first = sc.across.first.data() + t.x0;
    const float* weight = sc.across.weight.data() + size_t(t.x0) * size_t(taps);
    const size_t rowFloats = size_t(span) * 4;
    const size_t ringSize = size_t(sc.down.taps) + 1;
    // Room for a padding tap (weight 0) past the last source pixel.
    sc.row.assign(size_t(src->w + 2) * 4, 0.f);
    sc.ring.resize(ringSize * rowFloats);
    sc.ringRow.assign(ringSize, -1);
    sc.acc.resize(rowFloats);
    auto row = [&](int sy) -> const float* {
        const size_t slot = size_t(sy) % ringSize;
        float* r = &sc.ring[slot * rowFloats];
        if (sc.ringRow[slot] == sy) return r;
        sc.ringRow[slot] = sy;
        Premultiply(SourceRow(src, sy), src->w, sc.row.data());
        Across(sc.row.data(), first, weight, taps, span, r);
        return r;
    };
    float* acc = sc.acc.data();
    for (int y = t.y0; y < t.y1; ++y) {
        const int top = sc.down.first[size_t(y)], n = sc.down.count[size_t(y)];
        const float* wt = &sc.down.weight[size_t(y) * size_t(sc.down.taps)];
        std::fill(acc, acc + rowFloats, 0.f);
        for (int k = 0; k < n; ++k) {
            const float* r = row(std::min(top + k, src->h - 1));
            const float wk = wt[k];
            for (size_t i = 0; i < rowFloats; ++i) acc[i] += r[i] * wk;
        }
        uint32_t* o = t.Row(y);
        for (int x = 0; x < span; ++x) {
            const float* c = acc + size_t(x) * 4;
            o[x] = Straight(c[0], c[1], c[2], c[3]);
        }
    }
}

// The quick way, for the usual few source pixels per output pixel, in
// 16-bit fixed point: colour times alpha (0..65025) and alpha times 255,
// rows blended down first and then across, and turned straight again.
// Its rounding is far below a step of 255 except where the result is
// nearly transparent, where the colour is a ratio of two small sums; such
// pixels are made again in floating point from their source pixels.
constexpr int kQuickTaps = 8;

// One source row premultiplied in 16 bits.
void Premultiply16(const uint32_t* in, int n, uint16_t* out) {
    int x = 0;
#if defined(__SSE2__)
    const __m128i zero = _mm_setzero_si128(), opaque = _mm_set1_epi32(int(0xFF000000u));
    for (; x + 4 <= n; x += 4) {
        const __m128i p = _mm_loadu_si128(reinterpret_cast<const __m128i*>(in + x));
        const __m128i c = _mm_or_si128(p, opaque);
        // Each pixel's alpha in the four 16-bit lanes of its channels.
        __m128i a = _mm_srli_epi32(p, 24);
        a = _mm_or_si128(a, _mm_slli_epi32(a, 16));
        const __m128i lo = _mm_unpacklo_epi32(a, a), hi = _mm_unpackhi_epi32(a, a);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + ptrdiff_t(4) * x),
                         _mm_mullo_epi16(_mm_unpacklo_epi8(c, zero), lo));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + ptrdiff_t(4) * x + 8),
                         _mm_mullo_epi16(_mm_unpackhi_epi8(c, zero), hi));
    }
#endif
    for (; x < n; ++x) {
        const uint32_t p = in[x], a = p >> 24;
        out[4 * x + 0] = uint16_t((p & 0xFF) * a);
        out[4 * x + 1] = uint16_t(((p >> 8) & 0xFF) * a);
        out[4 * x + 2] = uint16_t(((p >> 16) & 0xFF) * a);
        out[4 * x + 3] = uint16_t(255 * a);
    }
}

// col = the sum of rows[k] * w[k] / 65536 over `kRows` rows. With SSE2
// it works sixteen values at a time and may write up to twelve past `n`
// (and read as far past each row).
template <int kRows>
void Down16(const uint16_t* const* rows, const uint16_t* w, size_t n, uint16_t* col) {
#if defined(__SSE2__)
    __m128i wk[kRows];
    const uint16_t* r[kRows];
    for (int k = 0; k < kRows; ++k) {
        wk[k] = _mm_set1_epi16(short(w[k]));
        r[k] = rows[k];
    }
    auto at = [](const uint16_t* p) {
        return _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
    };
    for (size_t i = 0; i < n; i += 16) {
        __m128i lo = _mm_mulhi_epu16(at(r[0] + i), wk[0]);
        __m128i hi = _mm_mulhi_epu16(at(r[0] + i + 8), wk[0]);
        for (int k = 1; k < kRows; ++k) {
            lo = _mm_add_epi16(lo, _mm_mulhi_epu16(at(r[k] + i), wk[k]));
            hi = _mm_add_epi16(hi, _mm_mulhi_epu16(at(r[k] + i + 8), wk[k]));
        }
        _mm_storeu_si128(reinterpret_cast<__m128i*>(col + i), lo);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(col + i + 8), hi);
    }
#else
    for (size_t i = 0; i < n; ++i) {
        uint32_t sum = 0;
        for (int k = 0; k < kRows; ++k) sum += (uint32_t(rows[k][i]) * w[k]) >> 16;
        col[i] = uint16_t(sum);
    }
#endif
}

void Down16(const uint16_t* const* rows, const uint16_t* w, int count, size_t n, uint16_t* col) {
    switch (count) {
        case 1:
            return Down16<1>(rows, w, n, col);
        case 2:
            return Down16<2>(rows, w, n, col);
        case 3:
            return Down16<3>(rows, w, n, col);
        case 4:
            return Down16<4>(rows, w, n, col);
        case 5:
            return Down16<5>(rows, w, n, col);
        case 6:
            return Down16<6>(rows, w, n, col);
        case 7:
            return Down16<7>(rows, w, n, col);
        default:
            return Down16<kQuickTaps>(rows, w, n, col);
    }
}

// A blended-down row (its first pixel source column c0) resampled across
// and made straight: `n` output pixels of `kTaps` weights each (an even
// number with SSE2, where each weight comes four times over). Pixels too
// faint for the fixed point are listed in `faint` (what is written there
// is to be replaced) and their count returned.
template <int kTaps>
int Across16(const uint16_t* col, int c0, const int* first, const uint16_t* weight, int n,
             uint16_t faintBelow, uint32_t* out, int* faint) {
    int faintCount = 0;
#if defined(__SSE2__)
    const __m128i zero = _mm_setzero_si128();
    // One output pixel's four lanes (blue, green, red, alpha) in the low
    // half.
    auto sum = [&](int x) {
        const auto* s = reinterpret_cast<const __m128i*>(col + size_t(first[x] - c0) * 4);
        const auto* w = reinterpret_cast<const __m128i*>(weight + size_t(x) * kTaps * 4);
        __m128i acc = _mm_mulhi_epu16(_mm_loadu_si128(s), _mm_loadu_si128(w));
        for (int k = 1; k < kTaps / 2; ++k)
            acc =
                _mm_add_epi16(acc, _mm_mulhi_epu16(_mm_loadu_si128(s + k), _mm_loadu_si128(w + k)));
        return _mm_cvtepi32_ps(
            _mm_unpacklo_epi16(_mm_add_epi16(acc, _mm_srli_si128(acc, 8)), zero));
    };
    const __m128 faintF = _mm_set1_ps(float(faintBelow)), k255 = _mm_set1_ps(255.f);
    const __m128 toAlpha = _mm_set1_ps(1.f / 255.f);
    const __m128i colourBytes = _mm_set1_epi32(0x00FFFFFF);
    int x = 0;
    // Four pixels at a time: one division gives the four of them 255 / alpha.
    for (; x + 4 <= n; x += 4) {
        const __m128 v0 = sum(x), v1 = sum(x + 1), v2 = sum(x + 2), v3 = sum(x + 3);
        const __m128 alpha =
            _mm_movehl_ps(_mm_unpackhi_ps(v2, v3), _mm_unpackhi_ps(v0, v1));  // a0 a1 a2 a3
        const int faintLanes = _mm_movemask_ps(_mm_cmplt_ps(alpha, faintF));
        if (faintLanes)
            for (int i = 0; i < 4; ++i)
                if (faintLanes & (1 << i)) faint[faintCount++] = x + i;
        const __m128 f = _mm_div_ps(k255, alpha);
        const __m128i c0i = _mm_cvtps_epi32(_mm_mul_ps(v0, _mm_shuffle_ps(f, f, 0x00)));
        const __m128i c1i = _mm_cvtps_epi32(_mm_mul_ps(v1, _mm_shuffle_ps(f, f, 0x55)));
        const __m128i c2i = _mm_cvtps_epi32(_mm_mul_ps(v2, _mm_shuffle_ps(f, f, 0xAA)));
        const __m128i c3i = _mm_cvtps_epi32(_mm_mul_ps(v3, _mm_shuffle_ps(f, f, 0xFF)));
        const __m128i bytes =
            _mm_packus_epi16(_mm_packs_epi32(c0i, c1i), _mm_packs_epi32(c2i, c3i));
        const __m128i a8 = _mm_slli_epi32(_mm_cvtps_epi32(_mm_mul_ps(alpha, toAlpha)), 24);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + x),
                         _mm_or_si128(_mm_and_si128(bytes, colourBytes), a8));
    }
    for (; x < n; ++x) {
        const __m128 v = sum(x);
        const __m128 alpha = _mm_shuffle_ps(v, v, 0xFF);
        if (_mm_movemask_ps(_mm_cmplt_ps(alpha, faintF)) & 1) faint[faintCount++] = x;
        const __m128i c = _mm_cvtps_epi32(_mm_mul_ps(v, _mm_div_ps(k255, alpha)));
        const __m128i a8 = _mm_slli_epi32(_mm_cvtps_epi32(_mm_mul_ps(alpha, toAlpha)), 24);
        const __m128i bytes = _mm_packus_epi16(_mm_packs_epi32(c, c), zero);
        out[x] = uint32_t(_mm_cvtsi128_si32(_mm_or_si128(_mm_and_si128(bytes, colourBytes), a8)));
    }
#else
    for (int x = 0; x < n; ++x) {
        const uint16_t* s = col + size_t(first[x] - c0) * 4;
        const uint16_t* w = weight + size_t(x) * kTaps;
        uint16_t c[4] = {0, 0, 0, 0};
        for (int k = 0; k < kTaps; ++k)
            for (int j = 0; j < 4; ++j)
                c[j] = uint16_t(c[j] + ((uint32_t(s[4 * k + j]) * w[k]) >> 16));
        faint[faintCount] = x;
        faintCount += c[3] < faintBelow;
        constexpr float k = 1.f / 255.f;
        out[x] = c[3] < faintBelow ? 0u
                                   : Straight(float(c[0]) * k, float(c[1]) * k, float(c[2]) * k,
                                              float(c[3]) * (1.f / 65025.f));
    }
#endif
    return faintCount;
}

using Across16Fn = int (*)(const uint16_t*, int, const int*, const uint16_t*, int, uint16_t,
                           uint32_t*, int*);

Across16Fn Across16For(int taps) {
    switch (taps) {
#if !defined(__SSE2__)
        case 1:
            return Across16<1>;
        case 3:
            return Across16<3>;
        case 5:
            return Across16<5>;
        case 7:
            return Across16<7>;
#endif
        case 2:
            return Across16<2>;
        case 4:
            return Across16<4>;
        case 6:
            return Across16<6>;
        default:
            return Across16<8>;
    }
}

// One output pixel straight from its source pixels, in floating point.
uint32_t Exact(SDL_Surface* src, const Scratch& sc, int x, int y) {
    const int taps = sc.across.taps, left = sc.across.first[size_t(x)];
    const float* wx = &sc.across.weight[size_t(x) * size_t(taps)];
    const int top = sc.down.first[size_t(y)], n = sc.down.count[size_t(y)];
    const float* wy = &sc.down.weight[size_t(y) * size_t(sc.down.taps)];
    float c[4] = {0, 0, 0, 0};
    for (int k = 0; k < n; ++k) {
        const uint32_t* in = SourceRow(src, std::min(top + k, src->h - 1)) + left;
        float r[4] = {0, 0, 0, 0};
        for (int j = 0; j < std::min(taps, src->w - left); ++j) {
            const uint32_t p = in[j];
            const float a = float(int(p >> 24)) * (1.f / 255.f) * wx[j];
            r[0] += float(int(p & 0xFF)) * a;
            r[1] += float(int((p >> 8) & 0xFF)) * a;
            r[2] += float(int((p >> 16) & 0xFF)) * a;
            r[3] += a;
        }
        for (int i = 0; i < 4; ++i) c[i] += r[i] * wy[k];
    }
    return Straight(c[0], c[1], c[2], c[3]);
}

void Resample16(SDL_Surface* src, Scratch& sc, const Target& t) {
    const int span = t.x1 - t.x0, taps = sc.across.taps;
    const int* first = sc.across.first.data() + t.x0;
#if defined(__SSE2__)
    // Each weight four times over, for the four lanes of a pixel.
    sc.wide.resize(sc.across.fixed.size() * 4);
    for (size_t i = 0; i < sc.across.fixed.size(); ++i)
        std::fill_n(&sc.wide[i * 4], 4, sc.across.fixed[i]);
    const uint16_t* weight = sc.wide.data() + size_t(t.x0) * size_t(taps) * 4;
#else
    const uint16_t* weight = sc.across.fixed.data() + size_t(t.x0) * size_t(taps);
#endif
    const Across16Fn across = Across16For(taps);
    // Rounding adds up to about a step and a half a tap, both ways; the
    // colour of a pixel is within half a step while alpha (out of 65025)
    // stays above 1020 times that.
    const auto faintBelow = uint16_t(1530 * (sc.down.taps + taps));
    // Only the source columns the output columns draw on.
    const int c0 = first[0], c1 = first[span - 1] + taps;
    const size_t width = size_t(c1 - c0) * 4;
    const size_t ringSize = size_t(sc.down.taps);
    // Room to spare past the end: rows are blended down sixteen values
    // at a time.
    sc.pre.assign(ringSize * width + 16, 0);
    sc.col.assign(width + 16, 0);
    sc.ringRow.assign(ringSize, -1);
    sc.faint.resize(size_t(span));
    auto row = [&](int sy) -> const uint16_t* {
        const size_t slot = size_t(sy) % ringSize;
        uint16_t* r = &sc.pre[slot * width];
        if (sc.ringRow[slot] == sy) return r;
        sc.ringRow[slot] = sy;
        Premultiply16(SourceRow(src, sy) + c0, std::min(c1, src->w) - c0, r);
        return r;
    };
    uint16_t* col = sc.col.data();
    std::vector<int>& faint = sc.faint;
    for (int y = t.y0; y < t.y1; ++y) {
        const int top = sc.down.first[size_t(y)], n = sc.down.count[size_t(y)];
        const uint16_t* wt = &sc.down.fixed[size_t(y) * size_t(sc.down.taps)];
        const uint16_t* rows[kQuickTaps];
        for (int k = 0; k < n; ++k) rows[k] = row(std::min(top + k, src->h - 1));
        Down16(rows, wt, n, width, col);
        uint32_t* o = t.Row(y);
        const int nf = across(col, c0, first, weight, span, faintBelow, o, faint.data());
        for (int i = 0; i < nf; ++i)
            o[faint[size_t(i)]] = Exact(src, sc, t.x0 + faint[size_t(i)], y);
    }
}

}  // namespace

SurfacePtr Resample(SDL_Surface* src, int w, int h) {
    SurfacePtr out(SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888));
    if (out) ResampleInto(src, out.get(), {0, 0, w, h});
    return out;
}

void ResampleInto(SDL_Surface* src, SDL_Surface* out, const SDL_Rect& at) {
    const int w = at.w, h = at.h;
    if (!src || !out || src->w <= 0 || src->h <= 0 || w <= 0 || h <= 0) return;
    if (src->format->BytesPerPixel != 4 || out->format->BytesPerPixel != 4) {
        Complain("Resample: only four-byte pixels are resampled, not " +
                 std::string(SDL_GetPixelFormatName(src->format->format)) + " into " +
                 SDL_GetPixelFormatName(out->format->format));
        return;
    }
    // Only the part of the rectangle that lies on the surface is written.
    const int x0 = std::max(0, -at.x), x1 = std::min(w, out->w - at.x);
    const int y0 = std::max(0, -at.y), y1 = std::min(h, out->h - at.y);
    if (x0 >= x1 || y0 >= y1) return;

    thread_local Scratch scratch;
    Scratch& sc = scratch;
    // The quick way reads source pixels two by two across.
#if defined(__SSE2__)
    MakeAxis(sc.across, src->w, w, true, 2);
#else
    MakeAxis(sc.across, src->w, w, true);
#endif
    MakeAxis(sc.down, src->h, h, false);
    SDL_LockSurface(src);
    SDL_LockSurface(out);
    const Target t{out, at.x, at.y, x0, x1, y0, y1};
    if (sc.across.taps <= kQuickTaps && sc.down.taps <= kQuickTaps)
        Resample16(src, sc, t);
    else
        ResampleFloat(src, sc, t);
    SDL_UnlockSurface(out);
    SDL_UnlockSurface(src);
}

// Every pixel fully opaque: such a picture can be copied rather than blended.
bool Opaque(SDL_Surface* s) {
    if (!s) return false;
    // Four bytes a pixel and no alpha at all (the window's own format).
    if (s->format->BytesPerPixel == 4 && s->format->Amask == 0 &&
        !SDL_ISPIXELFORMAT_INDEXED(s->format->format))
        return true;
    if (s->format->format != SDL_PIXELFORMAT_ARGB8888) return false;
    SDL_LockSurface(s);
    bool all = true;
    for (int y = 0; y < s->h && all; ++y) {
        const auto* row = reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(s->pixels) +
                                                            ptrdiff_t(y) * s->pitch);
        // A whole row at a time, without a branch per pixel.
        uint32_t both = 0xFFFFFFFFu;
        for (int x = 0; x < s->w; ++x) both &= row[x];
        all = (both >> 24) == 0xFF;
    }
    SDL_UnlockSurface(s);
    return all;
}

SurfacePtr ResampleSliced(SDL_Surface* src, const int (&border)[4], std::array<int, 4> edges, int w,
                          int h) {
    SurfacePtr out(SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888));
    if (out) ResampleSlicedInto(src, border, edges, out.get());
    return out;
}

void ResampleSlicedInto(SDL_Surface* src, const int (&border)[4], std::array<int, 4> edges,
                        SDL_Surface* out) {
    if (!src || !out) return;
    const int w = out->w, h = out->h;
    SDL_FillRect(out, nullptr, 0);
    if (src->format->BytesPerPixel != 4) {
        Complain("Resample: a nine-sliced picture needs four-byte pixels");
        return;
    }
    // Borders that do not fit in the picture would cut pieces outside it:
    // such a picture is stretched whole instead.
    if (std::min({border[0], border[1], border[2], border[3]}) < 0 ||
        border[0] + border[2] > src->w || border[1] + border[3] > src->h) {
        Complain("Resample: borders " + std::to_string(border[0]) + "," +
                 std::to_string(border[1]) + "," + std::to_string(border[2]) + "," +
                 std::to_string(border[3]) + " do not fit a " + std::to_string(src->w) + " x " +
                 std::to_string(src->h) + " picture; stretched whole");
        ResampleInto(src, out, {0, 0, w, h});
        return;
    }
    const int us[4] = {0, border[0], src->w - border[2], src->w};
    const int vs[4] = {0, border[1], src->h - border[3], src->h};
    const int xs[4] = {0, edges[0], w - edges[2], w};
    const int ys[4] = {0, edges[1], h - edges[3], h};
    SDL_LockSurface(src);
    for (int j = 0; j < 3; ++j)
        for (int i = 0; i < 3; ++i) {
            const int sw = us[i + 1] - us[i], sh = vs[j + 1] - vs[j];
            const int dw = xs[i + 1] - xs[i], dh = ys[j + 1] - ys[j];
            if (sw <= 0 || sh <= 0 || dw <= 0 || dh <= 0) continue;
            SurfacePtr piece(SDL_CreateRGBSurfaceWithFormatFrom(
                static_cast<uint8_t*>(src->pixels) + ptrdiff_t(vs[j]) * src->pitch +
                    ptrdiff_t(us[i]) * 4,
                sw, sh, 32, src->pitch, SDL_PIXELFORMAT_ARGB8888));
            if (!piece) continue;
            // Each piece straight into its place: no copy of it on the side.
            ResampleInto(piece.get(), out, {xs[i], ys[j], dw, dh});
        }
    SDL_UnlockSurface(src);
}

}  // namespace Platform::Sdl
