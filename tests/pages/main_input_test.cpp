// The player's input: card taps and the remembered tap, the back key, and
// the recall view.
#include "main_fixture.hpp"
#include "pages/msgbox/msgbox.hpp"

namespace MainTest {
namespace {

using T = PageMain;

class InputTest : public MainPageTest {
  protected:
    int IndexOf(CARDID id) const {
        const CardList& h = G().MyHand;
        for (size_t i = 0; i < h.size(); ++i) {
            if (h[i].ID() == id) return static_cast<int>(i);
        }
        return -1;
    }
    bool TapCard(CARDID id) {
        int i = IndexOf(id);
        return i >= 0 && ui->Click("PageMain/MyHand/card" + std::to_string(i));
    }
    // Runs until the opponent's card is in the second half of its flight.
    bool UntilOpponentCardLands() {
        return RunUntil([this] {
            return page->LastPlayed() == OPPO && page->fTimer(T::T_PLAYCARD_2) > 0 &&
                   page->RunningTimer() == T::T_PLAYCARD_2;
        });
    }
    bool Settled() const {
        return !page->TimerRunning() && !page->ClearingCards() && !page->OpponentThinking();
    }
};

TEST_F(InputTest, TapPlaysAnAllowedCardAtOnceAndIgnoresOthers) {
    PlayPosition(Cards({I_SA, I_HK}), Cards({I_S2, I_H3}), ME);
    Enter();
    ui->Frame();
    ASSERT_TRUE(Active("PageMain/lightMyTurn"));
    ASSERT_TRUE(TapCard(I_SA));
    EXPECT_EQ(G().PlayedCard_My, Card(I_SA));
    EXPECT_EQ(G().MyHand, Cards({I_HK}));
    EXPECT_TRUE(Active("PageMain/TableCards/dropping_card"));
    EXPECT_EQ(ui->SpriteOf("PageMain/TableCards/dropping_card"), "Cards/sa");
    EXPECT_FALSE(Active("PageMain/lightMyTurn"));
    EXPECT_FALSE(Active("PageMain/lightOppo"));
    EXPECT_FALSE(Active("PageMain/MyHand/card1"));
    ASSERT_TRUE(RunUntil([this] { return Active("PageMain/TableCards/MyDrop0"); }, 2));
    EXPECT_FALSE(Active("PageMain/TableCards/dropping_card"));
    Leave();

    // Following a spade lead, the heart may not be played.
    PlayPosition(Cards({I_SA, I_HK}), Cards({I_S2, I_H3}), OPPO);
    G().P4_PlayCard(Card(I_S2), OPPO);
    G().P3_4_0_GetPlayableList();
    Enter();
    ui->Frame();
    EXPECT_TRUE(Active("PageMain/MyHand/card" + std::to_string(IndexOf(I_HK)) + "/noselect"));
    EXPECT_FALSE(Active("PageMain/MyHand/card" + std::to_string(IndexOf(I_SA)) + "/noselect"));
    ASSERT_TRUE(TapCard(I_HK));
    EXPECT_EQ(G().MyHand.size(), 2u);
    ASSERT_TRUE(TapCard(I_SA));
    EXPECT_EQ(G().MyHand, Cards({I_HK}));
}

TEST_F(InputTest, TapDuringTheOpponentsFollowSkipsThePauseAndLeadsAfterTheClearing) {
    PlayPosition(Cards({I_SA, I_HK}), Cards({I_S2, I_H3}), ME);
    Enter();
    ASSERT_TRUE(TapCard(I_SA));
    ASSERT_TRUE(UntilOpponentCardLands());
    ASSERT_TRUE(TapCard(I_HK));  // remembered, not played
    EXPECT_EQ(page->PickedCard(), IndexOf(I_HK));
    EXPECT_TRUE(page->FastTimers());
    EXPECT_EQ(G().MyHand.size(), 1u);
    bool paused = false;
    ASSERT_TRUE(RunUntil(
        [&] {
            paused = paused || page->fTimer(T::T_PLAYCARD_2_X) >= 0;
            return G().MyHand.empty();
        },
        3));
    EXPECT_FALSE(paused);
    EXPECT_EQ(G().PlayedCard_My, Card(I_HK));
    EXPECT_EQ(page->PickedCard(), -1);
    EXPECT_EQ(G().PlayHistory.size(), 55u);
}

TEST_F(InputTest, RememberedTapWaitsForAnAllowedCard) {
    // Tapped during the opponent's lead: an allowed card is played as soon
    // as the table settles, a card that may not follow stays remembered.
    for (bool allowed : {true, false}) {
        SCOPED_TRACE(allowed);
        PlayPosition(Cards({I_SA, I_HK}), Cards({I_S2, I_H3}), OPPO);
        Enter();
        ASSERT_TRUE(UntilOpponentCardLands());
        bool spadeLed = G().PlayedCard_Oppo.Suit() == S_SPADE;
        CARDID follow = spadeLed ? I_SA : I_HK;
        CARDID other = spadeLed ? I_HK : I_SA;
        ASSERT_TRUE(TapCard(allowed ? follow : other));
        ASSERT_TRUE(RunUntil([this] { return Settled() && G().GetTurn() == ME; }, 3) || allowed);
        ui->Frame(3);
        if (allowed) {
            EXPECT_EQ(G().PlayedCard_My, Card(follow));
            EXPECT_EQ(page->PickedCard(), -1);
        } else {
            EXPECT_EQ(G().MyHand.size(), 2u);
            EXPECT_EQ(page->PickedCard(), IndexOf(other));
            ASSERT_TRUE(TapCard(follow));
            EXPECT_EQ(G().PlayedCard_My, Card(follow));
            EXPECT_EQ(page->PickedCard(), -1);
        }
        PageMainStage::PickedCard(*page) = -1;
        Leave();
    }
}

TEST_F(InputTest, RememberedTapOutlivesALeaveButNotTheNextDeal) {
    PlayPosition(Cards({I_SA, I_HK}), Cards({I_S2, I_H3}), OPPO);
    Enter();
    ASSERT_TRUE(UntilOpponentCardLands());
    CARDID other = G().PlayedCard_Oppo.Suit() == S_SPADE ? I_HK : I_SA;
    ASSERT_TRUE(TapCard(other));  // a card that may not follow
    ASSERT_TRUE(RunUntil([this] { return Settled(); }, 3));
    const int remembered = IndexOf(other);
    ASSERT_EQ(page->PickedCard(), remembered);
    Leave();
    Enter();
    EXPECT_EQ(page->PickedCard(), remembered);  // the same board resumed
    Leave();

    // A new game: the position named a card of the old hand.
    G().PX_ClearState();
    G().P0_SetStart();
    Enter();
    ASSERT_TRUE(RunUntil([] { return G().GetCurrentState() == TandorGame::ASSIGN_CARD; }, 5));
    EXPECT_EQ(page->PickedCard(), -1);
}

TEST_F(InputTest, ExchangeTapDuringAFlightOnlySpeedsItUp) {
    DealTo(TandorGame::PLAY_TABLECARD);
    TandorGame& g = G();
    g.Contract = B_2S;
    g.Declarer = OPPO;
    g.LeadCard = OPPO;
    g.PlayTurn = OPPO;
    g.LastRoundWin = OPPO;
    Enter();
    ASSERT_TRUE(UntilOpponentCardLands());
    ASSERT_TRUE(ui->Click("PageMain/MyHand/card0"));
    EXPECT_TRUE(page->FastTimers());
    EXPECT_EQ(page->PickedCard(), -1);
    EXPECT_EQ(g.MyHand.size(), 13u);
}

TEST_F(InputTest, BackKeyClosesABoxFirstAndIsIgnoredDuringAnimations) {
    DealTo(TandorGame::BID_CARD);
    G().PlayTurn = ME;
    Enter();
    InFrame([] { MsgBox::Show("tip.bid", 1); });
    ASSERT_TRUE(MsgBox::IsShow());
    ui->HoldKey(Platform::Key::Backspace);  // runs the frame in which it goes down
    EXPECT_FALSE(MsgBox::IsShow());
    EXPECT_EQ(MsgBox::GetPressedKey(), 0);
    EXPECT_TRUE(Active("PageMain"));
    ui->Frame(3);  // still held: closing the box was all that press did
    ui->ReleaseKey(Platform::Key::Backspace);
    EXPECT_TRUE(Active("PageMain"));
    ui->PressKey(Platform::Key::Backspace);  // a second press leaves the table
    EXPECT_FALSE(Active("PageMain"));
    ASSERT_FALSE(start->calls.empty());
    EXPECT_EQ(start->calls.back(), "PageActive");
    EXPECT_EQ(G().GetCurrentState(), TandorGame::BID_CARD);  // the board waits in the session

    // While the board notice runs the back button does nothing.
    start->calls.clear();
    G().PX_ClearState();
    G().P0_SetStart();
    Enter();
    ui->Frame();
    ASSERT_TRUE(Active("PageMain/NoticeInfo"));
    ASSERT_TRUE(ui->Click("PageMain/BackBtn"));
    EXPECT_TRUE(Active("PageMain"));
    EXPECT_TRUE(start->calls.empty());
}

TEST_F(InputTest, RecallShowsTheLastTrickWithTheWinnerOnTop) {
    // An exchange trick led and won by the player, who took the face-up card.
    DealTo(TandorGame::PLAY_TABLECARD);
    TandorGame& g = G();
    g.TableCards.resize(24);
    g.PlayHistory = Cards({I_HA, I_H2, I_SK, I_D3});
    g.CardBy = {CardByCode::ME, CardByCode::OPPO, CardByCode::ME_SHOWN, CardByCode::OPPO};
    g.PlayTurn = ME;
    g.LeadCard = ME;
    Enter();
    const std::string side = "PageMain/ContractInfo/SideCardsTemp/";
    ASSERT_TRUE(ui->Click("PageMain/ContractInfo/btnMy"));
    EXPECT_EQ(ui->SpriteOf(side + "LastCard1"), "Cards/h2");
    EXPECT_FLOAT_EQ(Pos(side + "LastCard1").y, 120);
    EXPECT_EQ(ui->SpriteOf(side + "LastCard2"), "Cards/ha");
    EXPECT_FLOAT_EQ(Pos(side + "LastCard2").y, -120);
    EXPECT_TRUE(Active(side + "LastCard1"));
    // A second press within the view's time closes it.
    ASSERT_TRUE(ui->Click("PageMain/ContractInfo/btnOppo"));
    EXPECT_FALSE(Active(side + "LastCard1"));
    EXPECT_FALSE(Active(side + "LastCard2"));
    EXPECT_FLOAT_EQ(Pos(side + "LastCard1").y, -5);
    Leave();

    // A play trick led and won by the opponent: its card still on top, and
    // the view closes by itself.
    PlayPosition(Cards({I_C2}), Cards({I_C3}), OPPO);
    g.PlayHistory.insert(g.PlayHistory.end(), {Card(I_DK), Card(I_D4)});
    g.CardBy.insert(g.CardBy.end(), {CardByCode::OPPO, CardByCode::ME});
    g.LastRoundWin = OPPO;
    Enter();
    page->StopAllCoroutines();
    PageMainStage::OpponentThinking(*page) = false;
    ASSERT_TRUE(ui->Click("PageMain/ContractInfo/btnMy"));
    EXPECT_EQ(ui->SpriteOf(side + "LastCard2"), "Cards/dk");
    EXPECT_FLOAT_EQ(Pos(side + "LastCard2").y, 120);
    EXPECT_EQ(ui->SpriteOf(side + "LastCard1"), "Cards/d4");
    EXPECT_FLOAT_EQ(Pos(side + "LastCard1").y, -120);
    ui->AdvanceSeconds(PageMain::TimerRange(T::T_TRASHCARD_HIDEOPEN) + 0.1);
    EXPECT_FALSE(Active(side + "LastCard1"));
}

}  // namespace
}  // namespace MainTest

namespace MainTest {
namespace {

// The arrow keys walk a lifted highlight over the cards that may be played,
// round the ends of the hand; Return plays the highlighted card.
TEST_F(InputTest, ArrowKeysHighlightPlayableCardsAndReturnPlaysOne) {
    auto lifted = [this](int i) {
        return Pos("PageMain/MyHand/card" + std::to_string(i)).y > PageMain::kHandY;
    };
    PlayPosition(Cards({I_SA, I_HK, I_S3}), Cards({I_S2, I_H3, I_D4}), OPPO);
    G().P4_PlayCard(Card(I_S2), OPPO);
    G().P3_4_0_GetPlayableList();
    Enter();
    ui->Frame();
    const int sa = IndexOf(I_SA), s3 = IndexOf(I_S3), hk = IndexOf(I_HK);
    struct Step {
        Platform::Key key;
        int lit;
    };
    // Spades were led: the heart is skipped.
    const int first = std::min(sa, s3), last = std::max(sa, s3);
    const Step steps[] = {{Platform::Key::Right, first},
                          {Platform::Key::Right, last},
                          {Platform::Key::Right, first},
                          {Platform::Key::Left, last}};
    for (const Step& s : steps) {
        ui->PressKey(s.key);
        for (int i = 0; i < 3; ++i) EXPECT_EQ(lifted(i), i == s.lit) << i;
    }
    EXPECT_FALSE(lifted(hk));
    ui->PressKey(Platform::Key::Return);
    EXPECT_EQ(G().PlayedCard_My, Card(last == sa ? I_SA : I_S3));
    EXPECT_EQ(G().MyHand.size(), 2u);
}

// A tap on the contract panel or the A key shows the auction again over the
// tricks, clear of them; a second tap or the next card played closes it.
TEST_F(InputTest, TheAuctionShowsAgainOnTheContractPanel) {
    PlayPosition(Cards({I_SA, I_HK}), Cards({I_S2, I_H3}), ME);
    G().Dealer = ME;
    G().BidHistory = {B_1NT, B_PASS};
    Enter();
    const std::string hist = "PageMain/BidHistory";
    EXPECT_FALSE(Active(hist));
    ASSERT_TRUE(ui->Click("PageMain/ContractInfo"));
    EXPECT_TRUE(Active(hist));
    EXPECT_EQ(ui->SpriteOf(hist + "/bid0_d/suit"), "Pics/icons_n");
    EXPECT_TRUE(Active(hist + "/bid1_u/bidpass"));
    // Clear of the cards in play and the stock, at the centre.
    EXPECT_LT(ui->WorldPosition(hist).x + ui->Find(hist)->size().x / 2, -55 - 60);
    ASSERT_TRUE(ui->Click("PageMain/ContractInfo"));
    EXPECT_FALSE(Active(hist));
    ui->PressKey(Platform::Key::A);
    EXPECT_TRUE(Active(hist));
    ASSERT_TRUE(TapCard(I_SA));
    EXPECT_FALSE(Active(hist));
}

}  // namespace
}  // namespace MainTest
