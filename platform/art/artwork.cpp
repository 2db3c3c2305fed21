/*
 * Paints the game's pictures from code: card faces and backs, icons, the table felt, the logo, the
 * application icon and nine-sliced controls. Artwork::Draw turns a sprite name into a call of one
 * drawing function, which usually fills distance shapes and text masks into a Raster, back to
 * front, and lets Make copy out the pixels with their slice borders and scale. Suits run 0 to 3
 * (clubs, diamonds, hearts, spades) and ranks 0 to 12 (two to ace). The name lists behind Names,
 * FourColourNames and Knows are kept apart from Draw, so a new picture needs an entry in both
 * places.
 */
#include "platform/art/artwork.hpp"

#include <array>
#include <cmath>
#include <numbers>
#include <set>

#include "platform/context.hpp"
#include "platform/suit_look.hpp"

namespace Platform::Art {

namespace {

constexpr float kPi = std::numbers::pi_v<float>;

using Platform::DeckColours;

constexpr Rgba kRed = Hex(Platform::SuitRgb(2, DeckColours::Standard));
constexpr Rgba kWhite = Hex(0xFFFFFF);
constexpr Rgba kInk = Hex(0x1E2733);
constexpr Rgba kGold = Hex(0xC99A2E);
constexpr Rgba kGoldLight = Hex(0xF2D27A);

// Indexed by rank, so rank 0 is the two and rank 12 the ace. For the spot cards (ranks 0 to 8) the
// number of pips is rank + 2.
const char* const kRankText[] = {"2", "3", "4", "5", "6", "7", "8", "9", "10", "J", "Q", "K", "A"};

// ---- suit shapes, unit space: y up, height 1, centred ----------------------

// Exact distance to a heart with its tip at the origin and its lobes near
// y = 1.1 (the well-known construction from two circles and two segments).
float HeartRaw(float x, float y) {
    // The heart is symmetric, so only its right half is worked out.
    x = std::abs(x);
    // Above the line x + y = 1 the nearest edge is the lobe, a circle about (0.25, 0.75) with
    // radius sqrt(2)/4 = 0.354. Its top lies at 0.75 + 0.354 = 1.104, which is the height SuitUnit
    // divides by.
    if (y + x > 1.f) return Len(x - 0.25f, y - 0.75f) - std::sqrt(2.f) / 4.f;
    // Below that line the edge is either the notch at (0, 1), squared distance a, or the straight
    // flank along x = y, squared distance b. The max keeps the flank from running on below the tip
    // at the origin.
    float a = x * x + (y - 1.f) * (y - 1.f);
    float m = 0.5f * std::max(x + y, 0.f);
    float b = (x - m) * (x - m) + (y - m) * (y - m);
    // Right of the flank is outside and positive, left of it is inside and negative. Taking the
    // smaller of the squared distances first saves one square root.
    float s = (x - y) > 0 ? 1.f : -1.f;
    return std::sqrt(std::min(a, b)) * s;
}

// The club and the spade share this foot, which always ends at y = -0.5, the bottom of unit space.
// topY has to reach into the body above it, or the smooth union in SuitUnit has nothing to join.
Sdf Stem(float topY, float halfBase) {
    // A foot that flares out with concave sides: a triangle with two circles
    // taken out of its flanks.
    Sdf tri = Shape::Polygon({{0.f, topY}, {halfBase, -0.5f}, {-halfBase, -0.5f}});
    // With halfBase 0.2 the right-hand circle is centred at (0.423, -0.158), so it leaves a waist
    // 0.063 wide on each side. At the base line it only starts at x = 0.311, beyond the corner at
    // 0.2, so the foot keeps its full width.
    float r = 0.36f;
    Sdf cuts = Shape::Union(Shape::Circle(halfBase + r * 0.62f, -0.5f + r * 0.95f, r),
                            Shape::Circle(-halfBase - r * 0.62f, -0.5f + r * 0.95f, r));
    return Shape::Subtract(tri, cuts);
}

// Returns the suit as a distance function one unit tall, to be sized and turned by Shape::Place.
// Every number other than 0, 1 and 2 gives a spade. The returned functions outlive this call, so
// they must hold their constants by value.
Sdf SuitUnit(int suit) {
    switch (suit) {
        case 0: {  // clubs
            float r = 0.235f;
            Sdf leaves = Shape::Union(
                Shape::Circle(0.f, 0.5f - r, r),
                Shape::Union(Shape::Circle(-0.262f, -0.05f, r), Shape::Circle(0.262f, -0.05f, r)));
            // The small middle circle closes the gap where the three leaves meet; without it the
            // background would show through the centre of the club.
            leaves = Shape::SmoothUnion(leaves, Shape::Circle(0.f, 0.02f, 0.13f), 0.05f);
            return Shape::SmoothUnion(leaves, Stem(0.05f, 0.2f), 0.04f);
        }
        case 1:  // diamonds
            return Shape::Polygon({{0.f, 0.5f}, {0.37f, 0.f}, {0.f, -0.5f}, {-0.37f, 0.f}});
        case 2:  // hearts
            return [](float x, float y) {
                // y from -0.5 to 0.5 becomes 0 to 1.104, the range of HeartRaw. x is scaled 6%
                // more, which makes the heart slightly narrower. Since the two scales differ, the
                // result is divided by a value between them (1.03), which gives a close but not
                // exact distance.
                const float h = 1.104f;
                return HeartRaw(x * h * 1.06f, (y + 0.5f) * h) / (h * 1.03f);
            };
        default: {  // spades
            // The spade's body is a heart turned over: 0.5 - y puts the tip at the top and the
            // lobes 0.8 lower, at y = -0.3. The stem starts at -0.1, inside the body, and fills
            // the rest down to -0.5.
            const float bodyH = 0.8f, h = 1.104f / bodyH;
            Sdf body = [h](float x, float y) {
                return HeartRaw(x * h * 1.02f, (0.5f - y) * h) / (h * 1.01f);
            };
            return Shape::SmoothUnion(body, Stem(-0.1f, 0.19f), 0.05f);
        }
    }
}

Rgba SuitColour(int suit, DeckColours deck = DeckColours::Standard) {
    return Hex(Platform::SuitRgb(suit, deck));
}

// Draws a suit mark `size` pixels tall, centred on (cx, cy). The fill box reaches a full size each
// way although the shape needs only about half of that, so edge smoothing is not cut off and the
// rest of the canvas is not visited.
void DrawPip(Raster& r, int suit, float cx, float cy, float size, bool upsideDown,
             DeckColours deck = DeckColours::Standard) {
    Sdf s = Shape::Place(SuitUnit(suit), cx, cy, size, upsideDown ? kPi : 0.f);
    r.Fill(s, SuitColour(suit, deck), cx - size, cy - size, cx + size, cy + size);
}

// ---- text as coverage, measured by its ink ---------------------------------

float CapHeight(Glyphs& fonts, int px, FontStyle st, FontFamily fam) {
    // A capital H has a flat top and bottom, so its trimmed ink is the cap height. If the font
    // yields no ink, an estimate from the pixel size stands in, which keeps InkText from dividing
    // by zero.
    Mask h = fonts.RenderMask("H", px, st, fam).Trimmed();
    return h.h > 0 ? float(h.h) : px * 0.73f;
}

// The text with its capitals `capH` pixels tall; squeezed to maxW when wider.
Mask InkText(Glyphs& fonts, std::string_view text, float capH, FontStyle st, FontFamily fam,
             float maxW = 0) {
    // The text is rendered larger than needed and then scaled by its measured cap height, so the
    // result does not depend on the font's own metrics. For capH 46 it renders at 110 px; if the H
    // measures 80 px there, everything is scaled by 46/80. Text without ink comes back as the
    // empty mask.
    int px = std::max(8, int(capH * 2.4f));
    Mask m = fonts.RenderMask(text, px, st, fam).Trimmed();
    if (m.w == 0) return m;
    float scale = capH / CapHeight(fonts, px, st, fam);
    int w = std::max(1, int(std::lround(m.w * scale)));
    int h = std::max(1, int(std::lround(m.h * scale)));
    // Only the width is squeezed, so the capitals keep the height asked for. A maxW of 0 means no
    // limit.
    if (maxW > 0 && w > maxW) w = int(maxW);
    return m.Scaled(w, h);
}

// The corner is rounded to a whole pixel, so a mask with an odd width may sit half a pixel off the
// centre asked for.
void DrawMaskCentered(Raster& r, const Mask& m, float cx, float cy, Rgba c) {
    r.DrawMask(m, int(std::lround(cx - m.w / 2.f)), int(std::lround(cy - m.h / 2.f)), c);
}

// ---- small helpers ----------------------------------------------------------

uint32_t Hash(uint32_t x, uint32_t y, uint32_t seed) {
    // Unsigned arithmetic wraps, so the overflow here is well defined. The same inputs give the
    // same value on each run, so the felt looks identical whenever it is drawn.
    uint32_t h = x * 374761393u + y * 668265263u + seed * 2246822519u;
    h = (h ^ (h >> 13)) * 1274126177u;
    return h ^ (h >> 16);
}

// Maps the low 16 bits of the hash to 0 through 1, both ends included.
float Noise01(uint32_t x, uint32_t y, uint32_t seed) {
    return (Hash(x, y, seed) & 0xFFFF) / 65535.f;
}

// The border gives the widths that nine-slicing must not stretch; zeros mean a picture without
// slices. The scale counts picture pixels per canvas unit, as Table shows with 0.5 for half
// resolution, so the 2 used by most icons means double resolution.
Sprite Make(Raster& r, std::array<int, 4> border = {0, 0, 0, 0}, float scale = 1.f) {
    Sprite s;
    s.pixels = r.ToPixels();
    for (int i = 0; i < 4; ++i) s.border[i] = border[i];
    s.scale = scale;
    return s;
}

// The colour is held at the end values above y0 and below y1. The two must differ, as their
// difference is the divisor. The colours are captured by value, so the paint can outlive the call.
Paint VerticalGradient(Rgba top, Rgba bottom, float y0, float y1) {
    return [=](float, float y) {
        return Lerp(top, bottom, std::clamp((y - y0) / (y1 - y0), 0.f, 1.f));
    };
}

// ---- cards -----------------------------------------------------------------

constexpr float W = kCardArtW, H = kCardArtH;
constexpr float kCorner = 16.f;

// The two boxes are inset by 1 and 3 pixels, which leaves a grey rim 2 pixels wide. The inner
// corner radius is smaller by the same 2, so the rim keeps its width round the corners.
void CardBlank(Raster& r) {
    Sdf outer = Shape::RoundBox(W / 2, H / 2, W / 2 - 1.f, H / 2 - 1.f, kCorner);
    r.Fill(outer, Hex(0x8E9196));
    Sdf inner = Shape::RoundBox(W / 2, H / 2, W / 2 - 3.f, H / 2 - 3.f, kCorner - 2.f);
    r.FillPaint(inner, VerticalGradient(Hex(0xFFFFFF), Hex(0xF3F1EC), 0, H));
}

// Pip positions in a field of 3 columns (-1, 0, 1) and rows from 0 (top) to 1.
struct PipPos {
    float col, row;
};

// Covers 2 to 10 spots; any other number gives an empty list and so no pips. Rows are fractions of
// the height: on the ten the middle column sits at 1/6 and 5/6, halfway between the side pips at 0
// and 1/3 and those at 2/3 and 1.
std::vector<PipPos> PipLayout(int spots) {
    switch (spots) {
        case 2:
            return {{0, 0}, {0, 1}};
        case 3:
            return {{0, 0}, {0, 0.5f}, {0, 1}};
        case 4:
            return {{-1, 0}, {1, 0}, {-1, 1}, {1, 1}};
        case 5:
            return {{-1, 0}, {1, 0}, {0, 0.5f}, {-1, 1}, {1, 1}};
        case 6:
            return {{-1, 0}, {1, 0}, {-1, 0.5f}, {1, 0.5f}, {-1, 1}, {1, 1}};
        case 7:
            return {{-1, 0}, {1, 0}, {0, 0.25f}, {-1, 0.5f}, {1, 0.5f}, {-1, 1}, {1, 1}};
        case 8:
            return {{-1, 0},   {1, 0},     {0, 0.25f}, {-1, 0.5f},
                    {1, 0.5f}, {0, 0.75f}, {-1, 1},    {1, 1}};
        case 9:
            return {{-1, 0},       {1, 0},       {-1, 1 / 3.f}, {1, 1 / 3.f}, {0, 0.5f},
                    {-1, 2 / 3.f}, {1, 2 / 3.f}, {-1, 1},       {1, 1}};
        case 10:
            return {{-1, 0},       {1, 0},       {0, 1 / 6.f}, {-1, 1 / 3.f}, {1, 1 / 3.f},
                    {-1, 2 / 3.f}, {1, 2 / 3.f}, {0, 5 / 6.f}, {-1, 1},       {1, 1}};
        default:
            return {};
    }
}

// The corner index: rank over suit, top left, and the same turned round at
// bottom right. Big enough to read when the cards overlap in a hand.
void CardIndex(Raster& r, Glyphs& fonts, int suit, int rank, DeckColours deck) {
    const float capH = 46.f, colX = 28.f, top = 12.f;
    // Rank 8 is the ten, the only label with two characters. It uses a condensed face so that it
    // needs less squeezing to fit the 42 pixels.
    const bool ten = rank == 8;
    Mask rankMask = InkText(fonts, kRankText[rank], capH, FontStyle::Bold,
                            ten ? FontFamily::Condensed : FontFamily::Sans, 42.f);
    // A J or Q tail would run into the suit below it: keep the whole index
    // within the cap height.
    if (rankMask.h > capH + 1) rankMask = rankMask.Scaled(rankMask.w, int(capH));
    const Rgba col = SuitColour(suit, deck);
    // Build the corner on its own so it can be turned for the other corner.
    Raster corner(64, 112);
    // The column lies at x = 26 in this small canvas, so the widest label (42) starts at 5. With
    // the offset of 4 used below, its centre lands at x = 30 on the card.
    corner.DrawMask(rankMask, int(std::lround(colX - 2 - rankMask.w / 2.f)), 0, col);
    // The pip's centre is 46 + 7 + 16 = 69 down: the cap height, a gap of 7 and half of its own 32
    // pixels.
    DrawPip(corner, suit, colX - 2, capH + 7 + 16, 32.f, false, deck);
    for (int y = 0; y < corner.Height(); ++y)
        for (int x = 0; x < corner.Width(); ++x) {
            Rgba c = corner.At(x, y);
            if (c.a <= 0) continue;
            // The colour goes in opaque with its alpha passed as coverage, so that transparency
            // counts once and not twice.
            r.Blend(x + 4, y + int(top), WithAlpha(c, 1.f), c.a);
            // Counting x and y back from the last column and row turns the corner by 180 degrees,
            // so the index reads the same with the card held either way up.
            r.Blend(int(W) - 1 - (x + 4), int(H) - 1 - (y + int(top)), WithAlpha(c, 1.f), c.a);
        }
}

void SpotCard(Raster& r, int suit, int spots, DeckColours deck) {
    // These are fixed pixel positions, centred on x = 110 and y = 160 whatever W and H are. If the
    // card art changes size, they have to change with it.
    const float left = 78, right = 142, topY = 56, bottomY = 264;
    // Fuller cards get smaller pips. On the ten, neighbouring rows are 208 / 6 = 34.7 pixels
    // apart, so pips 34 tall do not overlap in height.
    const float size = spots == 10 ? 34.f : spots == 9 ? 36.f : 38.f;
    for (PipPos p : PipLayout(spots)) {
        float x = (left + right) / 2 + p.col * (right - left) / 2;
        float y = topY + p.row * (bottomY - topY);
        // Pips in the lower half stand on their heads. The comparison is strict, so a pip in the
        // exact middle, such as the centre one of the five, stays upright.
        DrawPip(r, suit, x, y, size, p.row > 0.5f, deck);
    }
}

void AceCard(Raster& r, int suit, DeckColours deck) {
    if (suit == 3) {
        // The ace of spades carries the deck's ornament: a large spade in a ring.
        Sdf ring = Shape::Ring(Shape::Circle(W / 2, H / 2, 66.f), 3.f);
        r.Fill(ring, kGold);
        Sdf ring2 = Shape::Ring(Shape::Circle(W / 2, H / 2, 59.f), 1.5f);
        r.Fill(ring2, kGold);
        // At 100 pixels tall and 2 below the centre, the spade's foot ends 52 from the middle, so
        // it stays inside the inner ring of radius 59.
        DrawPip(r, suit, W / 2, H / 2 + 2, 100.f, false);
    } else {
        DrawPip(r, suit, W / 2, H / 2, 84.f, false, deck);
    }
}

// A crown, tiara or cap over the court letter, drawn in unit space (y up).
Sdf Headwear(int rank) {
    // Ranks 11 and 10 are the king and the queen; every other value falls through to the jack's
    // cap, so only court ranks (9 to 11) make sense here.
    if (rank == 11) {  // king: crown with three points
        Sdf base = Shape::Polygon({{-0.5f, -0.3f},
                                   {0.5f, -0.3f},
                                   {0.5f, 0.3f},
                                   {0.25f, 0.02f},
                                   {0.f, 0.42f},
                                   {-0.25f, 0.02f},
                                   {-0.5f, 0.3f}});
        Sdf balls = Shape::Union(
            Shape::Circle(0.f, 0.46f, 0.07f),
            Shape::Union(Shape::Circle(-0.5f, 0.34f, 0.06f), Shape::Circle(0.5f, 0.34f, 0.06f)));
        return Shape::Union(base, balls);
    }
    if (rank == 10) {  // queen: a rounded tiara
        Sdf arc = Shape::Intersect(Shape::Circle(0.f, -0.42f, 0.62f),
                                   Shape::RoundBox(0.f, 0.f, 0.5f, 0.3f, 0.02f));
        // Cutting this circle out from below turns the dome into a band: in the middle it runs
        // from y = -0.12 to 0.20. The jewel's lower edge, at 0.18, just overlaps it, so no gap
        // shows.
        Sdf cut = Shape::Circle(0.f, -0.62f, 0.5f);
        Sdf jewel = Shape::Circle(0.f, 0.26f, 0.08f);
        return Shape::Union(Shape::Subtract(arc, cut), jewel);
    }
    // jack: a soft cap with a feather tucked in the band
    Sdf cap = Shape::Intersect(Shape::Ellipse(0.f, -0.2f, 0.44f, 0.46f),
                               Shape::RoundBox(0.f, 0.05f, 0.5f, 0.27f, 0.02f));
    Sdf brim = Shape::RoundBox(0.f, -0.24f, 0.5f, 0.065f, 0.06f);
    Sdf feather = [](float x, float y) {
        // The sample point is rotated instead of the ellipse, so the feather leans the opposite
        // way, to the right. Its upper tip comes out near (0.3 + 0.36 * 0.68, 0.12 + 0.36 * 0.73)
        // = (0.55, 0.38).
        const float c = std::cos(0.75f), s = std::sin(0.75f);
        float dx = x - 0.3f, dy = y - 0.12f;
        return Shape::Ellipse(0.f, 0.f, 0.09f, 0.36f)(dx * c - dy * s, dx * s + dy * c);
    };
    return Shape::Union(Shape::Union(cap, brim), feather);
}

// The court panel's frame and field: the suit's colour, softened.
struct CourtTones {
    Rgba frame, tint, tint2;
};
CourtTones CourtTonesOf(int suit, DeckColours deck) {
    // The four-colour cases for clubs and diamonds have to come first: the red test below would
    // otherwise claim the diamonds and the last line the clubs. Hearts and spades keep the same
    // tones in both decks.
    if (deck == DeckColours::FourColour && suit == 0)
        return {SuitColour(0, deck), Hex(0xE7F4EA), Hex(0xCFE8D6)};
    if (deck == DeckColours::FourColour && suit == 1)
        return {SuitColour(1, deck), Hex(0xE8EFFB), Hex(0xD2DFF6)};
    if (suit == 1 || suit == 2) return {kRed, Hex(0xFBEDE6), Hex(0xF4D9CF)};
    return {Hex(0x27324A), Hex(0xE9EEF6), Hex(0xD3DEEC)};
}

void CourtCard(Raster& r, Glyphs& fonts, int suit, int rank, DeckColours deck) {
    const Rgba col = SuitColour(suit, deck);
    const float fx0 = 58, fx1 = W - 58, fy0 = 18, fy1 = H - 18;
    const float cx = W / 2, cy = H / 2, hw = (fx1 - fx0) / 2, hh = (fy1 - fy0) / 2;
    // The panel: a coloured frame, a gold line and a soft tinted field.
    const auto [frame, tint, tint2] = CourtTonesOf(suit, deck);
    r.Fill(Shape::RoundBox(cx, cy, hw, hh, 8), frame);
    r.Fill(Shape::RoundBox(cx, cy, hw - 2.5f, hh - 2.5f, 6), kGoldLight);
    Paint field = [=, inner = tint, outer = tint2](float x, float y) {
        // The distance is measured in half-widths and half-heights, so the shading is an ellipse
        // that fits the panel. It is 0 in the middle, 0.9 at the centre of each side and clamped
        // to 1 in the corners.
        float d = Len((x - cx) / hw, (y - cy) / hh);
        return Lerp(inner, outer, std::clamp(d * 0.9f, 0.f, 1.f));
    };
    r.FillPaint(Shape::RoundBox(cx, cy, hw - 6, hh - 6, 4), field);
    // The two halves mirror each other, as on a double-ended court card.
    r.Fill(Shape::Capsule(fx0 + 12, cy, fx1 - 12, cy, 1.2f), WithAlpha(col, 0.6f));
    Mask letter = InkText(fonts, kRankText[rank], 48.f, FontStyle::Bold, FontFamily::Serif);
    // Shapes are turned by Shape::Place, but text is a pixel mask, so the lower half needs its own
    // turned copy.
    Mask letterDown = letter.Rotated180();
    const Rgba headCol = rank == 11 ? kGold : rank == 10 ? Hex(0x7A3E9D) : Hex(0x2F6DB5);
    for (int half = 0; half < 2; ++half) {
        const bool down = half == 1;
        // Mirrors a height for the lower half. In the upper half the headwear covers about 25 to
        // 71, the letter's capitals 72 to 120 and the pip 131 to 155; the lower half repeats this
        // from the bottom edge upwards.
        auto Y = [&](float y) { return down ? H - y : y; };
        Sdf head = Shape::Place(Headwear(rank), cx, Y(48), 46.f, down ? kPi : 0.f);
        // The grown copy goes first; what the second fill leaves visible is a dark outline 2
        // pixels wide.
        r.Fill(Shape::Grow(head, 2.f), Hex(0x5B4210));
        r.Fill(head, headCol);
        // Letters sit on their cap line, so a J or Q tail hangs below as it should.
        const int lx = int(std::lround(cx - letter.w / 2.f));
        if (!down)
            r.DrawMask(letter, lx, 72, col);
        else
            r.DrawMask(letterDown, int(W) - lx - letter.w, int(H) - 72 - letter.h, col);
        DrawPip(r, suit, cx, Y(143), 24.f, down, deck);
    }
    // Small suit marks in the panel's corners.
    for (auto [x, y, d] :
         {std::tuple{fx0 + 15, fy0 + 16, false}, std::tuple{fx1 - 15, fy0 + 16, false},
          std::tuple{fx0 + 15, fy1 - 16, true}, std::tuple{fx1 - 15, fy1 - 16, true}})
        DrawPip(r, suit, x, y, 14.f, d, deck);
}

// The blank card has to be drawn first, as it covers the whole area, and the index last, so that
// it lies on top of a court panel. Rank 12 is tested before the court ranks since it would also
// pass rank >= 9.
Sprite CardFace(Glyphs& fonts, int suit, int rank, DeckColours deck) {
    Raster r{int(W), int(H)};
    CardBlank(r);
    if (rank == 12)
        AceCard(r, suit, deck);
    else if (rank >= 9)
        CourtCard(r, fonts, suit, rank, deck);
    else
        SpotCard(r, suit, rank + 2, deck);
    CardIndex(r, fonts, suit, rank, deck);
    return Make(r, {0, 0, 0, 0}, 2.f);
}

Sprite CardBack() {
    Raster r{int(W), int(H)};
    CardBlank(r);
    const float m = 11;  // white margin
    const Rgba deep = Hex(0x173A6B), light = Hex(0x2E5C9A);
    Sdf field = Shape::RoundBox(W / 2, H / 2, W / 2 - m, H / 2 - m, kCorner - 6);
    Paint lattice = [=](float x, float y) {
        // Two sets of fine diagonal lines and a soft centre glow.
        const float s = 18.f;
        float u = std::fmod(std::abs(x + y), s), v = std::fmod(std::abs(x - y + 400.f), s);
        // u and v are the positions within an 18-pixel repeat of each diagonal set; the smaller of
        // u and s - u is how far the nearest line is, on either side. The line colour is full up
        // to 0.6 and gone at 1.6, which gives a smooth edge.
        float line = std::min(std::min(u, s - u), std::min(v, s - v));
        float a = std::clamp(1.6f - line, 0.f, 1.f);
        float glow = 1.f - std::clamp(Len(x - W / 2, y - H / 2) / 170.f, 0.f, 1.f);
        Rgba base = Lerp(deep, light, glow * 0.55f);
        return Lerp(base, Hex(0x6E95CC), a * 0.7f);
    };
    r.FillPaint(field, lattice);
    r.Fill(
        Shape::Ring(Shape::RoundBox(W / 2, H / 2, W / 2 - m - 6, H / 2 - m - 6, kCorner - 9), 2.f),
        kGoldLight);
    // The centre medallion: a diamond holding the four suits.
    Sdf medal = Shape::Polygon(
        {{W / 2, H / 2 - 62}, {W / 2 + 46, H / 2}, {W / 2, H / 2 + 62}, {W / 2 - 46, H / 2}});
    r.Fill(Shape::Grow(medal, 4), kGoldLight);
    r.Fill(medal, deep);
    r.Fill(Shape::Ring(Shape::Grow(medal, -5), 1.2f), kGoldLight);
    const float off = 19;
    const std::array<std::array<float, 2>, 4> at = {{{0, -off}, {off, 0}, {0, off}, {-off, 0}}};
    // Read with the offsets above, this gives spades at the top, hearts right, clubs at the bottom
    // and diamonds left. The tints are fixed and do not come from SuitColour, so one back serves
    // both decks.
    const int order[4] = {3, 2, 0, 1};
    for (int i = 0; i < 4; ++i) {
        Sdf s = Shape::Place(SuitUnit(order[i]), W / 2 + at[i][0], H / 2 + at[i][1], 17.f);
        r.Fill(s, order[i] == 1 || order[i] == 2 ? Hex(0xF08A8A) : Hex(0xF5F0E0));
    }
    return Make(r, {0, 0, 0, 0}, 2.f);
}

// ---- icons -----------------------------------------------------------------

// A shape in `fill` with a soft white halo, so it reads on any background.
void WithHalo(Raster& r, const Sdf& s, Rgba fill, float halo = 5.f) {
    // The halo is the same shape grown outwards and must go under the fill, or it would cover it.
    r.Fill(Shape::Grow(s, halo), WithAlpha(kWhite, 0.92f));
    r.Fill(s, fill);
}

void MaskWithHalo(Raster& r, const Mask& m, float cx, float cy, Rgba fill, float halo = 5.f) {
    // The widened mask and the original are both centred on the same point, so the halo is even on
    // all sides although the two masks differ in size.
    Mask big = m.Dilated(halo);
    DrawMaskCentered(r, big, cx, cy, WithAlpha(kWhite, 0.92f));
    DrawMaskCentered(r, m, cx, cy, fill);
}

Sprite NumIcon(Glyphs& fonts, int n) {
    Raster r(96, 128);
    Mask digit = InkText(fonts, std::to_string(n), 92.f, FontStyle::Bold, FontFamily::Sans);
    MaskWithHalo(r, digit, 48, 64, kInk);
    return Make(r, {0, 0, 0, 0}, 2.f);
}

// Strains 0 to 3 are the suits and 4 is no-trump. A suit 104 pixels tall leaves 12 above and
// below, and the text limit of 112 leaves 8 at each side, so the 5-pixel halo fits inside the
// 128-pixel canvas.
Sprite StrainIcon(Glyphs& fonts, int strain, DeckColours deck) {
    Raster r(128, 128);
    if (strain < 4) {
        Sdf s = Shape::Place(SuitUnit(strain), 64, 64, 104.f);
        WithHalo(r, s, SuitColour(strain, deck));
    } else {
        Mask nt = InkText(fonts, "NT", 64.f, FontStyle::Bold, FontFamily::Sans, 112.f);
        MaskWithHalo(r, nt, 64, 64, Hex(0x1F4E8C));
    }
    return Make(r, {0, 0, 0, 0}, 2.f);
}

Sprite EyeIcon(bool open) {
    Raster r(128, 128);
    r.FillPaint(Shape::Circle(64, 64, 62),
                VerticalGradient(Hex(0x2B3A4A, 0.85f), Hex(0x141C25, 0.85f), 0, 128));
    r.Fill(Shape::Ring(Shape::Circle(64, 64, 60), 3.f), WithAlpha(kGoldLight, 0.9f));
    // The almond of the eye: where two large circles overlap.
    Sdf almond = Shape::Intersect(Shape::Circle(64, 64 + 34, 58), Shape::Circle(64, 64 - 34, 58));
    if (open) {
        r.Fill(almond, Hex(0xF7F7F2));
        r.Fill(Shape::Intersect(Shape::Circle(64, 64, 19), almond), Hex(0x3E8ED0));
        r.Fill(Shape::Circle(64, 64, 9), Hex(0x0E1620));
        r.Fill(Shape::Circle(70, 58, 4), WithAlpha(kWhite, 0.9f));
        // The outline goes last so that it covers the edge where the white of the eye ends.
        r.Fill(Shape::Ring(almond, 4.f), Hex(0xDDE3EA));
    } else {
        r.Fill(Shape::Ring(almond, 4.f), Hex(0x9AA6B2));
        r.Fill(Shape::Intersect(Shape::Circle(64, 64, 17), almond), Hex(0x6B7885));
        Sdf slash = Shape::Capsule(30, 98, 98, 30, 5.f);
        r.Fill(Shape::Grow(slash, 4.f), Hex(0x1B242E));
        r.Fill(slash, Hex(0xE05555));
    }
    return Make(r, {0, 0, 0, 0}, 2.f);
}

// Shared base of the player and computer icons: a shadow 2 pixels lower, a gold rim 4 pixels wide
// (61 - 57) and a gradient whose range, 7 to 121, is exactly the inner circle.
void AvatarDisc(Raster& r, Rgba top, Rgba bottom) {
    r.Fill(Shape::Circle(64, 66, 62), Hex(0x000000, 0.28f));
    r.Fill(Shape::Circle(64, 64, 61), kGoldLight);
    r.FillPaint(Shape::Circle(64, 64, 57), VerticalGradient(top, bottom, 7, 121));
}

Sprite PlayerIcon() {
    Raster r(128, 128);
    AvatarDisc(r, Hex(0x4C8FD8), Hex(0x1D4D8A));
    Sdf head = Shape::Circle(64, 48, 19);
    // The shoulders' ellipse reaches down to y = 142, past the disc, so it is clipped to the same
    // radius-57 circle that AvatarDisc fills; the gold rim stays uncovered.
    Sdf body = Shape::Intersect(Shape::Ellipse(64, 108, 38, 34), Shape::Circle(64, 64, 57));
    r.Fill(Shape::Union(head, body), Hex(0xF4F6FA));
    return Make(r, {0, 0, 0, 0}, 2.f);
}

// The level picks from the three-entry colour tables, so it must be 0, 1 or 2, matching the listed
// names icon_comp0 to icon_comp2. It also sets the number of stars, level + 1.
Sprite ComputerIcon(int level) {
    static const Rgba tops[3] = {Hex(0x5DBB63), Hex(0xF2A33A), Hex(0xD9534F)};
    static const Rgba bottoms[3] = {Hex(0x2E7D32), Hex(0xB8651B), Hex(0x8E1F1F)};
    Raster r(128, 128);
    AvatarDisc(r, tops[level], bottoms[level]);
    const Rgba face = Hex(0xF4F6FA);
    // A friendly robot: antenna, head, eyes, mouth.
    r.Fill(Shape::Capsule(64, 28, 64, 38, 3.f), face);
    r.Fill(Shape::Circle(64, 25, 6), face);
    r.Fill(Shape::RoundBox(64, 60, 30, 22, 9), face);
    r.Fill(Shape::RoundBox(64, 60, 4, 4, 2), face);
    r.Fill(Shape::RoundBox(31, 60, 5, 9, 3), face);
    r.Fill(Shape::RoundBox(97, 60, 5, 9, 3), face);
    const Rgba eye = bottoms[level];
    r.Fill(Shape::Circle(52, 56, 6), eye);
    r.Fill(Shape::Circle(76, 56, 6), eye);
    r.Fill(Shape::RoundBox(64, 71, 11, 2.5f, 2.5f), eye);
    // One star per level.
    // Five-pointed star in unit space.
    std::vector<Pt> pts;
    // Ten corners, 36 degrees apart, alternate between the outer radius 0.5 and the inner 0.21.
    // Starting at 90 degrees in y-up space makes one point face upwards.
    for (int i = 0; i < 10; ++i) {
        float a = kPi / 2 + i * kPi / 5;
        float rad = i % 2 == 0 ? 0.5f : 0.21f;
        pts.push_back({rad * std::cos(a), rad * std::sin(a)});
    }
    const Sdf star = Shape::Polygon(pts);
    const int stars = level + 1;
    for (int i = 0; i < stars; ++i) {
        // Centres the row on x = 64 for any count: one star sits at 64, two at 53 and 75, three at
        // 42, 64 and 86.
        float x = 64 + (i - (stars - 1) / 2.f) * 22.f;
        Sdf s = Shape::Place(star, x, 99, 24.f);
        r.Fill(Shape::Grow(s, 1.5f), Hex(0x5B4210, 0.7f));
        r.Fill(s, kGoldLight);
    }
    return Make(r, {0, 0, 0, 0}, 2.f);
}

Sprite VulIcon(Glyphs& fonts) {
    Raster r(96, 96);
    r.Fill(Shape::Circle(48, 50, 44), Hex(0x000000, 0.3f));
    r.Fill(Shape::Circle(48, 48, 44), kWhite);
    r.FillPaint(Shape::Circle(48, 48, 39), VerticalGradient(Hex(0xE8423F), Hex(0xA31515), 9, 87));
    Mask v = InkText(fonts, "V", 46.f, FontStyle::Bold, FontFamily::Sans);
    DrawMaskCentered(r, v, 48, 48, kWhite);
    return Make(r, {0, 0, 0, 0}, 2.f);
}

Sprite Light(Rgba core, Rgba glow) {
    Raster r(96, 96);
    Paint halo = [=](float x, float y) {
        float d = Len(x - 48, y - 48) / 46.f;
        // The glow is strongest in the middle and reaches zero at radius 46, where the circle
        // ends, so no edge shows. The exponent makes it fall off faster than a straight line.
        return WithAlpha(glow, std::pow(std::clamp(1.f - d, 0.f, 1.f), 1.8f));
    };
    r.FillPaint(Shape::Circle(48, 48, 46), halo);
    Paint ball = [=](float x, float y) {
        // Measured from a point 6 pixels up and left of the ball's centre, so the white spot is
        // off-centre and the ball looks round and lit from there.
        float d = Len(x - 42, y - 42) / 24.f;
        return Lerp(kWhite, core, std::clamp(d, 0.f, 1.f));
    };
    r.FillPaint(Shape::Circle(48, 48, 18), ball);
    return Make(r, {0, 0, 0, 0}, 2.f);
}

Sprite Crown() {
    Raster r(128, 96);
    Sdf body =
        Shape::Polygon({{14, 82}, {114, 82}, {120, 24}, {88, 52}, {64, 12}, {40, 52}, {8, 24}});
    r.Fill(Shape::Grow(body, 3.f), Hex(0x6B4A0E));
    r.FillPaint(body, VerticalGradient(Hex(0xFFE48A), Hex(0xD19A1F), 12, 82));
    r.Fill(Shape::RoundBox(64, 76, 50, 7, 3), Hex(0xB57F14));
    for (auto [x, y] : {std::pair{8.f, 22.f}, {64.f, 10.f}, {120.f, 22.f}}) {
        r.Fill(Shape::Circle(x, y, 7.5f), Hex(0x6B4A0E));
        r.Fill(Shape::Circle(x, y, 5.5f), Hex(0xFFF1B8));
    }
    r.Fill(Shape::Circle(64, 58, 8), Hex(0xC8102E));
    r.Fill(Shape::Circle(40, 64, 5.5f), Hex(0x2E6FCB));
    r.Fill(Shape::Circle(88, 64, 5.5f), Hex(0x2E8B57));
    return Make(r, {0, 0, 0, 0}, 1.f);
}

Sprite NoSelect() {
    Raster r{int(W), int(H)};
    // Same outline and corner radius as the outer box of CardBlank, so this dark, see-through
    // layer covers a card exactly.
    r.Fill(Shape::RoundBox(W / 2, H / 2, W / 2 - 1, H / 2 - 1, kCorner), Hex(0x101820, 0.42f));
    return Make(r, {0, 0, 0, 0}, 2.f);
}

// Smooth value noise at a given cell size, a row of pixels at a time (y
// fixed, x = 0 .. w-1): what a whole row or column shares is worked out
// once, and a cell's corners are looked up per cell, not per pixel.
class NoiseRows {
  public:
    // Works out, for each column, its cell and its eased position within that cell. The width must
    // be at least 1, as the first and last entries are read below. Any offset added to the cell
    // number has to be the same for all columns, since At subtracts first_ again.
    NoiseRows(int w, float cell, uint32_t seed) : cell_(cell), seed_(seed), ix_(w), tx_(w) {
        for (int x = 0; x < w; ++x) {
            const float fx = float(x) / cell;
            ix_[x] = uint32_t(int(std::floor(fx)) + 4096);
            const float tx = fx - std::floor(fx);
            // The easing 3t² - 2t³ runs from 0 to 1 with a flat slope at both ends, so
            // neighbouring cells join without a visible crease.
            tx_[x] = tx * tx * (3 - 2 * tx);
        }
        first_ = ix_.front();
        // n cells need n + 1 corners. With w = 960 and cell = 45 the cells run from 0 to 21, so
        // the size is 21 + 2 = 23 corners.
        top_.resize(ix_.back() - first_ + 2);
        bottom_.resize(top_.size());
    }
    // Loads the random corner values above and below row y. It must be called before At, and what
    // At returns holds for the latest row only.
    void Row(int y) {
        const float fy = float(y) / cell_;
        const auto iy = uint32_t(int(std::floor(fy)) + 4096);
        const float ty = fy - std::floor(fy);
        ty_ = ty * ty * (3 - 2 * ty);
        for (size_t i = 0; i < top_.size(); ++i) {
            top_[i] = Noise01(first_ + uint32_t(i), iy, seed_);
            bottom_[i] = Noise01(first_ + uint32_t(i), iy + 1, seed_);
        }
    }
    float At(int x) const {
        const size_t i = ix_[x] - first_;
        const float tx = tx_[x];
        const float a = top_[i], b = top_[i + 1], c = bottom_[i], d = bottom_[i + 1];
        // Blends along the top edge, then along the bottom edge, then between the two by ty_. All
        // the weights lie between 0 and 1, so the result stays within the range of the four
        // corners.
        return (a + (b - a) * tx) + ((c + (d - c) * tx) - (a + (b - a) * tx)) * ty_;
    }

  private:
    float cell_;
    uint32_t seed_;
    std::vector<uint32_t> ix_;
    std::vector<float> tx_;
    uint32_t first_ = 0;
    std::vector<float> top_, bottom_;
    float ty_ = 0;
};

Sprite Table() {
    // Half the canvas's resolution: felt is soft, and it is drawn stretched.
    const int w = 960, h = 540;
    // Every pixel opaque: written straight into the picture, without a
    // canvas of floats four times its size.
    Sprite sprite;
    sprite.scale = 0.5f;
    sprite.pixels.w = w;
    sprite.pixels.h = h;
    sprite.pixels.argb.resize(size_t(w) * size_t(h));
    // Clamps before converting, since the noise can lift a channel above 1, which would otherwise
    // spill into the neighbouring colour's bits. Adding 0.5 rounds to the nearest value.
    auto to8 = [](float v) { return uint32_t(std::clamp(v, 0.f, 1.f) * 255.f + 0.5f); };
    const Rgba centre = Hex(0x2C8A4E), edge = Hex(0x0D3F22);
    // Felt: a radial light over the middle of the table, fibres from two
    // scales of noise, a darker rim. What depends on the column alone is
    // worked out once for every row.
    std::vector<float> dxx(w);
    for (int x = 0; x < w; ++x) {
        const float dx = (x - w / 2.f) / (w * 0.62f);
        dxx[x] = dx * dx;
    }
    // Each noise layer has its own seed (3 and 5 here, 7 for the grain), so their patterns do not
    // line up.
    NoiseRows coarse(w, 45.f, 3), fine(w, 4.5f, 5);
    for (int y = 0; y < h; ++y) {
        uint32_t* row = sprite.pixels.argb.data() + size_t(y) * size_t(w);
        const float dy = (y - h * 0.48f) / (h * 0.7f), dyy = dy * dy;
        coarse.Row(y);
        fine.Row(y);
        for (int x = 0; x < w; ++x) {
            float d = std::clamp(std::sqrt(dxx[x] + dyy), 0.f, 1.f);
            Rgba c = Lerp(centre, edge, d * d * 0.95f);
            // The grain adds at most 0.0225 either way and the two clouds 0.025 and 0.015, so the
            // factor k stays between 0.9375 and 1.0625. All three channels are multiplied by it,
            // so only the brightness varies.
            float grain = (Noise01(uint32_t(x), uint32_t(y), 7) - 0.5f) * 0.045f;
            float cloud = (coarse.At(x) - 0.5f) * 0.05f + (fine.At(x) - 0.5f) * 0.03f;
            float k = 1.f + grain + cloud;
            row[x] = (255u << 24) | (to8(c.r * k) << 16) | (to8(c.g * k) << 8) | to8(c.b * k);
        }
    }
    return sprite;
}

Sprite Logo() {
    // Four aces in a fan, a small piece for the start page.
    Raster r(512, 360);
    // The point the fan turns about lies 40 pixels below the canvas, which is 360 high.
    const float cx = 256, pivotY = 400;
    // A card's outline in its own coordinates, made once for every pixel.
    const Sdf outline = Shape::RoundBox(0, 0, 82, 118, 12);
    for (int i = 0; i < 4; ++i) {
        // The four angles are -0.39, -0.13, 0.13 and 0.39 radians, so the fan is even on both
        // sides. A positive angle leans a card to the right, as y points down here.
        float ang = (i - 1.5f) * 0.26f;
        float c = std::cos(ang), s = std::sin(ang);
        auto toCard = [=](float x, float y) {
            // canvas -> card-local coordinates, card centred above the pivot
            float dx = x - cx, dy = y - pivotY;
            float lx = dx * c + dy * s, ly = -dx * s + dy * c;
            return std::pair{lx, ly + 230.f};
        };
        // Sampling the outline 4 pixels left and 6 up moves the shadow right and down by as much.
        // The outline is captured by reference, which is fine only while these shapes are used
        // inside this function.
        Sdf shadow = [=, &outline](float x, float y) {
            auto [lx, ly] = toCard(x - 4, y - 6);
            return outline(lx, ly);
        };
        // Only the card's own neighbourhood needs looking at.
        const float bx = cx + 230.f * s, by = pivotY - 230.f * c, reach = 150.f;
        const float x0 = bx - reach, y0 = by - reach, x1 = bx + reach, y1 = by + reach;
        r.Fill(shadow, Hex(0x000000, 0.25f), x0, y0, x1 + 8, y1 + 8);
        Sdf card = [=, &outline](float x, float y) {
            auto [lx, ly] = toCard(x, y);
            return outline(lx, ly);
        };
        r.Fill(Shape::Grow(card, 2.f), Hex(0x8E9196), x0, y0, x1, y1);
        r.Fill(card, Hex(0xFBFAF6), x0, y0, x1, y1);
        // Alternate the colours across the fan; the suit turns with its card.
        const int suit = std::array<int, 4>{3, 2, 0, 1}[i];
        // Near the top-left corner, the part of each card the next one leaves open.
        const float lx = -46.f, ly = -72.f - 230.f;
        // The reverse of toCard: it takes a point 46 left and 72 above the card's centre, given
        // relative to the pivot, back to the canvas.
        const float px = cx + lx * c - ly * s, py = pivotY + lx * s + ly * c;
        // The angle is negated because Shape::Place works with y up, where turning the same way
        // has the opposite sign.
        Sdf pip = Shape::Place(SuitUnit(suit), px, py, 60.f, -ang);
        r.Fill(pip, SuitColour(suit), px - 50, py - 50, px + 50, py + 50);
    }
    return Make(r, {0, 0, 0, 0}, 1.f);
}

// Two cards fanned on a baize tile: the ace of spades in front of a heart.
// Everything is in fractions of the size, so it reads from 16 to 1024
// pixels; the pips are large since at 48 pixels little else shows.
Pixels DrawAppIcon(int size) {
    const float S = float(size);
    Raster r(size, size);
    Sdf tile = Shape::RoundBox(S / 2, S / 2, 0.47f * S, 0.47f * S, 0.21f * S);
    Sdf felt = Shape::Grow(tile, -0.025f * S);
    r.Fill(tile, Hex(0x0B3A20));
    r.FillPaint(felt, [=](float x, float y) {
        float d = std::clamp(Len(x - S * 0.5f, y - S * 0.42f) / (S * 0.62f), 0.f, 1.f);
        return Lerp(Hex(0x36A862), Hex(0x0F4A28), d * d);
    });
    // Line widths have a lower limit, or they would fade away at small sizes: at 48 pixels 0.012 *
    // S is only 0.58, so 1 is used, while at 1024 it gives 12.3.
    r.Fill(Shape::Ring(felt, std::max(1.f, 0.012f * S)), kGold);

    struct Fanned {
        float cx, cy, angle;
        int suit;
        float pipX, pipY, pipSize;  // in the card's own frame, fractions of S, y up
    };
    // Drawn in this order, so the spade's card covers part of the heart's. That is why the heart's
    // pip sits up and left on its card, where it stays in view, while the spade's is in the
    // centre.
    const Fanned cards[2] = {{0.37f, 0.53f, 0.32f, 2, -0.06f, 0.12f, 0.19f},
                             {0.61f, 0.50f, -0.17f, 3, 0.f, 0.f, 0.30f}};
    for (const Fanned& c : cards) {
        const float cx = c.cx * S, cy = c.cy * S;
        Sdf unitCard = Shape::RoundBox(0, 0, 0.215f, 0.31f, 0.045f);
        Sdf card = Shape::Place(unitCard, cx, cy, S, c.angle);
        Sdf shadow = Shape::Place(unitCard, cx + 0.018f * S, cy + 0.026f * S, S, c.angle);
        r.Fill(Shape::Grow(shadow, 0.01f * S), Hex(0x000000, 0.3f));
        r.Fill(Shape::Grow(card, std::max(0.75f, 0.007f * S)), Hex(0x5E6166));
        r.Fill(card, Hex(0xFBFAF6));
        // The pip's place turns with its card (y up in the card's frame).
        const float co = std::cos(c.angle), si = std::sin(c.angle);
        const float px = cx + (c.pipX * co - c.pipY * si) * S;
        // Subtracted because the card's frame has y up and the canvas y down. For the heart at S =
        // 100 the pip lands at about (27.5, 43.5), from a card centre of (37, 53).
        const float py = cy - (c.pipX * si + c.pipY * co) * S;
        r.Fill(Shape::Place(SuitUnit(c.suit), px, py, c.pipSize * S, c.angle), SuitColour(c.suit));
    }
    return r.ToPixels();
}

// ---- controls (nine-sliced) ---------------------------------------------------

Sprite Panel(Rgba top, Rgba bottom, Rgba rim, float alpha) {
    Raster r(96, 96);
    r.Fill(Shape::RoundBox(48, 50, 46, 45, 22), Hex(0x000000, 0.22f * alpha));
    r.Fill(Shape::RoundBox(48, 48, 46, 46, 22), WithAlpha(rim, alpha));
    r.FillPaint(Shape::RoundBox(48, 48, 43, 43, 19), [=](float x, float y) {
        return WithAlpha(VerticalGradient(top, bottom, 4, 92)(x, y), alpha);
    });
    return Make(r, {32, 32, 32, 32}, 2.f);
}

Sprite Button(Rgba top, Rgba bottom, Rgba rim) {
    Raster r(96, 96);
    r.Fill(Shape::RoundBox(48, 51, 46, 44, 24), Hex(0x000000, 0.3f));
    r.Fill(Shape::RoundBox(48, 48, 46, 44, 24), rim);
    r.FillPaint(Shape::RoundBox(48, 48, 43, 41, 21), VerticalGradient(top, bottom, 6, 90));
    // A soft highlight fading down from the top edge.
    r.FillPaint(Shape::RoundBox(48, 48, 41, 39, 20), [](float, float y) {
        // The highlight is at full strength down to y = 9 and gone at y = 39.
        return WithAlpha(kWhite, 0.22f * std::clamp(1.f - (y - 9.f) / 30.f, 0.f, 1.f));
    });
    return Make(r, {36, 36, 36, 36}, 2.f);
}

Sprite Rounded() {
    Raster r(64, 64);
    r.Fill(Shape::RoundBox(32, 32, 31, 31, 16), kWhite);
    return Make(r, {24, 24, 24, 24}, 2.f);
}

Sprite Circle() {
    Raster r(128, 128);
    r.Fill(Shape::Circle(64, 64, 63), kWhite);
    return Make(r, {0, 0, 0, 0}, 2.f);
}

Sprite Field() {
    Raster r(64, 64);
    r.Fill(Shape::RoundBox(32, 32, 31, 31, 10), Hex(0x8A949E));
    r.FillPaint(Shape::RoundBox(32, 32, 29, 29, 8),
                VerticalGradient(Hex(0xECEFF2), Hex(0xFFFFFF), 3, 20));
    return Make(r, {16, 16, 16, 16}, 2.f);
}

Sprite Check() {
    Raster r(96, 96);
    Sdf tick =
        Shape::Union(Shape::Capsule(20, 50, 40, 72, 7.f), Shape::Capsule(40, 72, 78, 24, 7.f));
    r.Fill(Shape::Grow(tick, 3.f), Hex(0x0B3D1E, 0.7f));
    r.Fill(tick, Hex(0x39C46A));
    return Make(r, {0, 0, 0, 0}, 2.f);
}

Sprite ToggleBox(bool on) {
    Raster r(96, 96);
    r.Fill(Shape::RoundBox(48, 50, 40, 40, 14), Hex(0x000000, 0.28f));
    r.Fill(Shape::RoundBox(48, 48, 40, 40, 14), on ? Hex(0x1E7B45) : Hex(0x8A949E));
    r.FillPaint(Shape::RoundBox(48, 48, 36, 36, 11),
                on ? VerticalGradient(Hex(0x49C97A), Hex(0x23924F), 12, 84)
                   : VerticalGradient(Hex(0xFAFBFC), Hex(0xDCE1E6), 12, 84));
    if (on) {
        Sdf tick =
            Shape::Union(Shape::Capsule(30, 50, 43, 63, 6.f), Shape::Capsule(43, 63, 67, 34, 6.f));
        r.Fill(tick, kWhite);
    }
    return Make(r, {0, 0, 0, 0}, 2.f);
}

// A selectable tile (call levels, options): the same shape as the check
// box, with no tick, so a picture or label can sit on it.
Sprite Chip(bool on) {
    // Unlike the toggle box, this one is sliced, so it can be stretched to hold a label. The
    // corners end 20 pixels in (4 + 16), inside the borders of 30.
    Raster r(96, 96);
    r.Fill(Shape::RoundBox(48, 50, 44, 44, 16), Hex(0x000000, 0.28f));
    r.Fill(Shape::RoundBox(48, 48, 44, 44, 16), on ? Hex(0x1E7B45) : Hex(0x8A949E));
    r.FillPaint(Shape::RoundBox(48, 48, 40, 40, 13),
                on ? VerticalGradient(Hex(0x5AD68A), Hex(0x23924F), 8, 88)
                   : VerticalGradient(Hex(0xFAFBFC), Hex(0xDCE1E6), 8, 88));
    return Make(r, {30, 30, 30, 30}, 2.f);
}

// Both versions share one outline, so the filled part covers the empty track when laid over it.
// The round ends stop 11 pixels in, within the 14-pixel borders, and so stay round however long
// the slider is.
Sprite SliderTrack(bool filled) {
    Raster r(64, 32);
    r.Fill(Shape::RoundBox(32, 16, 31, 10, 10), filled ? Hex(0x1E7B45) : Hex(0x0A1F14, 0.55f));
    if (filled)
        r.FillPaint(Shape::RoundBox(32, 16, 29, 8, 8),
                    VerticalGradient(Hex(0x63D98F), Hex(0x2A9C57), 8, 24));
    else
        r.Fill(Shape::RoundBox(32, 16, 29, 8, 8), Hex(0xDCE1E6, 0.35f));
    return Make(r, {14, 0, 14, 0}, 2.f);
}

Sprite SliderKnob() {
    Raster r(80, 80);
    r.Fill(Shape::Circle(40, 43, 34), Hex(0x000000, 0.3f));
    r.Fill(Shape::Circle(40, 40, 34), Hex(0x8A949E));
    r.FillPaint(Shape::Circle(40, 40, 31), VerticalGradient(Hex(0xFFFFFF), Hex(0xD5DBE1), 9, 71));
    return Make(r, {0, 0, 0, 0}, 2.f);
}

Sprite CardShadow() {
    // A blurred rounded card, drawn offset under cards on the table.
    const int pad = 16;
    Raster r(int(W) + 2 * pad, int(H) + 2 * pad);
    Sdf box = Shape::RoundBox(r.Width() / 2.f, r.Height() / 2.f, W / 2 - 2, H / 2 - 2, kCorner);
    // This shape counts every point as inside, so the paint alone decides where the shadow ends.
    r.FillPaint([](float, float) { return -1.f; },
                [box](float x, float y) {
                    float d = box(x, y);
                    // The fade runs from full 12 pixels inside the box's edge to nothing 12 pixels
                    // outside it. The edge lies 18 pixels from the picture's border (pad 16 + 2),
                    // so the shadow is not cut off. Squaring makes the outer part softer: at the
                    // edge itself the alpha is 0.25 * 0.45 = 0.11.
                    float a = std::clamp(0.5f - d / 24.f, 0.f, 1.f);
                    return Hex(0x000000, a * a * 0.45f);
                });
    return Make(r, {0, 0, 0, 0}, 2.f);
}

// Every name we draw, in a stable order.
std::vector<std::string> BuildNames() {
    std::vector<std::string> names;
    for (int id = 1; id <= 52; ++id) names.push_back(Artwork::CardSpriteName(id));
    names.push_back("Cards/cardback01");
    for (int n = 1; n <= 7; ++n) names.push_back("Pics/num_" + std::to_string(n));
    for (const char* s : {"c", "d", "h", "s", "n"}) names.push_back(std::string("Pics/icons_") + s);
    for (const char* s :
         {"icon_eye", "icon_eye2", "icon_player", "icon_comp0", "icon_comp1", "icon_comp2",
          "icon_vul", "light_turn", "light_declarer", "crown", "noselect", "table", "logo"})
        names.push_back(std::string("Pics/") + s);
    for (const char* s : {"panel", "panel_light", "button", "button_red", "rounded", "circle",
                          "field", "check", "toggle_off", "toggle_on", "chip_off", "chip_on",
                          "slider_track", "slider_fill", "slider_knob", "shadow_card"})
        names.push_back(std::string("UI/") + s);
    return names;
}

// Lists only the pictures whose suit changes colour with the deck; the others are shared with the
// standard list. Card ids run suit by suit, so (id - 1) / 13 is the suit. No-trump has no suit
// colour, so strain 4 is left out.
std::vector<std::string> BuildFourColourNames() {
    std::vector<std::string> names;
    for (int id = 1; id <= 52; ++id)
        if (Platform::SuitChangesWithDeck((id - 1) / 13))
            names.push_back(Platform::CardFaceName(id, DeckColours::FourColour));
    for (int strain = 0; strain < 4; ++strain)
        if (Platform::SuitChangesWithDeck(strain))
            names.push_back(Platform::StrainIconName(strain, DeckColours::FourColour));
    return names;
}

}  // namespace

Artwork::Artwork(Glyphs& fonts) : fonts_(fonts) {}

std::string Artwork::CardSpriteName(int cardId) {
    return Platform::CardFaceName(cardId, DeckColours::Standard);
}

Pixels Artwork::AppIcon(int size) {
    // Outside 16 to 1024 the caller gets an empty picture, not a clamped size.
    if (size < 16 || size > 1024) return {};
    return DrawAppIcon(size);
}

const std::vector<std::string>& Artwork::Names() {
    // Built on the first call and kept for the life of the program, so the reference handed out
    // stays valid. C++ guarantees that this first build happens once, even with several threads.
    static const std::vector<std::string> names = BuildNames();
    return names;
}

const std::vector<std::string>& Artwork::FourColourNames() {
    static const std::vector<std::string> names = BuildFourColourNames();
    return names;
}

bool Artwork::Knows(std::string_view name) {
    // The transparent comparison std::less<> lets find take a string_view without building a
    // string for each lookup. The set is filled from the two name lists, so a name that Draw
    // handles but no list holds is not known here.
    static const std::set<std::string, std::less<>> known = [] {
        std::set<std::string, std::less<>> all(Names().begin(), Names().end());
        all.insert(FourColourNames().begin(), FourColourNames().end());
        return all;
    }();
    return known.find(name) != known.end();
}

// Gives an empty sprite for a name that matches nothing. It draws anew on each call and keeps no
// result, so repeated use of a picture costs the full drawing time again.
Sprite Artwork::Draw(std::string_view name) {
    if (name.starts_with("Cards/")) {
        std::string_view n = name.substr(6);
        if (n == "cardback01") return CardBack();
        // Finds the card by comparing names, so the naming rule stays in CardFaceName alone. The
        // id then splits into suit and rank: 27 gives suit 2 and rank 0, the two of hearts, and 52
        // gives suit 3 and rank 12, the ace of spades. The standard deck is tried first, so a name
        // both decks share is drawn in standard colours.
        for (DeckColours deck : {DeckColours::Standard, DeckColours::FourColour})
            for (int id = 1; id <= 52; ++id)
                if (Platform::CardFaceName(id, deck) == name)
                    return CardFace(fonts_, (id - 1) / 13, (id - 1) % 13, deck);
        return {};
    }
    // The number is the last character of the name, so this works for single digits only; the
    // listed names run from num_1 to num_7.
    if (name.starts_with("Pics/num_")) return NumIcon(fonts_, name.back() - '0');
    if (name.starts_with("Pics/icons_")) {
        for (DeckColours deck : {DeckColours::Standard, DeckColours::FourColour})
            for (int strain = 0; strain <= 4; ++strain)
                if (Platform::StrainIconName(strain, deck) == name)
                    return StrainIcon(fonts_, strain, deck);
        return {};
    }
    if (name == "Pics/icon_eye") return EyeIcon(true);
    if (name == "Pics/icon_eye2") return EyeIcon(false);
    if (name == "Pics/icon_player") return PlayerIcon();
    if (name.starts_with("Pics/icon_comp")) return ComputerIcon(name.back() - '0');
    if (name == "Pics/icon_vul") return VulIcon(fonts_);
    if (name == "Pics/light_turn") return Light(Hex(0xF7D23C), Hex(0xFFE066));
    if (name == "Pics/light_declarer") return Light(Hex(0x48D1CC), Hex(0x7FFFD4));
    if (name == "Pics/crown") return Crown();
    if (name == "Pics/noselect") return NoSelect();
    if (name == "Pics/table") return Table();
    if (name == "Pics/logo") return Logo();
    if (name == "UI/panel") return Panel(Hex(0x1F3B2B), Hex(0x132619), Hex(0xC9A54E), 0.88f);
    if (name == "UI/panel_light") return Panel(Hex(0xFFFDF6), Hex(0xF1EADB), Hex(0xC9A54E), 1.f);
    if (name == "UI/button") return Button(Hex(0xF6D77A), Hex(0xD9A21F), Hex(0x8A5E0E));
    if (name == "UI/button_red") return Button(Hex(0xEE6A5F), Hex(0xB3261E), Hex(0x6E140F));
    if (name == "UI/rounded") return Rounded();
    if (name == "UI/circle") return Circle();
    if (name == "UI/field") return Field();
    if (name == "UI/check") return Check();
    if (name == "UI/toggle_off") return ToggleBox(false);
    if (name == "UI/toggle_on") return ToggleBox(true);
    if (name == "UI/chip_off") return Chip(false);
    if (name == "UI/chip_on") return Chip(true);
    if (name == "UI/slider_track") return SliderTrack(false);
    if (name == "UI/slider_fill") return SliderTrack(true);
    if (name == "UI/slider_knob") return SliderKnob();
    if (name == "UI/shadow_card") return CardShadow();
    return {};
}

}  // namespace Platform::Art
