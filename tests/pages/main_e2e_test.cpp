// Whole boards played through the table page as a player would, checked
// card for card against the screenless board driver on the same seeds.
#include "app/board_driver.hpp"
#include "main_fixture.hpp"
#include "main_player.hpp"
#include "shell/loc.hpp"
#include "shell/scoped_game_context.hpp"

namespace MainTest {
namespace {

class EndToEndTest : public MainPageTest {
  protected:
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
        const int playerSeed = 1000 + c.seed;
        std::vector<BoardSeen> want = DriverBoards(c.level, c.seed, playerSeed, deals);
        ASSERT_EQ(want.size(), deals);

        Config::SetSpeedVal(c.speed);
        Config::SetNoviceTip(c.tips ? "BEP" : "");
        StartRound(c.level, c.seed);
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
            EXPECT_EQ(a.history.size(), a.passedOut ? 0u : 78u);
            mine += a.declarer == ME;
            theirs += a.declarer == OPPO;
            passed += a.passedOut;
        }
        EXPECT_GE(mine, 1);
        EXPECT_GE(theirs, 1);
        EXPECT_EQ(passed, 1);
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
    EXPECT_GE(pp.opponentTurns, 26);
    EXPECT_EQ(G().ResultHistory.size(), 1u);
}

}  // namespace
}  // namespace MainTest
