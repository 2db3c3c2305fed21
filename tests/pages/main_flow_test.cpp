// The turn driver across boards: resuming a waiting session, passed-out
// boards, the round and board notice, novice tips, and a board resumed while
// an exchange trick's stock cards were still to be handed out.
#include <algorithm>

#include "main_fixture.hpp"
#include "records/history_data.hpp"
#include "shell/loc.hpp"

namespace MainTest {
namespace {

using T = PageMain;

// The helpers move the session through its own calls while the page is hidden, so each test can
// check how the page picks up a board it did not drive itself.
class FlowTest : public MainPageTest {
  protected:
    // A timer below zero is idle, so one at exactly zero still counts as running.
    bool NoTimerRuns() const {
        for (float f : page->Timers()) {
            if (f >= 0) return false;
        }
        return true;
    }
    // The box has two text nodes and shows one of them; msgTextBig is read whenever msgText is
    // hidden.
    std::string BoxText() const {
        return ui->IsActive("MsgBox/body/msgText") ? ui->TextOf("MsgBox/body/msgText")
                                                   : ui->TextOf("MsgBox/body/msgTextBig");
    }
    // The search resumes after the inserted text, so a replacement that contains the pattern is
    // not expanded again. The pattern must not be empty, or the loop would never end.
    static std::string Replace(std::string s, const std::string& from, const std::string& to) {
        for (size_t p = s.find(from); p != std::string::npos; p = s.find(from, p + to.size()))
            s.replace(p, from.size(), to);
        return s;
    }
    // The auction over with 1NT by the player, the exchange begun.
    void ExchangeStarted() {
        DealTo(TandorGame::BID_CARD);
        TandorGame& g = G();
        // P2_Bid gives 0 while the auction goes on and 1 once it is over; a single pass after a
        // bid ends it. A failed ASSERT leaves only this helper, and the calling test carries on.
        ASSERT_EQ(g.P2_Bid(B_1NT, ME), 0);
        ASSERT_EQ(g.P2_Bid(B_PASS, OPPO), 1);
        // The argument is the phase being left, not the one to enter.
        g.SetNextState(TandorGame::BID_CARD);
    }
    // Plays whole exchange tricks through the session: the first allowed card each time.
    void ExchangeTricks(int n) {
        // Each trick adds four entries to PlayHistory: the two cards played, then the two taken
        // from the stock. Trick t, counted from 0, therefore fills entries 4t to 4t+3, and
        // thirteen tricks make 52. The hands drop to 12 while the cards are played and are back at
        // 13 after the collection.
        TandorGame& g = G();
        for (int t = 0; t < n; ++t) {
            g.P3_1_GetOpenTableCard();
            PlayTwoCards();
            g.ClearTurnFinish();
            g.P3_3_GetCard(ME);
            g.P3_3_GetCard(OPPO);
        }
    }
    void PlayTwoCards() {
        TandorGame& g = G();
        for (int k = 0; k < 2; ++k) {
            // The turn is read again for the second card because the first play passes it on. The
            // card is copied out of the hand, since playing it changes that list.
            SEAT s = g.GetTurn();
            const CardList& hand = s == ME ? g.MyHand : g.OppoHand;
            Card c = g.PlayableList.empty() ? hand[0] : g.PlayableList[0];
            ASSERT_TRUE(g.P3_2_PlayCard(c, s));
        }
    }
    // As after a restart: the stored board read back.
    void Reload() {
        TandorGame& g = G();
        Tandor::SessionIO(-1).SaveState(g);
        // Cleared between saving and loading, so that a flag found set afterwards must have come
        // from the stored board.
        g.turn_finish = false;
        ASSERT_TRUE(Tandor::LoadState(-1));
    }
};

// A session that has finished a phase and waits is moved on within the single frame of Enter, with
// no notice shown and no timer started.
TEST_F(FlowTest, ReenteringWhileTheSessionWaitsMovesStraightOn) {
    struct Case {
        const char* what;
        std::function<void()> setup;
        TandorGame::PLAY_STATE after;
    };
    // Each setup deals afresh and stops where a phase is complete but the next has not begun; the
    // last field is the phase expected after entry.
    const Case cases[] = {
        {"dealt",
         [this] {
             DealTo(TandorGame::ASSIGN_CARD);
             G().bWaitNextState = true;
         },
         TandorGame::BID_CARD},
        {"auction over",
         [this] {
             DealTo(TandorGame::BID_CARD);
             G().P2_Bid(B_1NT, ME);
             G().P2_Bid(B_PASS, OPPO);
         },
         TandorGame::PLAY_TABLECARD},
        {"stock used up",
         [this] {
             ExchangeStarted();
             // Thirteen tricks take 26 stock cards, two a trick, which leaves none to exchange.
             ExchangeTricks(13);
         },
         TandorGame::PLAY_CARD},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        c.setup();
        ASSERT_TRUE(G().WaitToNextState());
        Enter();
        EXPECT_EQ(G().GetCurrentState(), c.after);
        EXPECT_FALSE(G().WaitToNextState());
        EXPECT_FALSE(Active("PageMain/NoticeInfo"));
        EXPECT_TRUE(NoTimerRuns());
        // Cards are numbered from 0, so card12 being visible means the hand is drawn with all
        // thirteen.
        EXPECT_TRUE(Active("PageMain/MyHand/card12"));
        Leave();
    }
}

// The pass makes the page start the opponent's thinking, and leaving interrupts it. Entering again
// has to start it afresh, or the auction would stay stuck on the opponent's turn.
TEST_F(FlowTest, LeavingWhileTheOpponentThinksLetsItActOnReturn) {
    DealTo(TandorGame::BID_CARD);
    G().PlayTurn = ME;
    Enter();
    ASSERT_TRUE(ui->Click("PageMain/BidPanel/bidpass"));
    ASSERT_TRUE(page->OpponentThinking());
    ASSERT_TRUE(ui->Click("PageMain/BackBtn"));
    ASSERT_FALSE(Active("PageMain"));
    ui->AdvanceSeconds(2);
    EXPECT_EQ(G().BidHistory.size(), 1u);  // nothing happens while the page is away
    Enter();
    EXPECT_TRUE(RunUntil([] { return G().BidHistory.size() == 2; }, 2));
}

TEST_F(FlowTest, PassedOutBoardIsDealtAgainUnderTheSameNumber) {
    DealTo(TandorGame::BID_CARD);
    TandorGame& g = G();
    // One finished board in the history makes the current one board 2, and the count must still be
    // one after the passed-out board.
    g.ResultHistory.emplace_back(B_3NT, B_NONE, ME, V_NONE, V_NONE, 9);
    g.Dealer = OPPO;
    g.PlayTurn = OPPO;
    // The opponent's opening pass does not end the auction; the player's pass below does, with no
    // contract reached.
    ASSERT_EQ(g.P2_Bid(B_PASS, OPPO), 0);
    Enter();
    ASSERT_TRUE(ui->Click("PageMain/BidPanel/bidpass"));
    EXPECT_EQ(g.GetCurrentState(), TandorGame::WAIT_START);
    EXPECT_EQ(ui->TextOf("PageMain/NoticeInfo/Text"), "Round 1\nBoard 2");
    EXPECT_FALSE(Active("PageMain/BidPanel"));
    EXPECT_FALSE(Active("PageMain/BidHistory"));
    // Runs just past the notice's own time, after which the cards are dealt.
    ui->AdvanceSeconds(PageMain::TimerRange(T::T_SHOWBOARD) + 0.1);
    EXPECT_EQ(g.GetCurrentState(), TandorGame::ASSIGN_CARD);
    EXPECT_EQ(g.Dealer, OPPO);  // the same dealer deals the replacement board
    EXPECT_EQ(g.ResultHistory.size(), 1u);
}

// The notice shows finished rounds plus one and results plus one, so 4 rounds and 2 results read
// "Round 5, Board 3". Four results fill a round: the history is emptied on entry and the count
// starts again at board 1.
TEST_F(FlowTest, NoticeCountsRoundsAndBoards) {
    struct Case {
        int finishedRounds;
        size_t results;
        const char* notice;
    };
    for (Case c : {Case{4, 2, "Round 5\nBoard 3"}, Case{5, 4, "Round 6\nBoard 1"},
                   Case{0, 0, "Round 1\nBoard 1"}}) {
        SCOPED_TRACE(c.notice);
        Tandor::GetRecord().nTotalRounds = c.finishedRounds;
        TandorGame& g = G();
        g.PX_ClearState();
        g.P0_SetStart();
        for (size_t i = 0; i < c.results; ++i)
            g.ResultHistory.emplace_back(B_2C, B_NONE, ME, V_NONE, V_NONE, 8);
        Enter();
        EXPECT_EQ(ui->TextOf("PageMain/NoticeInfo/Text"), c.notice);
        EXPECT_EQ(g.ResultHistory.size(), c.results == 4 ? 0u : c.results);
        Leave();
    }
}

TEST_F(FlowTest, EntryAndHandOverAreLogged) {
    ctx_->captureLog = true;
    G().PX_ClearState();
    G().P0_SetStart();
    Enter();
    // Compares whole lines, so any change to the wording or spacing of a log message fails the
    // test.
    auto has = [this](const std::string& line) {
        return std::find(ctx_->captured.begin(), ctx_->captured.end(), line) !=
               ctx_->captured.end();
    };
    EXPECT_TRUE(has("PageActive: WAIT_START"));
    EXPECT_TRUE(has("StartPlay: current state WAIT_STARTTrue"));
    EXPECT_TRUE(has("Start assigncard"));
    Leave();
    DealTo(TandorGame::SCORE_DETAIL);
    // A one-level contract needs 6 + 1 = 7 tricks, so the score page gets a contract that was just
    // made.
    G().Contract = B_1C;
    G().Declarer = ME;
    G().nDeclarerWinTrick = 7;
    Enter();
    EXPECT_TRUE(has("StartPlay: current state SCORE_DETAILFalse"));
    ASSERT_TRUE(ui->Click("PageMain/BoardScore/NextBtn"));
    EXPECT_TRUE(has("BoardScorelNext() next button pressed"));
}

TEST_F(FlowTest, BiddingTipHoldsTheAuctionAndRetiresWhenTicked) {
    Config::SetNoviceTip("BEP");
    Config::SetDealType(1);
    Config::SetManualSeed(29);
    G().PX_ClearState();
    G().P0_SetStart();
    Enter();
    ASSERT_TRUE(RunUntil([] { return MsgBox::IsShow(); }, 30));
    EXPECT_EQ(BoxText(), UTool::Loc::Get("tip.bid"));
    // Thirty frames are about a second; the phase must not move while the box is open.
    ui->Frame(30);
    EXPECT_EQ(G().GetCurrentState(), TandorGame::ASSIGN_CARD);
    EXPECT_FALSE(Active("PageMain/BidPanel"));
    ASSERT_TRUE(ui->SetToggle("MsgBox/body/chkHideNext", true));
    ASSERT_TRUE(ui->Click("MsgBox/body/btnOkay0"));
    ui->Frame();
    EXPECT_EQ(G().GetCurrentState(), TandorGame::BID_CARD);
    ASSERT_TRUE(Active("PageMain/BidPanel"));  // the player deals the first board
    // Ticking the box does not retire the tip at once. It still counts as due until the player
    // makes a call, and the other two tips are untouched.
    EXPECT_TRUE(Config::GetNoviceTip("B"));
    ASSERT_TRUE(ui->Click("PageMain/BidPanel/bidpass"));
    EXPECT_FALSE(Config::GetNoviceTip("B"));
    EXPECT_TRUE(Config::GetNoviceTip("E"));
    EXPECT_TRUE(Config::GetNoviceTip("P"));
}

// Four hearts needs 6 + 4 = 10 tricks. The declarer is told 10, and the defender 13 - 10 + 1 = 4,
// the fewest that beat the contract.
TEST_F(FlowTest, PlayTipNamesTheTricksThePlayerNeeds) {
    Config::SetNoviceTip("P");
    for (SEAT declarer : {ME, OPPO}) {
        SCOPED_TRACE(Name(declarer));
        DealTo(TandorGame::PLAY_TABLECARD);
        G().Contract = B_4H;
        G().Declarer = declarer;
        G().PlayTurn = ME;
        Enter();
        InFrame([this] { EXPECT_TRUE(page->SetTipMsg("P")); });
        std::string want = declarer == ME ? Replace(UTool::Loc::Get("tip.play1"), "$1", "10")
                                          : Replace(UTool::Loc::Get("tip.play2"), "$1", "4");
        EXPECT_EQ(BoxText(), want);
        InFrame([] { MsgBox::SetOK(); });
        EXPECT_FALSE(page->Tip().has_value());
        EXPECT_GE(page->fTimer(T::T_NOTE_PLAYCARD), 0.f);  // the closed tip lets the notice run
        Leave();
    }
}

TEST_F(FlowTest, BoardResumedBeforeAnExchangeCollectionCollectsFirst) {
    ExchangeStarted();
    TandorGame& g = G();
    // The player leads a card the opponent can beat, so the opponent is on
    // turn next and must still wait for the collection.
    g.P3_1_GetOpenTableCard();
    bool played = false;
    // Both loops walk copies of the hands, because playing a card changes the originals. Once a
    // pair has been played the flag skips every remaining combination.
    for (const Card& mine : CardList(g.MyHand)) {
        for (const Card& theirs : CardList(g.OppoHand)) {
            if (played || theirs.Suit() != mine.Suit() || theirs.No() < mine.No()) continue;
            ASSERT_TRUE(g.P3_2_PlayCard(mine, ME));
            ASSERT_TRUE(g.P3_2_PlayCard(theirs, OPPO));
            played = true;
        }
    }
    ASSERT_TRUE(played);
    ASSERT_EQ(g.LastRoundWin, OPPO);
    Reload();
    // The finished trick has to survive the reload, since this flag tells a trick awaiting
    // collection from one still being played.
    ASSERT_TRUE(g.IsTurnFinish());
    ASSERT_EQ(g.OppoHand.size(), 12u);
    Enter();
    // The opponent does not play into the finished trick while it waits.
    for (int i = 0; i < 14; ++i) {
        EXPECT_FALSE(page->OpponentThinking());
        // No card of the opponent's may be in flight either, as a lead now would land on the
        // uncollected trick.
        EXPECT_LT(page->fTimer(T::T_PLAYCARD_1), 0.f);
        ui->Frame();
    }
    // Two cards played and two taken make the four entries of a complete exchange trick.
    ASSERT_TRUE(RunUntil([&] { return g.PlayHistory.size() == 4; }, 2));
    EXPECT_EQ(g.MyHand.size(), 13u);
    EXPECT_EQ(g.OppoHand.size(), 13u);
    // Then the trick's winner leads the next one as usual.
    ASSERT_TRUE(RunUntil([&] { return !page->ClearingCards() && !page->TimerRunning(); }, 5));
    // Whoever the session puts on lead is accepted: the opponent's lead shows as a fifth entry,
    // the player's turn as the light.
    if (g.GetTurn() == OPPO) {
        EXPECT_TRUE(RunUntil([&] { return g.PlayHistory.size() == 5; }, 2));
    } else {
        EXPECT_TRUE(Active("PageMain/lightMyTurn"));
    }
}

TEST_F(FlowTest, LastExchangeCollectionIsFinishedBeforeThePlay) {
    // Saved after the player took a card of the thirteenth trick and before
    // the opponent took its own: the opponent holds 12.
    ExchangeStarted();
    ExchangeTricks(12);
    TandorGame& g = G();
    g.P3_1_GetOpenTableCard();
    PlayTwoCards();
    g.ClearTurnFinish();
    // The history now holds 12 x 4 + 2 + 1 = 51 entries, one short of the full exchange.
    g.P3_3_GetCard(ME);
    Reload();
    ASSERT_EQ(g.OppoHand.size(), 12u);
    Enter();
    // The exchange phase must hold until the opponent has its card; moving on at once would start
    // the play with 12 cards against 13.
    EXPECT_EQ(g.GetCurrentState(), TandorGame::PLAY_TABLECARD);
    ASSERT_TRUE(RunUntil([&] { return Active("PageMain/NoticeInfo"); }, 5));
    EXPECT_EQ(ui->TextOf("PageMain/NoticeInfo/Text"), UTool::Loc::Get("main.statplay"));
    EXPECT_EQ(g.OppoHand.size(), 13u);
    EXPECT_EQ(g.PlayHistory.size(), 52u);
    ASSERT_TRUE(RunUntil([&] { return g.GetCurrentState() == TandorGame::PLAY_CARD; }, 5));
    EXPECT_EQ(g.MyHand.size(), 13u);
}

}  // namespace
}  // namespace MainTest

namespace MainTest {
namespace {

// In the exchange the trick boxes count its tricks, and each side's face-up
// stock cards are listed under them; the play shows neither.
TEST_F(FlowTest, ExchangeShowsItsTrickAndTheFaceUpCardsEachSideTook) {
    ExchangeStarted();
    ExchangeTricks(2);
    G().P3_4_0_GetPlayableList();
    Enter();
    const std::string exch = "PageMain/ContractInfo/Exchange/";
    ASSERT_TRUE(Active(exch + "trickNo"));
    EXPECT_EQ(ui->TextOf(exch + "trickNo"), "Exchange trick 3 of 13");
    const std::string mine = ui->TextOf(exch + "Taken/me"),
                      theirs = ui->TextOf(exch + "Taken/oppo");
    // One face-up card a trick, to its winner: two in all, split as the session says.
    int meWon = 0;
    // Entries 2 and 3 are the cards taken in the first trick, 6 and 7 those of the second. Either
    // of a pair may be the face-up one, so both are checked.
    for (size_t i = 2; i < 8; i += 4)
        meWon +=
            (G().CardBy[i] == CardByCode::ME_SHOWN || G().CardBy[i + 1] == CardByCode::ME_SHOWN);
    // The cards are listed with a single space between them, so two cards hold one space; an empty
    // text means none.
    auto count = [](const std::string& s) {
        return s.empty() ? 0 : 1 + static_cast<int>(std::count(s.begin(), s.end(), ' '));
    };
    EXPECT_EQ(count(mine), meWon);
    EXPECT_EQ(count(theirs), 2 - meWon);
    Leave();
    // The phase is set directly, with the same hands and history, so only the phase can account
    // for the trick count disappearing.
    G().PlayState = TandorGame::PLAY_CARD;
    Enter();
    EXPECT_FALSE(Active(exch + "trickNo"));
}

}  // namespace
}  // namespace MainTest
