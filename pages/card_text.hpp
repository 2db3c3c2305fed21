#pragma once
// Calls and cards as the player reads them in a line of text, in the
// current language: "4♥", "3NT", "Pass", "X"; "♥10", "♠A".
#include <string>

#include "core/card.hpp"
#include "core/types.hpp"

std::string CallText(Bridge::Base::BID_NO bid);
std::string CardText(const Bridge::Base::Card& c);
