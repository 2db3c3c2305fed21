/*
 * Turns calls, cards, suits and strains into the words, colours and sprite names the pages show.
 * Words come from the language table through Tr, and looks from ChosenDeck, which asks the
 * settings anew at each call. A new deck choice therefore reaches the next name asked for, while
 * pictures already set keep the old look until RepaintSuits walks their tree.
 */
#include "pages/card_text.hpp"

#include "core/btool.hpp"
#include "platform/scene.hpp"
#include "shell/config.hpp"
#include "shell/loc.hpp"

using namespace Bridge::Base;

namespace {

std::string Tr(const std::string& key) {
    return UTool::Loc::Get(key);
}

// Goes depth first; the sprite is set again only where the deck changes its name.
void RepaintSuits(Platform::Node& n, Platform::DeckColours deck) {
    if (auto* img = n.Get<Platform::Image>(); img != nullptr && !img->sprite().empty()) {
        std::string name = Platform::InDeck(img->sprite(), deck);
        if (name != img->sprite()) img->SetSprite(name);
    }
    for (const auto& child : n.children()) RepaintSuits(*child, deck);
}

}  // namespace

std::string CallText(BID_NO bid) {
    if (bid == B_PASS) return Tr("main.pass");
    if (bid == B_DOUBLE) return Tr("review.double");
    if (bid == B_REDOUBLE) return Tr("review.redouble");
    // Pass, double and redouble are answered above, so only 1♣ to 7NT may reach the split into
    // level and strain.
    if (bid < B_1C || bid > B_7NT) return "?";
    static const char* const kSuit[] = {"\u2663", "\u2666", "\u2665", "\u2660"};
    const SUIT s = BTool::BidSuit(bid);
    return std::to_string(BTool::BidLine(bid)) + (s == S_NT ? Tr("review.nt") : kSuit[s]);
}

std::string CardText(const Card& c) {
    static const char* const kSuit[] = {"\u2663", "\u2666", "\u2665", "\u2660"};
    static const char* const kRank[] = {"2", "3",  "4", "5", "6", "7", "8",
                                        "9", "10", "J", "Q", "K", "A"};
    const int idx = c.IDint() - 1;
    // Identities run suit by suit from the 2 up: 22 gives idx 21, suit 21 / 13 = 1 and rank 21 %
    // 13 = 8, so "♦10".
    if (idx < 0 || idx >= 52) return "?";
    return std::string(kSuit[idx / 13]) + kRank[idx % 13];
}

Platform::DeckColours ChosenDeck() {
    return Config::GetFourColourDeck() ? Platform::DeckColours::FourColour
                                       : Platform::DeckColours::Standard;
}

Platform::Color SuitInk(int suit) {
    return Platform::Color::Rgb(Platform::SuitRgb(suit, ChosenDeck()));
}

std::string CardFaceSprite(int cardId) {
    if (cardId < 1 || cardId > 52) return "Cards/cardback01";
    return Platform::CardFaceName(cardId, ChosenDeck());
}

std::string StrainSprite(int strain) {
    return Platform::StrainIconName(strain, ChosenDeck());
}

void RepaintSuits(Platform::Node& root) {
    RepaintSuits(root, ChosenDeck());
}
