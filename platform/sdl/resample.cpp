#include "platform/sdl/resample.hpp"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

namespace Platform::Sdl {

SurfacePtr Resample(SDL_Surface* src, int w, int h) {
    SurfacePtr out(SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888));
    if (out) ResampleInto(src, out.get(), {0, 0, w, h});
    return out;
}

void ResampleInto(SDL_Surface* src, SDL_Surface* out, const SDL_Rect& at) {
    const int w = at.w, h = at.h;
    if (src->w <= 0 || src->h <= 0 || w <= 0 || h <= 0) return;
    // For each output index: its first source index and weights.
    struct Taps {
        std::vector<int> first, count, at;
        std::vector<float> weight;
        int widest = 1;
    };
    auto taps = [](int from, int to) {
        Taps t;
        const double s = double(from) / to;
        for (int i = 0; i < to; ++i) {
            t.at.push_back(int(t.weight.size()));
            if (s >= 1) {
                const double a = i * s, b = (i + 1) * s;
                const int k0 = int(std::floor(a)), k1 = std::min(from, int(std::ceil(b)));
                t.first.push_back(k0);
                for (int k = k0; k < k1; ++k)
                    t.weight.push_back(float((std::min(b, k + 1.0) - std::max(a, double(k))) / s));
                t.count.push_back(k1 - k0);
            } else {
                const double c = (i + 0.5) * s - 0.5;
                const int k = int(std::floor(c));
                const float f = float(c - k);
                const int k0 = std::clamp(k, 0, from - 1), k1 = std::clamp(k + 1, 0, from - 1);
                t.first.push_back(k0);
                if (k1 == k0) {
                    t.weight.push_back(1.f);
                    t.count.push_back(1);
                } else {
                    t.weight.push_back(1.f - f);
                    t.weight.push_back(f);
                    t.count.push_back(2);
                }
            }
            t.widest = std::max(t.widest, t.count.back());
        }
        return t;
    };
    const Taps across = taps(src->w, w), down = taps(src->h, h);
    SDL_LockSurface(src);
    SDL_LockSurface(out);
    const size_t ringSize = size_t(down.widest) + 1;
    std::vector<float> ring(ringSize * size_t(w) * 4);
    std::vector<int> ringRow(ringSize, -1);
    auto row = [&](int sy) -> const float* {
        const size_t slot = size_t(sy) % ringSize;
        float* r = &ring[slot * size_t(w) * 4];
        if (ringRow[slot] == sy) return r;
        ringRow[slot] = sy;
        const auto* in = reinterpret_cast<const uint32_t*>(
            static_cast<const uint8_t*>(src->pixels) + ptrdiff_t(sy) * src->pitch);
        for (int x = 0; x < w; ++x) {
            const int first = across.first[size_t(x)], n = across.count[size_t(x)];
            const float* wt = &across.weight[size_t(across.at[size_t(x)])];
            float cr = 0, cg = 0, cb = 0, ca = 0;
            for (int k = 0; k < n; ++k) {
                const uint32_t p = in[first + k];
                const float a = float(p >> 24) * (1.f / 255.f) * wt[k];
                cr += float((p >> 16) & 0xFF) * a;
                cg += float((p >> 8) & 0xFF) * a;
                cb += float(p & 0xFF) * a;
                ca += a;
            }
            float* o = r + size_t(x) * 4;
            o[0] = cr;
            o[1] = cg;
            o[2] = cb;
            o[3] = ca;
        }
        return r;
    };
    std::vector<float> acc(size_t(w) * 4);
    for (int y = 0; y < h; ++y) {
        const int first = down.first[size_t(y)], n = down.count[size_t(y)];
        const float* wt = &down.weight[size_t(down.at[size_t(y)])];
        std::fill(acc.begin(), acc.end(), 0.f);
        for (int k = 0; k < n; ++k) {
            const float* r = row(std::min(first + k, src->h - 1));
            const float wk = wt[k];
            for (size_t i = 0; i < acc.size(); ++i) acc[i] += r[i] * wk;
        }
        auto* o = reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(out->pixels) +
                                              ptrdiff_t(at.y + y) * out->pitch) +
                  at.x;
        for (int x = 0; x < w; ++x) {
            const float* c = &acc[size_t(x) * 4];
            const float a = std::min(c[3], 1.f);
            if (a <= 0.5f / 255.f) {
                o[x] = 0;
                continue;
            }
            const float inv = 1.f / a;
            auto ch = [&](float v) { return uint32_t(std::clamp(v * inv, 0.f, 255.f) + 0.5f); };
            o[x] =
                (uint32_t(a * 255.f + 0.5f) << 24) | (ch(c[0]) << 16) | (ch(c[1]) << 8) | ch(c[2]);
        }
    }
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
        for (int x = 0; x < s->w; ++x)
            if ((row[x] >> 24) != 0xFF) {
                all = false;
                break;
            }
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
    const int w = out->w, h = out->h;
    SDL_FillRect(out, nullptr, 0);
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
