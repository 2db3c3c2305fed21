#pragma once
// The main class: the three sessions, one per level, and the diagnostic lines.
#include <string>
#include <vector>

#include "core/tandor_game.hpp"
#include "records/history_data.hpp"
#include "shell/tand_io.hpp"

namespace Bridge::Base {

class Tandor {
  public:
    static TandorGame& BridgeSession0();
    static TandorGame& BridgeSession1();
    static TandorGame& BridgeSession2();
    static std::vector<std::string>& dbgstr();

    // -1: the level selected on the start page.
    static TandorGame& GetSession(int level);
    // The session of the level selected on the start page.
    static TandorGame& GetSelectedSession();
    // The statistics of the level selected on the start page.
    static HistoryData::SumData& GetRecord();
    // The store side of a level's session (-1: the selected level).
    static const TandIO& SessionIO(int level);
    // Continues the level's session from the store; false when there is
    // nothing to continue.
    static bool LoadState(int level);
    // Deals the next board of `g` with the settings' deal type: a manual
    // seed is used and moved on to the next one.
    static TandorGame::PLAY_STATE AssignCard(TandorGame& g, int ptslimit);
    static void ClearAllSession();
    static void AddDbgStr(const std::string& str, int type = 0);
    // The diagnostic lines the overlay draws: the last 15, oldest first.
    static std::vector<std::string> DbgLinesToShow();

    // What the overlay draws on a screen `screenWidth` pixels wide: one label
    // per line, black at 0.7 opacity on a transparent ground.
    struct DbgLabel {
        std::string text;
        int x = 0, y = 0, width = 0, height = 0;
    };
    struct DbgOverlay {
        int labelFontSize = 0;
        int fieldFontSize = 0;  // also the line height
        std::vector<DbgLabel> labels;
    };
    static DbgOverlay ShowDbgStr(int screenWidth);
};

}  // namespace Bridge::Base
