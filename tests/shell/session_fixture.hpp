#pragma once
// Shared by the session tests: a quiet fresh context, a comparison of every
// stored field of two sessions, and small helpers to put cards in hands.
#include <gtest/gtest.h>

#include <string>

#include "core/tandor_game.hpp"
#include "platform/context.hpp"
#include "shell/scoped_game_context.hpp"
#include "shell/tandor.hpp"
#include "shell/tandor_ai.hpp"

namespace SessionTest {

using namespace Bridge::Base;

class QuietContext : public ::testing::Test {
  protected:
    Shell::ScopedGameContext ctx;
    QuietContext() {
        ctx->SetLogSink({});
        ctx->captureLog = true;
    }
    bool Logged(const std::string& line) {
        for (const auto& l : ctx.get().captured) {
            if (l == line) return true;
        }
        return false;
    }
};

inline std::string Ids(const CardList& l) {
    return TandIO::GetCardListStr(l);
}

inline std::string Results(const TandorGame& g) {
    std::string s;
    for (const auto& r : g.ResultHistory) s += r.toString() + ";";
    return s;
}

// Every field the saved game holds.
inline void ExpectSameStored(const TandorGame& a, const TandorGame& b, const std::string& where) {
    SCOPED_TRACE(where);
    EXPECT_EQ(a.PlayState, b.PlayState);
    EXPECT_EQ(a.bWaitNextState, b.bWaitNextState);
    EXPECT_EQ(Results(a), Results(b));
    EXPECT_EQ(a.Dealer, b.Dealer);
    EXPECT_EQ(a.Declarer, b.Declarer);
    EXPECT_EQ(a.Contract, b.Contract);
    EXPECT_EQ(a.ExtraX, b.ExtraX);
    EXPECT_EQ(a.VulStat, b.VulStat);
    EXPECT_EQ(a.PlayTurn, b.PlayTurn);
    EXPECT_EQ(a.LeadCard, b.LeadCard);
    EXPECT_EQ(a.LastRoundWin, b.LastRoundWin);
    EXPECT_EQ(a.nDeclarerWinTrick, b.nDeclarerWinTrick);
    EXPECT_EQ(a.nDefenderWinTrick, b.nDefenderWinTrick);
    EXPECT_EQ(a.PlayedCard_My, b.PlayedCard_My);
    EXPECT_EQ(a.PlayedCard_Oppo, b.PlayedCard_Oppo);
    EXPECT_EQ(a.cardShow, b.cardShow);
    EXPECT_EQ(a.cardHide, b.cardHide);
    EXPECT_EQ(a.cardPlay0, b.cardPlay0);
    EXPECT_EQ(a.BidHistory, b.BidHistory);
    EXPECT_EQ(Ids(a.PlayHistory), Ids(b.PlayHistory));
    EXPECT_EQ(a.CardBy, b.CardBy);
    EXPECT_EQ(Ids(a.CardDeck), Ids(b.CardDeck));
    EXPECT_EQ(Ids(a.TableCards), Ids(b.TableCards));
    EXPECT_EQ(Ids(a.MyHand), Ids(b.MyHand));
    EXPECT_EQ(Ids(a.OppoHand), Ids(b.OppoHand));
    EXPECT_EQ(Ids(a.PlayedCard), Ids(b.PlayedCard));
}

// Cards from two-digit identities: "0152" is the club two and the spade ace.
inline CardList Cards(const std::string& ids) {
    return TandIO::GetFromCardListStr(ids);
}

}  // namespace SessionTest
