// The opponent's decisions are functions of the board as one seat sees it:
// the same position seen from the other chair gets the same answer.
#include <gtest/gtest.h>

#include <string>

#include "ai/board_view.hpp"
#include "ai/opponent.hpp"
#include "core/tandor_game.hpp"
#include "platform/random.hpp"

using namespace Bridge::Base;

namespace {

// The board with the two players' chairs swapped.
TandorGame Mirror(const TandorGame& g) {
    TandorGame m = g;
    std::swap(m.MyHand, m.OppoHand);
    std::swap(m.PlayedCard_My, m.PlayedCard_Oppo);
    m.LeadCard = OtherSeat(g.LeadCard);
    return m;
}

struct Answer {
    std::string choice;
    std::string memory;  // what the decision left in the opponent's memory
    bool operator==(const Answer&) const = default;
};

// Asks the opponent in `seat` of `g` at `level`, from a fresh memory and generator.
Answer Ask(const TandorGame& g, SEAT seat, int level) {
    // Both asks must start from an identical record and an identically seeded generator; otherwise
    // a difference in the answers could come from them and not from the seat.
    GameDataRec rec;
    rec.RecCard(Card(I_S2), 0);
    Platform::Random random(5);
    DealRandomOf<Platform::Random> rng(random);
    std::string lines;
    // The log lines become part of the answer, so two seats that pick the same card but log
    // different reasoning still count as different.
    LogSink log = [&lines](const std::string& l) { lines += l + "\n"; };
    const OpenBoardView open(g, seat);
    const BoardView closed(g, seat);
    // Level 0 is built on the closed view and takes no level argument; the higher levels get the
    // open view.
    const Opponent o = level == 0 ? Opponent(closed, rec, rng, log, true)
                                  : Opponent(open, level, rec, rng, log, true);
    const std::string choice =
        g.PlayState == TandorGame::BID_CARD ? Name(o.ChooseBid()) : Name(o.ChooseCard().ID());
    // The record is read after the choice has been made, so it includes what the decision wrote.
    return {choice, rec.GetString() + "\n" + lines};
}

TEST(OpponentView, EitherSeatGetsTheSameAnswerFromTheSamePosition) {
    Platform::Random random;
    DealRandomOf<Platform::Random> rng(random);
    // Three deals, five steps and three levels give 45 positions, each asked from both chairs.
    // Seed 11 plays in notrump and the other two in hearts, so both kinds of contract are met.
    for (int seed : {3, 11, 29}) {
        TandorGame g;
        g.P0_SetStart();
        g.P1_AssignCard(0, rng, seed);
        g.Contract = seed == 11 ? B_3NT : B_4H;
        struct Step {
            const char* what;
            TandorGame::PLAY_STATE phase;
            bool oppoLeads;
        };
        for (const Step& s : {Step{"auction", TandorGame::BID_CARD, false},
                              Step{"exchange lead", TandorGame::PLAY_TABLECARD, true},
                              Step{"exchange follow", TandorGame::PLAY_TABLECARD, false},
                              Step{"play lead", TandorGame::PLAY_CARD, true},
                              Step{"play follow", TandorGame::PLAY_CARD, false}}) {
            TandorGame b = g;
            b.PlayState = s.phase;
            // The deal carries a contract for the play steps, which an auction still under way
            // must not have.
            if (s.phase == TandorGame::BID_CARD) b.Contract = B_NONE;
            b.LeadCard = s.oppoLeads ? OPPO : ME;
            b.PlayableList.clear();
            if (!s.oppoLeads) {
                // The card is copied and also stays in MyHand. The auction step passes through
                // here too, since it is not marked as an opponent's lead.
                b.PlayedCard_My = b.MyHand.front();
                b.PlayableList = TandorGame::GetPlayableList(b.PlayedCard_My, b.OppoHand);
            }
            // Called before the mirror copy is taken, so both boards share the same table state.
            b.P3_1_GetOpenTableCard();
            const TandorGame m = Mirror(b);
            for (int level = 0; level < 3; ++level) {
                SCOPED_TRACE(std::string(s.what) + ", seed " + std::to_string(seed) + ", level " +
                             std::to_string(level));
                const Answer oppo = Ask(b, OPPO, level);
                // Without this, two seats that both failed to find a card would count as agreeing.
                EXPECT_NE(oppo.choice, "I_NONE");
                EXPECT_EQ(Ask(m, ME, level), oppo);
            }
        }
    }
}

}  // namespace
