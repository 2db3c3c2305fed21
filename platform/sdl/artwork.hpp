#pragma once
// The game's pictures (drawn by platform/art) as SDL surfaces: each sprite is
// drawn on first use and turned into a surface; the surfaces are only the
// sources of the painter's textures, so they are kept within a budget.
#include <SDL.h>

#include <cstdint>
#include <future>
#include <map>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "platform/art/artwork.hpp"
#include "platform/sdl/raster.hpp"

namespace Platform::Sdl {

class Fonts;

using Art::kCardArtH;
using Art::kCardArtW;
using Art::kCardH;
using Art::kCardW;

struct Sprite {
    SurfacePtr surface;
    // Nine-slice insets in the surface's pixels (left, top, right, bottom);
    // all 0 for a picture that is simply stretched.
    int border[4] = {0, 0, 0, 0};
    // Pixels of the surface per canvas unit: a sprite drawn at its natural
    // size takes surface size / scale on the canvas.
    float scale = 1.f;
};

// What a sprite's drawing is, without its pixels: kept for every sprite
// once drawn, so the painter sizes and slices from it while the pixels
// themselves come and go.
struct SpriteInfo {
    int w = 0, h = 0;
    int border[4] = {0, 0, 0, 0};
    float scale = 1.f;
};

class Artwork {
  public:
    explicit Artwork(Fonts& fonts);
    ~Artwork();
    Artwork(const Artwork&) = delete;
    Artwork& operator=(const Artwork&) = delete;

    // The sprite, drawn on first use; null for a name we have no drawing for
    // (logged once per name). The pointer holds until the next Trim().
    const Sprite* Get(std::string_view name);
    bool Has(std::string_view name) const { return cache_.find(name) != cache_.end(); }
    // The sprite's size and slices, drawing it first if it never was; null
    // for a name we have no drawing for. Holds for the artwork's lifetime.
    const SpriteInfo* Info(std::string_view name);
    // Whether Info() has the sprite's size without drawing it.
    bool Described(std::string_view name) const { return info_.find(name) != info_.end(); }
    size_t CachedCount() const { return cache_.size(); }
    size_t CachedBytes() const { return bytes_; }
    // Draws one listed sprite not drawn yet, so idle time between frames
    // can get the pictures ready before they are first shown. False once
    // all are drawn or the kept pictures fill the budget.
    bool DrawNextUnused();
    // The drawn pictures are only the sources of the textures made from
    // them: the least recently asked for go until the rest fit in `bytes`
    // (they are drawn again if a new size is ever needed).
    void Trim(size_t bytes = kSourceBudget);
    static constexpr size_t kSourceBudget = size_t(2) << 20;

    static const std::vector<std::string>& Names() { return Art::Artwork::Names(); }
    static bool Knows(std::string_view name) { return Art::Artwork::Knows(name); }
    static std::string CardSpriteName(int cardId) { return Art::Artwork::CardSpriteName(cardId); }
    // The application's icon, `size` pixels square; null outside 16 to 1024.
    static SurfacePtr AppIcon(int size) { return ToSurface(Art::Artwork::AppIcon(size)); }

  private:
    struct Kept {
        Sprite sprite;
        uint64_t used = 0;
    };
    Art::Artwork art_;
    std::map<std::string, Kept, std::less<>> cache_;
    std::map<std::string, SpriteInfo, std::less<>> info_;
    // Drawings being made, and turned into surfaces, on a worker thread.
    std::map<std::string, std::future<Sprite>, std::less<>> ahead_;
    std::vector<std::thread> workers_;
    uint64_t uses_ = 0;
    size_t bytes_ = 0;
    std::map<std::string, bool, std::less<>> missing_;
    size_t warmed_ = 0;
};

}  // namespace Platform::Sdl
