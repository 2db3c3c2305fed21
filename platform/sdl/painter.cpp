// The viewport, the texture caches with their budgets, whole paints, and
// pictures drawn one to one, nine-sliced or filled.
#include "platform/sdl/painter.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <functional>
#include <numbers>
#include <vector>

#include "platform/overlay.hpp"
#include "platform/scene.hpp"
#include "platform/sdl/artwork.hpp"
#include "platform/sdl/painter_parts.hpp"
#include "platform/sdl/resample.hpp"

namespace Platform::Sdl {

using namespace PaintKit;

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
      keep_(keep) {
    text_.SetMakeGate([this] { return MayMake(); });
    // The format of the window's own pixels, when the renderer draws into
    // them itself (SDL's software renderer) and takes textures in it.
    SDL_RendererInfo info{};
    SDL_Window* win = SDL_RenderGetWindow(renderer_);
    if (win && SDL_GetRendererInfo(renderer_, &info) == 0 && info.name &&
        std::string(info.name) == "software") {
        const Uint32 wf = SDL_GetWindowPixelFormat(win);
        for (Uint32 i = 0; i < info.num_texture_formats; ++i)
            if (info.texture_formats[i] == wf && !SDL_ISPIXELFORMAT_FOURCC(wf) &&
                !SDL_ISPIXELFORMAT_ALPHA(wf) && SDL_BITSPERPIXEL(wf) == 24 &&
                SDL_BYTESPERPIXEL(wf) == 4)
                outputFormat_ = wf;
    }
}

ScenePainter::~ScenePainter() {
    for (auto& [key, slot] : exact_)
        if (slot.first.texture) SDL_DestroyTexture(slot.first.texture);
    if (kept_) SDL_DestroyTexture(kept_);
}

ScenePainter::Tex ScenePainter::ExactTexture(const std::string& name, const SpriteInfo& sprite,
                                             int w, int h) {
    const bool resized = sprite.w != w || sprite.h != h;
    return CachedTexture(
        name, w, h,
        [&]() -> SurfacePtr {
            // The drawing is needed only now, to make the texture.
            const Sprite* src = artwork_.Get(name);
            if (!src || !src->surface) return nullptr;
            if (!resized) {
                // One copy, in the form the texture takes.
                SDL_Surface* own = src->surface.get();
                if (outputFormat_ != SDL_PIXELFORMAT_UNKNOWN && Opaque(own))
                    return SurfacePtr(SDL_ConvertSurfaceFormat(own, outputFormat_, 0));
                return SurfacePtr(SDL_DuplicateSurface(own));
            }
            return Resample(src->surface.get(), w, h);
        },
        // Straight into the texture: copied, or resampled when resized.
        [&](SDL_Surface* out) {
            const Sprite* src = artwork_.Get(name);
            if (!src || !src->surface) return false;
            SDL_Surface* own = src->surface.get();
            if (!resized)
                return SDL_ConvertPixels(w, h, own->format->format, own->pixels, own->pitch,
                                         out->format->format, out->pixels, out->pitch) == 0;
            ResampleInto(own, out, {0, 0, w, h});
            return true;
        },
        [&]() -> Uint32 {
            const Sprite* src = artwork_.Get(name);
            if (!src || !src->surface) return 0;
            // An opaque one in the window's own format, as make() keeps it;
            // resampled, only where that format lays its pixels out as the
            // resampler writes them (alpha, or nothing, in the top byte).
            const bool opaque =
                outputFormat_ != SDL_PIXELFORMAT_UNKNOWN && Opaque(src->surface.get());
            if (!resized) return opaque ? outputFormat_ : Uint32(SDL_PIXELFORMAT_ARGB8888);
            if (outputFormat_ != SDL_PIXELFORMAT_UNKNOWN && outputFormat_ != SDL_PIXELFORMAT_RGB888)
                return 0;
            return opaque ? Uint32(SDL_PIXELFORMAT_RGB888) : Uint32(SDL_PIXELFORMAT_ARGB8888);
        });
}

ScenePainter::Tex ScenePainter::CachedTexture(const std::string& key, int w, int h,
                                              const std::function<SurfacePtr()>& make,
                                              const std::function<bool(SDL_Surface*)>& fill,
                                              const std::function<Uint32()>& format) {
    ExactKey k{key, w, h};
    if (auto it = exact_.find(k); it != exact_.end()) {
        exactOrder_.splice(exactOrder_.begin(), exactOrder_, it->second.second);
        it->second.first.used = paints_;
        return it->second.first;
    }
    if (!MayMake()) return Tex{};
    // Room first, so the new picture and the ones it replaces never add up.
    LetGoFor(size_t(w) * size_t(h));
    Tex t;
    t.used = paints_;
    const Uint32 filled =
        fill && Software() ? (format ? format() : Uint32(SDL_PIXELFORMAT_ARGB8888)) : 0;
    if (filled != 0) {
        // SDL's software renderer draws from the texture's own pixels: the
        // picture is made right there, never also on the side.
        t.texture = SDL_CreateTexture(renderer_, filled, SDL_TEXTUREACCESS_STREAMING, w, h);
        SDL_Surface* pixels = nullptr;
        if (t.texture && SDL_LockTextureToSurface(t.texture, nullptr, &pixels) == 0) {
            const bool made = fill(pixels);
            t.opaque = made && Opaque(pixels);
            SDL_UnlockTexture(t.texture);
            if (made) {
                SDL_SetTextureBlendMode(t.texture, SDL_BLENDMODE_BLEND);
                t.w = w;
                t.h = h;
            }
        } else if (t.texture) {
            SDL_DestroyTexture(t.texture);
            t.texture = nullptr;
        }
        if (t.texture && t.w == 0) {
            SDL_DestroyTexture(t.texture);
            t.texture = nullptr;
        }
        // The drawing it came from goes down to its budget at once, not
        // only after the paint: a page's first paint makes dozens.
        artwork_.Trim();
        return FileTexture(std::move(k), t);
    }
    SurfacePtr s = make();
    SDL_Surface* src = s.get();
    const bool opaque = src && Opaque(src);
    // An opaque picture is kept in the output's own format where the
    // renderer takes it: stretched or copied, its pixels then go straight
    // into the output, not through a converted copy the size of the window.
    SurfacePtr converted;
    if (opaque && outputFormat_ != SDL_PIXELFORMAT_UNKNOWN && outputFormat_ != src->format->format)
        converted.reset(SDL_ConvertSurfaceFormat(src, outputFormat_, 0));
    // The surface goes as soon as the texture holds its pixels.
    t.texture =
        src ? SDL_CreateTextureFromSurface(renderer_, converted ? converted.get() : src) : nullptr;
    if (t.texture) {
        SDL_SetTextureBlendMode(t.texture, SDL_BLENDMODE_BLEND);
        t.w = w;
        t.h = h;
        t.opaque = opaque;
    }
    artwork_.Trim();
    return FileTexture(std::move(k), t);
}

double ScenePainter::ElapsedMs() const {
    return double(SDL_GetPerformanceCounter() - paintStart_) * 1000.0 /
           double(SDL_GetPerformanceFrequency());
}

bool ScenePainter::MayMake() {
    if (held_) return false;
    if (holdAllowed_ && madeThisPaint_ > 0) {
        if (ElapsedMs() >= budgetMs_) {
            held_ = true;
            return false;
        }
    }
    ++madeThisPaint_;
    return true;
}

const ScenePainter::Tex* ScenePainter::StandIn(const std::string& key, int w, int h, bool sliced) {
    ExactKey k{key, w, h};
    if (!standInsAllowed_ || exact_.count(k)) return nullptr;
    // Wanted at this very size in the previous paint: it has come to rest.
    auto wanted = wanted_.find(k);
    if (wanted != wanted_.end() && wanted->second + 1 == paints_) return nullptr;
    // The picture's own name: a sliced one is kept under name#edges.
    const size_t nameLength = sliced ? key.find('#') : key.size();
    const std::string_view name(key.data(), std::min(nameLength, key.size()));
    // The smallest size made that is not much smaller than wanted: shrunk
    // on the way it stays sharp, grown a little it does not blur.
    Tex* best = nullptr;
    for (auto& [other, slot] : exact_) {
        const std::string& o = std::get<0>(other);
        const bool same = sliced ? o.size() > name.size() && o.compare(0, name.size(), name) == 0 &&
                                       o[name.size()] == '#'
                                 : o == key;
        if (!same || !slot.first.texture) continue;
        if (slot.first.w * 10 < w * 7 || slot.first.h * 10 < h * 7) continue;
        if (best &&
            size_t(slot.first.w) * size_t(slot.first.h) >= size_t(best->w) * size_t(best->h))
            continue;
        best = &slot.first;
    }
    if (!best) return nullptr;
    best->used = paints_;
    wanted_[std::move(k)] = paints_;
    if (drawingBounds_) nextProvisional_.push_back(*drawingBounds_);
    SDL_SetTextureScaleMode(best->texture, SDL_ScaleModeLinear);
    return best;
}

ScenePainter::Tex ScenePainter::FileTexture(ExactKey k, const Tex& t) {
    const std::string key = std::get<0>(k);
    const int w = std::get<1>(k), h = std::get<2>(k);
    exactOrder_.push_front(k);
    exact_.emplace(std::move(k), std::make_pair(t, exactOrder_.begin()));
    exactPixels_ += size_t(w) * size_t(h);
    // A picture is kept at the sizes it is shown at, not at every size it
    // passed through: a card in flight leaves no trail of textures behind.
    int sizes = 0;
    for (auto it = exactOrder_.begin(); it != exactOrder_.end();) {
        if (std::get<0>(*it) != key || ++sizes <= kSizesPerPicture) {
            ++it;
            continue;
        }
        auto slot = exact_.find(*it);
        if (slot->second.first.used == paints_) {
            ++it;  // on the screen in this very picture
            continue;
        }
        if (slot->second.first.texture) SDL_DestroyTexture(slot->second.first.texture);
        exactPixels_ -= size_t(std::get<1>(*it)) * size_t(std::get<2>(*it));
        exact_.erase(slot);
        it = exactOrder_.erase(it);
    }
    LetGoFor(0);
    return t;
}

void ScenePainter::LetGoFor(size_t pixels) {
    // Keep what the screen has room for and let the least recently drawn
    // sizes go: at most a 1920 x 1080 screen's worth whatever the window's
    // size (a larger window keeps fewer sizes, never more memory), with
    // room for a picture about to be made.
    int outW = 0, outH = 0;
    SDL_GetRendererOutputSize(renderer_, &outW, &outH);
    const size_t budget = std::clamp<size_t>(size_t(outW) * size_t(outH), 1u << 20, kFullHdPixels);
    // The one just filed stays.
    const size_t least = pixels > 0 ? 0 : 1;
    while ((exactPixels_ + pixels > budget || exact_.size() > 512) && exact_.size() > least) {
        auto last = exact_.find(exactOrder_.back());
        if (last->second.first.texture) SDL_DestroyTexture(last->second.first.texture);
        exactPixels_ -= size_t(std::get<1>(last->first)) * size_t(std::get<2>(last->first));
        exact_.erase(last);
        exactOrder_.pop_back();
    }
}

void ScenePainter::FillCanvasGround(const Viewport& view) {
    // Opaque: filled as it is, not blended over the bars' colour (the same
    // pixels, at a fraction of the work).
    FillRect({view.x, view.y, kReferenceCanvas.x * view.scale, kReferenceCanvas.y * view.scale},
             kCanvasBase, SDL_BLENDMODE_NONE);
}

void ScenePainter::FillRect(SDL_FRect r, Color c, SDL_BlendMode mode) {
    if (dry_) return;
    SDL_SetRenderDrawBlendMode(renderer_, mode);
    SDL_SetRenderDrawColor(renderer_, To8(c.r), To8(c.g), To8(c.b), To8(c.a));
    SDL_RenderFillRectF(renderer_, &r);
}

void ScenePainter::BeginPaint(const Viewport& view) {
    ++paints_;
    paintStart_ = SDL_GetPerformanceCounter();
    madeThisPaint_ = 0;
    held_ = holdAllowed_ = standInsAllowed_ = false;
    nextProvisional_.clear();
    drawingBounds_ = nullptr;
    for (auto it = wanted_.begin(); it != wanted_.end();)
        it = it->second + 1 < paints_ ? wanted_.erase(it) : std::next(it);
    fonts_.CloseLeastUsed();
    text_.NextFrame();
    newView_ = paints_ == 1 || !(view == paintedView_);
    paintedView_ = view;
    // Texts a little beyond what one screen shows.
    text_.SetPixelBudget(std::clamp<size_t>(size_t(view.outW) * size_t(view.outH) * 3 / 5, 1u << 19,
                                            kFullHdPixels * 3 / 5));
    if (newView_) {
        fitCache_.clear();
        // Sizes of the old output are never shown again: they go before
        // the new ones are made, not after, so the two never add up.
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
}

void ScenePainter::EndPaint() {
    artwork_.Trim();
}

void ScenePainter::Paint(const Scene& scene, const GuiOverlay& overlay, const Viewport& view,
                         const PaintState& state) {
    BeginPaint(view);
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(renderer_, To8(kLetterbox.r), To8(kLetterbox.g), To8(kLetterbox.b), 255);
    SDL_RenderClear(renderer_);
    FillCanvasGround(view);
    // Nothing of the scene spills into the bars.
    SDL_Rect clip = CanvasClip(view);
    SDL_RenderSetClipRect(renderer_, &clip);
    scene.CollectDrawList(items_);
    for (const auto& item : items_) DrawItem(item, view, state);
    SDL_RenderSetClipRect(renderer_, nullptr);
    DrawOverlay(overlay);
    EndPaint();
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
    if (!artwork_.Described(image.sprite()) && !MayMake()) return;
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
    if (!artwork_.Described(name) && !MayMake()) return;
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
        if (!t.texture) {
            if (const Tex* standIn = StandIn(name, int(d.w), int(d.h), false))
                t = *standIn;
            else
                t = ExactTexture(name, *sprite, int(d.w), int(d.h));
        }
        if (!t.texture || dry_) return;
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
    if (!t.texture || dry_) return;
    SDL_SetTextureColorMod(t.texture, To8(tint.r), To8(tint.g), To8(tint.b));
    SDL_SetTextureAlphaMod(t.texture, To8(tint.a));
    SDL_SetTextureBlendMode(t.texture, mode);
    CopySliced(t, {xs[0], ys[0], float(w), float(h)});
    SDL_SetTextureBlendMode(t.texture, SDL_BLENDMODE_BLEND);
}

namespace {

// Every row of the picture's middle, between its left and right borders,
// is one colour: the middle can be stretched across without a change.
bool MiddleUniformAcross(SDL_Surface* s, const int (&border)[4]) {
    const int x0 = border[0], x1 = s->w - border[2];
    if (x1 - x0 < 1 || s->format->BytesPerPixel != 4) return false;
    SDL_LockSurface(s);
    bool uniform = true;
    for (int y = 0; y < s->h && uniform; ++y) {
        const auto* row = reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(s->pixels) +
                                                            ptrdiff_t(y) * s->pitch);
        for (int x = x0 + 1; x < x1; ++x)
            if (row[x] != row[x0]) {
                uniform = false;
                break;
            }
    }
    SDL_UnlockSurface(s);
    return uniform;
}

// The middle strip of a narrow picture made all one column: resampling
// may round its columns a step apart, and a patch stretched from another
// column than the whole picture's would show it.
void EvenMiddle(SDL_Surface* s, int left, int right) {
    if (s == nullptr || s->format->BytesPerPixel != 4 || s->w - left - right < 1) return;
    SDL_LockSurface(s);
    const int from = left + (s->w - left - right) / 2;
    for (int y = 0; y < s->h; ++y) {
        auto* row =
            reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(s->pixels) + ptrdiff_t(y) * s->pitch);
        std::fill(row + left, row + s->w - right, row[from]);
    }
    SDL_UnlockSurface(s);
}

}  // namespace

ScenePainter::Tex ScenePainter::SlicedTexture(const std::string& name, const SpriteInfo& sprite,
                                              std::array<int, 4> edges, int w, int h) {
    // Whether the middle is the same all across (panels, buttons): found
    // from the drawing the first time the picture is made.
    bool across = false;
    if (auto it = uniformAcross_.find(name); it != uniformAcross_.end()) {
        across = it->second;
    } else {
        if (!artwork_.Has(name) && !MayMake()) return Tex{};
        const Sprite* drawn = artwork_.Get(name);
        if (!drawn || !drawn->surface) return Tex{};
        across = MiddleUniformAcross(drawn->surface.get(), sprite.border);
        uniformAcross_.emplace(name, across);
    }
    // Such a picture is made with only a narrow strip of its middle, which
    // is stretched across when drawn: a panel across the screen keeps a
    // texture of a few dozen columns, whatever its width.
    const bool narrow = across && w > edges[0] + edges[2] + 2 * kNarrowMiddle;
    const int tw = narrow ? edges[0] + edges[2] + kNarrowMiddle : w;
    // Made once per size and border, then kept as one picture.
    const std::string key = name + "#" + std::to_string(edges[0]) + "," + std::to_string(edges[1]) +
                            "," + std::to_string(edges[2]) + "," + std::to_string(edges[3]) +
                            (narrow ? "|narrow" : "");
    if (const Tex* standIn = StandIn(key, tw, h, true)) return *standIn;
    Tex t = CachedTexture(
        key, tw, h,
        [&]() -> SurfacePtr {
            const Sprite* drawn = artwork_.Get(name);
            if (!drawn || !drawn->surface) return nullptr;
            SurfacePtr made = ResampleSliced(drawn->surface.get(), sprite.border, edges, tw, h);
            if (narrow) EvenMiddle(made.get(), edges[0], edges[2]);
            return made;
        },
        [&](SDL_Surface* out) {
            const Sprite* drawn = artwork_.Get(name);
            if (!drawn || !drawn->surface) return false;
            ResampleSlicedInto(drawn->surface.get(), sprite.border, edges, out);
            if (narrow) EvenMiddle(out, edges[0], edges[2]);
            return true;
        });
    if (narrow && t.texture) {
        t.sideL = edges[0];
        t.sideR = edges[2];
        // Kept so, for when it stands in for another size.
        if (auto it = exact_.find(ExactKey{key, tw, h}); it != exact_.end()) {
            it->second.first.sideL = t.sideL;
            it->second.first.sideR = t.sideR;
        }
    }
    return t;
}

void ScenePainter::CopySliced(const Tex& t, const SDL_FRect& d) {
    if (t.sideL + t.sideR == 0) {
        SDL_RenderCopyF(renderer_, t.texture, nullptr, &d);
        return;
    }
    // The sides as made (scaled with the height when standing in for
    // another size), the strip of the middle stretched across between.
    const float k = d.h / float(std::max(t.h, 1));
    const float l = std::round(float(t.sideL) * k), r = std::round(float(t.sideR) * k);
    // Stretched from the strip's inner columns: a stretch clipped to a patch
    // may round its way a column further, which then is still the strip's.
    const int middle = t.w - t.sideL - t.sideR;
    const int guard = middle > 4 ? 2 : 0;
    const SDL_Rect sl{0, 0, t.sideL, t.h}, sm{t.sideL + guard, 0, middle - 2 * guard, t.h},
        sr{t.w - t.sideR, 0, t.sideR, t.h};
    const SDL_FRect dl{d.x, d.y, l, d.h}, dm{d.x + l, d.y, d.w - l - r, d.h},
        dr{d.x + d.w - r, d.y, r, d.h};
    SDL_SetTextureScaleMode(t.texture, SDL_ScaleModeLinear);
    SDL_RenderCopyF(renderer_, t.texture, &sl, &dl);
    SDL_RenderCopyF(renderer_, t.texture, &sr, &dr);
    // Its columns are all alike: the nearest is exact, and cheapest.
    SDL_SetTextureScaleMode(t.texture, SDL_ScaleModeNearest);
    if (dm.w > 0) SDL_RenderCopyF(renderer_, t.texture, &sm, &dm);
}

void ScenePainter::DrawFilled(SDL_Texture* tex, int texW, int texH, SDL_FRect dst,
                              const Image& image, Color tint, SDL_BlendMode mode) {
    const float f = std::clamp(image.fillAmount(), 0.f, 1.f);
    if (f <= 0 || dry_) return;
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

}  // namespace Platform::Sdl
