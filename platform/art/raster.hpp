#pragma once
// A small software canvas for the procedural artwork: shapes are given as
// signed distance functions (negative inside, in pixels), which makes every
// edge anti-aliased for free and lets shapes be combined with min/max.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace Platform::Art {

// A finished picture: w x h pixels, rows top down, each 0xAARRGGBB with
// straight alpha (the layout of an ARGB8888 surface).
struct Pixels {
    int w = 0, h = 0;
    std::vector<uint32_t> argb;
    bool empty() const { return w <= 0 || h <= 0; }
};

// Straight (not premultiplied) colour, components 0..1.
struct Rgba {
    float r = 0, g = 0, b = 0, a = 0;
};

constexpr Rgba Hex(uint32_t rgb, float a = 1.f) {
    return {((rgb >> 16) & 0xff) / 255.f, ((rgb >> 8) & 0xff) / 255.f, (rgb & 0xff) / 255.f, a};
}
inline Rgba Lerp(Rgba a, Rgba b, float t) {
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t,
            a.a + (b.a - a.a) * t};
}
inline Rgba WithAlpha(Rgba c, float a) {
    c.a = a;
    return c;
}

// The length of (x, y): std::hypot guards against overflow, which pixel
// coordinates never come near, at several times the cost.
inline float Len(float x, float y) {
    return std::sqrt(x * x + y * y);
}

struct Pt {
    float x = 0, y = 0;
};

// Coverage values 0..1, e.g. a glyph run.
struct Mask {
    int w = 0, h = 0;
    std::vector<float> a;
    float At(int x, int y) const { return a[static_cast<size_t>(y) * w + x]; }
    Mask Rotated180() const;
    // Resampled to exactly w x h (area filter when shrinking).
    Mask Scaled(int w, int h) const;
    // Tight box around the ink; an empty mask when nothing is set.
    Mask Trimmed() const;
    // The mask grown by r pixels (a halo for outlines).
    Mask Dilated(float r) const;
};

using Sdf = std::function<float(float, float)>;
using Paint = std::function<Rgba(float, float)>;

class Raster {
  public:
    Raster(int w, int h);
    int Width() const { return w_; }
    int Height() const { return h_; }

    void Clear(Rgba c);
    // Fills the shape with one colour inside the box [x0, x1) x [y0, y1).
    void Fill(const Sdf& sdf, Rgba c, float x0, float y0, float x1, float y1);
    void Fill(const Sdf& sdf, Rgba c) { Fill(sdf, c, 0, 0, float(w_), float(h_)); }
    // Fills the shape with a colour per pixel.
    void FillPaint(const Sdf& sdf, const Paint& paint, float x0, float y0, float x1, float y1);
    void FillPaint(const Sdf& sdf, const Paint& paint) {
        FillPaint(sdf, paint, 0, 0, float(w_), float(h_));
    }
    // Draws coverage with its top-left corner at (x, y).
    void DrawMask(const Mask& m, int x, int y, Rgba c);
    // Source-over blend of one pixel.
    void Blend(int x, int y, Rgba c, float coverage) {
        if (x < 0 || y < 0 || x >= w_ || y >= h_) return;
        float a = std::clamp(c.a * coverage, 0.f, 1.f);
        if (a <= 0) return;
        float* p = &px_[(static_cast<size_t>(y) * w_ + x) * 4];
        float k = 1.f - a;
        p[0] = c.r * a + p[0] * k;
        p[1] = c.g * a + p[1] * k;
        p[2] = c.b * a + p[2] * k;
        p[3] = a + p[3] * k;
    }
    Rgba At(int x, int y) const {
        const float* p = &px_[(static_cast<size_t>(y) * w_ + x) * 4];
        if (p[3] <= 0) return {};
        return {p[0] / p[3], p[1] / p[3], p[2] / p[3], p[3]};
    }

    // The picture as 8-bit straight-alpha pixels.
    Pixels ToPixels() const;

  private:
    // Calls put(x, y, centreX, centreY, coverage) for each pixel of the box
    // the shape covers.
    template <class Put>
    void Cover(const Sdf& sdf, float x0, float y0, float x1, float y1, Put&& put);
    int w_, h_;
    std::vector<float> px_;  // premultiplied RGBA
};

// Shape builders. Coordinates are canvas pixels, y down.
namespace Shape {
Sdf Circle(float cx, float cy, float r);
Sdf Ellipse(float cx, float cy, float rx, float ry);
Sdf RoundBox(float cx, float cy, float halfW, float halfH, float radius);
Sdf Polygon(std::vector<Pt> pts);
Sdf Capsule(float ax, float ay, float bx, float by, float r);
Sdf Union(Sdf a, Sdf b);
Sdf SmoothUnion(Sdf a, Sdf b, float k);
Sdf Subtract(Sdf a, Sdf b);
Sdf Intersect(Sdf a, Sdf b);
// The outline of a shape, w pixels wide, centred on its edge.
Sdf Ring(Sdf a, float w);
Sdf Grow(Sdf a, float by);
// A shape defined in unit space (y up, about [-0.5, 0.5]) placed with its
// centre at (cx, cy), `size` pixels per unit, turned by `angle` radians.
Sdf Place(Sdf unit, float cx, float cy, float size, float angle = 0.f);
}  // namespace Shape

}  // namespace Platform::Art
