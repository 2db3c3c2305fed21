// Take-backs restore the board, the opponent's memory, the generator and the
// saved game exactly: boards played with take-backs at random points, each
// action then made again, must give the same saved lines, the same replies
// of the opponent and the same later deals as the boards played straight.
#include "shell/take_back.hpp"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "core/btool.hpp"
#include "shell/builtin_player.hpp"
#include "shell/config.hpp"
#include "shell/game_data.hpp"
#include "shell/selection.hpp"
#include "shell/session_fixture.hpp"
#include "shell/table_aids.hpp"
#include "shell/tandor_ai.hpp"

using namespace Bridge::Base;

namespace {

// The player's decisions are call numbers or card identities.
struct Played {
    std::vector<std::vector<int>> decisions;  // per board
    std::vector<int> replies;                 // the opponent's, in order
    std::vector<std::string> linesBefore;     // stored when the player is to act
    std::vector<std::string> boardEnds;       // stored after each board
    std::vector<std::string> decks;
};

// The level's saved line, and where the application's generator stands.
std::string Stored(int level) {
    Platform::Random peek = Platform::Context::Current().random();
    return UTool::GameData::Read("playstate." + std::to_string(level)) + " | " +
           std::to_string(peek.NextU32());
}

void SortHands(TandorGame& g) {
    const bool shcd = Config::GetSortOrder() == 0;
    BTool::SortHandCard(g.MyHand, true, shcd);
    BTool::SortHandCard(g.OppoHand, false, shcd);
}

// Moves the board on, as the table does, until the player is to act or the
// board is over; the opponent's decisions go to `replies`.
void Advance(TandorGame& g, std::vector<int>& replies) {
    for (int guard = 0; guard < 400; ++guard) {
        if (g.IsTurnFinish()) {
            g.ClearTurnFinish();
            if (g.PlayState == TandorGame::PLAY_TABLECARD) {
                g.P3_3_GetCard(ME);
                g.P3_3_GetCard(OPPO);
            }
            continue;
        }
        const TandorGame::PLAY_STATE p = g.GetCurrentState();
        if (p == TandorGame::WAIT_START) return;
        if (p == TandorGame::SCORE_DETAIL) {
            g.P6_WaitStart();
            return;
        }
        if (g.WaitToNextState()) {
            g.SetNextState(p);
            if (p == TandorGame::PLAY_CARD) g.P5_CountScore();
            continue;
        }
        SortHands(g);
        if (p == TandorGame::PLAY_TABLECARD) g.P3_1_GetOpenTableCard();
        if (g.GetTurn() == ME) return;
        if (p == TandorGame::BID_CARD) {
            const BID_NO bid = TandorAI::AI_GetNextBid();
            replies.push_back(bid);
            if (g.P2_Bid(bid, OPPO) < 0) g.P2_Bid(B_PASS, OPPO);
        } else {
            const Card card = TandorAI::AI_GetNextPlayCard();
            replies.push_back(card.IDint());
            if (p == TandorGame::PLAY_TABLECARD)
                g.P3_2_PlayCard(card, OPPO);
            else
                g.P4_PlayCard(card, OPPO);
        }
    }
    FAIL() << "the board did not reach the player's turn";
}

void Act(TandorGame& g, int decision) {
    if (g.GetCurrentState() == TandorGame::BID_CARD) {
        if (g.P2_Bid(static_cast<BID_NO>(decision), ME) < 0) g.P2_Bid(B_PASS, ME);
    } else if (g.GetCurrentState() == TandorGame::PLAY_TABLECARD) {
        g.P3_2_PlayCard(Card(static_cast<CARDID>(decision)), ME);
    } else {
        g.P4_PlayCard(Card(static_cast<CARDID>(decision)), ME);
    }
}

void Deal(TandorGame& g) {
    if (g.ResultHistory.size() == static_cast<size_t>(Config::GetSessionBoard()))
        g.PX_ClearState();
    else if (!g.ResultHistory.empty())
        g.VulStat = g.ResultHistory.back().NextBoardVul;
    if (!g.ResultHistory.empty())
        g.P0X_NextHand();
    else
        g.P0_SetStart();
    Tandor::AssignCard(g, (2 - TandorAI::GetAILevel()) * 4);
}

// Asks for a hint where the player is to act: it must be a call or a card
// the player may make, and leave the board, the opponent's memory, the
// generator and the saved line as they were.
void CheckHint(const TandorGame& g, int level) {
    const TandorGame before = g;
    const std::string memory = TandorAI::playDataRec().GetString();
    const std::string stored = Stored(level);
    if (g.GetCurrentState() == TandorGame::BID_CARD) {
        const BID_NO call = TableAids::HintCall(g);
        BID_NO last = B_NONE;
        for (BID_NO b : g.BidHistory) {
            if (b >= B_1C) last = b;
        }
        EXPECT_TRUE(call == B_PASS || (call >= B_1C && call <= B_7NT && call > last))
            << "hinted call " << call << " after " << last;
    } else {
        const Card card = TableAids::HintCard(g);
        const CardList& allowed = g.PlayableList.empty() ? g.MyHand : g.PlayableList;
        bool legal = false;
        for (const Card& c : allowed) legal = legal || c == card;
        EXPECT_TRUE(legal) << "hinted card " << Name(card.ID());
    }
    SessionTest::ExpectSameStored(g, before, "after a hint");
    EXPECT_EQ(TandorAI::playDataRec().GetString(), memory);
    EXPECT_EQ(Stored(level), stored);
}

// Names the first entry where two records part, rather than dumping both.
template <class T>
void ExpectSame(const std::vector<T>& got, const std::vector<T>& want, const char* what) {
    const size_t n = std::min(got.size(), want.size());
    for (size_t i = 0; i < n; ++i) {
        if (got[i] != want[i]) {
            ADD_FAILURE() << what << " part at entry " << i << "\n  straight: " << want[i]
                          << "\n  again:    " << got[i];
            return;
        }
    }
    EXPECT_EQ(got.size(), want.size()) << what;
}

class TableHelpTest : public SessionTest::QuietContext, public ::testing::WithParamInterface<int> {
  protected:
    int level = GetParam();
    static constexpr int kBoards = 12;

    // Each run on a fresh context of its own.
    void Start(int seed) {
        SelectedLevel() = level;
        TandorAI::SetAILevel(level);
        Config::SetDealType(0);
        Platform::Context::Current().random().InitState(seed);
        TandorGame& g = Tandor::GetSelectedSession();
        g.PX_ClearState();
        g.P0_SetStart();
    }

    // The boards played straight, the built-in player deciding; with
    // `hints`, a hint is asked for before each of the player's actions.
    Played Straight(int seed, bool hints = false) {
        Shell::ScopedGameContext fresh;
        fresh->SetLogSink({});
        Start(seed);
        Played r;
        BuiltinPlayer player(seed);
        TandorGame& g = Tandor::GetSelectedSession();
        for (int b = 0; b < kBoards; ++b) {
            Deal(g);
            r.decks.push_back(SessionTest::Ids(g.CardDeck));
            r.decisions.emplace_back();
            for (;;) {
                Advance(g, r.replies);
                if (g.GetCurrentState() == TandorGame::WAIT_START) break;
                r.linesBefore.push_back(Stored(level));
                if (hints) CheckHint(g, level);
                const int d = g.GetCurrentState() == TandorGame::BID_CARD
                                  ? static_cast<int>(player.ChooseBid(g))
                                  : player.ChooseCard(g).IDint();
                r.decisions.back().push_back(d);
                Act(g, d);
            }
            r.boardEnds.push_back(Stored(level));
        }
        return r;
    }

    // The same decisions, with take-backs of one to three actions at random
    // points; each undone action is made again from the record.
    Played WithTakeBacks(int seed, const Played& straight, int& undone) {
        Shell::ScopedGameContext fresh;
        fresh->SetLogSink({});
        Start(seed);
        Played r;
        std::mt19937 pick(static_cast<uint32_t>(seed) * 7919u);
        TandorGame& g = Tandor::GetSelectedSession();
        for (int b = 0; b < kBoards; ++b) {
            Deal(g);
            r.decks.push_back(SessionTest::Ids(g.CardDeck));
            const std::vector<int>& mine = straight.decisions[static_cast<size_t>(b)];
            // Where the replies and the lines stood before each action.
            std::vector<size_t> repliesAt, linesAt;
            int budget = 6;
            for (;;) {
                Advance(g, r.replies);
                if (g.GetCurrentState() == TandorGame::WAIT_START) break;
                size_t k = TakeBack::Depth(level);
                EXPECT_EQ(k, repliesAt.size());
                if (k > 0 && budget > 0 && pick() % 4 == 0) {
                    const size_t steps = std::min<size_t>(k, 1 + pick() % 3);
                    for (size_t s = 0; s < steps; ++s) {
                        if (!TakeBack::Undo(level)) {
                            ADD_FAILURE() << "nothing to take back at depth " << k;
                            return r;
                        }
                        ++undone;
                    }
                    --budget;
                    k -= steps;
                    const std::string expected = r.linesBefore[linesAt[k]];
                    r.replies.resize(repliesAt[k]);
                    r.linesBefore.resize(linesAt[k]);
                    repliesAt.resize(k);
                    linesAt.resize(k);
                    EXPECT_EQ(TakeBack::Depth(level), k);
                    // Back on the player's turn, the board as it was stored then.
                    EXPECT_EQ(g.GetTurn(), ME);
                    EXPECT_EQ(Stored(level), expected);
                }
                if (k >= mine.size()) {
                    ADD_FAILURE() << "more actions than the straight board had";
                    return r;
                }
                repliesAt.push_back(r.replies.size());
                linesAt.push_back(r.linesBefore.size());
                r.linesBefore.push_back(Stored(level));
                TakeBack::Before(level);
                Act(g, mine[k]);
            }
            EXPECT_FALSE(TakeBack::Available(level)) << "a finished board has nothing to take back";
            r.boardEnds.push_back(Stored(level));
        }
        return r;
    }
};

TEST_P(TableHelpTest, ActionsTakenBackAndMadeAgainChangeNothing) {
    int undone = 0;
    for (int seed : {3, 41, 977}) {
        SCOPED_TRACE(seed);
        const Played straight = Straight(seed);
        const Played again = WithTakeBacks(seed, straight, undone);
        ExpectSame(again.decks, straight.decks, "the deals");
        ExpectSame(again.replies, straight.replies, "the opponent's replies");
        ExpectSame(again.linesBefore, straight.linesBefore, "the saved lines");
        ExpectSame(again.boardEnds, straight.boardEnds, "the boards' last lines");
    }
    EXPECT_GT(undone, 20);
}

TEST_P(TableHelpTest, HintsAreLegalAndChangeNothing) {
    for (int seed : {5, 64}) {
        SCOPED_TRACE(seed);
        const Played plain = Straight(seed);
        const Played hinted = Straight(seed, true);
        ExpectSame(hinted.replies, plain.replies, "the opponent's replies");
        ExpectSame(hinted.linesBefore, plain.linesBefore, "the saved lines");
        ExpectSame(hinted.boardEnds, plain.boardEnds, "the boards' last lines");
    }
}

INSTANTIATE_TEST_SUITE_P(Levels, TableHelpTest, ::testing::Values(0, 1, 2));

}  // namespace
