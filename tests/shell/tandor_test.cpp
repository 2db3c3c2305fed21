/*
 * Checks the functions around the three game sessions: finding a session or record by level,
 * clearing all sessions, and collecting and laying out diagnostic lines. The sessions are shared
 * objects, each with a saved copy under its own key, so clearing has to reach both. Diagnostic
 * lines are kept only while the development flag is set, and the overlay is built from that same
 * list.
 */
#include "shell/tandor.hpp"

#include <gtest/gtest.h>

#include "platform/context.hpp"
#include "records/history_data.hpp"
#include "shell/config.hpp"
#include "shell/game_data.hpp"
#include "shell/selection.hpp"
#include "shell/session_fixture.hpp"

using namespace Bridge::Base;

namespace {

using TandorMain = SessionTest::QuietContext;

TEST_F(TandorMain, SessionsByLevel) {
    // Nothing selected yet: the session lookup falls back to level 0, the
    // record lookup to level 2.
    EXPECT_EQ(SelectedLevel(), -1);
    EXPECT_EQ(&Tandor::GetSelectedSession(), &Tandor::BridgeSession0());
    EXPECT_EQ(&Tandor::GetRecord(), &HistoryData::Record(2, Platform::Context::Current().prefs()));
    // Levels outside 0 to 2 fall back to session 0. Comparing addresses shows that the very same
    // object comes back, not an equal copy.
    const std::pair<int, TandorGame*> cases[] = {{0, &Tandor::BridgeSession0()},
                                                 {1, &Tandor::BridgeSession1()},
                                                 {2, &Tandor::BridgeSession2()},
                                                 {3, &Tandor::BridgeSession0()},
                                                 {-5, &Tandor::BridgeSession0()}};
    for (auto [level, session] : cases) EXPECT_EQ(&Tandor::GetSession(level), session) << level;
    SelectedLevel() = 2;
    EXPECT_EQ(&Tandor::GetSelectedSession(), &Tandor::BridgeSession2());
    EXPECT_EQ(Tandor::SessionIO(1).Key(), "playstate.1");
}

TEST_F(TandorMain, ClearAllSessionEmptiesRoundsAndSavedGames) {
    for (int level = 0; level < 3; ++level) {
        TandorGame& g = Tandor::GetSession(level);
        // Gives each level something to lose, in memory and in storage. Without SaveState, the
        // later check that no saved game exists would pass by itself.
        g.ResultHistory.resize(2);
        g.PlayState = TandorGame::PLAY_CARD;
        g.Contract = B_2H;
        Tandor::SessionIO(level).SaveState(g);
    }
    Tandor::ClearAllSession();
    for (int level = 0; level < 3; ++level) {
        TandorGame& g = Tandor::GetSession(level);
        EXPECT_EQ(g.PlayState, TandorGame::WAIT_START);
        EXPECT_TRUE(g.ResultHistory.empty());
        EXPECT_EQ(g.Contract, B_2H);  // nothing else changes
        EXPECT_FALSE(UTool::GameData::Exist(Tandor::SessionIO(level).Key()));
    }
}

TEST_F(TandorMain, DiagnosticLines) {
    Tandor::AddDbgStr("not shown without the development flag");
    EXPECT_TRUE(Tandor::dbgstr().empty());
    EXPECT_TRUE(ctx->captured.empty());

    Config::IsDevelopmentBuild() = true;
    const std::string s29(29, 'a');
    const std::string s30 = std::string(28, 'b') + "cd";
    Tandor::AddDbgStr(s29, 3);
    Tandor::AddDbgStr(s30);
    Tandor::AddDbgStr(std::string(28, 'e') + std::string(40, 'f'));
    // The 29 characters stay whole, the 30 are cut after 28, and the 68 become 28 plus a space and
    // the other 40, so 1 + 2 + 2 = 5 entries. The captured log gets the text uncut.
    ASSERT_EQ(Tandor::dbgstr().size(), 5u);
    EXPECT_EQ(Tandor::dbgstr()[0], s29);
    EXPECT_EQ(Tandor::dbgstr()[1], std::string(28, 'b'));
    EXPECT_EQ(Tandor::dbgstr()[2], " cd");
    EXPECT_EQ(Tandor::dbgstr()[4], " " + std::string(40, 'f'));  // the rest is not split further
    EXPECT_EQ(ctx->captured.back(), std::string(28, 'e') + std::string(40, 'f'));
}

TEST_F(TandorMain, OverlayShowsTheLastFifteenOldestFirst) {
    Config::IsDevelopmentBuild() = true;
    for (int i = 0; i < 20; ++i) Tandor::AddDbgStr("line " + std::to_string(i));
    EXPECT_EQ(Tandor::dbgstr().size(), 20u);  // never trimmed
    auto o = Tandor::ShowDbgStr(1280);
    EXPECT_EQ(o.labelFontSize, 20);
    EXPECT_EQ(o.fieldFontSize, 26);
    ASSERT_EQ(o.labels.size(), 15u);
    // Of 20 lines, numbered from 0, the last 15 begin at number 5.
    EXPECT_EQ(o.labels.front().text, "line 5");
    EXPECT_EQ(o.labels.back().text, "line 19");
    EXPECT_EQ(o.labels[0].y, 100);
    // Labels lie one field height apart: 100 + 2 x 26 = 152.
    EXPECT_EQ(o.labels[2].y, 152);
    EXPECT_EQ(o.labels[2].x, 1200);
    EXPECT_EQ(o.labels[2].width, 700);
    EXPECT_EQ(o.labels[2].height, 26);
}

}  // namespace
