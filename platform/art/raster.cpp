/*
 * Turns shapes and letter masks into pixels. Functions in Shape build signed distances, negative
 * inside and positive outside, which nest freely into larger shapes. Fill and FillPaint hand such
 * a distance to Cover, which works out how much of a pixel lies inside and passes that share on to
 * Blend. Masks take a separate path: they are scaled, trimmed, turned or thickened as new copies,
 * then blended by DrawMask. ToPixels comes last and packs the float channels into 32-bit values.
 */
#include "platform/art/raster.hpp"

namespace Platform::Art {

// Reading the row-major array backwards reverses rows and columns at once, which is a half turn.
Mask Mask::Rotated180() const {
    Mask r{w, h, std::vector<float>(a.rbegin(), a.rend())};
    return r;
}

Mask Mask::Scaled(int nw, int nh) const {
    Mask out{nw, nh, std::vector<float>(static_cast<size_t>(std::max(nw, 0)) * std::max(nh, 0))};
    if (w == 0 || h == 0 || nw <= 0 || nh <= 0) return out;
    const float sx = float(w) / nw, sy = float(h) / nh;
    for (int y = 0; y < nh; ++y) {
        for (int x = 0; x < nw; ++x) {
            // Average the source area this pixel covers; at least one texel so
            // that enlarging falls back to a bilinear-like sample.
            float fx0 = x * sx, fx1 = std::max((x + 1) * sx, fx0 + 1.f);
            float fy0 = y * sy, fy1 = std::max((y + 1) * sy, fy0 + 1.f);
            float sum = 0, area = 0;
            for (int yy = int(fy0); yy < int(std::ceil(fy1)) && yy < h; ++yy) {
                float wy = std::min(fy1, float(yy + 1)) - std::max(fy0, float(yy));
                if (wy <= 0) continue;
                for (int xx = int(fx0); xx < int(std::ceil(fx1)) && xx < w; ++xx) {
                    float wx = std::min(fx1, float(xx + 1)) - std::max(fx0, float(xx));
                    if (wx <= 0) continue;
                    sum += At(xx, yy) * wx * wy;
                    area += wx * wy;
                }
            }
            // Dividing by the area really read keeps the far edges at full strength when
            // enlarging, where the one-texel span runs past the source and is cut short.
            out.a[static_cast<size_t>(y) * nw + x] = area > 0 ? sum / area : 0.f;
        }
    }
    return out;
}

Mask Mask::Trimmed() const {
    // The box starts inside out, so the first inked pixel sets all four sides, and x1 still at -1
    // means no ink was found. Values up to 0.02 don't widen the box but are copied if they fall
    // within it.
    int x0 = w, y0 = h, x1 = -1, y1 = -1;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            if (At(x, y) > 0.02f) {
                x0 = std::min(x0, x);
                x1 = std::max(x1, x);
                y0 = std::min(y0, y);
                y1 = std::max(y1, y);
            }
    if (x1 < 0) return {};
    Mask out{x1 - x0 + 1, y1 - y0 + 1, {}};
    out.a.resize(static_cast<size_t>(out.w) * out.h);
    for (int y = 0; y < out.h; ++y)
        for (int x = 0; x < out.w; ++x)
            out.a[static_cast<size_t>(y) * out.w + x] = At(x0 + x, y0 + y);
    return out;
}

// The result is larger by `pad` on all sides, so it must be drawn `pad` pixels further left and up
// to stay aligned with the source. For r = 2 that is 3 pixels, enough for the falloff, which ends
// at r + 0.5.
Mask Mask::Dilated(float r) const {
    const int pad = int(std::ceil(r)) + 1;
    Mask out{w + 2 * pad, h + 2 * pad, {}};
    out.a.assign(static_cast<size_t>(out.w) * out.h, 0.f);
    for (int y = 0; y < out.h; ++y) {
        for (int x = 0; x < out.w; ++x) {
            float best = 0;
            for (int dy = -pad; dy <= pad && best < 1.f; ++dy) {
                int sy = y - pad + dy;
                if (sy < 0 || sy >= h) continue;
                for (int dx = -pad; dx <= pad; ++dx) {
                    int sx = x - pad + dx;
                    if (sx < 0 || sx >= w) continue;
                    float dist = std::sqrt(float(dx * dx + dy * dy));
                    // With r = 2, ink 1.5 pixels away counts fully, 2 away by half and 2.5 away
                    // not at all. Taking the maximum rather than a sum keeps neighbouring ink from
                    // adding up.
                    float falloff = std::clamp(r + 0.5f - dist, 0.f, 1.f);
                    best = std::max(best, At(sx, sy) * falloff);
                }
            }
            out.a[static_cast<size_t>(y) * out.w + x] = best;
        }
    }
    return out;
}

Raster::Raster(int w, int h)
    : w_(std::max(w, 1)), h_(std::max(h, 1)), px_(static_cast<size_t>(w_) * h_ * 4, 0.f) {}

// Colour is stored multiplied by alpha: pure red at alpha 0.5 becomes 0.5, 0, 0, 0.5.
void Raster::Clear(Rgba c) {
    for (size_t i = 0; i < px_.size(); i += 4) {
        px_[i] = c.r * c.a;
        px_[i + 1] = c.g * c.a;
        px_[i + 2] = c.b * c.a;
        px_[i + 3] = c.a;
    }
}

// The box is rounded outwards to whole pixels and clipped to the raster. It must enclose the shape
// and its soft edge, as anything beyond it is cut off.
void Raster::Fill(const Sdf& sdf, Rgba c, float x0, float y0, float x1, float y1) {
    Cover(sdf, x0, y0, x1, y1, [&](int x, int y, float, float, float cov) { Blend(x, y, c, cov); });
}

// The paint is asked for its colour at pixel centres, and only where the shape has coverage.
void Raster::FillPaint(const Sdf& sdf, const Paint& paint, float x0, float y0, float x1, float y1) {
    Cover(sdf, x0, y0, x1, y1,
          [&](int x, int y, float cx, float cy, float cov) { Blend(x, y, paint(cx, cy), cov); });
}

template <class Put>
void Raster::Cover(const Sdf& sdf, float x0, float y0, float x1, float y1, Put&& put) {
    int ix0 = std::max(0, int(std::floor(x0))), iy0 = std::max(0, int(std::floor(y0)));
    int ix1 = std::min(w_, int(std::ceil(x1))), iy1 = std::min(h_, int(std::ceil(y1)));
    // Tiles: one distance at a tile's centre tells whether the whole tile is
    // outside the shape or inside it, since a distance changes by no more
    // than the way moved (kSlack allows for shapes drawn slightly stretched).
    // Only tiles on the edge are looked at pixel by pixel.
    constexpr int kTile = 8;
    constexpr float kSlack = 1.5f;
    for (int ty = iy0; ty < iy1; ty += kTile) {
        const int ey = std::min(ty + kTile, iy1);
        for (int tx = ix0; tx < ix1; tx += kTile) {
            const int ex = std::min(tx + kTile, ix1);
            const float mx = (tx + ex) * 0.5f, my = (ty + ey) * 0.5f;
            // A full tile has a half diagonal of about 5.66, so reach is about 8.49: it is skipped
            // from a distance of 8.99 and filled whole from -8.99. A distance function that
            // changes by more than 1.5 per pixel could lose parts of its shape here.
            const float reach = kSlack * 0.5f * std::hypot(float(ex - tx), float(ey - ty));
            const float d = sdf(mx, my);
            if (d - reach >= 0.5f) continue;
            const bool inside = d + reach <= -0.5f;
            for (int y = ty; y < ey; ++y)
                for (int x = tx; x < ex; ++x) {
                    const float cx = x + 0.5f, cy = y + 0.5f;
                    float cov = 1.f;
                    if (!inside) {
                        // Coverage falls from 1 at half a pixel inside to 0 at half a pixel
                        // outside, with 0.5 on the outline; the tile tests above use the same
                        // limits.
                        cov = std::clamp(0.5f - sdf(cx, cy), 0.f, 1.f);
                        if (cov <= 0) continue;
                    }
                    put(x, y, cx, cy, cov);
                }
        }
    }
}

void Raster::DrawMask(const Mask& m, int x, int y, Rgba c) {
    for (int yy = 0; yy < m.h; ++yy)
        for (int xx = 0; xx < m.w; ++xx) {
            float v = m.At(xx, yy);
            if (v > 0) Blend(x + xx, y + yy, c, v);
        }
}

Pixels Raster::ToPixels() const {
    Pixels s{w_, h_, std::vector<uint32_t>(static_cast<size_t>(w_) * static_cast<size_t>(h_))};
    for (int y = 0; y < h_; ++y) {
        uint32_t* row = s.argb.data() + static_cast<size_t>(y) * static_cast<size_t>(w_);
        for (int x = 0; x < w_; ++x) {
            Rgba c = At(x, y);
            // Clamping comes first because converting an out-of-range float to an unsigned integer
            // is undefined; adding 0.5 rounds to nearest.
            auto to8 = [](float v) { return uint32_t(std::clamp(v, 0.f, 1.f) * 255.f + 0.5f); };
            row[x] = (to8(c.a) << 24) | (to8(c.r) << 16) | (to8(c.g) << 8) | to8(c.b);
        }
    }
    return s;
}

namespace Shape {

Sdf Circle(float cx, float cy, float r) {
    return [=](float x, float y) { return Len(x - cx, y - cy) - r; };
}

Sdf Ellipse(float cx, float cy, float rx, float ry) {
    // A cheap approximation, exact on the axes and good enough for soft shapes.
    return [=](float x, float y) {
        float dx = (x - cx) / rx, dy = (y - cy) / ry;
        float k0 = Len(dx, dy);
        float k1 = Len(dx / rx, dy / ry);
        // At the exact centre both lengths are 0 and the quotient would be 0 / 0, so the smaller
        // radius stands in as the depth.
        return k1 > 0 ? k0 * (k0 - 1.f) / k1 : -std::min(rx, ry);
    };
}

// The half sizes include the rounded corners. With halves of 10 and radius 3, a point 12 right of
// the centre has qx = 5 and qy = -7, giving 5 - 3 = 2 outside.
Sdf RoundBox(float cx, float cy, float halfW, float halfH, float radius) {
    return [=](float x, float y) {
        float qx = std::abs(x - cx) - halfW + radius;
        float qy = std::abs(y - cy) - halfH + radius;
        float outside = Len(std::max(qx, 0.f), std::max(qy, 0.f));
        return outside + std::min(std::max(qx, qy), 0.f) - radius;
    };
}

// Needs at least one edge, and neighbouring points, last and first included, must differ, since
// the projection divides by the edge's squared length. Squared distances are compared, so one root
// at the end is enough.
Sdf Polygon(std::vector<Pt> v) {
    return [v = std::move(v)](float px, float py) {
        const size_t n = v.size();
        float d = (px - v[0].x) * (px - v[0].x) + (py - v[0].y) * (py - v[0].y);
        float s = 1.f;
        for (size_t i = 0, j = n - 1; i < n; j = i, ++i) {
            float ex = v[j].x - v[i].x, ey = v[j].y - v[i].y;
            float wx = px - v[i].x, wy = py - v[i].y;
            float t = std::clamp((wx * ex + wy * ey) / (ex * ex + ey * ey), 0.f, 1.f);
            float bx = wx - ex * t, by = wy - ey * t;
            d = std::min(d, bx * bx + by * by);
            // The sign flips for each edge crossed by a ray to the right, so winding direction
            // doesn't matter. Counting one end of an edge and not the other keeps a shared corner
            // from being counted twice.
            bool c1 = py >= v[i].y, c2 = py<v[j].y, c3 = ex * wy> ey * wx;
            if ((c1 && c2 && c3) || (!c1 && !c2 && !c3)) s = -s;
        }
        return s * std::sqrt(d);
    };
}

Sdf Capsule(float ax, float ay, float bx, float by, float r) {
    return [=](float x, float y) {
        float pax = x - ax, pay = y - ay, bax = bx - ax, bay = by - ay;
        float len2 = bax * bax + bay * bay;
        // Clamping to the segment makes the round ends; when both ends coincide, h = 0 leaves a
        // plain circle.
        float h = len2 > 0 ? std::clamp((pax * bax + pay * bay) / len2, 0.f, 1.f) : 0.f;
        return Len(pax - bax * h, pay - bay * h) - r;
    };
}

Sdf Union(Sdf a, Sdf b) {
    return [a = std::move(a), b = std::move(b)](float x, float y) {
        return std::min(a(x, y), b(x, y));
    };
}

// k must be above 0. Where the distances differ by k or more this is a plain union; where they are
// equal the result is k / 4 lower, so the joint bulges outwards and the fill box must allow for
// it.
Sdf SmoothUnion(Sdf a, Sdf b, float k) {
    return [a = std::move(a), b = std::move(b), k](float x, float y) {
        float da = a(x, y), db = b(x, y);
        float h = std::clamp(0.5f + 0.5f * (db - da) / k, 0.f, 1.f);
        return db + (da - db) * h - k * h * (1.f - h);
    };
}

// Negating b swaps its inside and outside, so the maximum keeps what is in a but not in b.
Sdf Subtract(Sdf a, Sdf b) {
    return [a = std::move(a), b = std::move(b)](float x, float y) {
        return std::max(a(x, y), -b(x, y));
    };
}

Sdf Intersect(Sdf a, Sdf b) {
    return [a = std::move(a), b = std::move(b)](float x, float y) {
        return std::max(a(x, y), b(x, y));
    };
}

// The band is centred on the outline: w = 4 reaches 2 pixels outside it, which the fill box must
// include.
Sdf Ring(Sdf a, float w) {
    return [a = std::move(a), w](float x, float y) { return std::abs(a(x, y)) - w * 0.5f; };
}

Sdf Grow(Sdf a, float by) {
    return [a = std::move(a), by](float x, float y) { return a(x, y) - by; };
}

// Moves the sample point back into the unit shape's own space, where y points up, so a positive
// angle turns the shape counter-clockwise. `size` must not be 0.
Sdf Place(Sdf unit, float cx, float cy, float size, float angle) {
    const float c = std::cos(angle), s = std::sin(angle);
    return [unit = std::move(unit), cx, cy, size, c, s](float x, float y) {
        float dx = (x - cx) / size, dy = -(y - cy) / size;
        float lx = dx * c + dy * s, ly = -dx * s + dy * c;
        // Scaling back to pixels keeps the edge one pixel soft: at size 20, a unit distance of
        // 0.025 is half a pixel.
        return unit(lx, ly) * size;
    };
}

}  // namespace Shape
}  // namespace Platform::Art
