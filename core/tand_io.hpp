#pragma once
// Writes one session to the preferences store as a single line and reads it back.
#include <string>

#include "core/card.hpp"

namespace Bridge::Base {

class TandorGame;

class TandIO {
public:
    TandorGame& G;
    std::string tag;

    TandIO(TandorGame& g, std::string t) : G(g), tag(std::move(t)) {}

    std::string Key() const { return "playstate." + tag; }
    static int CID(const Card& c) { return c.IDint(); }
    void SaveState();
    // True when a game can be continued. A value that does not fit is
    // rejected whole: the session is left exactly as it was.
    bool LoadState();
    void DeleteState();
    static std::string GetCardListStr(const CardList& card);
    static CardList GetFromCardListStr(const std::string& str);
};

}  // namespace Bridge::Base
