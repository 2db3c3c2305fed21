// How the suits look in the two decks: one colour per suit, ground and
// deck; the sprite names of the four-colour faces and icons; and their
// pictures, drawn in the four-colour inks where the standard ones are red or
// black.
#include "platform/suit_look.hpp"

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>

#include "platform/context.hpp"
#include "platform/sdl/artwork.hpp"
#include "platform/sdl/fonts.hpp"

namespace Platform {
namespace {

// The suits are numbered 0 clubs, 1 diamonds, 2 hearts, 3 spades, as the card names checked below
// bear out.
constexpr DeckColours kStd = DeckColours::Standard, kFour = DeckColours::FourColour;

TEST(SuitLook, OneColourPerSuitDeckAndGround) {
    struct Case {
        int suit;
        DeckColours deck;
        Ground ground;
        uint32_t rgb;
    };
    // On cards only clubs and diamonds change between the decks; hearts and spades keep their
    // colour. Red differs by ground, 0xC8102E on cards against 0xD01F2D in text, so a row cannot
    // be copied from one ground to another.
    const Case cases[] = {
        // On the cards and icons.
        {0, kStd, Ground::Card, 0x16181D},
        {1, kStd, Ground::Card, 0xC8102E},
        {2, kStd, Ground::Card, 0xC8102E},
        {3, kStd, Ground::Card, 0x16181D},
        {0, kFour, Ground::Card, 0x0E7F38},
        {1, kFour, Ground::Card, 0x1B5BC9},
        {2, kFour, Ground::Card, 0xC8102E},
        {3, kFour, Ground::Card, 0x16181D},
        // In text: the black suits keep the text's ink, the red is the text red.
        {0, kStd, Ground::DarkText, kTextInk},
        {1, kStd, Ground::DarkText, 0xD01F2D},
        {2, kStd, Ground::LightText, 0xD01F2D},
        {3, kStd, Ground::LightText, kTextInk},
        {0, kFour, Ground::LightText, 0x0E7F38},
        {1, kFour, Ground::LightText, 0x1B5BC9},
        {2, kFour, Ground::DarkText, 0xD01F2D},
        {3, kFour, Ground::DarkText, kTextInk},
        // Lightened where the ground is dark.
        {0, kFour, Ground::DarkText, 0x7FDB93},
        {1, kFour, Ground::DarkText, 0x8DB9FF},
    };
    for (const Case& c : cases)
        EXPECT_EQ(SuitRgb(c.suit, c.deck, c.ground), c.rgb)
            << "suit " << c.suit << " deck " << int(c.deck) << " ground " << int(c.ground);
}

TEST(SuitLook, OnlyClubsAndDiamondsHaveFourColourNames) {
    // Card ids run suit by suit, 13 to each, from the two up to the ace. Id 26 is the last
    // diamond, so "da", and 27 starts the hearts with "h2". Ids 0 and 53 lie just outside 1 to 52
    // and get an empty name.
    EXPECT_EQ(CardFaceName(1, kStd), "Cards/c2");
    EXPECT_EQ(CardFaceName(1, kFour), "Cards/c2_4c");
    EXPECT_EQ(CardFaceName(26, kFour), "Cards/da_4c");
    EXPECT_EQ(CardFaceName(27, kFour), "Cards/h2");
    EXPECT_EQ(CardFaceName(52, kFour), "Cards/sa");
    EXPECT_EQ(CardFaceName(0, kFour), "");
    EXPECT_EQ(CardFaceName(53, kStd), "");
    EXPECT_EQ(StrainIconName(0, kFour), "Pics/icons_c_4c");
    EXPECT_EQ(StrainIconName(1, kFour), "Pics/icons_d_4c");
    EXPECT_EQ(StrainIconName(4, kFour), "Pics/icons_n");
    EXPECT_EQ(StrainIconName(5, kFour), "");

    // Every face and icon goes to the other deck and back; other names stay.
    for (int id = 1; id <= 52; ++id) {
        EXPECT_EQ(InDeck(CardFaceName(id, kStd), kFour), CardFaceName(id, kFour)) << id;
        EXPECT_EQ(InDeck(CardFaceName(id, kFour), kStd), CardFaceName(id, kStd)) << id;
        // Converting a name already in the wanted deck must change nothing, so no second suffix
        // may be added.
        EXPECT_EQ(InDeck(CardFaceName(id, kFour), kFour), CardFaceName(id, kFour)) << id;
    }
    for (int strain = 0; strain <= 4; ++strain)
        EXPECT_EQ(InDeck(StrainIconName(strain, kStd), kFour), StrainIconName(strain, kFour));
    // Near misses: names sharing a prefix with faces or icons, an unknown suit, and a suffix on
    // hearts or no-trump, which have no four-colour form. Each must come back unchanged, with its
    // suffix neither added nor stripped.
    for (const char* other : {"Cards/cardback01", "Pics/icon_eye", "UI/button", "Cards/h2_4c",
                              "Pics/icons_n_4c", "Cards/x2", "", "Pics/num_1"}) {
        EXPECT_EQ(InDeck(other, kFour), other) << other;
        EXPECT_EQ(InDeck(other, kStd), other) << other;
    }
}

TEST(SuitLook, TheTextDeckIsTheContexts) {
    ScopedContext ctx;
    EXPECT_EQ(TextDeck(), kStd);
    SetTextDeck(kFour);
    EXPECT_EQ(TextDeck(), kFour);
    // A second context inside the first starts with the standard deck, though the outer one was
    // set to four colours.
    ScopedContext other;
    EXPECT_EQ(TextDeck(), kStd);
}

// Opaque pixels of an ink (give or take a little in each channel).
int CountNear(SDL_Surface* s, uint32_t rgb) {
    // Splits 0xRRGGBB into channels: 0xC8102E gives 200, 16 and 46.
    const int r = int(rgb >> 16 & 0xff), g = int(rgb >> 8 & 0xff), b = int(rgb & 0xff);
    int n = 0;
    SDL_LockSurface(s);
    for (int y = 0; y < s->h; ++y)
        for (int x = 0; x < s->w; ++x) {
            // Rows are stepped by pitch, which counts bytes and may exceed the width times 4. The
            // factor 4 requires a surface with 32-bit pixels.
            const uint32_t p = *reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(s->pixels) +
                                                            y * s->pitch + x * 4);
            SDL_Color c{};
            SDL_GetRGBA(p, s->format, &c.r, &c.g, &c.b, &c.a);
            // Alpha above 200 leaves out the faint pixels of soft edges; a channel may be off by
            // up to 11 either way.
            if (c.a > 200 && std::abs(c.r - r) < 12 && std::abs(c.g - g) < 12 &&
                std::abs(c.b - b) < 12)
                ++n;
        }
    SDL_UnlockSurface(s);
    return n;
}

TEST(SuitLook, FourColourPicturesAreDrawnInTheirInks) {
    ScopedContext ctx;
    Sdl::Fonts fonts;
    ASSERT_TRUE(fonts.Ok());
    // Built from fonts and declared after it, so it is destroyed first.
    Sdl::Artwork art(fonts);
    // 13 clubs, 13 diamonds and the two suit icons make 28.
    ASSERT_EQ(Art::Artwork::FourColourNames().size(), 28u);
    for (const std::string& name : Art::Artwork::FourColourNames()) {
        ASSERT_TRUE(Art::Artwork::Knows(name)) << name;
        const std::string standard = InDeck(name, kStd);
        const bool clubs = standard.starts_with("Cards/c") || standard == "Pics/icons_c";
        const uint32_t ink = SuitRgb(clubs ? 0 : 1, kFour);
        // The ink the standard picture uses for the same suit: near-black for clubs, red for
        // diamonds.
        const uint32_t old = SuitRgb(clubs ? 0 : 1, kStd);
        const Sdl::Sprite* four = art.Get(name);
        const Sdl::Sprite* plain = art.Get(standard);
        // Fatal on failure, because the surfaces are dereferenced below.
        ASSERT_TRUE(four != nullptr && four->surface && plain != nullptr && plain->surface) << name;
        EXPECT_EQ(four->surface->w, plain->surface->w) << name;
        EXPECT_EQ(four->surface->h, plain->surface->h) << name;
        EXPECT_GT(CountNear(four->surface.get(), ink), 60) << name;
        EXPECT_EQ(CountNear(plain->surface.get(), ink), 0) << standard;
        // The old ink must nearly vanish, not wholly: with 400 such pixels in the standard
        // picture, the four-colour one may have at most 99. The standard picture also needs at
        // least 4, since fewer divide down to 0 and no count is below that.
        EXPECT_LT(CountNear(four->surface.get(), old), CountNear(plain->surface.get(), old) / 4)
            << name;
    }
}

}  // namespace
}  // namespace Platform
