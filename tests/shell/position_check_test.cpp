// Saved games whose position the rules cannot reach are refused; every
// position a board passes through is read back.
#include "core/position_check.hpp"

#include <gtest/gtest.h>

#include <fstream>
#include <functional>

#include "shell/config.hpp"
#include "shell/game_data.hpp"
#include "shell/session_fixture.hpp"

using namespace Bridge::Base;
using SessionTest::ExpectSameStored;

namespace {

// Holds session 0 as the board under test. Its saved line is the link between the helpers:
// PlayBoard changes g, and Reloads and RejectedAsUnreachable read the line stored for session 0
// into a fresh game, leaving g alone.
class PositionCheck : public SessionTest::QuietContext {
  protected:
    TandorGame& g = Tandor::GetSession(0);

    std::string Line() { return UTool::GameData::Read(Tandor::SessionIO(0).Key()); }

    // A fresh session reads the stored line back; false when it refuses it.
    bool Reloads(const std::string& where) {
        TandorGame back;
        if (!Tandor::SessionIO(0).LoadState(back)) return false;
        ExpectSameStored(g, back, where);
        return true;
    }

    // True only when the load fails and the log gives unreachability as the reason. A line refused
    // on other grounds, such as bad syntax, returns false just like an accepted one. The captured
    // log is cleared first so that an earlier refusal cannot count.
    bool RejectedAsUnreachable() {
        TandorGame back;
        ctx->captured.clear();
        if (Tandor::SessionIO(0).LoadState(back)) return false;
        for (const auto& l : ctx->captured)
            if (l.rfind("TandIO.LoadState(0): saved game rejected, unreachable: ", 0) == 0)
                return true;
        return false;
    }

    // Deals with a fixed seed and plays the board to its end through the
    // session's own operations, calling `step` after every saved change.
    void PlayBoard(int seed, const std::function<void(const std::string&)>& step) {
        // Deal type and seed have to be set before AssignCard, so that each run with the same seed
        // deals the same cards.
        Config::SetDealType(1);
        Config::SetManualSeed(seed);
        g.P0_SetStart();
        Tandor::AssignCard(g, 0);
        step("dealt");
        g.SetNextState(TandorGame::ASSIGN_CARD);
        // Dealer ME: 1C, 1S, 2H, pass; the opponent declares 2H.
        const std::pair<BID_NO, SEAT> calls[] = {
            {B_1C, ME}, {B_1S, OPPO}, {B_2H, ME}, {B_PASS, OPPO}};
        for (auto [bid, seat] : calls) {
            ASSERT_GE(g.P2_Bid(bid, seat), 0);
            step("call " + std::to_string(bid));
        }
        g.SetNextState(TandorGame::BID_CARD);
        // Takes the last playable card of the seat on turn. An empty PlayableList means there is
        // no restriction, so the choice is then made from the whole hand.
        auto next = [&] {
            const SEAT s = g.GetTurn();
            const CardList& from =
                g.PlayableList.empty() ? (s == ME ? g.MyHand : g.OppoHand) : g.PlayableList;
            return std::make_pair(from.back(), s);
        };
        // An exchange trick is two cards played and then one stock card taken by each seat, which
        // makes four saved steps. The finished trick is cleared before the seats take their cards.
        for (int trick = 0; trick < 13; ++trick) {
            g.P3_1_GetOpenTableCard();
            for (int k = 0; k < 2; ++k) {
                auto [c, s] = next();
                ASSERT_TRUE(g.P3_2_PlayCard(c, s));
                step("exchange card");
            }
            g.ClearTurnFinish();
            g.P3_3_GetCard(ME);
            step("taken by ME");
            g.P3_3_GetCard(OPPO);
            step("taken by OPPO");
        }
        g.SetNextState(TandorGame::PLAY_TABLECARD);
        // Thirteen tricks of two cards, with nothing drawn in between.
        for (int card = 0; card < 26; ++card) {
            auto [c, s] = next();
            g.P4_PlayCard(c, s);
            step("play card");
        }
        g.SetNextState(TandorGame::PLAY_CARD);
        g.P5_CountScore();
        step("scored");
        g.P6_WaitStart();
        step("between boards");
    }
};

TEST_F(PositionCheck, EveryPositionOfABoardIsReadBack) {
    int steps = 0;
    PlayBoard(7, [&](const std::string& where) {
        ++steps;
        EXPECT_TRUE(Reloads(where)) << where << ": " << Line();
    });
    // One deal, 4 calls, 13 exchange tricks of 4 steps, 26 cards and 2 closing steps make 85. The
    // count shows that the board really ran to its end, since a failed ASSERT inside PlayBoard
    // would cut it short.
    EXPECT_EQ(steps, 1 + 4 + 13 * 4 + 26 + 2);
}

TEST_F(PositionCheck, EveryRecordedSavedLineIsReadBack) {
    std::ifstream in(std::string(TANDOR_SOURCE_DIR) + "/tests/golden/saved_lines.txt");
    ASSERT_TRUE(in);
    int lines = 0;
    for (std::string line; std::getline(in, line);) {
        if (line.empty() || line[0] == '#') continue;
        ++lines;
        // The literal key has to be the one SessionIO(0) reads, or the recorded lines would never
        // reach LoadState.
        UTool::GameData::Write("playstate.0", line);
        TandorGame back;
        EXPECT_TRUE(Tandor::SessionIO(0).LoadState(back)) << line;
    }
    // Guards against a file that opens but holds few lines, where the loop would pass having
    // checked little.
    EXPECT_GT(lines, 300);
}

// Each edit leaves a well-formed line that no play of the board can reach.
TEST_F(PositionCheck, UnreachablePositionsAreRefusedWhole) {
    struct Edit {
        const char* what;
        // Has to equal a label given to `step` exactly. The number in "call N" is the bid's
        // numeric value: call 4 is 1C, call 7 is 1S, call 11 is 2H and call 1 is the closing pass.
        const char* at;  // the step of the board it is made at
        std::function<void(TandorGame&)> edit;
    };
    const Edit edits[] = {
        {"a hand one card short mid exchange", "exchange card",
         [](TandorGame& s) {
             // The card moves to the played pile instead of vanishing, so all cards are still
             // accounted for and only the hand's size is wrong.
             s.PlayedCard.push_back(s.MyHand.back());
             s.MyHand.pop_back();
         }},
        {"a card both in a hand and left out", "taken by OPPO",
         [](TandorGame& s) { s.OppoHand.pop_back(); }},
        {"a hand card swapped with a stock card", "taken by OPPO",
         [](TandorGame& s) { std::swap(s.MyHand.front(), s.TableCards.front()); }},
        {"the stock in another order", "taken by OPPO",
         [](TandorGame& s) { std::swap(s.TableCards.front(), s.TableCards.back()); }},
        {"the other seat on turn", "exchange card",
         [](TandorGame& s) { s.PlayTurn = OtherSeat(s.PlayTurn); }},
        {"the other seat leading", "play card",
         [](TandorGame& s) { s.LeadCard = OtherSeat(s.LeadCard); }},
        {"a contract nobody bid", "exchange card", [](TandorGame& s) { s.Contract = B_3NT; }},
        {"a double nobody called", "play card", [](TandorGame& s) { s.ExtraX = B_DOUBLE; }},
        {"the declarer's opponent declaring", "play card",
         [](TandorGame& s) { s.Declarer = OtherSeat(s.Declarer); }},
        {"a trick count off by one", "play card", [](TandorGame& s) { ++s.nDeclarerWinTrick; }},
        {"an auction waiting for nothing", "call 4",
         [](TandorGame& s) { s.bWaitNextState = true; }},
        {"a finished auction not waiting", "call 1",
         [](TandorGame& s) { s.bWaitNextState = false; }},
        {"a call out of turn", "call 4", [](TandorGame& s) { s.PlayTurn = OtherSeat(s.PlayTurn); }},
        {"a call below the last bid", "call 11", [](TandorGame& s) { s.BidHistory.back() = B_1D; }},
        {"a passed-out board still bidding", "call 7",
         [](TandorGame& s) {
             // Two opening passes end an auction, yet the rest of the state still says that
             // bidding goes on.
             s.BidHistory = {B_PASS, B_PASS};
         }},
        {"the led card not on the table", "exchange card",
         [](TandorGame& s) { s.cardPlay0 = Card(); }},
        {"the stock pair of the trick lost", "taken by ME",
         [](TandorGame& s) { s.cardShow = Card(); }},
        {"a fifth board in the round", "play card",
         [](TandorGame& s) {
             // Four finished boards already fill a round, so the one being played would be the
             // fifth.
             s.ResultHistory.assign(4, BoardResult(B_1NT, B_NONE, ME, V_NONE, V_NONE, 7));
         }},
        {"a deal with a card twice", "dealt", [](TandorGame& s) { s.CardDeck[0] = s.CardDeck[1]; }},
    };
    for (const Edit& e : edits) {
        SCOPED_TRACE(e.what);
        bool made = false;
        PlayBoard(11, [&](const std::string& where) {
            // Each edit is tried once, at the first fitting step; the rest of the board is then
            // played without further checks.
            if (made || where != e.at) return;
            // The first position of that step: a lead, or a trick under way.
            if (where == "exchange card" && g.PlayHistory.size() % 4 != 1) return;
            if (where == "play card" && g.PlayHistory.size() % 2 != 1) return;
            made = true;
            // The untouched line has to load first, so that the later refusal can be put down to
            // the edit alone.
            ASSERT_TRUE(Reloads(where));
            // The edit is made on a copy in session 1, because g must stay intact for the
            // remaining steps of the board. The copy's saved line is then put under session 0's
            // key, where RejectedAsUnreachable looks.
            TandorGame& s = Tandor::GetSession(1);
            UTool::GameData::Write(Tandor::SessionIO(1).Key(), Line());
            ASSERT_TRUE(Tandor::SessionIO(1).LoadState(s));
            e.edit(s);
            Tandor::SessionIO(1).SaveState(s);
            UTool::GameData::Write(Tandor::SessionIO(0).Key(),
                                   UTool::GameData::Read(Tandor::SessionIO(1).Key()));
            EXPECT_TRUE(RejectedAsUnreachable()) << Line();
            // Puts the proper line of the running board back in place of the edited one.
            Tandor::SessionIO(0).SaveState(g);
        });
        // Fails when an edit's label or trick position never came up, in which case nothing would
        // have been tested.
        EXPECT_TRUE(made);
    }
}

}  // namespace
