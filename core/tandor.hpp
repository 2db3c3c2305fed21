#pragma once
// The main class: the three sessions, one per level, and the diagnostic lines.
#include <string>
#include <vector>

#include "core/tandor_game.hpp"

namespace Bridge::Base {

class Tandor {
public:
    static TandorGame& BridgeSession0();
    static TandorGame& BridgeSession1();
    static TandorGame& BridgeSession2();
    static std::vector<std::string>& dbgstr();

    // -1: the level selected on the start page.
    static TandorGame& GetSession(int level);
    static void ClearAllSession();
    static void AddDbgStr(const std::string& str, int type = 0);
    // The diagnostic lines the overlay draws: the last 15, oldest first.
    static std::vector<std::string> DbgLinesToShow();
};

}  // namespace Bridge::Base
