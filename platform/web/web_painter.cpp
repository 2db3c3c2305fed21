/*
 * Turns the scene's draw list into calls on the page through the Js bridge. Paint brackets the
 * items with BeginFrame and EndFrame, and DrawItem maps each rectangle through the Viewport, then
 * layers image, control parts and text on it. Pictures go through Sprite, which rasterizes and
 * uploads on first use and answers from its map afterwards, so later draws pass just an id.
 * WarmNext fills the same map ahead of need. Overlay labels follow EndFrame and keep their own
 * coordinates, untouched by the viewport.
 */
#include "platform/web/web_painter.hpp"

#include <algorithm>
#include <cmath>

#include "platform/context.hpp"
#include "platform/overlay.hpp"
#include "platform/scene.hpp"
#include "platform/web/js_bridge.hpp"

namespace Platform::Web {

namespace {

constexpr int kBlend = 0, kAdd = 1;

// Alpha has its own factor and stays as it is by default, so a pressed look (0.8) darkens without
// turning translucent.
Color Scaled(Color c, float k, float alphaK = 1.f) {
    return {c.r * k, c.g * k, c.b * k, c.a * alphaK};
}

bool IsCard(const std::string& sprite) {
    return sprite.starts_with("Cards/");
}

int StyleBits(const Text& t) {
    return (t.bold() ? 1 : 0) | (t.italic() ? 2 : 0);
}

void Fill(const float d[4], Color c, int mode = kBlend) {
    Js::FillRect(d[0], d[1], d[2], d[3], c.r, c.g, c.b, c.a, mode);
}

}  // namespace

Viewport Viewport::Fit(int w, int h) {
    Viewport v;
    // At least one pixel each way keeps the scale above zero, which ToCanvas divides by.
    v.outW = std::max(w, 1);
    v.outH = std::max(h, 1);
    // The smaller ratio fits both ways and the rest becomes bars: 1600 x 1200 gives min(0.833,
    // 1.111) = 0.833, a picture 900 high and y = 150.
    v.scale = std::min(v.outW / kReferenceCanvas.x, v.outH / kReferenceCanvas.y);
    v.x = (v.outW - kReferenceCanvas.x * v.scale) / 2;
    v.y = (v.outH - kReferenceCanvas.y * v.scale) / 2;
    return v;
}

void Viewport::ToScreen(const Rect& r, float out[4]) const {
    // The canvas has its origin in the centre with y up, the output at the top left with y down:
    // left -960 and top 540 land on the viewport's own corner.
    out[0] = x + (r.Left() + kReferenceCanvas.x / 2) * scale;
    out[1] = y + (kReferenceCanvas.y / 2 - r.Top()) * scale;
    out[2] = r.size.x * scale;
    out[3] = r.size.y * scale;
}

// The inverse of ToScreen for a point. Points on the bars are not clamped; they come out beyond
// half the canvas size.
Vec2 Viewport::ToCanvas(float sx, float sy) const {
    return {(sx - x) / scale - kReferenceCanvas.x / 2, kReferenceCanvas.y / 2 - (sy - y) / scale};
}

// The pointer stays good while more sprites are added, because std::map does not move its entries.
const WebPainter::Uploaded* WebPainter::Sprite(const std::string& name) {
    if (auto it = sprites_.find(name); it != sprites_.end()) return &it->second;
    // A name that failed once is remembered, so it is neither drawn nor logged again on each
    // frame.
    if (name.empty() || missing_.count(name)) return nullptr;
    // Drawn once and handed over: the page keeps the picture, we keep its size.
    Art::Sprite s = Art::Artwork::Knows(name) ? art_.Draw(name) : Art::Sprite{};
    if (s.pixels.empty()) {
        missing_[name] = true;
        Log("Artwork: no picture for sprite \"" + name + "\"");
        return nullptr;
    }
    // Repacks ARGB words into R, G, B, A bytes: 0x80FF4020 becomes FF 40 20 80. The buffer is a
    // member so its storage can serve the next upload.
    rgba_.resize(s.pixels.argb.size() * 4);
    for (size_t i = 0; i < s.pixels.argb.size(); ++i) {
        const uint32_t p = s.pixels.argb[i];
        rgba_[i * 4 + 0] = uint8_t(p >> 16);
        rgba_[i * 4 + 1] = uint8_t(p >> 8);
        rgba_[i * 4 + 2] = uint8_t(p);
        rgba_[i * 4 + 3] = uint8_t(p >> 24);
    }
    Uploaded u;
    // The count before insertion gives ids 0, 1, 2 and so on; they stay unique because entries are
    // not erased from the map.
    u.id = int(sprites_.size());
    u.w = s.pixels.w;
    u.h = s.pixels.h;
    for (int i = 0; i < 4; ++i) u.border[i] = s.border[i];
    u.scale = s.scale;
    Js::UploadSprite(u.id, rgba_.data(), u.w, u.h);
    return &sprites_.emplace(name, u).first->second;
}

bool WebPainter::WarmNext() {
    const auto& names = Art::Artwork::Names();
    while (warmed_ < names.size() && sprites_.count(names[warmed_])) ++warmed_;
    if (warmed_ >= names.size()) return false;
    // The index moves on even when the sprite has no picture, so one failure cannot hold up the
    // rest.
    Sprite(names[warmed_++]);
    return warmed_ < names.size();
}

void WebPainter::Paint(const Scene& scene, const GuiOverlay& overlay, const Viewport& view,
                       const Node* hovered, const Node* pressed) {
    Js::BeginFrame(view.x, view.y, kReferenceCanvas.x * view.scale,
                   kReferenceCanvas.y * view.scale);
    scene.CollectDrawList(items_);
    // List order is paint order: later items cover earlier ones.
    for (const auto& item : items_) DrawItem(item, view, hovered, pressed);
    Js::EndFrame();
    for (const GuiLabel& l : overlay.labels()) {
        if (l.text.empty()) continue;
        Js::DrawLabel(l.text.c_str(), l.x, l.y, l.w, l.fontSize > 0 ? l.fontSize : 16, l.color.r,
                      l.color.g, l.color.b, l.color.a);
    }
}

// The same looks as the desktop's painter: a disabled control dimmed, a
// pressed one darker, a card lifted by its shadow.
void WebPainter::DrawItem(const Platform::DrawItem& item, const Viewport& view,
                          const Node* hoveredNode, const Node* pressedNode) {
    // The node is used unchecked, so an item in the draw list must carry one.
    const Node& node = *item.node;
    float dst[4];
    view.ToScreen(item.rect, dst);
    // Output pixels per canvas unit for this node; fonts, padding and borders are sized by it. The
    // absolute value keeps it positive for a node flipped vertically.
    const float pxPerUnit = view.scale * std::abs(item.scale.y);
    if (dst[2] < 0.5f || dst[3] < 0.5f) return;

    const Button* button = node.Get<Button>();
    const Toggle* toggle = node.Get<Toggle>();
    const Slider* slider = node.Get<Slider>();
    const InputField* field = node.Get<InputField>();
    // The first control found in this order decides the state; with none of the four the last cast
    // passes the null on.
    const Selectable* control = button   ? static_cast<const Selectable*>(button)
                                : toggle ? static_cast<const Selectable*>(toggle)
                                : slider ? static_cast<const Selectable*>(slider)
                                         : static_cast<const Selectable*>(field);
    // Each state builds on the one before. Pressed needs hovered, so a control held down looks
    // released while the pointer is off it.
    const bool live = control && control->enabled();
    const bool disabled = live && !control->interactable();
    const bool hovered = live && !disabled && hoveredNode == &node;
    const bool pressed = hovered && pressedNode == &node;
    // Hover has no tint here; it is a second, additive pass over the finished picture.
    auto stateTint = [&](Color c) {
        if (disabled) return Scaled(c, 0.62f, 0.6f);
        if (pressed) return Scaled(c, 0.8f);
        return c;
    };

    const Image* image = node.Get<Image>();
    if (image && image->enabled()) {
        // An image on a slider or input field keeps its plain colour; the state shows on the parts
        // drawn further down.
        Color tint = (button || toggle) ? stateTint(image->color()) : image->color();
        // A card faded to half or less loses its shadow. For a 100 x 200 card at one pixel per
        // unit the shadow is 114 x 220, centred and then shifted 1.2 right and 3 down.
        if (IsCard(image->sprite()) && image->color().a > 0.5f) {
            const float off = 3.f * pxPerUnit;
            const float shadow[4] = {dst[0] - dst[2] * 0.07f + off * 0.4f,
                                     dst[1] - dst[3] * 0.05f + off, dst[2] * 1.14f, dst[3] * 1.1f};
            DrawSprite("UI/shadow_card", shadow, {1, 1, 1, image->color().a}, false, 1, kBlend);
        }
        DrawImage(*image, dst, tint, pxPerUnit, kBlend);
        if (hovered && !pressed && (button || toggle) && image->color().a > 0.05f) {
            // Hover: the same picture added on top, faintly.
            DrawImage(*image, dst, {1, 1, 1, image->sprite().empty() ? 0.12f : 0.16f}, pxPerUnit,
                      kAdd);
        }
    } else if (button && button->enabled()) {
        // Stock look for a button with no image, or with one that is disabled.
        DrawSprite("UI/button", dst, stateTint(Color::White()), true, pxPerUnit, kBlend);
        if (hovered && !pressed)
            DrawSprite("UI/button", dst, {1, 1, 1, 0.16f}, true, pxPerUnit, kAdd);
    }

    if (toggle && toggle->enabled() && !image) {
        const float side = std::min(dst[2], dst[3]);
        // A square as large as the rectangle allows, at its left edge and centred vertically.
        const float box[4] = {dst[0], dst[1] + (dst[3] - side) / 2, side, side};
        // With a graphic node, that node is switched on and off by the Toggle itself, so the box
        // stays plain to avoid a second mark.
        const bool showOn = toggle->isOn() && !toggle->graphic();
        DrawSprite(showOn ? "UI/toggle_on" : "UI/toggle_off", box, stateTint(Color::White()), false,
                   1, kBlend);
    }

    if (slider && slider->enabled()) {
        const float t = std::clamp(slider->normalizedValue(), 0.f, 1.f);
        const float trackH = std::min(dst[3], 22.f * pxPerUnit);
        const float track[4] = {dst[0], dst[1] + (dst[3] - trackH) / 2, dst[2], trackH};
        const Color tint = stateTint(Color::White());
        DrawSprite("UI/slider_track", track, tint, true, pxPerUnit, kBlend);
        // The fill is at least as long as it is high: on a track 300 x 22 a value of zero still
        // shows 22 pixels.
        const float fill[4] = {track[0], track[1], std::max(track[3], track[2] * t), track[3]};
        DrawSprite("UI/slider_fill", fill, tint, true, pxPerUnit, kBlend);
        const float knob = std::min(dst[3], 52.f * pxPerUnit);
        // The knob's centre follows the value, so it overhangs by half at the ends: width 300 and
        // knob 52 at t = 1 span 274 to 326.
        const float k[4] = {dst[0] + dst[2] * t - knob / 2, dst[1] + (dst[3] - knob) / 2, knob,
                            knob};
        DrawSprite("UI/slider_knob", k, tint, false, 1, kBlend);
    }

    const bool focused = field && field->isFocused();
    if (field && field->enabled()) {
        if (!image) DrawSprite("UI/field", dst, stateTint(Color::White()), true, pxPerUnit, kBlend);
        if (focused) {
            // The ring lies outside the field and stays visible at small scales. Top and bottom
            // bars take the corners, the side bars just the height between, so they meet without
            // overlapping.
            const float r = std::max(1.5f, 3.f * pxPerUnit);
            const Color ring = Color::Rgb(0xE9C45A);
            const float top[4] = {dst[0] - r, dst[1] - r, dst[2] + 2 * r, r};
            const float bottom[4] = {dst[0] - r, dst[1] + dst[3], dst[2] + 2 * r, r};
            const float left[4] = {dst[0] - r, dst[1], r, dst[3]};
            const float right[4] = {dst[0] + dst[2], dst[1], r, dst[3]};
            for (const float* e : {top, bottom, left, right}) Fill(e, ring);
        }
    }

    const Text* text = node.Get<Text>();
    if (text && text->enabled() && text->color().a > 0.001f) {
        float area[4] = {dst[0], dst[1], dst[2], dst[3]};
        if (field) {
            // Capped at a quarter of the width so that at least half remains for text: a field 40
            // wide is padded by 10, not 14.
            const float pad = std::min(area[2] / 4, 14.f * pxPerUnit);
            area[0] += pad;
            area[2] -= 2 * pad;
        }
        const int px = int(std::lround(text->fontSize() * pxPerUnit));
        if (px >= 3 && area[2] >= 1) {
            // The anchor's number holds both directions, column in the remainder and row in the
            // quotient: 5 is column 2, row 1. Reordering the enum would break this.
            const int a = int(text->alignment());
            // Zero means no best fit, so a real minimum is kept at 1 or more.
            const int fitMin =
                text->bestFit() ? std::max(1, int(std::lround(text->bestFitMin() * pxPerUnit))) : 0;
            const Color c = text->color();
            Js::DrawText(text->text().c_str(), area[0], area[1], area[2], area[3], px,
                         StyleBits(*text), a % 3, a / 3, fitMin, c.r, c.g, c.b, c.a, focused);
        }
    }
}

void WebPainter::DrawImage(const Image& image, const float dstIn[4], Color tint, float pxPerUnit,
                           int mode) {
    if (tint.a <= 0.001f) return;
    float dst[4] = {dstIn[0], dstIn[1], dstIn[2], dstIn[3]};
    const bool filled = image.type() == ImageType::Filled;
    const float f = std::clamp(image.fillAmount(), 0.f, 1.f);
    if (filled && f <= 0) return;
    const Uploaded* s = image.sprite().empty() ? nullptr : Sprite(image.sprite());
    // An image without a sprite name is a plain colour, but a name without a picture draws nothing
    // rather than a solid block.
    if (!image.sprite().empty() && !s) return;
    if (s && image.preserveAspect()) {
        // Shrinks the longer side and centres: a 100 x 200 sprite in a 300 x 200 box becomes 100
        // wide, moved right by 100.
        const float aspect = float(s->w) / float(s->h);
        if (dst[2] / dst[3] > aspect) {
            const float w = dst[3] * aspect;
            dst[0] += (dst[2] - w) / 2;
            dst[2] = w;
        } else {
            const float h = dst[2] / aspect;
            dst[1] += (dst[3] - h) / 2;
            dst[3] = h;
        }
    }
    if (!filled) {
        if (!s) return Fill(dst, tint, mode);
        const bool border = s->border[0] || s->border[1] || s->border[2] || s->border[3];
        return DrawSprite(image.sprite(), dst, tint, border, pxPerUnit, mode);
    }
    if (image.fillMethod() == FillMethod::Radial360) {
        // The whole rectangle goes over with the fraction, and id -1 stands for a plain colour.
        Js::DrawRadial(s ? s->id : -1, dst[0], dst[1], dst[2], dst[3], f, tint.r, tint.g, tint.b,
                       tint.a, mode);
        return;
    }
    const bool horizontal = image.fillMethod() == FillMethod::Horizontal;
    float d[4] = {dst[0], dst[1], dst[2], dst[3]};
    // Source and target are cut by the same fraction, so the picture is revealed, not squeezed.
    float src[4] = {0, 0, s ? float(s->w) : 0, s ? float(s->h) : 0};
    if (horizontal) {
        d[2] = dst[2] * f;
        src[2] *= f;
    } else {
        // Filled from the bottom up.
        d[3] = dst[3] * f;
        // The top edge moves down as the height shrinks: height 200 at 0.25 leaves 50, starting
        // 150 lower. An 80 pixel sprite then gives its last 20 rows.
        d[1] = dst[1] + dst[3] - d[3];
        src[3] *= f;
        if (s) src[1] = float(s->h) - src[3];
    }
    if (!s) return Fill(d, tint, mode);
    // A very small fill still samples at least one source pixel each way.
    Js::DrawSpritePart(s->id, src[0], src[1], std::max(src[2], 1.f), std::max(src[3], 1.f), d[0],
                       d[1], d[2], d[3], tint.r, tint.g, tint.b, tint.a, mode);
}

// Slicing is a request: a sprite without borders is stretched whole, which the null slices
// argument tells the page.
void WebPainter::DrawSprite(const std::string& name, const float dst[4], Color tint, bool sliced,
                            float unitScale, int mode) {
    const Uploaded* s = Sprite(name);
    if (!s || tint.a <= 0.001f) return;
    const bool border = s->border[0] || s->border[1] || s->border[2] || s->border[3];
    if (!(sliced && border)) {
        Js::DrawSprite(s->id, dst[0], dst[1], dst[2], dst[3], tint.r, tint.g, tint.b, tint.a, mode,
                       nullptr);
        return;
    }
    // Nine slices: corners keep their size, edges stretch one way, the
    // middle both; borders shrink together when the target is too small.
    const float k = unitScale / s->scale;
    float l = s->border[0] * k, t = s->border[1] * k, r = s->border[2] * k, b = s->border[3] * k;
    // Borders of 20 + 20 in a width of 30 give 0.75, applied to all four sides. The small floor
    // avoids dividing by zero when a pair of borders is zero.
    const float fit =
        std::min({1.f, dst[2] / std::max(l + r, 1e-3f), dst[3] / std::max(t + b, 1e-3f)});
    // The first four cut the source in sprite pixels, the last four size the same borders in the
    // output.
    const float slices[8] = {float(s->border[0]),
                             float(s->border[1]),
                             float(s->border[2]),
                             float(s->border[3]),
                             l * fit,
                             t * fit,
                             r * fit,
                             b * fit};
    Js::DrawSprite(s->id, dst[0], dst[1], dst[2], dst[3], tint.r, tint.g, tint.b, tint.a, mode,
                   slices);
}

}  // namespace Platform::Web
