#pragma once
// A session of the selected level set up by hand for the opponent's
// decisions, in a fresh context with the debug log captured.
#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>
#include <string>

#include "platform/context.hpp"
#include "shell/scoped_game_context.hpp"
#include "shell/selection.hpp"
#include "shell/tandor.hpp"
#include "shell/tandor_ai.hpp"

namespace AITest {

using namespace Bridge::Base;

// "SA SK H5 CT" -> cards; suit letter then rank (2-9, T, J, Q, K, A).
inline CardList Cards(const std::string& text) {
    static const std::string kSuits = "CDHS";
    static const std::string kRanks = "23456789TJQKA";
    CardList out;
    std::istringstream in(text);
    std::string tok;
    while (in >> tok) {
        const auto s = kSuits.find(tok[0]);
        const auto r = kRanks.find(tok[1]);
        EXPECT_TRUE(tok.size() == 2 && s != std::string::npos && r != std::string::npos) << tok;
        out.emplace_back(static_cast<SUIT>(s), static_cast<CARDNO>(r + 1));
    }
    return out;
}

inline Card C(const std::string& text) {
    return Cards(text).at(0);
}

class AIFixture : public ::testing::Test {
  protected:
    Shell::ScopedGameContext ctx;
    TandorGame* game = nullptr;

    void SetUp() override {
        ctx->SetLogSink(nullptr);
        ctx->captureLog = true;
        DebugSwitch() = true;
        SelectedLevel() = 0;
        game = &Tandor::GetSelectedSession();
    }
    TandorGame& g() { return *game; }

    void Level(int lvl) { TandorAI::SetAILevel(lvl); }

    // The exchange phase with `stock` cards on the table, `open` on top.
    void Exchange(BID_NO contract, int stock, const Card& open) {
        g().PlayState = TandorGame::PLAY_TABLECARD;
        g().Contract = contract;
        g().TableCards.assign(static_cast<size_t>(stock - 1), Card(I_C2));
        g().TableCards.push_back(open);
        g().cardShow = open;
    }

    // Marks cards as gone from play.
    void Played(const std::string& cards) {
        for (const Card& c : Cards(cards)) TandorAI::RecCard(c, 0);
    }

    bool Logged(const std::string& line) {
        const auto& lines = ctx->captured;
        return std::find(lines.begin(), lines.end(), line) != lines.end();
    }
    bool LoggedContaining(const std::string& part) {
        for (const auto& l : ctx->captured) {
            if (l.find(part) != std::string::npos) return true;
        }
        return false;
    }
};

}  // namespace AITest
