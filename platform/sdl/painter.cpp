#include "platform/sdl/painter.hpp"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "platform/overlay.hpp"
#include "platform/scene.hpp"
#include "platform/sdl/artwork.hpp"

namespace Platform::Sdl {

namespace {

constexpr Color kLetterbox = Color::Rgb(0x06140B);
constexpr Color kCanvasBase = Color::Rgb(0x1A5E34);

Uint8 To8(float v) {
    return Uint8(std::lround(std::clamp(v, 0.f, 1.f) * 255.f));
}

Color Scaled(Color c, float k, float alphaK = 1.f) {
    return {c.r * k, c.g * k, c.b * k, c.a * alphaK};
}

// Half the size, averaged with alpha weighting so edges do not darken.
SurfacePtr HalfSize(SDL_Surface* src) {
    const int w = std::max(1, src->w / 2), h = std::max(1, src->h / 2);
    SurfacePtr out(SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888));
    if (!out) return out;
    SDL_LockSurface(src);
    SDL_LockSurface(out.get());
    auto px = [&](int x, int y) {
        x = std::min(x, src->w - 1);
        y = std::min(y, src->h - 1);
        return reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(src->pixels) +
                                                 y * src->pitch)[x];
    };
    for (int y = 0; y < h; ++y) {
        auto* row =
            reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(out->pixels) + y * out->pitch);
        for (int x = 0; x < w; ++x) {
            uint32_t a = 0, r = 0, g = 0, b = 0;
            for (int k = 0; k < 4; ++k) {
                uint32_t p = px(2 * x + (k & 1), 2 * y + (k >> 1));
                uint32_t pa = p >> 24;
                a += pa;
                r += ((p >> 16) & 0xFF) * pa;
                g += ((p >> 8) & 0xFF) * pa;
                b += (p & 0xFF) * pa;
            }
            row[x] = a == 0 ? 0u : ((a / 4) << 24) | ((r / a) << 16) | ((g / a) << 8) | (b / a);
        }
    }
    SDL_UnlockSurface(out.get());
    SDL_UnlockSurface(src);
    return out;
}

bool IsCard(const std::string& sprite) {
    return sprite.starts_with("Cards/");
}

TextAlignX AlignX(TextAnchor a) {
    return static_cast<TextAlignX>(static_cast<int>(a) % 3);
}
int AlignRow(TextAnchor a) {
    return static_cast<int>(a) / 3;
}

FontStyle StyleOf(const Text& t) {
    return t.bold() && t.italic() ? FontStyle::BoldItalic
           : t.bold()             ? FontStyle::Bold
           : t.italic()           ? FontStyle::Italic
                                  : FontStyle::Regular;
}

}  // namespace

Viewport Viewport::Fit(int w, int h) {
    Viewport v;
    v.outW = std::max(w, 1);
    v.outH = std::max(h, 1);
    v.scale = std::min(v.outW / kReferenceCanvas.x, v.outH / kReferenceCanvas.y);
    v.x = (v.outW - kReferenceCanvas.x * v.scale) / 2;
    v.y = (v.outH - kReferenceCanvas.y * v.scale) / 2;
    return v;
}

SDL_FRect Viewport::ToScreen(const Rect& r) const {
    return {x + (r.Left() + kReferenceCanvas.x / 2) * scale,
            y + (kReferenceCanvas.y / 2 - r.Top()) * scale, r.size.x * scale, r.size.y * scale};
}

Vec2 Viewport::ToCanvas(float sx, float sy) const {
    return {(sx - x) / scale - kReferenceCanvas.x / 2, kReferenceCanvas.y / 2 - (sy - y) / scale};
}

ScenePainter::ScenePainter(SDL_Renderer* renderer, Fonts& fonts, Artwork& artwork)
    : renderer_(renderer), fonts_(fonts), artwork_(artwork), text_(renderer, fonts, 768) {}

ScenePainter::~ScenePainter() {
    for (auto& [key, tex] : sprites_)
        if (tex.texture) SDL_DestroyTexture(tex.texture);
}

ScenePainter::Tex ScenePainter::SpriteTexture(const std::string& name, const Sprite& sprite,
                                              float targetW) {
    int level = 0;
    float w = float(sprite.surface->w);
    while (level < 3 && w / 2 >= targetW && w >= 16) {
        w /= 2;
        ++level;
    }
    auto key = std::make_pair(name, level);
    auto it = sprites_.find(key);
    if (it != sprites_.end()) return it->second;
    Tex t;
    SurfacePtr scaled;
    SDL_Surface* src = sprite.surface.get();
    for (int i = 0; i < level; ++i) {
        scaled = HalfSize(src);
        if (!scaled) break;
        src = scaled.get();
    }
    t.texture = SDL_CreateTextureFromSurface(renderer_, src);
    if (t.texture) {
        SDL_SetTextureBlendMode(t.texture, SDL_BLENDMODE_BLEND);
        SDL_SetTextureScaleMode(t.texture, SDL_ScaleModeLinear);
        t.w = src->w;
        t.h = src->h;
    }
    sprites_.emplace(key, t);
    return t;
}

void ScenePainter::FillRect(SDL_FRect r, Color c, SDL_BlendMode mode) {
    SDL_SetRenderDrawBlendMode(renderer_, mode);
    SDL_SetRenderDrawColor(renderer_, To8(c.r), To8(c.g), To8(c.b), To8(c.a));
    SDL_RenderFillRectF(renderer_, &r);
}

void ScenePainter::Paint(const Scene& scene, const GuiOverlay& overlay, const Viewport& view,
                         const PaintState& state) {
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(renderer_, To8(kLetterbox.r), To8(kLetterbox.g), To8(kLetterbox.b), 255);
    SDL_RenderClear(renderer_);
    FillRect({view.x, view.y, kReferenceCanvas.x * view.scale, kReferenceCanvas.y * view.scale},
             kCanvasBase);
    // Nothing of the scene spills into the bars.
    SDL_Rect clip{int(std::floor(view.x)), int(std::floor(view.y)),
                  int(std::ceil(kReferenceCanvas.x * view.scale)),
                  int(std::ceil(kReferenceCanvas.y * view.scale))};
    SDL_RenderSetClipRect(renderer_, &clip);
    std::vector<Platform::DrawItem> items;
    scene.CollectDrawList(items);
    for (const auto& item : items) DrawItem(item, view, state);
    SDL_RenderSetClipRect(renderer_, nullptr);
    DrawOverlay(overlay);
}

void ScenePainter::DrawItem(const Platform::DrawItem& item, const Viewport& view,
                            const PaintState& state) {
    const Node& node = *item.node;
    SDL_FRect dst = view.ToScreen(item.rect);
    const float pxPerUnit = view.scale * std::abs(item.scale.y);
    if (dst.w < 0.5f || dst.h < 0.5f) return;

    const Button* button = node.Get<Button>();
    const Toggle* toggle = node.Get<Toggle>();
    const Slider* slider = node.Get<Slider>();
    const InputField* field = node.Get<InputField>();
    const Selectable* control = button   ? static_cast<const Selectable*>(button)
                                : toggle ? static_cast<const Selectable*>(toggle)
                                : slider ? static_cast<const Selectable*>(slider)
                                         : static_cast<const Selectable*>(field);
    const bool live = control && control->enabled();
    const bool disabled = live && !control->interactable();
    const bool hovered = live && !disabled && state.hovered == &node;
    const bool pressed = hovered && state.pressed == &node;
    auto stateTint = [&](Color c) {
        if (disabled) return Scaled(c, 0.62f, 0.6f);
        if (pressed) return Scaled(c, 0.8f);
        return c;
    };

    const Image* image = node.Get<Image>();
    if (image && image->enabled()) {
        Color tint = (button || toggle) ? stateTint(image->color()) : image->color();
        if (IsCard(image->sprite()) && image->color().a > 0.5f) {
            // A soft shadow lifts cards off the table.
            const float off = 3.f * pxPerUnit;
            SDL_FRect sh{dst.x - dst.w * 0.07f + off * 0.4f, dst.y - dst.h * 0.05f + off,
                         dst.w * 1.14f, dst.h * 1.1f};
            DrawSprite("UI/shadow_card", sh, {1, 1, 1, image->color().a}, false);
        }
        DrawImage(*image, dst, tint, pxPerUnit);
        if (hovered && !pressed && (button || toggle) && image->color().a > 0.05f) {
            // Hover: the same picture added on top, faintly.
            DrawImage(*image, dst, {1, 1, 1, image->sprite().empty() ? 0.12f : 0.16f}, pxPerUnit,
                      SDL_BLENDMODE_ADD);
        }
    } else if (button && button->enabled()) {
        // A button without a picture of its own still looks like one.
        DrawSprite("UI/button", dst, stateTint(Color::White()), true, pxPerUnit);
        if (hovered && !pressed)
            DrawSprite("UI/button", dst, {1, 1, 1, 0.16f}, true, pxPerUnit, SDL_BLENDMODE_ADD);
    }

    if (toggle && toggle->enabled() && !image) {
        const float side = std::min(dst.w, dst.h);
        SDL_FRect box{dst.x, dst.y + (dst.h - side) / 2, side, side};
        const bool showOn = toggle->isOn() && !toggle->graphic();
        DrawSprite(showOn ? "UI/toggle_on" : "UI/toggle_off", box, stateTint(Color::White()),
                   false);
        if (hovered && !pressed)
            DrawSprite(showOn ? "UI/toggle_on" : "UI/toggle_off", box, {1, 1, 1, 0.16f}, false, 1,
                       SDL_BLENDMODE_ADD);
    }

    if (slider && slider->enabled()) {
        const float t = std::clamp(slider->normalizedValue(), 0.f, 1.f);
        const float trackH = std::min(dst.h, 22.f * pxPerUnit);
        SDL_FRect track{dst.x, dst.y + (dst.h - trackH) / 2, dst.w, trackH};
        Color tint = stateTint(Color::White());
        DrawSprite("UI/slider_track", track, tint, true, pxPerUnit);
        SDL_FRect fill = track;
        fill.w = std::max(track.h, track.w * t);
        DrawSprite("UI/slider_fill", fill, tint, true, pxPerUnit);
        const float knob = std::min(dst.h, 52.f * pxPerUnit);
        SDL_FRect k{dst.x + dst.w * t - knob / 2, dst.y + (dst.h - knob) / 2, knob, knob};
        DrawSprite("UI/slider_knob", k, tint, false);
        if (hovered || pressed)
            DrawSprite("UI/circle", {k.x - 3, k.y - 3, k.w + 6, k.h + 6}, {1, 1, 1, 0.18f}, false);
    }

    const bool focused = field && field->isFocused();
    if (field && field->enabled()) {
        if (!image) DrawSprite("UI/field", dst, stateTint(Color::White()), true, pxPerUnit);
        if (focused) {
            // A gold ring round the field being typed into.
            const float r = std::max(1.5f, 3.f * pxPerUnit);
            Color ring = Color::Rgb(0xE9C45A);
            FillRect({dst.x - r, dst.y - r, dst.w + 2 * r, r}, ring);
            FillRect({dst.x - r, dst.y + dst.h, dst.w + 2 * r, r}, ring);
            FillRect({dst.x - r, dst.y, r, dst.h}, ring);
            FillRect({dst.x + dst.w, dst.y, r, dst.h}, ring);
        }
    }

    const Text* text = node.Get<Text>();
    if (text && text->enabled()) {
        SDL_FRect area = dst;
        if (field) {
            // Keep typed text off the field's rounded edge.
            const float pad = std::min(area.w / 4, 14.f * pxPerUnit);
            area.x += pad;
            area.w -= 2 * pad;
        }
        DrawText(*text, area, pxPerUnit, focused && state.caretVisible);
    }
}

void ScenePainter::DrawImage(const Image& image, SDL_FRect dst, Color tint, float pxPerUnit,
                             SDL_BlendMode mode) {
    if (tint.a <= 0.001f) return;
    if (image.sprite().empty()) {
        if (image.type() == ImageType::Filled)
            DrawFilled(nullptr, 0, 0, dst, image, tint);
        else
            FillRect(dst, tint);
        return;
    }
    const Sprite* sprite = artwork_.Get(image.sprite());
    if (!sprite || !sprite->surface) return;
    if (image.preserveAspect()) {
        const float aspect = float(sprite->surface->w) / float(sprite->surface->h);
        if (dst.w / dst.h > aspect) {
            float w = dst.h * aspect;
            dst.x += (dst.w - w) / 2;
            dst.w = w;
        } else {
            float h = dst.w / aspect;
            dst.y += (dst.h - h) / 2;
            dst.h = h;
        }
    }
    const bool hasBorder =
        sprite->border[0] || sprite->border[1] || sprite->border[2] || sprite->border[3];
    if (image.type() == ImageType::Filled) {
        Tex t = SpriteTexture(image.sprite(), *sprite, dst.w);
        DrawFilled(t.texture, t.w, t.h, dst, image, tint, mode);
        return;
    }
    DrawSprite(image.sprite(), dst, tint, hasBorder, pxPerUnit, mode);
}

void ScenePainter::DrawSprite(const std::string& name, SDL_FRect dst, Color tint, bool sliced,
                              float unitScale, SDL_BlendMode mode) {
    const Sprite* sprite = artwork_.Get(name);
    if (!sprite || !sprite->surface) return;
    const bool hasBorder =
        sprite->border[0] || sprite->border[1] || sprite->border[2] || sprite->border[3];
    Tex t = SpriteTexture(name, *sprite, (sliced && hasBorder) ? 1e9f : dst.w);
    if (!t.texture) return;
    SDL_SetTextureColorMod(t.texture, To8(tint.r), To8(tint.g), To8(tint.b));
    SDL_SetTextureAlphaMod(t.texture, To8(tint.a));
    SDL_SetTextureBlendMode(t.texture, mode);
    if (!(sliced && hasBorder)) {
        SDL_RenderCopyF(renderer_, t.texture, nullptr, &dst);
        SDL_SetTextureBlendMode(t.texture, SDL_BLENDMODE_BLEND);
        return;
    }
    // Nine slices: corners keep their size, edges stretch one way, the
    // middle both. Borders shrink together when the target is too small.
    const float k = unitScale / sprite->scale;
    float l = sprite->border[0] * k, tp = sprite->border[1] * k, r = sprite->border[2] * k,
          b = sprite->border[3] * k;
    const float fitX = std::min(1.f, dst.w / std::max(l + r, 1e-3f));
    const float fitY = std::min(1.f, dst.h / std::max(tp + b, 1e-3f));
    const float fit = std::min(fitX, fitY);
    l *= fit, r *= fit, tp *= fit, b *= fit;
    const int sl = sprite->border[0], st = sprite->border[1], sr = sprite->border[2],
              sb = sprite->border[3];
    // Whole pixels, so neighbouring slices neither overlap nor leave a gap.
    const float xs[4] = {std::round(dst.x), std::round(dst.x + l), std::round(dst.x + dst.w - r),
                         std::round(dst.x + dst.w)};
    const float ys[4] = {std::round(dst.y), std::round(dst.y + tp), std::round(dst.y + dst.h - b),
                         std::round(dst.y + dst.h)};
    const int us[4] = {0, sl, t.w - sr, t.w};
    const int vs[4] = {0, st, t.h - sb, t.h};
    for (int j = 0; j < 3; ++j)
        for (int i = 0; i < 3; ++i) {
            SDL_Rect s{us[i], vs[j], us[i + 1] - us[i], vs[j + 1] - vs[j]};
            SDL_FRect d{xs[i], ys[j], xs[i + 1] - xs[i], ys[j + 1] - ys[j]};
            if (s.w <= 0 || s.h <= 0 || d.w <= 0 || d.h <= 0) continue;
            SDL_RenderCopyF(renderer_, t.texture, &s, &d);
        }
    SDL_SetTextureBlendMode(t.texture, SDL_BLENDMODE_BLEND);
}

void ScenePainter::DrawFilled(SDL_Texture* tex, int texW, int texH, SDL_FRect dst,
                              const Image& image, Color tint, SDL_BlendMode mode) {
    const float f = std::clamp(image.fillAmount(), 0.f, 1.f);
    if (f <= 0) return;
    if (image.fillMethod() == FillMethod::Horizontal ||
        image.fillMethod() == FillMethod::Vertical) {
        const bool horizontal = image.fillMethod() == FillMethod::Horizontal;
        SDL_FRect d = dst;
        SDL_Rect s{0, 0, texW, texH};
        if (horizontal) {
            d.w = dst.w * f;
            s.w = std::max(1, int(std::lround(texW * f)));
        } else {
            // Filled from the bottom up.
            d.h = dst.h * f;
            d.y = dst.y + dst.h - d.h;
            s.h = std::max(1, int(std::lround(texH * f)));
            s.y = texH - s.h;
        }
        if (!tex) return FillRect(d, tint, mode);
        SDL_SetTextureColorMod(tex, To8(tint.r), To8(tint.g), To8(tint.b));
        SDL_SetTextureAlphaMod(tex, To8(tint.a));
        SDL_SetTextureBlendMode(tex, mode);
        SDL_RenderCopyF(renderer_, tex, &s, &d);
        SDL_SetTextureBlendMode(tex, SDL_BLENDMODE_BLEND);
        return;
    }
    // Radial: a fan from the bottom, clockwise, as the original engine filled it.
    const SDL_Color c{To8(tint.r), To8(tint.g), To8(tint.b), To8(tint.a)};
    const float cx = dst.x + dst.w / 2, cy = dst.y + dst.h / 2;
    std::vector<float> angles;
    const float end = f * 2 * std::numbers::pi_v<float>;
    for (float a = 0; a < end; a += 0.08f) angles.push_back(a);
    for (float corner : {0.25f, 0.75f, 1.25f, 1.75f})
        if (corner * std::numbers::pi_v<float> < end)
            angles.push_back(corner * std::numbers::pi_v<float>);
    angles.push_back(end);
    std::sort(angles.begin(), angles.end());
    auto edge = [&](float a) {
        float dx = -std::sin(a), dy = std::cos(a);
        float k = 1.f / std::max(std::abs(dx), std::abs(dy));
        return std::pair{dx * k, dy * k};  // on the square -1 … 1
    };
    std::vector<SDL_Vertex> v;
    v.push_back({{cx, cy}, c, {0.5f, 0.5f}});
    for (float a : angles) {
        auto [ux, uy] = edge(a);
        v.push_back(
            {{cx + ux * dst.w / 2, cy + uy * dst.h / 2}, c, {0.5f + ux / 2, 0.5f + uy / 2}});
    }
    std::vector<int> idx;
    for (size_t i = 1; i + 1 < v.size(); ++i) idx.insert(idx.end(), {0, int(i), int(i + 1)});
    if (tex) {
        SDL_SetTextureColorMod(tex, 255, 255, 255);
        SDL_SetTextureAlphaMod(tex, 255);
        SDL_SetTextureBlendMode(tex, mode);
    } else {
        SDL_SetRenderDrawBlendMode(renderer_, mode);
    }
    SDL_RenderGeometry(renderer_, tex, v.data(), int(v.size()), idx.data(), int(idx.size()));
    if (tex) SDL_SetTextureBlendMode(tex, SDL_BLENDMODE_BLEND);
}

int ScenePainter::FittedPixelSize(const Text& text, float width, float height, int px) {
    if (!text.bestFit() || text.text().empty()) return px;
    const int wrap = std::max(1, int(width));
    auto key =
        std::make_tuple(text.text(), px, int(StyleOf(text)), wrap, int(height), text.bestFitMin());
    if (auto it = fitCache_.find(key); it != fitCache_.end()) return it->second;
    const float perUnit = text.fontSize() > 0 ? float(px) / text.fontSize() : 1.f;
    int lo = std::max(1, int(std::lround(text.bestFitMin() * perUnit))), hi = px, best = lo;
    auto fits = [&](int size) {
        TextSize m = fonts_.Measure(text.text(), size, StyleOf(text), wrap);
        return m.w <= width + 0.5f && m.h <= height + 0.5f;
    };
    if (fits(hi)) {
        best = hi;
    } else {
        while (lo <= hi) {
            int mid = (lo + hi) / 2;
            if (fits(mid)) {
                best = mid;
                lo = mid + 1;
            } else {
                hi = mid - 1;
            }
        }
    }
    if (fitCache_.size() > 2000) fitCache_.clear();
    fitCache_.emplace(std::move(key), best);
    return best;
}

void ScenePainter::DrawText(const Text& text, SDL_FRect dst, float pxPerUnit, bool caret) {
    int px = int(std::lround(text.fontSize() * pxPerUnit));
    if (px < 3 || dst.w < 1) return;
    px = FittedPixelSize(text, dst.w, dst.h, px);
    const FontStyle style = StyleOf(text);
    const TextAlignX ax = AlignX(text.alignment());
    const int row = AlignRow(text.alignment());
    const int wrap = std::max(1, int(dst.w));
    TextCache::Entry e = text_.Get(text.text(), px, style, wrap, ax);
    const int lineH = fonts_.LineHeight(px, style);
    float x = dst.x, y = dst.y;
    if (e.texture) {
        x = ax == TextAlignX::Left     ? dst.x
            : ax == TextAlignX::Center ? dst.x + (dst.w - e.w) / 2
                                       : dst.x + dst.w - e.w;
        y = row == 0 ? dst.y : row == 1 ? dst.y + (dst.h - e.h) / 2 : dst.y + dst.h - e.h;
        // Whole pixels keep glyphs crisp.
        SDL_FRect d{std::round(x), std::round(y), float(e.w), float(e.h)};
        const Color c = text.color();
        SDL_SetTextureColorMod(e.texture, To8(c.r), To8(c.g), To8(c.b));
        SDL_SetTextureAlphaMod(e.texture, To8(c.a));
        SDL_RenderCopyF(renderer_, e.texture, nullptr, &d);
    }
    if (!caret) return;
    // The caret after the last character of the last line.
    auto lines = fonts_.WrapLines(text.text(), px, style, wrap);
    const std::string& last = lines.empty() ? std::string() : lines.back();
    const float lastW = float(fonts_.Measure(last, px, style).w);
    float cx, cy;
    if (!e.texture) {
        cx = ax == TextAlignX::Left     ? dst.x
             : ax == TextAlignX::Center ? dst.x + dst.w / 2
                                        : dst.x + dst.w;
        cy = row == 0 ? dst.y : row == 1 ? dst.y + (dst.h - lineH) / 2 : dst.y + dst.h - lineH;
    } else {
        float lineX = ax == TextAlignX::Left     ? 0
                      : ax == TextAlignX::Center ? (e.w - lastW) / 2
                                                 : e.w - lastW;
        cx = x + lineX + lastW + 1;
        cy = y + float(lineH) * float(lines.size() - 1);
    }
    FillRect({std::round(cx), cy + lineH * 0.1f, std::max(1.5f, px / 14.f), lineH * 0.8f},
             text.color());
}

void ScenePainter::DrawOverlay(const GuiOverlay& overlay) {
    for (const GuiLabel& l : overlay.labels()) {
        if (l.text.empty()) continue;
        const int px = l.fontSize > 0 ? l.fontSize : 16;
        const int wrap = l.w > 0 ? int(l.w) : 0;
        TextCache::Entry e = text_.Get(l.text, px, FontStyle::Regular, wrap, TextAlignX::Left);
        if (!e.texture) continue;
        // A dark copy underneath keeps the lines readable on any background.
        SDL_FRect shadow{std::round(l.x) + 1, std::round(l.y) + 1, float(e.w), float(e.h)};
        SDL_SetTextureColorMod(e.texture, 0, 0, 0);
        SDL_SetTextureAlphaMod(e.texture, To8(l.color.a * 0.8f));
        SDL_RenderCopyF(renderer_, e.texture, nullptr, &shadow);
        SDL_FRect d{std::round(l.x), std::round(l.y), float(e.w), float(e.h)};
        SDL_SetTextureColorMod(e.texture, To8(l.color.r), To8(l.color.g), To8(l.color.b));
        SDL_SetTextureAlphaMod(e.texture, To8(l.color.a));
        SDL_RenderCopyF(renderer_, e.texture, nullptr, &d);
    }
}

}  // namespace Platform::Sdl
