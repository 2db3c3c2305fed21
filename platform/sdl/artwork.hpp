#pragma once
// The game's pictures, drawn by our own code the first time a sprite name is
// asked for, then kept. Every name the pages use is listed in Names().
//
// Cards: "Cards/" + suit letter (c, d, h, s) + rank (2 … 9, t, j, q, k, a),
// e.g. "Cards/c2", "Cards/ht", "Cards/sa"; the back is "Cards/cardback01".
// Drawn at 220 x 320 pixels, twice the 110 x 160 a card takes on the
// 1920 x 1080 canvas, so they stay sharp on large and high-DPI screens.
//
// Icons ("Pics/..."): num_1 … num_7 (call levels), icons_c, icons_d,
// icons_h, icons_s, icons_n (strains), icon_eye (opponent's hand shown),
// icon_eye2 (hidden), icon_player, icon_comp0 … icon_comp2 (the computer per
// level), icon_vul (vulnerable), light_turn (turn light), light_declarer,
// crown, noselect (the cover over a card that cannot be played), table (the
// baize), logo.
// Controls ("UI/..."): panel, panel_light, button, button_red, rounded,
// circle, field, check, toggle_off, toggle_on (a check box), chip_off,
// chip_on (a selectable tile without a tick), slider_track, slider_fill,
// slider_knob, shadow_card. Those with a border are drawn nine-sliced.
#include <SDL.h>

#include <future>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "platform/sdl/raster.hpp"

namespace Platform::Sdl {

class Fonts;

// Card art size in pixels, and the size a card takes on the reference canvas.
inline constexpr int kCardArtW = 220, kCardArtH = 320;
inline constexpr int kCardW = 110, kCardH = 160;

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
    Artwork(const Artwork&) = delete;
    Artwork& operator=(const Artwork&) = delete;

    // The sprite, drawn on first use; null for a name we have no drawing for
    // (logged once per name). The pointer holds until the next Trim().
    const Sprite* Get(std::string_view name);
    bool Has(std::string_view name) const { return cache_.find(name) != cache_.end(); }
    // The sprite's size and slices, drawing it first if it never was; null
    // for a name we have no drawing for. Holds for the artwork's lifetime.
    const SpriteInfo* Info(std::string_view name);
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
    static constexpr size_t kSourceBudget = size_t(4) << 20;

    // Every name Get() can draw.
    static const std::vector<std::string>& Names();
    static bool Knows(std::string_view name);
    // "Cards/" + name for a card identity 1 … 52 (clubs 2 … ace, then
    // diamonds, hearts, spades); empty outside that range.
    static std::string CardSpriteName(int cardId);

  private:
    Sprite Draw(std::string_view name);
    struct Kept {
        Sprite sprite;
        uint64_t used = 0;
    };
    Fonts& fonts_;
    std::map<std::string, Kept, std::less<>> cache_;
    std::map<std::string, SpriteInfo, std::less<>> info_;
    // Drawings being made on a worker thread.
    std::map<std::string, std::future<Sprite>, std::less<>> ahead_;
    uint64_t uses_ = 0;
    size_t bytes_ = 0;
    std::map<std::string, bool, std::less<>> missing_;
    size_t warmed_ = 0;
};

}  // namespace Platform::Sdl
