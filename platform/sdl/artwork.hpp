#pragma once
// The game's pictures (drawn by platform/art) as SDL surfaces: each sprite is
// drawn on first use, turned into a surface once and kept.
#include <SDL.h>

#include <map>
#include <string>
#include <string_view>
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

class Artwork {
  public:
    explicit Artwork(Fonts& fonts);
    Artwork(const Artwork&) = delete;
    Artwork& operator=(const Artwork&) = delete;

    // The sprite, drawn on first use; null for a name we have no drawing for
    // (logged once per name).
    const Sprite* Get(std::string_view name);
    size_t CachedCount() const { return cache_.size(); }
    // Draws one listed sprite not drawn yet, so idle time between frames
    // can get the pictures ready before they are first shown. False once
    // all are drawn.
    bool DrawNextUnused();

    static const std::vector<std::string>& Names() { return Art::Artwork::Names(); }
    static bool Knows(std::string_view name) { return Art::Artwork::Knows(name); }
    static std::string CardSpriteName(int cardId) { return Art::Artwork::CardSpriteName(cardId); }
    // The application's icon, `size` pixels square; null outside 16 to 1024.
    static SurfacePtr AppIcon(int size) { return ToSurface(Art::Artwork::AppIcon(size)); }

  private:
    Art::Artwork art_;
    std::map<std::string, Sprite, std::less<>> cache_;
    std::map<std::string, bool, std::less<>> missing_;
    size_t warmed_ = 0;
};

}  // namespace Platform::Sdl
