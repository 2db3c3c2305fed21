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

// 0xRRGGBB of a suit's symbol on a white card; black for a suit out of range.
constexpr uint32_t SuitRgb(int suit, DeckColours deck) {
    constexpr uint32_t kRed = 0xC8102E, kBlack = 0x16181D;
    // Dark enough to read as small print on the card's white, and with the
    // white halo of the icons on the green baize too.
    constexpr uint32_t kBlue = 0x1B5BC9, kGreen = 0x0E7F38;
    switch (suit) {
        case 0:
            return deck == DeckColours::FourColour ? kGreen : kBlack;
        case 1:
            return deck == DeckColours::FourColour ? kBlue : kRed;
        case 2:
            return kRed;
        default:
            return kBlack;
    }
}

// Whether the suit's pictures differ between the two decks.
constexpr bool SuitChangesWithDeck(int suit) {
    return suit == 0 || suit == 1;
}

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
