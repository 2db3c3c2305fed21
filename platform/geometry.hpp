#pragma once
// Small value types of the scene: points, rectangles and colours.
#include <cstdint>

namespace Platform {

struct Vec2 {
    float x = 0, y = 0;
    friend constexpr Vec2 operator+(Vec2 a, Vec2 b) { return {a.x + b.x, a.y + b.y}; }
    friend constexpr Vec2 operator-(Vec2 a, Vec2 b) { return {a.x - b.x, a.y - b.y}; }
    friend constexpr Vec2 operator*(Vec2 a, Vec2 b) { return {a.x * b.x, a.y * b.y}; }
    friend constexpr Vec2 operator*(Vec2 a, float s) { return {a.x * s, a.y * s}; }
    friend constexpr bool operator==(Vec2 a, Vec2 b) = default;
};

// A rectangle by its centre and full size. Scene rectangles are in canvas
// units with y up; overlay rectangles are in screen pixels with y down.
struct Rect {
    Vec2 center;
    Vec2 size;
    constexpr float Left() const { return center.x - size.x / 2; }
    constexpr float Right() const { return center.x + size.x / 2; }
    constexpr float Bottom() const { return center.y - size.y / 2; }
    constexpr float Top() const { return center.y + size.y / 2; }
    constexpr bool Contains(Vec2 p) const {
        return p.x >= Left() && p.x <= Right() && p.y >= Bottom() && p.y <= Top();
    }
    friend constexpr bool operator==(const Rect&, const Rect&) = default;
};

// Straight colour, components 0..1.
struct Color {
    float r = 1, g = 1, b = 1, a = 1;
    friend constexpr bool operator==(const Color&, const Color&) = default;
    static constexpr Color White() { return {1, 1, 1, 1}; }
    static constexpr Color Black() { return {0, 0, 0, 1}; }
    static constexpr Color Clear() { return {0, 0, 0, 0}; }
    static constexpr Color Rgb(uint32_t rgb, float a = 1.f) {
        return {((rgb >> 16) & 0xff) / 255.f, ((rgb >> 8) & 0xff) / 255.f, (rgb & 0xff) / 255.f, a};
    }
};

// The reference canvas every layout is built on.
inline constexpr Vec2 kReferenceCanvas{1920, 1080};

}  // namespace Platform
