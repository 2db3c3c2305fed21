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
// icons_h, icons_s, icons_n (strains; the four-colour deck's clubs and
// diamonds, faces and icons, carry the suffix "_4c"), icon_eye (opponent's hand shown),
// icon_eye2 (hidden), icon_player, icon_comp0 … icon_comp2 (the computer per
// level), icon_vul (vulnerable), light_turn (turn light), light_declarer,
// crown, noselect (the cover over a card that cannot be played), table (the
// baize), logo.
// Controls ("UI/..."): panel, panel_light, button, button_red, rounded,
// circle, field, check, toggle_off, toggle_on (a check box), chip_off,
// chip_on (a selectable tile without a tick), slider_track, slider_fill,
// slider_knob, shadow_card. Those with a border are drawn nine-sliced.
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "platform/art/glyphs.hpp"
#include "platform/art/raster.hpp"

namespace Platform::Art {

// Card art size in pixels, and the size a card takes on the reference canvas.
inline constexpr int kCardArtW = 220, kCardArtH = 320;
inline constexpr int kCardW = 110, kCardH = 160;

struct Sprite {
    Pixels pixels;
    // Nine-slice insets in pixels (left, top, right, bottom);
    // all 0 for a picture that is simply stretched.
    int border[4] = {0, 0, 0, 0};
    // Pixels per canvas unit: a sprite drawn at its natural size takes
    // its size / scale on the canvas.
    float scale = 1.f;
};

class Artwork {
  public:
    explicit Artwork(Glyphs& fonts);
    Artwork(const Artwork&) = delete;
    Artwork& operator=(const Artwork&) = delete;

    // Every name of the standard look Draw() can draw (the names a backend
    // may draw ahead of need).
    static const std::vector<std::string>& Names();
    // The four-colour deck's own faces and icons (its clubs and diamonds,
    // named as platform/suit_look.hpp says), drawn only when asked for.
    static const std::vector<std::string>& FourColourNames();
    static bool Knows(std::string_view name);
    // "Cards/" + name for a card identity 1 … 52 (clubs 2 … ace, then
    // diamonds, hearts, spades); empty outside that range.
    static std::string CardSpriteName(int cardId);
    // The application's icon, `size` pixels square (the window's icon, and
    // the desktop menu's at 48 to 512 pixels); empty outside 16 to 1024.
    static Pixels AppIcon(int size);

    // The sprite drawn afresh, kept nowhere: each backend keeps its own
    // copies in its own form. Empty pixels for a name we have no drawing for.
    // Safe from a worker thread for the drawings that use no fonts.
    Sprite Draw(std::string_view name);

  private:
    Glyphs& fonts_;
};

}  // namespace Platform::Art
