// Over many seeded boards at every level the opponent (and the built-in
// player) only make calls and play cards the rules allow.
#include <gtest/gtest.h>

#include "app/board_driver.hpp"
#include "core/tandor_game.hpp"
#include "platform/context.hpp"
#include "shell/builtin_player.hpp"
#include "shell/config.hpp"
#include "shell/scoped_game_context.hpp"

using namespace Bridge::Base;

namespace {
bool Holds(const CardList& hand, const Card& c) {
    for (const Card& h : hand) {
        if (h == c) return true;
    }
    return false;
}
}  // namespace

TEST(AILegality, EveryOpponentCallAndCardIsAllowed) {
    for (int level : {0, 1, 2}) {
        SCOPED_TRACE(::testing::Message() << "level " << level);
        Shell::ScopedGameContext ctx;
        ctx->SetLogSink(nullptr);
        Config::SetDealType(1);
        Config::SetManualSeed(5000 + 1000 * level);
        BuiltinPlayer player(77 + level);
        TandorApp::BoardDriver driver(level, player);

        int bids = 0;
        int cards = 0;
        // The hook has to fire before the call joins BidHistory. Afterwards last would equal bid,
        // and even a legal raise would fail. Besides a pass only B_1C to B_7NT is accepted, and
        // the bid must top the last call unless that one was below B_1C.
        auto checkBid = [&](const TandorGame& g, BID_NO bid) {
            const BID_NO last = g.BidHistory.empty() ? B_NONE : g.BidHistory.back();
            const bool above = bid >= B_1C && bid <= B_7NT && (last < B_1C || bid > last);
            EXPECT_TRUE(bid == B_PASS || above) << Name(bid) << " after " << Name(last);
        };
        // A card of the hand, of the led suit when the hand holds one.
        auto checkCard = [&](const CardList& hand, bool leads, const Card& led, const Card& c) {
            // ASSERT_TRUE leaves only this lambda, so the deal plays on after a failure. The card
            // must still be in the hand when the hook runs.
            ASSERT_TRUE(Holds(hand, c)) << Name(c.ID());
            if (leads) return;
            bool canFollow = false;
            for (const Card& h : hand) canFollow = canFollow || h.Suit() == led.Suit();
            if (canFollow) {
                EXPECT_EQ(c.Suit(), led.Suit()) << Name(c.ID()) << " on " << Name(led.ID());
            }
        };
        driver.onOppoBid = [&](const TandorGame& g, BID_NO bid) {
            ++bids;
            checkBid(g, bid);
        };
        driver.onMyBid = checkBid;
        driver.onOppoCard = [&](const TandorGame& g, const Card& c) {
            ++cards;
            checkCard(g.OppoHand, g.LeadCard == OPPO, g.PlayedCard_My, c);
        };
        driver.onMyCard = [&](const TandorGame& g, const Card& c) {
            checkCard(g.MyHand, g.LeadCard == ME, g.PlayedCard_Oppo, c);
        };

        driver.StartSession();
        TandorApp::BoardRecord b;
        int played = 0;
        // Passed-out deals don't count towards the 100, and the cap of 400 keeps a run of passes
        // from looping forever. The check on played below then reports the shortfall.
        for (int deal = 0; deal < 400 && played < 100; ++deal) {
            ASSERT_TRUE(driver.PlayDeal(b)) << driver.error();
            if (!b.passedOut) ++played;
        }
        EXPECT_EQ(played, 100);
        EXPECT_GT(bids, 100);
        // Two players share 52 cards, so the opponent plays 26 on a played board and none on a
        // passed-out one: 100 boards give 2600.
        EXPECT_EQ(cards, played * 26);
    }
}
