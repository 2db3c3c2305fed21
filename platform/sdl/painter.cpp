#include "platform/sdl/painter.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <functional>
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

// The sprite resampled to exactly w x h, with premultiplied alpha so that
// edges do not darken: an area average where it shrinks, a linear blend
// where it grows. Each source row is resampled across once, when first
// needed, into a small ring of rows.
SurfacePtr Resample(SDL_Surface* src, int w, int h) {
    SurfacePtr out(SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888));
    if (!out || src->w <= 0 || src->h <= 0) return out;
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
    SDL_LockSurface(out.get());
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
                                              ptrdiff_t(y) * out->pitch);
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
    SDL_UnlockSurface(out.get());
    SDL_UnlockSurface(src);
    return out;
}

// Every pixel fully opaque: such a picture can be copied rather than blended.
bool Opaque(SDL_Surface* s) {
    if (!s || s->format->format != SDL_PIXELFORMAT_ARGB8888) return false;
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

// A digest of what decides a node's pixels (FNV-1a).
struct Digest {
    uint64_t h = 1469598103934665603ull;
    void Bytes(const void* p, size_t n) {
        const auto* b = static_cast<const uint8_t*>(p);
        for (size_t i = 0; i < n; ++i) {
            h ^= b[i];
            h *= 1099511628211ull;
        }
    }
    void Add(float v) { Bytes(&v, sizeof v); }
    void Add(int v) { Bytes(&v, sizeof v); }
    void Add(bool v) { Add(int(v)); }
    void Add(Color c) {
        Add(c.r);
        Add(c.g);
        Add(c.b);
        Add(c.a);
    }
    void Add(const std::string& s) {
        Add(int(s.size()));
        Bytes(s.data(), s.size());
    }
};

SDL_Rect Outer(SDL_FRect r, float pad) {
    const int x0 = int(std::floor(r.x - pad)), y0 = int(std::floor(r.y - pad));
    const int x1 = int(std::ceil(r.x + r.w + pad)), y1 = int(std::ceil(r.y + r.h + pad));
    return {x0, y0, x1 - x0, y1 - y0};
}

SDL_Rect Union(const SDL_Rect& a, const SDL_Rect& b) {
    SDL_Rect u;
    SDL_UnionRect(&a, &b, &u);
    return u;
}

long long Area(const SDL_Rect& r) {
    return (long long)r.w * r.h;
}

// The rectangle a card's shadow takes round the card.
SDL_FRect ShadowRect(SDL_FRect dst, float pxPerUnit) {
    const float off = 3.f * pxPerUnit;
    return {dst.x - dst.w * 0.07f + off * 0.4f, dst.y - dst.h * 0.05f + off, dst.w * 1.14f,
            dst.h * 1.1f};
}

// Whole output pixels for a picture drawn one to one.
SDL_FRect Snapped(SDL_FRect d) {
    const float x0 = std::round(d.x), y0 = std::round(d.y);
    return {x0, y0, std::round(d.x + d.w) - x0, std::round(d.y + d.h) - y0};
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

size_t ScenePainter::ExactKeyHash::operator()(const ExactKey& k) const {
    size_t h = std::hash<std::string>{}(std::get<0>(k));
    h = h * 1000003u ^ std::hash<int>{}(std::get<1>(k));
    return h * 1000003u ^ std::hash<int>{}(std::get<2>(k));
}

ScenePainter::ScenePainter(SDL_Renderer* renderer, Fonts& fonts, Artwork& artwork, Keep keep)
    : renderer_(renderer),
      fonts_(fonts),
      artwork_(artwork),
      text_(renderer, fonts, 768),
      keep_(keep) {}

ScenePainter::~ScenePainter() {
    for (auto& [key, slot] : exact_)
        if (slot.first.texture) SDL_DestroyTexture(slot.first.texture);
    if (kept_) SDL_DestroyTexture(kept_);
}

ScenePainter::Tex ScenePainter::ExactTexture(const std::string& name, const SpriteInfo& sprite,
                                             int w, int h) {
    return CachedTexture(name, w, h, [&]() -> SurfacePtr {
        // The drawing is needed only now, to make the texture.
        const Sprite* src = artwork_.Get(name);
        if (!src || !src->surface) return nullptr;
        if (sprite.w == w && sprite.h == h)
            return SurfacePtr(SDL_DuplicateSurface(src->surface.get()));
        return Resample(src->surface.get(), w, h);
    });
}

ScenePainter::Tex ScenePainter::CachedTexture(const std::string& key, int w, int h,
                                              const std::function<SurfacePtr()>& make) {
    ExactKey k{key, w, h};
    if (auto it = exact_.find(k); it != exact_.end()) {
        exactOrder_.splice(exactOrder_.begin(), exactOrder_, it->second.second);
        it->second.first.used = paints_;
        return it->second.first;
    }
    Tex t;
    t.used = paints_;
    SurfacePtr s = make();
    SDL_Surface* src = s.get();
    // The surface goes as soon as the texture holds its pixels.
    t.texture = src ? SDL_CreateTextureFromSurface(renderer_, src) : nullptr;
    if (t.texture) {
        SDL_SetTextureBlendMode(t.texture, SDL_BLENDMODE_BLEND);
        t.w = w;
        t.h = h;
        t.opaque = Opaque(src);
    }
    exactOrder_.push_front(k);
    exact_.emplace(std::move(k), std::make_pair(t, exactOrder_.begin()));
    exactPixels_ += size_t(w) * size_t(h);
    // A card in flight is shown at a new size every frame: keep what the
    // screen has room for and let the least recently drawn sizes go.
    int outW = 0, outH = 0;
    SDL_GetRendererOutputSize(renderer_, &outW, &outH);
    const size_t budget = std::max<size_t>(size_t(outW) * size_t(outH) * 3 / 2, 1u << 21);
    while ((exactPixels_ > budget || exact_.size() > 512) && exact_.size() > 1) {
        auto last = exact_.find(exactOrder_.back());
        if (last->second.first.texture) SDL_DestroyTexture(last->second.first.texture);
        exactPixels_ -= size_t(std::get<1>(last->first)) * size_t(std::get<2>(last->first));
        exact_.erase(last);
        exactOrder_.pop_back();
    }
    return t;
}

void ScenePainter::FillRect(SDL_FRect r, Color c, SDL_BlendMode mode) {
    SDL_SetRenderDrawBlendMode(renderer_, mode);
    SDL_SetRenderDrawColor(renderer_, To8(c.r), To8(c.g), To8(c.b), To8(c.a));
    SDL_RenderFillRectF(renderer_, &r);
}

namespace {
SDL_Rect CanvasClip(const Viewport& view) {
    return {int(std::floor(view.x)), int(std::floor(view.y)),
            int(std::ceil(kReferenceCanvas.x * view.scale)),
            int(std::ceil(kReferenceCanvas.y * view.scale))};
}
}  // namespace

void ScenePainter::BeginPaint(const Viewport& view) {
    ++paints_;
    text_.NextFrame();
    newView_ = paints_ == 1 || !(view == paintedView_);
    paintedView_ = view;
    // Texts a little beyond what one screen shows.
    text_.SetPixelBudget(std::max<size_t>(size_t(view.outW) * size_t(view.outH), 1u << 20));
    if (newView_) fitCache_.clear();
}

void ScenePainter::EndPaint() {
    if (newView_) {
        // Sizes of the old output are never shown again.
        for (auto it = exact_.begin(); it != exact_.end();) {
            auto next = std::next(it);
            if (it->second.first.used != paints_) {
                if (it->second.first.texture) SDL_DestroyTexture(it->second.first.texture);
                exactPixels_ -= size_t(std::get<1>(it->first)) * size_t(std::get<2>(it->first));
                exactOrder_.erase(it->second.second);
                exact_.erase(it);
            }
            it = next;
        }
        text_.DropUnused();
    }
    artwork_.Trim();
}

void ScenePainter::Paint(const Scene& scene, const GuiOverlay& overlay, const Viewport& view,
                         const PaintState& state) {
    BeginPaint(view);
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(renderer_, To8(kLetterbox.r), To8(kLetterbox.g), To8(kLetterbox.b), 255);
    SDL_RenderClear(renderer_);
    FillRect({view.x, view.y, kReferenceCanvas.x * view.scale, kReferenceCanvas.y * view.scale},
             kCanvasBase);
    // Nothing of the scene spills into the bars.
    SDL_Rect clip = CanvasClip(view);
    SDL_RenderSetClipRect(renderer_, &clip);
    scene.CollectDrawList(items_);
    for (const auto& item : items_) DrawItem(item, view, state);
    SDL_RenderSetClipRect(renderer_, nullptr);
    DrawOverlay(overlay);
    EndPaint();
}

void ScenePainter::Invalidate() {
    keptValid_ = false;
}

bool ScenePainter::EnsureKept(const Viewport& view) {
    int w = 0, h = 0;
    if (kept_ && SDL_QueryTexture(kept_, nullptr, nullptr, &w, &h) == 0 && w == view.outW &&
        h == view.outH)
        return true;
    if (kept_) SDL_DestroyTexture(kept_);
    kept_ = nullptr;
    keptValid_ = false;
    SDL_RendererInfo info{};
    if (SDL_GetRendererInfo(renderer_, &info) != 0 || !(info.flags & SDL_RENDERER_TARGETTEXTURE))
        return false;
    // The window's own format, so showing the picture is a plain copy.
    Uint32 format = SDL_PIXELFORMAT_ARGB8888;
    if (SDL_Window* win = SDL_RenderGetWindow(renderer_)) {
        const Uint32 wf = SDL_GetWindowPixelFormat(win);
        for (Uint32 i = 0; i < info.num_texture_formats; ++i)
            if (info.texture_formats[i] == wf && !SDL_ISPIXELFORMAT_FOURCC(wf)) format = wf;
    }
    kept_ = SDL_CreateTexture(renderer_, format, SDL_TEXTUREACCESS_TARGET, view.outW, view.outH);
    if (!kept_ && format != SDL_PIXELFORMAT_ARGB8888)
        kept_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET,
                                  view.outW, view.outH);
    if (!kept_) return false;
    SDL_SetTextureBlendMode(kept_, SDL_BLENDMODE_NONE);
    return true;
}

void ScenePainter::PaintRegion(const SDL_Rect& region, const Viewport& view,
                               const PaintState& state) {
    SDL_RenderSetClipRect(renderer_, &region);
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(renderer_, To8(kLetterbox.r), To8(kLetterbox.g), To8(kLetterbox.b), 255);
    SDL_RenderFillRect(renderer_, &region);
    FillRect({view.x, view.y, kReferenceCanvas.x * view.scale, kReferenceCanvas.y * view.scale},
             kCanvasBase);
    const SDL_Rect canvas = CanvasClip(view);
    SDL_Rect clip;
    if (SDL_IntersectRect(&region, &canvas, &clip)) {
        SDL_RenderSetClipRect(renderer_, &clip);
        for (size_t k = 0; k < next_.size(); ++k)
            if (SDL_HasIntersection(&next_[k].bounds, &clip))
                DrawItem(items_[drawIndex_[k]], view, state);
    }
    SDL_RenderSetClipRect(renderer_, nullptr);
}

void ScenePainter::PaintChanges(const Scene& scene, const GuiOverlay& overlay, const Viewport& view,
                                const PaintState& state) {
    // SDL's software renderer keeps its pixels from one frame to the next:
    // the picture is kept in the output itself. Others keep it in a texture.
    const bool direct = keep_ == Keep::Auto && Software();
    if (!direct && (noTargets_ || !EnsureKept(view))) {
        noTargets_ = true;
        Paint(scene, overlay, view, state);
        stats_ = PaintStats{};
        return;
    }
    BeginPaint(view);
    scene.CollectDrawList(items_);
    next_.clear();
    drawIndex_.clear();
    for (size_t i = 0; i < items_.size(); ++i) {
        Footprint f;
        if (!Measure(items_[i], view, state, f)) continue;
        next_.push_back(f);
        drawIndex_.push_back(i);
    }

    const SDL_Rect whole{0, 0, view.outW, view.outH};
    std::vector<SDL_Rect> dirty;
    bool full = !keptValid_ || !(keptView_ == view);
    if (!full) {
        auto add = [&](const SDL_Rect& r) {
            SDL_Rect c;
            if (SDL_IntersectRect(&r, &whole, &c)) dirty.push_back(c);
        };
        std::unordered_map<const Node*, size_t> before;
        before.reserve(shown_.size() * 2);
        for (size_t j = 0; j < shown_.size(); ++j) before.emplace(shown_[j].node, j);
        std::vector<char> kept(shown_.size(), 0);
        // Nodes found in both pictures, in today's order, by yesterday's place.
        std::vector<size_t> order, orderAt;
        for (size_t i = 0; i < next_.size(); ++i) {
            auto it = before.find(next_[i].node);
            if (it == before.end()) {
                add(next_[i].bounds);
                continue;
            }
            const Footprint& old = shown_[it->second];
            kept[it->second] = 1;
            if (old.digest != next_[i].digest || !SDL_RectEquals(&old.bounds, &next_[i].bounds)) {
                add(old.bounds);
                add(next_[i].bounds);
            }
            order.push_back(it->second);
            orderAt.push_back(i);
        }
        for (size_t j = 0; j < shown_.size(); ++j)
            if (!kept[j]) add(shown_[j].bounds);
        // A node drawn in another order relative to others (brought to the
        // front): the longest run that kept its order stays, the rest repaint.
        std::vector<size_t> tails, tailAt, prev(order.size(), SIZE_MAX);
        for (size_t k = 0; k < order.size(); ++k) {
            auto pos = std::lower_bound(tails.begin(), tails.end(), order[k]) - tails.begin();
            if (size_t(pos) == tails.size()) {
                tails.push_back(order[k]);
                tailAt.push_back(k);
            } else {
                tails[size_t(pos)] = order[k];
                tailAt[size_t(pos)] = k;
            }
            prev[k] = pos > 0 ? tailAt[size_t(pos) - 1] : SIZE_MAX;
        }
        std::vector<char> inRun(order.size(), 0);
        for (size_t k = tailAt.empty() ? SIZE_MAX : tailAt.back(); k != SIZE_MAX; k = prev[k])
            inRun[k] = 1;
        for (size_t k = 0; k < order.size(); ++k)
            if (!inRun[k]) {
                add(shown_[order[k]].bounds);
                add(next_[orderAt[k]].bounds);
            }
        // Labels of the overlay lie over the kept picture in the output.
        if (direct) {
            for (const SDL_Rect& r : shownLabels_) add(r);
            for (const SDL_Rect& r : LabelRects(overlay)) add(r);
        }
        // A new page, or most of one: one pass over everything is cheaper
        // than sorting out the patches.
        long long raw = 0;
        for (const SDL_Rect& r : dirty) raw += Area(r);
        if (dirty.size() > 96 || raw > Area(whole)) dirty.assign(1, whole);
        // Patches that touch or nearly touch become one.
        for (bool merged = true; merged && dirty.size() > 1;) {
            merged = false;
            for (size_t a = 0; a < dirty.size() && !merged; ++a)
                for (size_t b = a + 1; b < dirty.size(); ++b) {
                    SDL_Rect grown{dirty[a].x - 8, dirty[a].y - 8, dirty[a].w + 16,
                                   dirty[a].h + 16};
                    if (!SDL_HasIntersection(&grown, &dirty[b])) continue;
                    dirty[a] = Union(dirty[a], dirty[b]);
                    dirty.erase(dirty.begin() + long(b));
                    merged = true;
                    break;
                }
        }
        long long area = 0;
        for (const SDL_Rect& r : dirty) area += Area(r);
        // Past half the picture, one pass over all of it is cheaper.
        if (area * 2 > Area(whole) || dirty.size() > 48) full = true;
    }
    if (full) dirty.assign(1, whole);

    if (!direct && !dirty.empty()) SDL_SetRenderTarget(renderer_, kept_);
    for (const SDL_Rect& r : dirty) PaintRegion(r, view, state);
    if (!direct && !dirty.empty()) SDL_SetRenderTarget(renderer_, nullptr);
    long long area = 0;
    for (const SDL_Rect& r : dirty) area += Area(r);
    stats_.full = full;
    stats_.regions = int(dirty.size());
    stats_.repaintedShare = double(area) / double(std::max<long long>(Area(whole), 1));

    SDL_RenderSetClipRect(renderer_, nullptr);
    if (!direct) SDL_RenderCopy(renderer_, kept_, nullptr, nullptr);
    DrawOverlay(overlay);
    shownLabels_ = direct ? LabelRects(overlay) : std::vector<SDL_Rect>{};
    shown_.swap(next_);
    keptView_ = view;
    keptValid_ = true;
    EndPaint();
}

bool ScenePainter::Software() const {
    SDL_RendererInfo info{};
    return SDL_GetRendererInfo(renderer_, &info) == 0 && info.name &&
           std::string(info.name) == "software";
}

std::vector<SDL_Rect> ScenePainter::LabelRects(const GuiOverlay& overlay) {
    std::vector<SDL_Rect> rects;
    for (const GuiLabel& l : overlay.labels()) {
        if (l.text.empty()) continue;
        const int px = l.fontSize > 0 ? l.fontSize : 16;
        TextCache::Entry e =
            text_.Get(l.text, px, FontStyle::Regular, l.w > 0 ? int(l.w) : 0, TextAlignX::Left);
        if (!e.texture) continue;
        // With the shadow a pixel down and to the right.
        rects.push_back(
            Outer({std::round(l.x), std::round(l.y), float(e.w + 1), float(e.h + 1)}, 1));
    }
    return rects;
}

namespace {
// How a control looks this frame: what the measuring pass (which decides what
// to repaint) and the drawing pass must agree on.
struct ControlLook {
    bool live = false, disabled = false, hovered = false, pressed = false;
};

ControlLook LookOf(const Node& node, const Button* button, const Toggle* toggle,
                   const Slider* slider, const InputField* field, const PaintState& state) {
    const Selectable* control = button   ? static_cast<const Selectable*>(button)
                                : toggle ? static_cast<const Selectable*>(toggle)
                                : slider ? static_cast<const Selectable*>(slider)
                                         : static_cast<const Selectable*>(field);
    ControlLook look;
    look.live = control && control->enabled();
    look.disabled = look.live && !control->interactable();
    look.hovered = look.live && !look.disabled && state.hovered == &node;
    look.pressed = look.hovered && state.pressed == &node;
    return look;
}
}  // namespace

bool ScenePainter::Measure(const Platform::DrawItem& item, const Viewport& view,
                           const PaintState& state, Footprint& out) {
    const Node& node = *item.node;
    const SDL_FRect dst = view.ToScreen(item.rect);
    const float pxPerUnit = view.scale * std::abs(item.scale.y);
    if (dst.w < 0.5f || dst.h < 0.5f) return false;

    const Image* image = node.Get<Image>();
    const Text* text = node.Get<Text>();
    const Button* button = node.Get<Button>();
    const Toggle* toggle = node.Get<Toggle>();
    const Slider* slider = node.Get<Slider>();
    const InputField* field = node.Get<InputField>();
    const ControlLook look = LookOf(node, button, toggle, slider, field, state);
    const bool disabled = look.disabled, hovered = look.hovered, pressed = look.pressed;
    const bool focused = field && field->isFocused();

    Digest d;
    d.Add(dst.x);
    d.Add(dst.y);
    d.Add(dst.w);
    d.Add(dst.h);
    d.Add(pxPerUnit);
    d.Add(look.live);
    d.Add(disabled);
    d.Add(hovered);
    d.Add(pressed);
    // A little slack round the rectangle for filtering and rounding.
    SDL_Rect bounds = Outer(dst, 2);
    bool draws = false;
    if (image && image->enabled()) {
        draws = true;
        d.Add(1);
        d.Add(image->sprite());
        d.Add(image->color());
        d.Add(int(image->type()));
        d.Add(int(image->fillMethod()));
        d.Add(image->fillAmount());
        d.Add(image->preserveAspect());
        if (IsCard(image->sprite()) && image->color().a > 0.5f)
            bounds = Union(bounds, Outer(ShadowRect(dst, pxPerUnit), 2));
    } else if (button && button->enabled()) {
        draws = true;
        d.Add(2);
    }
    if (toggle && toggle->enabled()) {
        draws = draws || !image;
        d.Add(3);
        d.Add(toggle->isOn());
        d.Add(toggle->graphic() != nullptr);
    }
    if (slider && slider->enabled()) {
        draws = true;
        d.Add(4);
        d.Add(slider->normalizedValue());
        const float knob = std::min(dst.h, 52.f * pxPerUnit);
        bounds = Union(bounds, Outer(dst, knob / 2 + 6));
    }
    if (field && field->enabled()) {
        draws = true;
        d.Add(5);
        d.Add(focused);
        d.Add(focused && state.caretVisible);
        if (focused) bounds = Union(bounds, Outer(dst, std::max(1.5f, 3.f * pxPerUnit) + 2));
    }
    if (text && text->enabled() && (!text->text().empty() || focused)) {
        draws = true;
        d.Add(6);
        d.Add(text->text());
        d.Add(text->fontSize());
        d.Add(text->color());
        d.Add(text->bold());
        d.Add(text->italic());
        d.Add(int(text->alignment()));
        d.Add(text->bestFit());
        d.Add(text->bestFitMin());
        // Text may run past its node's rectangle: take where it lands.
        SDL_FRect area = dst;
        if (field) {
            const float pad = std::min(area.w / 4, 14.f * pxPerUnit);
            area.x += pad;
            area.w -= 2 * pad;
        }
        TextPlace p = PlaceText(*text, area, pxPerUnit);
        if (p.e.texture) bounds = Union(bounds, Outer({p.x, p.y, float(p.e.w), float(p.e.h)}, 2));
        if (focused) bounds = Union(bounds, Outer(area, float(std::max(p.px, 8))));
    }
    if (!draws) return false;
    out.node = &node;
    out.bounds = bounds;
    out.digest = d.h;
    return true;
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
    const ControlLook look = LookOf(node, button, toggle, slider, field, state);
    const bool disabled = look.disabled, hovered = look.hovered, pressed = look.pressed;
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
            DrawSprite("UI/shadow_card", ShadowRect(dst, pxPerUnit), {1, 1, 1, image->color().a},
                       false);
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
    const SpriteInfo* sprite = artwork_.Info(image.sprite());
    if (!sprite || sprite->w <= 0 || sprite->h <= 0) return;
    if (image.preserveAspect()) {
        const float aspect = float(sprite->w) / float(sprite->h);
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
        const SDL_FRect d = Snapped(dst);
        if (d.w < 1 || d.h < 1) return;
        Tex t = ExactTexture(image.sprite(), *sprite, int(d.w), int(d.h));
        DrawFilled(t.texture, t.w, t.h, d, image, tint, mode);
        return;
    }
    DrawSprite(image.sprite(), dst, tint, hasBorder, pxPerUnit, mode);
}

void ScenePainter::DrawSprite(const std::string& name, SDL_FRect dst, Color tint, bool sliced,
                              float unitScale, SDL_BlendMode mode) {
    const SpriteInfo* sprite = artwork_.Info(name);
    if (!sprite) return;
    const bool hasBorder =
        sprite->border[0] || sprite->border[1] || sprite->border[2] || sprite->border[3];
    if (!(sliced && hasBorder)) {
        // Drawn one to one from a texture of the size it is shown at.
        const SDL_FRect d = Snapped(dst);
        if (d.w < 1 || d.h < 1) return;
        Tex t;
        if (d.w > sprite->w && d.h > sprite->h) {
            // Grown (the baize across the whole window): an opaque picture is
            // stretched from its own size, which blends linearly as a grown
            // resample does, and keeps a window-sized copy out of memory.
            t = ExactTexture(name, *sprite, sprite->w, sprite->h);
            if (t.texture && t.opaque) {
                SDL_SetTextureScaleMode(t.texture, SDL_ScaleModeLinear);
            } else {
                t = Tex{};
            }
        }
        if (!t.texture) t = ExactTexture(name, *sprite, int(d.w), int(d.h));
        if (!t.texture) return;
        SDL_SetTextureColorMod(t.texture, To8(tint.r), To8(tint.g), To8(tint.b));
        SDL_SetTextureAlphaMod(t.texture, To8(tint.a));
        // An opaque picture at full strength (the baize) is copied, not blended.
        const bool copy = t.opaque && mode == SDL_BLENDMODE_BLEND && To8(tint.a) == 255;
        SDL_SetTextureBlendMode(t.texture, copy ? SDL_BLENDMODE_NONE : mode);
        SDL_RenderCopyF(renderer_, t.texture, nullptr, &d);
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
    // Whole pixels, so neighbouring slices neither overlap nor leave a gap.
    const float xs[4] = {std::round(dst.x), std::round(dst.x + l), std::round(dst.x + dst.w - r),
                         std::round(dst.x + dst.w)};
    const float ys[4] = {std::round(dst.y), std::round(dst.y + tp), std::round(dst.y + dst.h - b),
                         std::round(dst.y + dst.h)};
    const int w = int(xs[3] - xs[0]), h = int(ys[3] - ys[0]);
    if (w < 1 || h < 1) return;
    Tex t = SlicedTexture(
        name, *sprite,
        {int(xs[1] - xs[0]), int(ys[1] - ys[0]), int(xs[3] - xs[2]), int(ys[3] - ys[2])}, w, h);
    if (!t.texture) return;
    SDL_SetTextureColorMod(t.texture, To8(tint.r), To8(tint.g), To8(tint.b));
    SDL_SetTextureAlphaMod(t.texture, To8(tint.a));
    SDL_SetTextureBlendMode(t.texture, mode);
    const SDL_FRect d{xs[0], ys[0], float(w), float(h)};
    SDL_RenderCopyF(renderer_, t.texture, nullptr, &d);
    SDL_SetTextureBlendMode(t.texture, SDL_BLENDMODE_BLEND);
}

ScenePainter::Tex ScenePainter::SlicedTexture(const std::string& name, const SpriteInfo& sprite,
                                              std::array<int, 4> edges, int w, int h) {
    // Made once per size and border: the nine pieces resampled on their own,
    // so no piece bleeds into its neighbour, then kept as one picture.
    const std::string key = name + "#" + std::to_string(edges[0]) + "," + std::to_string(edges[1]) +
                            "," + std::to_string(edges[2]) + "," + std::to_string(edges[3]);
    return CachedTexture(key, w, h, [&]() -> SurfacePtr {
        const Sprite* drawn = artwork_.Get(name);
        if (!drawn || !drawn->surface) return nullptr;
        SDL_Surface* src = drawn->surface.get();
        SurfacePtr out(SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888));
        if (!out) return out;
        SDL_FillRect(out.get(), nullptr, 0);
        const int us[4] = {0, sprite.border[0], src->w - sprite.border[2], src->w};
        const int vs[4] = {0, sprite.border[1], src->h - sprite.border[3], src->h};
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
                SurfacePtr sized = Resample(piece.get(), dw, dh);
                if (!sized) continue;
                SDL_SetSurfaceBlendMode(sized.get(), SDL_BLENDMODE_NONE);
                SDL_Rect at{xs[i], ys[j], dw, dh};
                SDL_BlitSurface(sized.get(), nullptr, out.get(), &at);
            }
        SDL_UnlockSurface(src);
        return out;
    });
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

ScenePainter::TextPlace ScenePainter::PlaceText(const Text& text, SDL_FRect dst, float pxPerUnit) {
    TextPlace p;
    p.x = dst.x;
    p.y = dst.y;
    p.px = int(std::lround(text.fontSize() * pxPerUnit));
    if (p.px < 3 || dst.w < 1) {
        p.px = 0;
        return p;
    }
    p.px = FittedPixelSize(text, dst.w, dst.h, p.px);
    const TextAlignX ax = AlignX(text.alignment());
    const int row = AlignRow(text.alignment());
    // A text with hearts or diamonds is drawn in two layers, those suits red.
    p.e = text_.Get(text.text(), p.px, StyleOf(text), std::max(1, int(dst.w)), ax,
                    HasRedSuit(text.text()) ? TextLayer::Plain : TextLayer::All);
    if (p.e.texture) {
        const float x = ax == TextAlignX::Left     ? dst.x
                        : ax == TextAlignX::Center ? dst.x + (dst.w - p.e.w) / 2
                                                   : dst.x + dst.w - p.e.w;
        const float y = row == 0   ? dst.y
                        : row == 1 ? dst.y + (dst.h - p.e.h) / 2
                                   : dst.y + dst.h - p.e.h;
        // Whole pixels keep glyphs crisp.
        p.x = std::round(x);
        p.y = std::round(y);
    }
    return p;
}

void ScenePainter::DrawText(const Text& text, SDL_FRect dst, float pxPerUnit, bool caret) {
    const TextPlace p = PlaceText(text, dst, pxPerUnit);
    if (p.px == 0) return;
    const int px = p.px;
    const FontStyle style = StyleOf(text);
    const TextAlignX ax = AlignX(text.alignment());
    const int row = AlignRow(text.alignment());
    const int wrap = std::max(1, int(dst.w));
    const TextCache::Entry e = p.e;
    const int lineH = fonts_.LineHeight(px, style);
    const float x = p.x, y = p.y;
    if (e.texture) {
        SDL_FRect d{x, y, float(e.w), float(e.h)};
        const Color c = text.color();
        SDL_SetTextureColorMod(e.texture, To8(c.r), To8(c.g), To8(c.b));
        SDL_SetTextureAlphaMod(e.texture, To8(c.a));
        SDL_RenderCopyF(renderer_, e.texture, nullptr, &d);
        if (HasRedSuit(text.text())) {
            const TextCache::Entry red =
                text_.Get(text.text(), px, style, wrap, ax, TextLayer::RedSuits);
            if (red.texture) {
                // The red of the cards' hearts and diamonds.
                SDL_SetTextureColorMod(red.texture, 0xD0, 0x1F, 0x2D);
                SDL_SetTextureAlphaMod(red.texture, To8(c.a));
                SDL_RenderCopyF(renderer_, red.texture, nullptr, &d);
            }
        }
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
