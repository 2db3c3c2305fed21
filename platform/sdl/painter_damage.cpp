// What each node puts on the screen and what changed since the last frame:
// the kept picture is repainted only in the patches that differ.
#include <algorithm>
#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/overlay.hpp"
#include "platform/scene.hpp"
#include "platform/sdl/artwork.hpp"
#include "platform/sdl/painter.hpp"
#include "platform/sdl/painter_parts.hpp"

namespace Platform::Sdl {

using namespace PaintKit;

namespace {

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

}  // namespace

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

void ScenePainter::DrawItemsIn(const SDL_Rect& area, const Viewport& view,
                               const PaintState& state) {
    for (size_t k = 0; k < next_.size() && !held_; ++k)
        if (SDL_HasIntersection(&next_[k].bounds, &area)) {
            drawingBounds_ = &next_[k].bounds;
            DrawItem(items_[drawIndex_[k]], view, state);
        }
    drawingBounds_ = nullptr;
}

void ScenePainter::PaintRegion(const SDL_Rect& region, const Viewport& view,
                               const PaintState& state) {
    if (dry_) {
        // Only what the patch will draw: no clip, no ground.
        DrawItemsIn(region, view, state);
        return;
    }
    SDL_RenderSetClipRect(renderer_, &region);
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(renderer_, To8(kLetterbox.r), To8(kLetterbox.g), To8(kLetterbox.b), 255);
    SDL_RenderFillRect(renderer_, &region);
    FillCanvasGround(view);
    const SDL_Rect canvas = CanvasClip(view);
    SDL_Rect clip;
    if (SDL_IntersectRect(&region, &canvas, &clip)) {
        SDL_RenderSetClipRect(renderer_, &clip);
        DrawItemsIn(clip, view, state);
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
    // With a finished picture of this size on the screen, the paint may be
    // held when out of time, and moving pictures may be stretched.
    const bool onScreen = keptValid_ && keptView_ == view && !newView_;
    holdAllowed_ = standInsAllowed_ = onScreen && budgetMs_ >= 0;
    scene.CollectDrawList(items_);
    next_.clear();
    drawIndex_.clear();
    for (size_t i = 0; i < items_.size() && !held_; ++i) {
        Footprint f;
        if (!Measure(items_[i], view, state, f)) continue;
        next_.push_back(f);
        drawIndex_.push_back(i);
    }
    if (held_) {
        // Out of time placing the texts: nothing was painted.
        stats_ = PaintStats{};
        stats_.held = true;
        stats_.repaintedShare = 0;
        EndPaint();
        return;
    }

    const SDL_Rect whole{0, 0, view.outW, view.outH};
    const std::vector<SDL_Rect> labels = direct ? LabelRects(overlay) : std::vector<SDL_Rect>{};
    std::vector<SDL_Rect> dirty;
    bool full = !keptValid_ || !(keptView_ == view);
    if (full) banded_ = Banded{};
    // A paint held between its bands left the picture it was painting
    // everywhere but in the bands still to paint: this paint goes on from
    // there, with whatever changed since.
    const std::vector<Footprint>& painted = banded_.active ? banded_.shown : shown_;
    if (banded_.active) nextProvisional_ = banded_.provisional;
    if (!full) {
        auto add = [&](const SDL_Rect& r) {
            SDL_Rect c;
            if (SDL_IntersectRect(&r, &whole, &c)) dirty.push_back(c);
        };
        std::unordered_map<const Node*, size_t> before;
        before.reserve(painted.size() * 2);
        for (size_t j = 0; j < painted.size(); ++j) before.emplace(painted[j].node, j);
        std::vector<char> kept(painted.size(), 0);
        // Nodes found in both pictures, in today's order, by yesterday's place.
        std::vector<size_t> order, orderAt;
        for (size_t i = 0; i < next_.size(); ++i) {
            auto it = before.find(next_[i].node);
            if (it == before.end()) {
                add(next_[i].bounds);
                continue;
            }
            const Footprint& old = painted[it->second];
            kept[it->second] = 1;
            if (old.digest != next_[i].digest || !SDL_RectEquals(&old.bounds, &next_[i].bounds)) {
                add(old.bounds);
                add(next_[i].bounds);
            }
            order.push_back(it->second);
            orderAt.push_back(i);
        }
        for (size_t j = 0; j < painted.size(); ++j)
            if (!kept[j]) add(painted[j].bounds);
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
                add(painted[order[k]].bounds);
                add(next_[orderAt[k]].bounds);
            }
        // Pictures drawn stretched last time, now made at their size, and
        // the labels of the overlay lying over the kept picture in the
        // output (a held paint has them among its bands already).
        if (!banded_.active)
            for (const SDL_Rect& r : provisional_) add(r);
        if (direct && !banded_.active) {
            for (const SDL_Rect& r : shownLabels_) add(r);
            for (const SDL_Rect& r : labels) add(r);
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
    // Tall patches in bands, so that a paint can stop between two. The
    // bands a held paint left come first, as they were: every paint gets
    // further with them, however much the scene moves meanwhile.
    std::vector<SDL_Rect> bands;
    if (banded_.active && !full)
        bands.assign(banded_.bands.begin() + long(banded_.next), banded_.bands.end());
    for (const SDL_Rect& r : dirty)
        for (int y = r.y; y < r.y + r.h; y += kBandRows)
            bands.push_back({r.x, y, r.w, std::min(kBandRows, r.y + r.h - y)});
    dirty.swap(bands);

    // A picture held for many paints in a row is finished in the next.
    const bool mayHoldBands = holdAllowed_ && banded_.heldPaints < kMostHeldPaints;
    if (holdAllowed_) {
        // First everything the patches draw is made, drawing nothing, so
        // that a paint out of time leaves the picture untouched; then
        // they are drawn from what was made.
        dry_ = true;
        for (size_t i = 0; i < dirty.size() && !held_; ++i) PaintRegion(dirty[i], view, state);
        dry_ = false;
        // What is left to make (nothing, unless the caches let something
        // go meanwhile) is made now: a band is never left half drawn.
        holdAllowed_ = false;
    }
    if (!direct && !dirty.empty() && !held_) SDL_SetRenderTarget(renderer_, kept_);
    for (size_t i = 0; i < dirty.size() && !held_; ++i) {
        // Out of time between two bands: the rest waits for the next paint,
        // the picture not shown until it is whole. Every paint paints one.
        if (mayHoldBands && i > 0 && ElapsedMs() >= budgetMs_) {
            banded_.active = true;
            ++banded_.heldPaints;
            banded_.shown = next_;
            banded_.bands = dirty;
            banded_.next = i;
            banded_.provisional = nextProvisional_;
            held_ = true;
            break;
        }
        PaintRegion(dirty[i], view, state);
    }
    if (!direct && !dirty.empty()) SDL_SetRenderTarget(renderer_, nullptr);
    long long area = 0;
    for (const SDL_Rect& r : dirty) area += Area(r);
    stats_.full = full;
    stats_.regions = int(dirty.size());
    stats_.repaintedShare = double(area) / double(std::max<long long>(Area(whole), 1));
    stats_.held = held_;
    if (held_) {
        // Out of time: the picture is not shown. Held while making what the
        // bands need, nothing was drawn; held between bands, the next paint
        // goes on from the band it stopped at.
        EndPaint();
        return;
    }
    banded_ = Banded{};
    provisional_.swap(nextProvisional_);

    SDL_RenderSetClipRect(renderer_, nullptr);
    if (!direct) SDL_RenderCopy(renderer_, kept_, nullptr, nullptr);
    DrawOverlay(overlay);
    shownLabels_ = labels;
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

}  // namespace Platform::Sdl
