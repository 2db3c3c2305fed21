#pragma once
// A card is a small value holding one identity; I_NONE is the empty card.
// Copies are free and two cards are equal when their identities are.
#include <vector>

#include "core/types.hpp"

namespace Bridge::Base {

class Card {
  public:
    CARDID cardid = I_NONE;

    constexpr Card() = default;
    constexpr Card(CARDID id) : cardid(id) {}  // NOLINT: cards convert from identities freely
    constexpr explicit Card(int idx) : cardid(static_cast<CARDID>(idx)) {}
    constexpr Card(SUIT s, CARDNO n)
        : cardid((n == N_NONE || s == S_NT) ? I_NONE : static_cast<CARDID>(n + 13 * s)) {}

    void Set(int idx) { cardid = static_cast<CARDID>(idx); }
    void Set(CARDID id) { cardid = id; }

    SUIT Suit() const { return CardSuit(cardid); }
    CARDNO No() const { return CardNo(cardid); }
    CARDID ID() const { return cardid; }
    int IDint() const { return static_cast<int>(cardid); }
    bool IsNone() const { return cardid == I_NONE; }

    static constexpr SUIT CardSuit(CARDID id) {
        return id == I_NONE ? S_NT : static_cast<SUIT>((id - 1) / 13);
    }
    static constexpr CARDNO CardNo(CARDID id) {
        if (id == I_NONE) return N_NONE;
        if (id == 53) return N_Joker0;
        if (id == 54) return N_Joker1;
        return static_cast<CARDNO>((id - 1) % 13 + 1);
    }

    friend constexpr bool operator==(const Card& a, const Card& b) { return a.cardid == b.cardid; }
};

// A card with a value the opponent attaches while ranking its choices.
class CardEx : public Card {
  public:
    int cardval = 0;
    CardEx() = default;
    CardEx(Card c, int val) : Card(c.cardid), cardval(val) {}
    int Val() const { return cardval; }
};

using CardList = std::vector<Card>;

}  // namespace Bridge::Base
