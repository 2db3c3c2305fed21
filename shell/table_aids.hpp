#pragma once
// The player's helpers at the table that look at the board without
// changing it: the hint (what the expert opponent's rules would do in the
// player's seat) and the claim (whether the player takes every trick left
// against any defence, and the card that keeps it so).
#include <optional>

#include "core/card.hpp"
#include "core/tandor_game.hpp"

namespace Bridge::Base {

namespace TableAids {

// The call the expert's bidding rules would make in the player's seat.
BID_NO HintCall(const TandorGame& g);
// The card the expert's rules would play from the player's hand in the
// exchange or the play; I_NONE when the player is not to play a card.
Card HintCard(const TandorGame& g);

// On the player's turn in the play: a card after which the player still
// takes every remaining trick against any defence, or none when no such
// card exists (the claim is not accepted).
std::optional<Card> ClaimCard(const TandorGame& g);

// Plays an accepted claim out at once: the player's cards from the
// solver's winning line, the opponent's by its own rules, both hands
// arranged as the table draws them before each decision. `g` is the
// selected level's session (the opponent answers for it). Answers false,
// having played nothing, when the claim is not accepted.
bool PlayOutClaim(TandorGame& g);

}  // namespace TableAids

}  // namespace Bridge::Base
