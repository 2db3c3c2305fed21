// The card table: hand and stock positions, made-on-demand nodes, the
// opponent's turn start, the recall panel's availability and the inspect view.
#include "core/btool.hpp"
#include "main_fixture.hpp"

namespace MainTest {
namespace {

// Cards stand 100 apart. In the play the row is centred, so 7 cards reach (7 - 1) * 100 / 2 = 300
// to each side and 8 reach 350. In the exchange the row keeps its left end at -600, so a hand of
// 12 ends at 500 and leaves the last place free.
TEST_F(MainPageTest, HandCardsSitAtTheirOffsets) {
    struct Case {
        TandorGame::PLAY_STATE phase;
        size_t mine;
        float firstX, lastX;
    };
    const Case cases[] = {
        {TandorGame::PLAY_CARD, 7, -300, 300},
        {TandorGame::PLAY_CARD, 8, -350, 350},
        {TandorGame::PLAY_TABLECARD, 13, -600, 600},
        {TandorGame::PLAY_TABLECARD, 12, -600, 500},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << TandorGame::Name(c.phase) << " " << c.mine);
        DealTo(c.phase);
        G().MyHand.resize(c.mine);
        // With the player on turn, opening the page does not start the opponent, which could
        // change the position under test.
        G().PlayTurn = ME;
        Enter();
        for (size_t i = 0; i < 13; ++i) {
            std::string card = "PageMain/MyHand/card" + std::to_string(i);
            // All 13 nodes are there whatever the hand's size; those beyond it are merely
            // inactive, and still stand at the height of the row.
            ASSERT_TRUE(ui->Exists(card));
            EXPECT_EQ(Active(card), i < c.mine);
            EXPECT_FLOAT_EQ(Pos(card).y, -430);
        }
        EXPECT_FLOAT_EQ(Pos("PageMain/MyHand/card0").x, c.firstX);
        EXPECT_FLOAT_EQ(Pos("PageMain/MyHand/card" + std::to_string(c.mine - 1)).x, c.lastX);
        // The drawn hand is the session's list, sorted in place.
        CardList sorted = BTool::SortNewHandCard(G().MyHand, true, true);
        // The list is read after Enter, so sorting it once more must change nothing. That ties the
        // index of a card node to the index in MyHand, which tests rely on when they click a card.
        EXPECT_EQ(G().MyHand, sorted);
        EXPECT_EQ(ui->SpriteOf("PageMain/MyHand/card0"), Face(sorted[0]));
        Leave();
    }
}

// Card 0 is the rightmost and the step is 75 to the left. Five cards start at 4 * 75 / 2 = 150,
// and the next card would go to 150 - 5 * 75 = -225. With 13 the row starts at 450 and the next
// place is -525.
TEST_F(MainPageTest, OpponentCardsRunRightToLeftAndMarkWhereTheNextCardGoes) {
    DealTo(TandorGame::PLAY_CARD);
    G().OppoHand.resize(5);
    G().PlayTurn = ME;
    Enter();
    const float xs[5] = {150, 75, 0, -75, -150};
    for (int i = 0; i < 5; ++i)
        EXPECT_FLOAT_EQ(Pos("PageMain/OppoHand/card" + std::to_string(i)).x, xs[i]);
    EXPECT_FALSE(Active("PageMain/OppoHand/card5"));
    EXPECT_FLOAT_EQ(page->OppoTakenCardX(), -225);
    EXPECT_EQ(ui->SpriteOf("PageMain/OppoHand/card0"), "Cards/cardback01");
    // An even hand is centred too.
    G().OppoHand.resize(4);
    // The hand was cut behind the page's back, so it has to be drawn again before positions are
    // read. The argument -1 draws the hand as it is held, where a count such as 5 in the deal test
    // limits it.
    InFrame([this] { page->ShowOppoCard(-1); });
    EXPECT_FLOAT_EQ(Pos("PageMain/OppoHand/card0").x, 112.5f);
    EXPECT_FLOAT_EQ(Pos("PageMain/OppoHand/card3").x, -112.5f);
    EXPECT_FLOAT_EQ(page->OppoTakenCardX(), -187.5f);

    Leave();
    DealTo(TandorGame::PLAY_TABLECARD);
    G().PlayTurn = ME;
    Enter();
    EXPECT_FLOAT_EQ(Pos("PageMain/OppoHand/card0").x, 450);
    EXPECT_FLOAT_EQ(Pos("PageMain/OppoHand/card12").x, -450);
    EXPECT_FLOAT_EQ(page->OppoTakenCardX(), -525);
}

// The layers are the stock divided by four, rounded down: 26 cards give 6 and 3 give none. Each
// layer is shifted 4 left and 4 up from the one below, so the open card on 6 layers lies at (-24,
// 24) from the first, and with no layer it lies exactly on the first one's place.
TEST_F(MainPageTest, StockShowsOneLayerPerFourCardsAndTheOpenCardOnTop) {
    struct Case {
        size_t stock;
        int layers;
        bool open;
        float dx, dy;
    };
    for (Case c : {Case{26, 6, true, -24, 24}, Case{3, 0, true, 0, 0}, Case{0, 0, false, 0, 0}}) {
        SCOPED_TRACE(c.stock);
        DealTo(TandorGame::PLAY_TABLECARD);
        // Cutting the list changes its last card, and the last card is the open one; the expected
        // face is therefore read from back() afterwards.
        G().TableCards.resize(c.stock);
        G().PlayTurn = ME;
        Enter();
        for (int i = 0; i < 13; ++i) {
            std::string layer = "PageMain/TableCards/CoverCards/Deck" + std::to_string(i);
            ASSERT_TRUE(ui->Exists(layer));
            EXPECT_EQ(Active(layer), i < c.layers);
        }
        Platform::Vec2 deck0 = Pos("PageMain/TableCards/CoverCards/Deck0");
        // Five steps of 4 make 20. The places are fixed, so this holds for the small stocks too,
        // where Deck5 is inactive.
        EXPECT_FLOAT_EQ(Pos("PageMain/TableCards/CoverCards/Deck5").x, deck0.x - 20);
        EXPECT_FLOAT_EQ(Pos("PageMain/TableCards/CoverCards/Deck5").y, deck0.y + 20);
        EXPECT_EQ(Active("PageMain/TableCards/OpenCard"), c.open);
        // An empty stock has no back() to read, so the face is compared only when a card is open.
        if (c.open) {
            EXPECT_FLOAT_EQ(Pos("PageMain/TableCards/OpenCard").x, deck0.x + c.dx);
            EXPECT_FLOAT_EQ(Pos("PageMain/TableCards/OpenCard").y, deck0.y + c.dy);
            EXPECT_EQ(ui->SpriteOf("PageMain/TableCards/OpenCard"), Face(G().TableCards.back()));
            // Showing the stock fixes the pair the trick is played for.
            EXPECT_EQ(G().cardShow, G().TableCards.back());
        }
        EXPECT_EQ(ui->TextOf("PageMain/TableCards/LeftCount"), std::to_string(c.stock));
        Leave();
    }
}

TEST_F(MainPageTest, ShuffleBuildsThePileAndTheDealShowsCardsInDealtOrder) {
    DealTo(TandorGame::ASSIGN_CARD);
    Enter();
    EXPECT_FALSE(Active("PageMain/MyHand"));
    // Half the shuffle: 26 cards in the pile, 6 layers; its end: 13 layers.
    InFrame([this] {
        // Half of 52 cards is 26, and 26 / 4 gives 6 layers. Any count from 24 to 27 gives the
        // same 6, so stopping 1/30 short of the middle does not disturb the result.
        PageMainStage::Timers(*page)[PageMain::T_SHUFFLECARD] =
            PageMain::TimerRange(PageMain::T_SHUFFLECARD) / 2 - 1.f / 30;
    });
    int layers = 0;
    for (int i = 0; i < 13; ++i)
        layers += Active("PageMain/TableCards/CoverCards/Deck" + std::to_string(i));
    EXPECT_EQ(layers, 6);
    InFrame([this] {
        PageMainStage::Timers(*page)[PageMain::T_SHUFFLECARD] =
            PageMain::TimerRange(PageMain::T_SHUFFLECARD);
    });
    layers = 0;
    for (int i = 0; i < 13; ++i)
        layers += Active("PageMain/TableCards/CoverCards/Deck" + std::to_string(i));
    EXPECT_EQ(layers, 13);

    InFrame([this] {
        page->InitTimers();
        page->ShowHandCard(5);
        page->ShowOppoCard(5);
    });
    for (int i = 0; i < 13; ++i) {
        std::string card = "PageMain/MyHand/card" + std::to_string(i);
        EXPECT_EQ(Active(card), i < 5);
        if (i < 5) {
            // The deal alternates between the two hands, and here the player has the even places
            // of the deck: the five cards shown are deck cards 0, 2, 4, 6 and 8, still unsorted.
            EXPECT_EQ(ui->SpriteOf(card), Face(G().CardDeck[static_cast<size_t>(2 * i)]));
        }
    }
    // Unlike the player's cards, the opponent's list is already in sorted order while the deal is
    // only partly shown.
    EXPECT_EQ(G().OppoHand, BTool::SortNewHandCard(G().OppoHand, false, true));
    EXPECT_TRUE(Active("PageMain/OppoHand/card4"));
    EXPECT_FALSE(Active("PageMain/OppoHand/card5"));
}

// SetDisplay starts the opponent under three conditions together: the phase is one in which a seat
// acts (auction, exchange or play), the turn is the opponent's, and no trick is being cleared. The
// cases break one condition at a time.
TEST_F(MainPageTest, DisplayRefreshStartsTheOpponentOnlyOnItsTurn) {
    struct Case {
        TandorGame::PLAY_STATE phase;
        SEAT turn;
        bool clearing;
        bool starts;
    };
    const Case cases[] = {
        {TandorGame::BID_CARD, OPPO, false, true},
        {TandorGame::BID_CARD, OPPO, true, false},
        {TandorGame::BID_CARD, ME, false, false},
        {TandorGame::PLAY_TABLECARD, OPPO, false, true},
        {TandorGame::PLAY_CARD, OPPO, false, true},
        {TandorGame::SCORE_DETAIL, OPPO, false, false},
        {TandorGame::ASSIGN_CARD, OPPO, false, false},
    };
    DealTo(TandorGame::BID_CARD);
    // The page opens with the player on turn, so no opponent's turn is under way before the first
    // case sets its own state.
    G().PlayTurn = ME;
    Enter();
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << TandorGame::Name(c.phase) << " " << Name(c.turn) << " " << c.clearing);
        bool started = false;
        // Everything happens inside one frame. Coroutines and the thinking flag are reset first,
        // so that a start seen afterwards comes from this SetDisplay, and again at the end, so
        // that the opponent does not go on to act in a made-up state or carry over into the next
        // case.
        InFrame([&] {
            page->StopAllCoroutines();
            PageMainStage::OpponentThinking(*page) = false;
            G().PlayState = c.phase;
            G().PlayTurn = c.turn;
            PageMainStage::ClearingCards(*page) = c.clearing;
            page->SetDisplay();
            // Has to be read before the reset below clears the flag.
            started = page->OpponentThinking();
            page->StopAllCoroutines();
            PageMainStage::OpponentThinking(*page) = false;
            PageMainStage::ClearingCards(*page) = false;
        });
        EXPECT_EQ(started, c.starts);
    }
}

// The full stock is 26 and each exchange trick takes two cards from it, so 24 is the state after
// the first trick and the earliest with something to recall.
TEST_F(MainPageTest, RecallPanelOpensOnceAnExchangeTrickHasLeftTheStock) {
    struct Case {
        TandorGame::PLAY_STATE phase;
        size_t stock;
        bool available;
    };
    const Case cases[] = {
        {TandorGame::BID_CARD, 26, false},      {TandorGame::PLAY_TABLECARD, 26, false},
        {TandorGame::PLAY_TABLECARD, 24, true}, {TandorGame::PLAY_CARD, 0, true},
        {TandorGame::SCORE_DETAIL, 0, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << TandorGame::Name(c.phase) << " " << c.stock);
        DealTo(c.phase);
        G().TableCards.resize(c.stock);
        G().PlayTurn = ME;
        Enter();
        // Relies on the order of the PLAY_STATE values: the exchange and the phases after it
        // compare greater or equal. In the auction the contract panel is not up, so only the
        // node's own flag, checked below, tells anything there.
        if (c.phase >= TandorGame::PLAY_TABLECARD) {
            EXPECT_EQ(Active("PageMain/ContractInfo/SideCardsTemp"), c.available);
            EXPECT_EQ(ui->IsInteractable("PageMain/ContractInfo/btnMy"), c.available);
            EXPECT_EQ(ui->IsInteractable("PageMain/ContractInfo/btnOppo"), c.available);
        }
        EXPECT_EQ(ui->IsActiveSelf("PageMain/ContractInfo/SideCardsTemp"), c.available);
        // Being available is not the same as being open: no recalled card shows until the player
        // asks for it.
        EXPECT_FALSE(Active("PageMain/ContractInfo/SideCardsTemp/LastCard1"));
        Leave();
    }
}

TEST_F(MainPageTest, InspectShowsTheOpponentsSortedHandFaceUp) {
    DealTo(TandorGame::BID_CARD);
    G().PlayTurn = ME;
    Enter();
    EXPECT_TRUE(Active("PageMain/btnInspect"));
    EXPECT_EQ(ui->SpriteOf("PageMain/btnInspect"), "Pics/icon_eye2");
    EXPECT_EQ(ui->SpriteOf("PageMain/OppoHand/card3"), "Cards/cardback01");
    ASSERT_TRUE(ui->Click("PageMain/btnInspect"));
    EXPECT_EQ(ui->SpriteOf("PageMain/btnInspect"), "Pics/icon_eye");
    // The sprites are compared with a sorted copy, so this covers both the faces being up and
    // their order from card 0 on.
    CardList sorted = BTool::SortNewHandCard(G().OppoHand, false, true);
    for (int i = 0; i < 13; ++i) {
        EXPECT_EQ(ui->SpriteOf("PageMain/OppoHand/card" + std::to_string(i)),
                  Face(sorted[static_cast<size_t>(i)]));
    }
    // Every upper left index reads: a card is drawn beneath its right neighbour.
    auto drawnBefore = [this](int left, int right) {
        return ui->Find("PageMain/OppoHand/card" + std::to_string(left))->siblingIndex() <
               ui->Find("PageMain/OppoHand/card" + std::to_string(right))->siblingIndex();
    };
    for (int i = 0; i < 12; ++i) {
        // First makes sure that card i + 1 really is the left neighbour of card i, since the row
        // runs right to left; the drawing order checked next means something only then.
        ASSERT_LT(Pos("PageMain/OppoHand/card" + std::to_string(i + 1)).x,
                  Pos("PageMain/OppoHand/card" + std::to_string(i)).x);
        EXPECT_TRUE(drawnBefore(i + 1, i)) << i;
    }
    ASSERT_TRUE(ui->Click("PageMain/btnInspect"));
    EXPECT_EQ(ui->SpriteOf("PageMain/OppoHand/card3"), "Cards/cardback01");
    // The phase is set directly, without playing the board, and the button is refreshed by hand
    // because nothing else has told the page of the change.
    G().PlayState = TandorGame::SCORE_DETAIL;
    InFrame([this] { page->ShowHideInspect(); });
    EXPECT_FALSE(Active("PageMain/btnInspect"));
}

// The page is entered with one card of the trick already on the table. An opponent's lead must be
// visible, because the player has to answer it; a card the player led is not laid out again.
TEST_F(MainPageTest, ResumedTrickShowsTheOpponentsLeadOnly) {
    for (SEAT lead : {OPPO, ME}) {
        SCOPED_TRACE(Name(lead));
        PlayPosition(Cards({I_SA, I_HK}), Cards({I_S2, I_H3}), lead);
        TandorGame& g = G();
        if (lead == OPPO) {
            g.P4_PlayCard(Card(I_S2), OPPO);
        } else {
            // One card is played straight into the session, before the page exists, so no click or
            // animation of the page has taken part in it.
            g.P4_PlayCard(Card(I_SA), ME);
        }
        g.P3_4_0_GetPlayableList();
        Enter();
        EXPECT_EQ(Active("PageMain/TableCards/OppoDrop0"), lead == OPPO);
        if (lead == OPPO) {
            EXPECT_EQ(ui->SpriteOf("PageMain/TableCards/OppoDrop0"), "Cards/s2");
        }
        EXPECT_FALSE(Active("PageMain/TableCards/MyDrop0"));
        Leave();
    }
}

}  // namespace
}  // namespace MainTest

namespace MainTest {
namespace {

// Each side's picture carries the dealer's badge and its vulnerability (red
// vulnerable, green not) for the whole board, in the auction's history and
// then in the trick boxes, whose side on turn is lit.
TEST_F(MainPageTest, SeatsShowDealerVulnerabilityAndTurn) {
    auto colour = [this](const std::string& path) {
        return ui->Find(path)->Get<Platform::Image>()->color();
    };
    const Platform::Color red = Platform::Color::Rgb(0xC62828);
    const Platform::Color green = Platform::Color::Rgb(0x2E7D46);
    for (auto phase : {TandorGame::BID_CARD, TandorGame::PLAY_CARD}) {
        SCOPED_TRACE(TandorGame::Name(phase));
        DealTo(phase);
        // The opponent deals while the player is vulnerable and on turn. Badge and red plate thus
        // fall on different sides, and a mix-up of the two seats shows.
        G().Dealer = OPPO;
        G().VulStat = V_PLAYER;
        G().PlayTurn = ME;
        Enter();
        const bool auction = phase == TandorGame::BID_CARD;
        const std::string oppo =
            auction ? "PageMain/BidHistory/iconai" : "PageMain/ContractInfo/btnOppo/icon";
        const std::string me =
            auction ? "PageMain/BidHistory/iconme" : "PageMain/ContractInfo/btnMy/icon";
        EXPECT_EQ(ui->SpriteOf(oppo), "Pics/icon_comp0");
        EXPECT_EQ(ui->SpriteOf(me), "Pics/icon_player");
        EXPECT_TRUE(Active(oppo + "/dealer"));
        EXPECT_FALSE(Active(me + "/dealer"));
        EXPECT_EQ(colour(oppo + "Plate"), green);
        EXPECT_EQ(colour(me + "Plate"), red);
        // Only the trick boxes show the turn by their colour: white is the unlit state, and any
        // other tint counts as lit.
        if (!auction) {
            EXPECT_NE(colour("PageMain/ContractInfo/btnMy"), Platform::Color::White());
            EXPECT_EQ(colour("PageMain/ContractInfo/btnOppo"), Platform::Color::White());
        }
        Leave();
    }
}

}  // namespace
}  // namespace MainTest
