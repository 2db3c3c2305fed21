#pragma once
// Where the artwork gets the ink of its letters (card indices, call levels):
// each backend rasterizes text with the fonts it has.
#include <string_view>

#include "platform/art/raster.hpp"

namespace Platform::Art {

enum class FontStyle : int { Regular = 0, Bold = 1, Italic = 2, BoldItalic = 3 };

// Typeface families the game uses. `Sans` is the text face (DejaVu Sans, which
// also has the suit symbols); `Condensed` and `Serif` are for the card artwork.
enum class FontFamily : int { Sans = 0, Condensed = 1, Serif = 2 };

class Glyphs {
  public:
    virtual ~Glyphs() = default;
    // Coverage of the text's pixels at a pixel size, one line.
    virtual Mask RenderMask(std::string_view utf8, int px, FontStyle style,
                            FontFamily family = FontFamily::Sans) = 0;
};

}  // namespace Platform::Art
