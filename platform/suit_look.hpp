#pragma once
// How the four suits look: the colour of each suit's symbol, and the sprite
// names of the cards' faces and the strains' icons, in the standard deck
// (hearts and diamonds red, clubs and spades black) or in the four-colour
// deck (spades black, hearts red, diamonds blue, clubs green).
//
// Every suit symbol the game colours takes its colour from SuitRgb. The
// four-colour deck's clubs and diamonds are sprites of their own, named with
// kFourColourSuffix ("Cards/d7_4c", "Pics/icons_c_4c"): a backend that keeps
// its pictures by name sees a new name when the deck changes, so a toggle
// repaints. Hearts and spades look the same in both decks and keep one name.
#include <cstdint>
#include <string>
#include <string_view>

namespace Platform {

// Suits as the rules number them: 0 clubs, 1 diamonds, 2 hearts, 3 spades.
enum class DeckColours : int { Standard = 0, FourColour = 1 };

inline constexpr std::string_view kFourColourSuffix = "_4c";

// Where a suit's sign is drawn: on a card face or an icon (which has a white
// halo of its own), or in a line of text on a light or on a dark ground.
enum class Ground : int { Card = 0, LightText = 1, DarkText = 2 };

// In a line of text, the sign of a suit without a colour of its own keeps
// the ink of the text around it.
inline constexpr uint32_t kTextInk = 0xFFFFFFFFu;

// 0xRRGGBB of a suit's sign (0 clubs … 3 spades; the others as spades), or
// kTextInk.
constexpr uint32_t SuitRgb(int suit, DeckColours deck, Ground ground = Ground::Card) {
    const bool four = deck == DeckColours::FourColour;
    if (ground == Ground::Card) {
        constexpr uint32_t kRed = 0xC8102E, kBlack = 0x16181D;
        // Dark enough to read as small print on the card's white.
        constexpr uint32_t kBlue = 0x1B5BC9, kGreen = 0x0E7F38;
        if (suit == 0) return four ? kGreen : kBlack;
        if (suit == 1) return four ? kBlue : kRed;
        return suit == 2 ? kRed : kBlack;
    }
    // Text: the red a line of text has always given its hearts and diamonds;
    // on a dark ground the blue and the green are lightened to stay readable.
    constexpr uint32_t kTextRed = 0xD01F2D;
    const bool dark = ground == Ground::DarkText;
    if (suit == 2 || (suit == 1 && !four)) return kTextRed;
    if (suit == 1) return dark ? 0x8DB9FF : 0x1B5BC9;
    if (suit == 0 && four) return dark ? 0x7FDB93 : 0x0E7F38;
    return kTextInk;
}

// Whether the suit's pictures differ between the two decks.
constexpr bool SuitChangesWithDeck(int suit) {
    return suit == 0 || suit == 1;
}

// The deck the lines of text colour their suit signs for, this context's:
// the pages set it from the player's setting, the painters read it.
DeckColours TextDeck();
void SetTextDeck(DeckColours deck);

// "Cards/" + suit letter + rank letter for a card identity 1 … 52 (clubs 2 …
// ace, then diamonds, hearts, spades), with the suffix in the four-colour
// deck where that face differs; empty outside 1 … 52.
std::string CardFaceName(int cardId, DeckColours deck);

// "Pics/icons_" + c, d, h, s or n for a strain 0 … 4 (clubs … no trump), with
// the suffix where the four-colour icon differs; empty outside 0 … 4.
std::string StrainIconName(int strain, DeckColours deck);

// The same picture's name in the other deck: a four-colour name loses its
// suffix in the standard deck, a standard club or diamond face or icon gains
// it in the four-colour deck; every other name comes back as it is.
std::string InDeck(std::string_view spriteName, DeckColours deck);

}  // namespace Platform
