// The session as a value: what it reports and in which order, copies that
// report nothing, and the saved-game codec with no store behind it.
#include <gtest/gtest.h>

#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "core/btool.hpp"
#include "core/session_line.hpp"
#include "core/tandor_game.hpp"
#include "platform/random.hpp"

using namespace Bridge::Base;

namespace {

// Writes every report as one short line.
class Recorder : public BoardListener {
  public:
    std::vector<std::string> lines;

    void SuitLed(const TandorGame&, SEAT s, SUIT suit) override { Add("led", s, Name(suit)); }
    void VoidShown(const TandorGame&, SEAT s, SUIT suit) override { Add("void", s, Name(suit)); }
    void CardPlayed(const TandorGame&, SEAT s, const Card& c) override {
        Add("card", s, Name(c.ID()));
    }
    void StockTrickWon(const TandorGame&, SEAT s, const Card& c) override {
        Add("stock", s, Name(c.ID()));
    }
    void PhaseEntered(const TandorGame& g) override {
        lines.push_back("phase " + TandorGame::Name(g.PlayState));
    }
    void BoardScored(const TandorGame&, const BoardResult& r) override {
        lines.push_back("scored " + r.toString());
    }
    void RoundComplete(const TandorGame&, int score) override {
        lines.push_back("round " + std::to_string(score));
    }
    void StepDone(const TandorGame&) override { lines.push_back("step"); }
    void StepBegins() override { lines.push_back("("); }
    void StepEnds() override { lines.push_back(")"); }

  private:
    void Add(const char* what, SEAT s, const std::string& x) {
        lines.push_back(std::string(what) + " " + Name(s) + " " + x);
    }
};

// A board dealt from seed 7 with 1NT by the dealer, in its first exchange trick.
struct Board {
    Platform::Random random;
    DealRandomOf<Platform::Random> rng{random};
    Recorder rec;
    TandorGame g;

    Board() {
        g.SetListener(&rec);
        g.P0_SetStart();
        g.P1_AssignCard(0, rng, 7);
        g.SetNextState(TandorGame::ASSIGN_CARD);
        g.P2_Bid(B_1NT, g.GetTurn());
        g.P2_Bid(B_PASS, g.GetTurn());
        g.SetNextState(TandorGame::BID_CARD);
        g.P3_1_GetOpenTableCard();
    }
    // The first card each seat may play.
    static Card Playable(const TandorGame& s) {
        const CardList& hand = s.GetTurn() == ME ? s.MyHand : s.OppoHand;
        return s.PlayableList.empty() ? hand.front() : s.PlayableList.front();
    }
};

std::string Line(const TandorGame& g) {
    return WriteSessionLine(g, "REC");
}

TEST(SessionValue, ReportsEachStepInOrderAndCopiesReportNothing) {
    Board b;
    EXPECT_EQ(b.rec.lines, (std::vector<std::string>{"(", "step", ")", "(", "step", ")", "(",
                                                     "step", ")", "phase PLAY_TABLECARD"}));
    b.rec.lines.clear();
    // A refused step is bracketed too, with nothing in between.
    EXPECT_EQ(b.g.P2_Bid(B_1C, b.g.GetTurn()), -1);  // below the contract
    EXPECT_EQ(b.rec.lines, (std::vector<std::string>{"(", ")"}));
    b.rec.lines.clear();

    // A copy plays a whole trick ahead: nothing reaches the listener and the
    // original is untouched.
    const std::string before = Line(b.g);
    TandorGame ahead = b.g;
    EXPECT_EQ(ahead.Listener(), nullptr);
    for (int k = 0; k < 2; ++k)
        ASSERT_TRUE(ahead.P3_2_PlayCard(Board::Playable(ahead), ahead.GetTurn()));
    EXPECT_TRUE(b.rec.lines.empty());
    EXPECT_EQ(Line(b.g), before);
    EXPECT_NE(Line(ahead), before);

    // The same trick on the board itself, reported fact by fact.
    const SEAT leader = b.g.GetTurn();
    const Card lead = Board::Playable(b.g);
    ASSERT_TRUE(b.g.P3_2_PlayCard(lead, leader));
    const Card follow = Board::Playable(b.g);
    ASSERT_TRUE(b.g.P3_2_PlayCard(follow, OtherSeat(leader)));
    std::vector<std::string> want = {"(",
                                     "led " + Name(leader) + " " + Name(lead.Suit()),
                                     "card " + Name(leader) + " " + Name(lead.ID()),
                                     "step",
                                     ")",
                                     "("};
    if (follow.Suit() != lead.Suit())
        want.push_back("void " + Name(OtherSeat(leader)) + " " + Name(lead.Suit()));
    want.push_back("card " + Name(OtherSeat(leader)) + " " + Name(follow.ID()));
    want.push_back("stock " + Name(b.g.LastRoundWin) + " " + Name(b.g.cardShow.ID()));
    want.push_back("step");
    want.push_back(")");
    EXPECT_EQ(b.rec.lines, want);
    // Both plays of the copy and of the board are the same cards.
    EXPECT_EQ(Line(ahead), Line(b.g));

    // Assigning a session keeps the target's own listener.
    TandorGame fresh;
    b.g = fresh;
    EXPECT_EQ(b.g.Listener(), &b.rec);
}

TEST(SessionValue, LineReadsBackIntoAFreshSessionOrIsRejectedWhole) {
    Board b;
    ASSERT_TRUE(b.g.P3_2_PlayCard(Board::Playable(b.g), b.g.GetTurn()));
    const std::string line = Line(b.g);
    const auto fits = [](const std::string& t) { return t == "REC"; };

    TandorGame back;
    std::string record, why;
    ASSERT_TRUE(ReadSessionLine(line, back, record, why, fits, {})) << why;
    EXPECT_EQ(record, "REC");
    EXPECT_EQ(Line(back), line);

    // A record its owner rejects, or an unknown version, rejects the line.
    TandorGame other;
    EXPECT_FALSE(
        ReadSessionLine(line, other, record, why, [](const std::string&) { return false; }, {}));
    EXPECT_EQ(why, "saved game rejected, AI record: 'REC'");
    EXPECT_FALSE(ReadSessionLine("7" + line.substr(1), other, record, why, fits, {}));
    EXPECT_EQ(why, "data version '7' is not 0");

    // Continuing keeps what the line does not hold: here, the list of cards
    // the follower may play.
    TandorGame resumed = b.g;
    const CardList playable = resumed.PlayableList;
    ASSERT_FALSE(playable.empty());
    ASSERT_TRUE(ResumeSession(resumed, std::move(back)));
    EXPECT_EQ(resumed.PlayableList, playable);
    EXPECT_EQ(Line(resumed), line);
}

// Saves every step twice: with the writer that keeps parts of the line
// between saves, and written afresh. Every other step the line is taken as
// the memory store takes it, swapped with the buffer held from before.
class TwoWriters : public BoardListener {
  public:
    SessionLineWriter kept;
    std::string record = "REC";
    int steps = 0, differ = 0;
    std::string firstDiff;
    std::string held;

    void StepDone(const TandorGame& g) override {
        ++steps;
        const std::string fresh = WriteSessionLine(g, record);
        std::string& line = kept.Write(g, record);
        if (steps % 2 == 0) {
            held.swap(line);
            if (held != fresh && differ++ == 0) firstDiff = fresh;
        } else if (line != fresh && differ++ == 0) {
            firstDiff = fresh;
        }
    }
};

// Plays whole boards (one passed out) through a round's end into the next
// round, the record changing as it goes, and once jumps the session back to
// a position an exchange earlier: every saved line is the one written afresh.
TEST(SessionValue, KeptPartsOfTheLineMatchAFreshWriteStepByStep) {
    Platform::Random random;
    DealRandomOf<Platform::Random> rng{random};
    TwoWriters saver;
    TandorGame g;
    g.SetListener(&saver);
    const auto playable = [](const TandorGame& s) {
        const CardList& hand = s.GetTurn() == ME ? s.MyHand : s.OppoHand;
        return s.PlayableList.empty() ? hand.front() : s.PlayableList.front();
    };
    std::optional<TandorGame> earlier;
    bool jumped = false;
    for (int board = 0; board < 7; ++board) {
        const size_t n = g.ResultHistory.size();
        if (n == TandorGame::kRoundBoards)
            g.PX_ClearState();
        else if (n > 0)
            g.VulStat = g.ResultHistory.back().NextBoardVul;
        if (g.ResultHistory.empty())
            g.P0_SetStart();
        else
            g.P0X_NextHand();
        g.P1_AssignCard(0, rng, 100 + board);
        g.SetNextState(TandorGame::ASSIGN_CARD);
        if (board == 2) {
            g.P2_Bid(B_PASS, g.GetTurn());
            g.P2_Bid(B_PASS, g.GetTurn());
            ASSERT_EQ(g.GetCurrentState(), TandorGame::WAIT_START);
            continue;
        }
        g.P2_Bid(board % 2 ? B_2S : B_1NT, g.GetTurn());
        if (board == 4) g.P2_Bid(B_DOUBLE, g.GetTurn());
        g.P2_Bid(B_PASS, g.GetTurn());
        g.SetNextState(TandorGame::BID_CARD);
        for (int trick = 0; trick < 13; ++trick) {
            if (board == 3 && trick == 4) earlier = g;
            if (board == 3 && trick == 9 && !jumped) {
                // Back to the earlier position: the lists are shorter again.
                g = *earlier;
                jumped = true;
                trick = 4;
            }
            saver.record = std::to_string(trick) + "," + std::to_string(board);
            g.P3_1_GetOpenTableCard();
            for (int k = 0; k < 2; ++k) ASSERT_TRUE(g.P3_2_PlayCard(playable(g), g.GetTurn()));
            g.ClearTurnFinish();
            g.P3_3_GetCard(ME);
            g.P3_3_GetCard(OPPO);
            // The table sorts the hands between steps; the saved line shows their order.
            if (board == 1) BTool::SortHandCard(g.OppoHand, trick % 2 == 0, true);
        }
        g.SetNextState(TandorGame::PLAY_TABLECARD);
        for (int card = 0; card < 26; ++card) ASSERT_TRUE(g.P4_PlayCard(playable(g), g.GetTurn()));
        g.SetNextState(TandorGame::PLAY_CARD);
        g.P5_CountScore();
        g.P6_WaitStart();
    }
    EXPECT_TRUE(jumped);
    EXPECT_EQ(g.ResultHistory.size(), 2u);  // a full round, then two boards of the next
    EXPECT_GT(saver.steps, 500);
    EXPECT_EQ(saver.differ, 0) << "first differing line, written afresh: " << saver.firstDiff;

    // A line read back may hold any 32-bit counts: the widest numbers fit too.
    g.nDeclarerWinTrick = std::numeric_limits<int32_t>::min();
    g.nDefenderWinTrick = std::numeric_limits<int32_t>::max();
    g.Dealer = static_cast<SEAT>(-1000000000);
    EXPECT_EQ(saver.kept.Write(g, saver.record), WriteSessionLine(g, saver.record));
}

// Diagnostic lines reach a listener only while it wants them; otherwise the
// rules do not hand it any.
TEST(SessionValue, DiagnosticLinesOnlyWhileTheListenerWantsThem) {
    struct Lines : BoardListener {
        bool wants = false;
        int count = 0;
        bool WantsDebugLines() const override { return wants; }
        void DebugLine(const std::string&) override { ++count; }
    };
    for (bool wants : {false, true}) {
        Platform::Random random;
        DealRandomOf<Platform::Random> rng{random};
        Lines lines;
        lines.wants = wants;
        TandorGame g;
        g.SetListener(&lines);
        g.P0_SetStart();
        g.P1_AssignCard(0, rng, 7);
        g.SetNextState(TandorGame::ASSIGN_CARD);
        g.P2_Bid(B_1NT, g.GetTurn());
        g.P2_Bid(B_PASS, g.GetTurn());
        g.SetNextState(TandorGame::BID_CARD);
        g.P3_1_GetOpenTableCard();
        for (int k = 0; k < 2; ++k) ASSERT_TRUE(g.P3_2_PlayCard(Board::Playable(g), g.GetTurn()));
        EXPECT_FALSE(g.P3_2_PlayCard(Board::Playable(g), g.GetTurn()));  // refused, logged
        EXPECT_EQ(lines.count > 0, wants) << lines.count;
    }
}

}  // namespace
