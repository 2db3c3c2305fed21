#pragma once
// Calls and cards as the player reads them in a line of text, in the
// current language: "4♥", "3NT", "Pass", "X"; "♥10", "♠A". And how the
// suits look in the deck the player chose (the standard deck, or the
// four-colour one): each card face, strain icon and suit colour of the pages
// is asked for here.
#include <string>

#include "core/card.hpp"
#include "core/types.hpp"
#include "platform/geometry.hpp"
#include "platform/suit_look.hpp"

namespace Platform {
class Node;
}

std::string CallText(Bridge::Base::BID_NO bid);
std::string CardText(const Bridge::Base::Card& c);

// The deck the player chose in the settings.
Platform::DeckColours ChosenDeck();
// The colour of a suit's symbol (0 clubs … 3 spades) in the chosen deck.
Platform::Color SuitInk(int suit);
// The face of a card identity 1 … 52; the back for anything else.
std::string CardFaceSprite(int cardId);
// The icon of a strain 0 … 4 (clubs … no trump); "" for anything else.
std::string StrainSprite(int strain);
// Every card face and strain icon below `root` (and on it) redrawn in the
// chosen deck: for the pictures a layout set once.
void RepaintSuits(Platform::Node& root);
