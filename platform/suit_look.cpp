/*
 * Builds and recognises the sprite names of card faces and strain icons for both decks.
 * CardFaceName and StrainIconName make a name from numbers, while InDeck converts a finished name
 * by reading its suit back through SuitOfStandardName. The letter strings serve both directions,
 * so their order must match the suit and rank numbering. The chosen text deck is kept as an int in
 * the current context.
 */
#include "platform/suit_look.hpp"

#include "platform/context.hpp"

namespace Platform {

namespace {

constexpr std::string_view kSuitLetters = "cdhs";
constexpr std::string_view kRankLetters = "23456789tjqka";
constexpr std::string_view kStrainLetters = "cdhsn";

// The suit a standard card face or strain icon name shows; -1 for any other name.
int SuitOfStandardName(std::string_view name) {
    // Six characters of prefix plus suit and rank make exactly 8, so a name that already carries
    // the suffix gives -1 here.
    if (name.starts_with("Cards/") && name.size() == 8) {
        const size_t s = kSuitLetters.find(name[6]);
        if (s != std::string_view::npos && kRankLetters.find(name[7]) != std::string_view::npos)
            return static_cast<int>(s);
        return -1;
    }
    if (name.starts_with("Pics/icons_") && name.size() == 12) {
        const size_t s = kStrainLetters.find(name[11]);
        return s == std::string_view::npos ? -1 : static_cast<int>(s);
    }
    return -1;
}

}  // namespace

DeckColours TextDeck() {
    return Context::Current().textDeck == 1 ? DeckColours::FourColour : DeckColours::Standard;
}

void SetTextDeck(DeckColours deck) {
    Context::Current().textDeck = deck == DeckColours::FourColour ? 1 : 0;
}

std::string CardFaceName(int cardId, DeckColours deck) {
    if (cardId < 1 || cardId > 52) return {};
    // Identity 15 gives suit 14 / 13 = 1 and rank 14 % 13 = 1, hence Cards/d3.
    const int suit = (cardId - 1) / 13, rank = (cardId - 1) % 13;
    std::string name = std::string("Cards/") + kSuitLetters[static_cast<size_t>(suit)] +
                       kRankLetters[static_cast<size_t>(rank)];
    if (deck == DeckColours::FourColour && SuitChangesWithDeck(suit)) name += kFourColourSuffix;
    return name;
}

std::string StrainIconName(int strain, DeckColours deck) {
    if (strain < 0 || strain > 4) return {};
    std::string name = std::string("Pics/icons_") + kStrainLetters[static_cast<size_t>(strain)];
    if (deck == DeckColours::FourColour && SuitChangesWithDeck(strain)) name += kFourColourSuffix;
    return name;
}

std::string InDeck(std::string_view spriteName, DeckColours deck) {
    if (spriteName.ends_with(kFourColourSuffix)) {
        const std::string_view base =
            spriteName.substr(0, spriteName.size() - kFourColourSuffix.size());
        const int suit = SuitOfStandardName(base);
        // Only a club or diamond name can lose the suffix: Cards/h7_4c comes back whole even for
        // the standard deck.
        if (suit < 0 || !SuitChangesWithDeck(suit)) return std::string(spriteName);
        return deck == DeckColours::FourColour ? std::string(spriteName) : std::string(base);
    }
    const int suit = SuitOfStandardName(spriteName);
    if (deck == DeckColours::FourColour && suit >= 0 && SuitChangesWithDeck(suit))
        return std::string(spriteName) + std::string(kFourColourSuffix);
    return std::string(spriteName);
}

}  // namespace Platform
