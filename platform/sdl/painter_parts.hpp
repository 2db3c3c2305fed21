#pragma once
// What the painter's files share: the canvas's colours, rounding to whole
// pixels and bytes, rectangles, and how a control looks this frame.
#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "platform/scene.hpp"
#include "platform/sdl/fonts.hpp"
#include "platform/sdl/painter.hpp"

namespace Platform::Sdl::PaintKit {

inline constexpr Color kLetterbox = Color::Rgb(0x06140B);
inline constexpr Color kCanvasBase = Color::Rgb(0x1A5E34);

inline Uint8 To8(float v) {
    return Uint8(std::lround(std::clamp(v, 0.f, 1.f) * 255.f));
}

inline Color Scaled(Color c, float k, float alphaK = 1.f) {
    return {c.r * k, c.g * k, c.b * k, c.a * alphaK};
}

inline SDL_Rect Outer(SDL_FRect r, float pad) {
    const int x0 = int(std::floor(r.x - pad)), y0 = int(std::floor(r.y - pad));
    const int x1 = int(std::ceil(r.x + r.w + pad)), y1 = int(std::ceil(r.y + r.h + pad));
    return {x0, y0, x1 - x0, y1 - y0};
}

inline SDL_Rect Union(const SDL_Rect& a, const SDL_Rect& b) {
    SDL_Rect u;
    SDL_UnionRect(&a, &b, &u);
    return u;
}

inline long long Area(const SDL_Rect& r) {
    return (long long)r.w * r.h;
}

// The rectangle a card's shadow takes round the card.
inline SDL_FRect ShadowRect(SDL_FRect dst, float pxPerUnit) {
    const float off = 3.f * pxPerUnit;
    return {dst.x - dst.w * 0.07f + off * 0.4f, dst.y - dst.h * 0.05f + off, dst.w * 1.14f,
            dst.h * 1.1f};
}

// Whole output pixels for a picture drawn one to one.
inline SDL_FRect Snapped(SDL_FRect d) {
    const float x0 = std::round(d.x), y0 = std::round(d.y);
    return {x0, y0, std::round(d.x + d.w) - x0, std::round(d.y + d.h) - y0};
}

inline bool IsCard(const std::string& sprite) {
    return sprite.starts_with("Cards/");
}

inline TextAlignX AlignX(TextAnchor a) {
    return static_cast<TextAlignX>(static_cast<int>(a) % 3);
}
inline int AlignRow(TextAnchor a) {
    return static_cast<int>(a) / 3;
}

inline FontStyle StyleOf(const Text& t) {
    return t.bold() && t.italic() ? FontStyle::BoldItalic
           : t.bold()             ? FontStyle::Bold
           : t.italic()           ? FontStyle::Italic
                                  : FontStyle::Regular;
}

// The canvas's pixels in the output: nothing of the scene spills into the bars.
inline SDL_Rect CanvasClip(const Viewport& view) {
    return {int(std::floor(view.x)), int(std::floor(view.y)),
            int(std::ceil(kReferenceCanvas.x * view.scale)),
            int(std::ceil(kReferenceCanvas.y * view.scale))};
}

// How a control looks this frame: what the measuring pass (which decides what
// to repaint) and the drawing pass must agree on.
struct ControlLook {
    bool live = false, disabled = false, hovered = false, pressed = false;
};

ControlLook LookOf(const Node& node, const Button* button, const Toggle* toggle,
                   const Slider* slider, const InputField* field, const PaintState& state);

}  // namespace Platform::Sdl::PaintKit
