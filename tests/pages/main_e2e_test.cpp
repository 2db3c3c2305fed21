// Whole boards played through the table page as a player would, checked
// card for card against the screenless board driver on the same seeds.
#include <map>
#include <random>

#include "app/board_driver.hpp"
#include "main_fixture.hpp"
#include "main_player.hpp"
#include "shell/loc.hpp"
#include "shell/scoped_game_context.hpp"
#include "shell/take_back.hpp"

namespace MainTest {
namespace {

// Plays the same seeded boards twice, once by the board driver without a screen and once through
// the page, and compares the two records. DriverBoards gives the expected boards and StartRound
// puts the page's session at the start of the same round. Both sides need the same level, the same
// deal seed and a BuiltinPlayer with the same seed, since one differing choice changes everything
// after it on the board.
class EndToEndTest : public MainPageTest {
  protected:
    // Play has to run from one board into the next, and that road leads through the bulletin and
    // its next button.
    bool UseRealBulletin() const override { return true; }

    static std::vector<BoardSeen> DriverBoards(int level, int seed, int playerSeed, size_t deals) {
        Shell::ScopedGameContext ctx;
        ctx->SetLogSink([](std::string_view) {});
        Config::SetDealType(1);
        Config::SetManualSeed(seed);
        BuiltinPlayer player(playerSeed);
        TandorApp::BoardDriver driver(level, player);
        driver.StartSession();
        std::vector<BoardSeen> out;
        for (size_t i = 0; i < deals; ++i) {
            TandorApp::BoardRecord r;
            // A board that cannot be played ends the loop, so the result is shorter than asked
            // for. Callers check its size before they index it.
            if (!driver.PlayDeal(r)) {
                ADD_FAILURE() << driver.error();
                break;
            }
            BoardSeen s;
            s.deck = r.deck;
            s.bids = r.bids;
            s.history = r.history;
            s.cardby = r.cardby;
            s.passedOut = r.passedOut;
            s.contract = r.contract;
            s.extra = r.extra;
            s.declarer = r.declarer;
            s.tricks = r.tricks;
            s.score = r.score;
            out.push_back(s);
        }
        return out;
    }

    void StartRound(int level, int seed) {
        Config::SetDealType(1);
        // Deal type and seed must be in place before P0_SetStart begins the round, and must equal
        // those DriverBoards used, or the decks differ from the first board on.
        Config::SetManualSeed(seed);
        SelectLevel(level);
        G().PX_ClearState();
        G().P0_SetStart();
    }
};

TEST_F(EndToEndTest, BoardsThroughThePageMatchTheBoardDriver) {
    struct Case {
        int level, seed;
        bool keys, tips;
        int speed;
    };
    // Each run has boards declared by either side and one passed out.
    const Case cases[] = {
        {0, 29, false, true, 2}, {1, 53, true, false, 7}, {2, 54, false, false, 2}};
    const size_t deals = 5;
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "level " << c.level << " seed " << c.seed);
        // Given to both players, the driver's and the page's: seed 29 gives 1029 for each.
        const int playerSeed = 1000 + c.seed;
        std::vector<BoardSeen> want = DriverBoards(c.level, c.seed, playerSeed, deals);
        ASSERT_EQ(want.size(), deals);

        Config::SetSpeedVal(c.speed);
        Config::SetNoviceTip(c.tips ? "BEP" : "");
        StartRound(c.level, c.seed);
        // A fresh player, because the one inside DriverBoards has already used up its random
        // numbers; starting from the same seed, this one makes the same choices in the same order.
        BuiltinPlayer player(playerSeed);
        PagePlayer pp(*ui, *page, player);
        pp.useKeys = c.keys;
        Enter();
        std::vector<BoardSeen> got;
        ASSERT_TRUE(pp.Play(deals, got)) << pp.error << " after " << got.size() << " boards";

        int mine = 0, theirs = 0, passed = 0;
        for (size_t i = 0; i < deals; ++i) {
            SCOPED_TRACE(testing::Message() << "deal " << i);
            const BoardSeen& a = got[i];
            const BoardSeen& b = want[i];
            EXPECT_EQ(a.deck, b.deck);
            EXPECT_EQ(a.bids, b.bids);
            EXPECT_EQ(a.history, b.history);
            EXPECT_EQ(a.cardby, b.cardby);
            EXPECT_EQ(a.passedOut, b.passedOut);
            EXPECT_EQ(a.contract, b.contract);
            EXPECT_EQ(a.extra, b.extra);
            EXPECT_EQ(a.declarer, b.declarer);
            EXPECT_EQ(a.tricks, b.tricks);
            EXPECT_EQ(a.score, b.score);
            // Every board that is played out leaves a history of the same length, so a board cut
            // short fails here even if both records agree.
            EXPECT_EQ(a.history.size(), a.passedOut ? 0u : 78u);
            mine += a.declarer == ME;
            theirs += a.declarer == OPPO;
            passed += a.passedOut;
        }
        // These guard the choice of seeds: if the dealing or the bidding changes, a seed may lose
        // its variety, and another has to be picked.
        EXPECT_GE(mine, 1);
        EXPECT_GE(theirs, 1);
        EXPECT_EQ(passed, 1);
        Leave();
    }
}

// The player takes back calls and cards at random points (U) and makes the
// same choice again: the boards still match the board driver card for card,
// and the result panel and the bulletin mark the boards with take-backs.
TEST_F(EndToEndTest, BoardsWithTakeBacksMatchTheBoardDriver) {
    const size_t deals = 3;
    for (int level = 0; level < 3; ++level) {
        SCOPED_TRACE(testing::Message() << "level " << level);
        const int seed = 61 + level;
        const int playerSeed = 300 + level;
        const std::vector<BoardSeen> want = DriverBoards(level, seed, playerSeed, deals);
        ASSERT_EQ(want.size(), deals);
        StartRound(level, seed);
        BuiltinPlayer player(playerSeed);
        // The choice made at each point of each board, made again after a take-back.
        std::map<std::pair<std::vector<int>, size_t>, int> chosen;
        // Decides the take-backs from a generator of its own, so that they draw nothing from the
        // player's numbers; the fixed seed makes a run repeatable.
        std::mt19937 pick(static_cast<uint32_t>(level) + 11u);
        std::vector<BoardSeen> got;
        std::vector<int> takeBacks(deals, 0);
        Enter();
        TandorGame::PLAY_STATE last = G().GetCurrentState();
        // At most 30 * 900 * 3 = 81000 frames. A page that hangs leaves the loop this way, and the
        // check of got.size() after it fails.
        for (int frame = 0; frame < 30 * 900 * static_cast<int>(deals) && got.size() < deals;
             ++frame) {
            ui->Frame();
            TandorGame& g = G();
            const TandorGame::PLAY_STATE p = g.GetCurrentState();
            // Reads the board off the session. Extra, declarer and tricks are not filled in, so
            // the comparison at the end leaves them out.
            const auto seen = [&g](bool passedOut) {
                BoardSeen s;
                s.deck = Ids(g.CardDeck);
                s.bids.assign(g.BidHistory.begin(), g.BidHistory.end());
                s.history = Ids(g.PlayHistory);
                s.cardby = CardByNumbers(g.CardBy);
                s.passedOut = passedOut;
                s.contract = g.Contract;
                if (!passedOut && !g.ResultHistory.empty()) s.score = g.ResultHistory.back().Score;
                return s;
            };
            // A passed-out board has no result panel; the step from the auction straight to
            // WAIT_START is its only sign. The record is taken in that same frame, while the
            // session still holds the board.
            if (last == TandorGame::BID_CARD && p == TandorGame::WAIT_START)
                got.push_back(seen(true));
            last = p;
            if (MsgBox::IsShow()) {
                // Return is held back until the page's timers have stopped.
                if (!page->TimerRunning()) ui->PressKey(Platform::Key::Return);
                continue;
            }
            if (p == TandorGame::SCORE_DETAIL && Active("PageMain/BoardScore")) {
                // Taken before push_back, so it is the index of the board that has just ended.
                const size_t board = got.size();
                got.push_back(seen(false));
                EXPECT_EQ(TakeBack::Current(-1).takeBacks, takeBacks[board]);
                EXPECT_EQ(Active("PageMain/BoardScore/Aids"), takeBacks[board] > 0);
                ASSERT_TRUE(ui->Click("PageMain/BoardScore/NextBtn"));
                ASSERT_TRUE(RunUntil([this] { return Active("PageBulletin/NextBtn"); }, 20));
                // Boards on the bulletin are numbered from 1, so the number of results so far
                // names the latest one.
                const size_t n = g.ResultHistory.size();
                EXPECT_EQ(Active("PageBulletin/SessionData/Board" + std::to_string(n) + "/aidMark"),
                          takeBacks[board] > 0);
                ASSERT_TRUE(ui->Click("PageBulletin/NextBtn"));
                continue;
            }
            if (!page->HelpReady()) continue;
            // About one chance in four at each point where something can be taken back. The number
            // is drawn only when a take-back is available.
            if (TakeBack::Available(-1) && pick() % 4 == 0) {
                const size_t depth = TakeBack::Depth(-1);
                ui->PressKey(Platform::Key::U);
                // The key needs a frame to take effect before the depth is read again.
                ui->Frame();
                EXPECT_EQ(TakeBack::Depth(-1), depth - 1) << "U did nothing on a settled table";
                // A passed-out board recorded earlier in this frame can already have raised
                // got.size() to 3; the limit keeps the index within the three counters.
                ++takeBacks[std::min(got.size(), deals - 1)];
                continue;
            }
            // A point is named by the deck and the number of calls and cards made. After a
            // take-back the number drops to an earlier value, the entry is found again, and the
            // same choice is repeated.
            const auto at =
                std::make_pair(Ids(g.CardDeck), g.BidHistory.size() + g.PlayHistory.size());
            const bool bidding = p == TandorGame::BID_CARD;
            // The player is asked once per point. Asking again would use up random numbers the
            // driver's player did not use, and all later choices could differ.
            if (!chosen.count(at))
                chosen[at] =
                    bidding ? static_cast<int>(player.ChooseBid(g)) : player.ChooseCard(g).IDint();
            const int choice = chosen[at];
            if (bidding) {
                const BID_NO bid = static_cast<BID_NO>(choice);
                if (bid == B_PASS) {
                    ASSERT_TRUE(ui->Click("PageMain/BidPanel/bidpass"));
                } else {
                    static const char* names[5] = {"bidc", "bidd", "bidh", "bids", "bidnt"};
                    // The level has to be set before the strain, whose click makes the call. The
                    // names stand in the order of BidSuit, clubs first.
                    ASSERT_TRUE(ui->SetToggle(
                        "PageMain/BidPanel/bid_line/line" + std::to_string(BTool::BidLine(bid)),
                        true));
                    ASSERT_TRUE(ui->Click(std::string("PageMain/BidPanel/bid_suit/") +
                                          names[BTool::BidSuit(bid)]));
                }
                continue;
            }
            // The node to click has the card's index in MyHand, looked up afresh because the hand
            // shrinks and is sorted again.
            int idx = -1;
            for (size_t i = 0; i < g.MyHand.size(); ++i) {
                if (g.MyHand[i].IDint() == choice) idx = static_cast<int>(i);
            }
            ASSERT_GE(idx, 0);
            ASSERT_TRUE(ui->Click("PageMain/MyHand/card" + std::to_string(idx)));
        }
        ASSERT_EQ(got.size(), deals);
        int total = 0;
        for (size_t i = 0; i < deals; ++i) {
            SCOPED_TRACE(testing::Message() << "deal " << i);
            EXPECT_EQ(got[i].deck, want[i].deck);
            EXPECT_EQ(got[i].bids, want[i].bids);
            EXPECT_EQ(got[i].history, want[i].history);
            EXPECT_EQ(got[i].cardby, want[i].cardby);
            EXPECT_EQ(got[i].score, want[i].score);
            total += takeBacks[i];
        }
        // Makes sure each level's run really did take back, since boards without a single U would
        // match the driver just as well.
        EXPECT_GE(total, 5);
        Leave();
    }
}

TEST_F(EndToEndTest, OneBoardRunsOnTheClockFromTheNoticeToTheScore) {
    StartRound(0, 29);
    BuiltinPlayer player(7);
    PagePlayer pp(*ui, *page, player);
    Enter();
    ASSERT_TRUE(Active("PageMain/NoticeInfo"));
    std::vector<BoardSeen> got;
    ASSERT_TRUE(pp.Play(1, got)) << pp.error;
    using TG = TandorGame;
    // The phases in the order they are entered. Equality also rules out a phase skipped or entered
    // twice.
    const std::vector<TG::PLAY_STATE> road = {TG::ASSIGN_CARD, TG::BID_CARD, TG::PLAY_TABLECARD,
                                              TG::PLAY_CARD, TG::SCORE_DETAIL};
    EXPECT_EQ(pp.phases, road);
    EXPECT_EQ(pp.notices,
              (std::vector<std::string>{"Round 1\nBoard 1", UTool::Loc::Get("main.statexchange"),
                                        UTool::Loc::Get("main.statplay")}));
    // The bulletin moved the session on and the next board's notice is up.
    EXPECT_EQ(G().GetCurrentState(), TG::WAIT_START);
    EXPECT_TRUE(Active("PageMain"));
    EXPECT_EQ(ui->TextOf("PageMain/NoticeInfo/Text"), "Round 1\nBoard 2");
    // Every trick was cleared on the clock; the opponent played half the cards.
    EXPECT_EQ(pp.clearings, 26);
    // The opponent plays one card in each of the 26 tricks, so 26 is a floor and not an exact
    // count.
    EXPECT_GE(pp.opponentTurns, 26);
    EXPECT_EQ(G().ResultHistory.size(), 1u);
}

}  // namespace
}  // namespace MainTest
