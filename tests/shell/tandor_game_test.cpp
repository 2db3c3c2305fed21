/*
 * Takes one TandorGame session through deal, auction, card exchange, play and scoring, and checks
 * the fields, saved state, log lines and TandorAI record that each phase leaves behind. Session
 * supplies the level 0 game and its StartAuction brings a board to the first call, while Exchange
 * writes both hands and a four-card stock straight into the game. When a phase is done the wait
 * flag goes up, and SetNextState, given the current phase, uses that flag to move on. The debug
 * switch, the configuration and the TandorAI record live outside the game object, so tests set
 * those they depend on.
 */
#include "core/tandor_game.hpp"

#include <gtest/gtest.h>

#include <vector>

#include "core/btool.hpp"
#include "shell/config.hpp"
#include "shell/game_data.hpp"
#include "shell/selection.hpp"
#include "shell/session_fixture.hpp"
#include "shell/tandor.hpp"
#include "shell/tandor_ai.hpp"

using namespace Bridge::Base;
using SessionTest::Cards;
using SessionTest::Ids;

namespace {

class Session : public SessionTest::QuietContext {
  protected:
    TandorGame& g = Tandor::GetSession(0);

    // A dealt board in the auction, dealt by `dealer`.
    void StartAuction(SEAT dealer) {
        // The fixed seed makes each auction start from the same cards. P0_SetStart gives the deal
        // to ME, so a single P0X_NextHand is enough to hand it to OPPO. AssignCard has to come
        // before SetNextState, because it raises the wait flag that the step from ASSIGN_CARD to
        // BID_CARD uses up.
        Config::SetDealType(1);
        Config::SetManualSeed(7);
        g.P0_SetStart();
        if (dealer == OPPO) g.P0X_NextHand();
        Tandor::AssignCard(g, 0);
        g.SetNextState(TandorGame::ASSIGN_CARD);
    }
};

// ---------------------------------------------------------------- phases

TEST_F(Session, PhaseAdvanceWalksTheCycleAndCallsTheOpponent) {
    DebugSwitch() = true;
    const TandorGame::PLAY_STATE order[] = {TandorGame::WAIT_START, TandorGame::ASSIGN_CARD,
                                            TandorGame::BID_CARD,   TandorGame::PLAY_TABLECARD,
                                            TandorGame::PLAY_CARD,  TandorGame::SCORE_DETAIL};
    g.Contract = B_3NT;
    // Each card is written as the two digits of its ID: clubs 01 to 13, diamonds 14 to 26, hearts
    // 27 to 39, spades 40 to 52.
    g.OppoHand = Cards("01020304141516273839404142");  // 4-3-3-3, clubs to spades
    for (int i = 0; i < 6; ++i) {
        auto next = order[(i + 1) % 6];
        g.SetWaitNextState();
        // Puts a card into the record first, so the all-zero string below shows a real clearing
        // and not a record that was empty anyway.
        if (next == TandorGame::PLAY_TABLECARD) TandorAI::RecCard(Card(I_SA), 0);
        EXPECT_EQ(g.SetNextState(order[i]), next);
        EXPECT_EQ(g.GetCurrentState(), next);
        EXPECT_FALSE(g.WaitToNextState());
        EXPECT_TRUE(Logged("--- PlayState set to: " + TandorGame::Name(next)));
        // Entering the exchange clears the record; entering the play seeds
        // the no-trump suit preferences from the opponent's hand.
        if (next == TandorGame::PLAY_TABLECARD) {
            EXPECT_EQ(TandorAI::playDataRec().GetString(), "0000,0,0,0,0,0,0,0,0,0,0,0,0");
        }
        if (next == TandorGame::PLAY_CARD) {
            // The last four fields follow the suit lengths, clubs first: 4, 3, 3 and 3 cards give
            // 8, 6, 6 and 6.
            EXPECT_EQ(TandorAI::playDataRec().GetString(), "0000,0,0,0,0,0,0,0,0,8,6,6,6");
        }
    }
}

TEST_F(Session, PhaseRequestForAnotherPhaseIsRefused) {
    Config::IsDevelopmentBuild() = true;
    g.PlayState = TandorGame::ASSIGN_CARD;
    for (bool wait : {false, true}) {
        g.bWaitNextState = wait;
        // The return value is the phase asked for even though the move is refused, so a caller has
        // to read PlayState to learn the outcome. A raised wait flag does not help and is not used
        // up.
        EXPECT_EQ(g.SetNextState(TandorGame::BID_CARD), TandorGame::BID_CARD);
        EXPECT_EQ(g.PlayState, TandorGame::ASSIGN_CARD);
        EXPECT_EQ(g.bWaitNextState, wait);
    }
    // The message has 33 characters and is stored in two pieces: the first 28, up to BID, then a
    // space followed by _CARD. Dropping that space with substr(1) joins them again.
    const auto& lines = Tandor::dbgstr();
    ASSERT_GE(lines.size(), 2u);
    EXPECT_EQ(lines[lines.size() - 2] + lines.back().substr(1),
              "SetStateErr:ASSIGN_CARD!=BID_CARD");
}

TEST_F(Session, DebugLogOnlyWithTheSwitch) {
    g.DebugLog("quiet");
    DebugSwitch() = true;
    g.DebugLog("loud");
    EXPECT_FALSE(Logged("quiet"));
    EXPECT_TRUE(Logged("loud"));
}

// ------------------------------------------------------------------ deal

TEST_F(Session, ManualSeedDealsReproduciblyAndCountsUp) {
    DebugSwitch() = true;
    Config::SetDealType(1);
    Config::SetManualSeed(41);
    g.P0_SetStart();
    EXPECT_EQ(Tandor::AssignCard(g, 8), TandorGame::ASSIGN_CARD);
    EXPECT_EQ(Config::GetManualSeed(), 42);
    EXPECT_TRUE(g.WaitToNextState());
    ASSERT_EQ(g.CardDeck.size(), 52u);
    ASSERT_EQ(g.MyHand.size(), 13u);
    ASSERT_EQ(g.OppoHand.size(), 13u);
    ASSERT_EQ(g.TableCards.size(), 26u);
    EXPECT_TRUE(g.PlayedCard.empty());
    // The first 26 deck cards go out alternately, with 0, 2, 4 to MyHand and 1, 3, 5 to OppoHand.
    // The other 26 stay in deck order as the stock, so deck card 51 ends up at the back, where the
    // exchange looks for its face-up card.
    for (size_t i = 0; i < 13; ++i) {
        EXPECT_EQ(g.MyHand[i], g.CardDeck[2 * i]);
        EXPECT_EQ(g.OppoHand[i], g.CardDeck[2 * i + 1]);
    }
    EXPECT_EQ(g.TableCards.back(), g.CardDeck[51]);
    EXPECT_TRUE(Logged("P1_AssignCard with seed: 41"));
    std::string tbl = "Tbl: ";
    for (size_t i = 26; i < 52; ++i) tbl += " " + Name(g.CardDeck[i].ID());
    EXPECT_TRUE(Logged(tbl));

    // Another session dealt from the same seed gets the same board.
    Config::SetManualSeed(41);
    TandorGame& other = Tandor::GetSession(1);
    Tandor::AssignCard(other, 0);
    EXPECT_EQ(Ids(other.CardDeck), Ids(g.CardDeck));

    // Any 32-bit seed may be typed in, the deal's own "no seed" value too:
    // it still deals its one board (at level 0, whose limit would otherwise
    // reshuffle), and counting up from it wraps round.
    for (int round = 0; round < 2; ++round) {
        // Round 0 parks its deck in the other session and round 1 deals again from the same seed,
        // so the comparison after the loop is between two separate deals.
        Config::SetManualSeed(2147483647);
        Tandor::AssignCard(g, 8);
        EXPECT_EQ(Config::GetManualSeed(), -2147483647 - 1);
        if (round == 0) other.CardDeck = g.CardDeck;
    }
    EXPECT_EQ(Ids(other.CardDeck), Ids(g.CardDeck));
    EXPECT_EQ(Platform::Context::Current().random().Seed(), 2147483647);
}

TEST_F(Session, StartAndNextHand) {
    g.ResultHistory.resize(2);
    g.VulStat = V_BOTH;
    g.Dealer = OPPO;
    g.Declarer = OPPO;
    g.BidHistory = {B_1C, B_PASS};
    g.Contract = B_1C;
    g.nDeclarerWinTrick = 5;
    g.P0_SetStart();
    EXPECT_EQ(g.VulStat, V_NONE);
    EXPECT_EQ(g.Dealer, ME);
    EXPECT_EQ(g.PlayTurn, ME);
    EXPECT_EQ(g.Declarer, NONE);
    EXPECT_TRUE(g.ResultHistory.empty());
    EXPECT_TRUE(g.BidHistory.empty());
    EXPECT_EQ(g.Contract, B_NONE);
    EXPECT_EQ(g.nDeclarerWinTrick, 0);
    EXPECT_TRUE(g.WaitToNextState());

    g.P0X_NextHand();
    EXPECT_EQ(g.Dealer, OPPO);
    EXPECT_EQ(g.PlayTurn, OPPO);
    g.PX_ClearState();
    EXPECT_EQ(g.Dealer, OPPO);
    EXPECT_EQ(g.PlayState, TandorGame::WAIT_START);
}

// --------------------------------------------------------------- auction

struct BidCase {
    const char* name;
    SEAT dealer;
    // Expected answers of P2_Bid: -1 for an illegal call, 0 for a call that keeps the auction
    // open, 1 for the one that ends it.
    std::vector<std::pair<BID_NO, int>> calls;  // made by the seat on turn, with the answer
    BID_NO contract;
    BID_NO extraX;
    SEAT declarer;
};

TEST_F(Session, AuctionTable) {
    // A refused call does not pass the turn, so the entry after it belongs to the same seat. In
    // the redoubled case ME bids 1H, OPPO doubles, ME redoubles, OPPO's 1S is refused although it
    // tops 1H, and OPPO's pass ends the auction. The declarer is the seat whose bid became the
    // contract, here ME.
    const BidCase cases[] = {
        {"bid, overcall, pass", ME, {{B_1H, 0}, {B_2C, 0}, {B_PASS, 1}}, B_2C, B_NONE, OPPO},
        {"pass, bid, pass", ME, {{B_PASS, 0}, {B_1S, 0}, {B_PASS, 1}}, B_1S, B_NONE, OPPO},
        {"opponent deals", OPPO, {{B_1NT, 0}, {B_3NT, 0}, {B_PASS, 1}}, B_3NT, B_NONE, ME},
        {"7NT ends at once", ME, {{B_1C, 0}, {B_7NT, 1}}, B_7NT, B_NONE, OPPO},
        {"opening 7NT", OPPO, {{B_7NT, 1}}, B_7NT, B_NONE, OPPO},
        {"double first is illegal",
         ME,
         {{B_DOUBLE, -1}, {B_REDOUBLE, -1}, {B_1C, 0}, {B_REDOUBLE, -1}, {B_PASS, 1}},
         B_1C,
         B_NONE,
         ME},
        {"no double over an opening pass",
         ME,
         {{B_PASS, 0}, {B_DOUBLE, -1}, {B_1D, 0}, {B_PASS, 1}},
         B_1D,
         B_NONE,
         OPPO},
        // A pass that ends a doubled auction leaves the bid, not the double.
        {"doubled", ME, {{B_1H, 0}, {B_DOUBLE, 0}, {B_2H, -1}, {B_PASS, 1}}, B_1H, B_DOUBLE, ME},
        {"redoubled",
         ME,
         {{B_1H, 0}, {B_DOUBLE, 0}, {B_REDOUBLE, 0}, {B_1S, -1}, {B_PASS, 1}},
         B_1H,
         B_REDOUBLE,
         ME},
        {"doubled after a raise",
         OPPO,
         {{B_1C, 0}, {B_2S, 0}, {B_DOUBLE, 0}, {B_PASS, 1}},
         B_2S,
         B_DOUBLE,
         ME},
        // Every bid must top the last one, not only the opening call.
        {"no lower or equal bid",
         ME,
         {{B_1S, 0}, {B_1H, -1}, {B_1S, -1}, {B_2C, 0}, {B_1NT, -1}, {B_PASS, 1}},
         B_2C,
         B_NONE,
         OPPO},
        {"no equal bid after a pass",
         ME,
         {{B_PASS, 0}, {B_1S, 0}, {B_1S, -1}, {B_PASS, 1}},
         B_1S,
         B_NONE,
         OPPO},
        {"not a call",
         ME,
         {{B_NONE, -1}, {static_cast<BID_NO>(39), -1}, {B_1C, 0}, {B_PASS, 1}},
         B_1C,
         B_NONE,
         ME},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        StartAuction(c.dealer);
        std::vector<BID_NO> accepted;
        for (auto [bid, answer] : c.calls) {
            SEAT seat = g.GetTurn();
            // The saved game is read before the call, so that a refused call can be shown to leave
            // the stored session alone as well as the turn.
            std::string before = UTool::GameData::Read(Tandor::SessionIO(0).Key());
            EXPECT_EQ(g.P2_Bid(bid, seat), answer) << Name(bid);
            if (answer >= 0) accepted.push_back(bid);
            if (answer < 0) {
                EXPECT_EQ(g.GetTurn(), seat);
                EXPECT_EQ(UTool::GameData::Read(Tandor::SessionIO(0).Key()), before);
            }
        }
        EXPECT_EQ(g.BidHistory, accepted);
        EXPECT_EQ(g.Contract, c.contract);
        EXPECT_EQ(g.ExtraX, c.extraX);
        EXPECT_EQ(g.Declarer, c.declarer);
        // The declarer also opens the exchange. Turn, lead and last winner are all set to it, so
        // the first trick has a leader before any trick has been won.
        for (SEAT s : {g.PlayTurn, g.LeadCard, g.LastRoundWin}) EXPECT_EQ(s, c.declarer);
        EXPECT_TRUE(g.WaitToNextState());
        EXPECT_EQ(g.PlayState, TandorGame::BID_CARD);
        EXPECT_TRUE(g.PlayedCard_My.IsNone());
        EXPECT_TRUE(g.PlayedCard_Oppo.IsNone());
        // The wait flag refuses any further call.
        EXPECT_EQ(g.P2_Bid(B_PASS, g.GetTurn()), 0);
        EXPECT_EQ(g.BidHistory, accepted);
    }
}

TEST_F(Session, PassedOutBoardReturnsToStartWithTheDealerSwitched) {
    for (SEAT dealer : {ME, OPPO}) {
        StartAuction(dealer);
        // One pass keeps the board open and the second closes it. No SetNextState is needed here:
        // the phase goes straight back to WAIT_START, and the contract reads B_PASS, not B_NONE.
        EXPECT_EQ(g.P2_Bid(B_PASS, dealer), 0);
        EXPECT_EQ(g.P2_Bid(B_PASS, OtherSeat(dealer)), 1);
        EXPECT_EQ(g.PlayState, TandorGame::WAIT_START);
        EXPECT_TRUE(g.WaitToNextState());
        EXPECT_EQ(g.Contract, B_PASS);
        EXPECT_EQ(g.Dealer, OtherSeat(dealer));
        EXPECT_EQ(g.PlayTurn, OtherSeat(dealer));
        EXPECT_TRUE(g.ResultHistory.empty());
    }
}

TEST_F(Session, CallOutOfTurnIsIgnored) {
    StartAuction(ME);
    // A call from the wrong seat answers 0, just like an accepted call that keeps the auction
    // open, and not -1. The unchanged history and turn tell the two apart.
    EXPECT_EQ(g.P2_Bid(B_1C, OPPO), 0);
    EXPECT_TRUE(g.BidHistory.empty());
    EXPECT_EQ(g.GetTurn(), ME);
    EXPECT_EQ(g.Contract, B_NONE);
}

// -------------------------------------------------------------- exchange

TEST_F(Session, TrickWinner) {
    struct {
        BID_NO contract;
        CARDID led, followed;
        bool leaderWins;
    } cases[] = {
        {B_1S, I_CA, I_S2, false},                              // trumped
        {B_1S, I_CA, I_DK, true},                               // discard
        {B_1S, I_S2, I_SA, false},                              // higher trump
        {B_1S, I_SK, I_S3, true},   {B_1NT, I_C2, I_SA, true},  // no trumps in no trump
        {B_1NT, I_C2, I_C3, false}, {B_2H, I_HA, I_SA, true},
    };
    for (const auto& c : cases) {
        // WinCard answers for the card led. The follower wins with a higher card of the led suit
        // or by trumping a plain suit; a discard loses whatever its rank, so the club two holds
        // against the spade ace in 1NT.
        g.Contract = c.contract;
        EXPECT_EQ(g.WinCard(c.led, c.followed), c.leaderWins)
            << Name(c.led) << " " << Name(c.followed);
    }
    g.Contract = B_1NT;
    for (int id = 1; id <= 52; ++id) EXPECT_FALSE(g.IsTrump(Card(id)));
}

TEST_F(Session, PlayableListFollowsTheLedSuit) {
    CardList hand = Cards("2740384152");  // H2, S2, HK, S3, SA
    // Matches keep the order of the hand, giving 27 and 38. With no card of the led suit the list
    // is empty, which means a free choice, not that nothing can be played.
    EXPECT_EQ(Ids(TandorGame::GetPlayableList(Card(I_H5), hand)), "2738");
    EXPECT_TRUE(TandorGame::GetPlayableList(Card(I_D5), hand).empty());
}

// A short exchange: two tricks for a four-card stock, spades trumps.
class Exchange : public Session {
  protected:
    // Fills in what the deal and the auction would otherwise provide. Both hands start with 13
    // cards, the count P3_2_PlayCard requires of a seat about to play during the exchange. ME has
    // no spades and OPPO has nothing else, so it is easy to foresee who wins a trick.
    void SetUp() override {
        DebugSwitch() = true;
        g.PlayState = TandorGame::PLAY_TABLECARD;
        g.Contract = B_1S;
        g.Declarer = ME;
        g.PlayTurn = g.LeadCard = g.LastRoundWin = ME;
        g.MyHand = Cards("13272829303132333435363738");    // CA, H2..HK
        g.OppoHand = Cards("40414243444546474849505152");  // all spades
        // The stock is used from the back, the card before the face-up one being hidden, so the
        // pairs are D5 with D4, then D3 with D2.
        g.TableCards = Cards("14151617");                  // D2 D3 D4 D5: D5 face up
    }
};

TEST_F(Exchange, TricksHandOutTheStock) {
    EXPECT_EQ(g.P3_1_GetOpenTableCard(), Card(I_D5));
    EXPECT_EQ(g.cardHide, Card(I_D4));

    // ME leads the club ace, the opponent trumps with the spade two.
    EXPECT_TRUE(g.P3_2_PlayCard(g.MyHand.front(), ME));  // an element of the hand itself
    EXPECT_EQ(g.MyHand.front(), Card(I_H2));
    EXPECT_EQ(g.PlayedCard_My, Card(I_CA));
    EXPECT_EQ(g.PlayTurn, OPPO);
    EXPECT_TRUE(g.PlayableList.empty());
    EXPECT_FALSE(g.IsTurnFinish());
    EXPECT_FALSE(g.P3_2_PlayCard(Card(I_H3), ME));  // a second card from the same hand
    EXPECT_TRUE(Logged("P3_2_PlayCard: wrong card count 12"));
    EXPECT_EQ(g.MyHand.size(), 12u);

    EXPECT_TRUE(g.P3_2_PlayCard(Card(I_S2), OPPO));
    EXPECT_TRUE(Logged("OPPO's I_S2 win I_CA"));
    EXPECT_TRUE(Logged("Tbl(4):  I_D2 I_D3,I_D4 I_D5"));
    EXPECT_TRUE(g.IsTurnFinish());
    EXPECT_EQ(g.GetTableCardCount(), 2);
    for (SEAT s : {g.LeadCard, g.LastRoundWin, g.PlayTurn}) EXPECT_EQ(s, OPPO);

    g.ClearTurnFinish();
    // The winner takes the face-up card and the loser the hidden one. Collecting does not depend
    // on ClearTurnFinish: CollectionIsNeverRepeated does it without that call.
    EXPECT_EQ(g.P3_3_GetCard(ME), Card(I_D4));
    EXPECT_EQ(g.P3_3_GetCard(OPPO), Card(I_D5));
    EXPECT_EQ(g.MyHand.size(), 13u);
    EXPECT_EQ(g.OppoHand.size(), 13u);
    EXPECT_EQ(g.OppoHand.back(), Card(I_D5));
    EXPECT_EQ(Ids(g.PlayHistory), "13401617");
    // Tells who moved each card in PlayHistory: 0 for ME, 1 for OPPO, with 2 added when the card
    // was taken face up. OPPO's D5 is therefore 1 + 2 = 3, while ME's hidden D4 stays 0.
    EXPECT_EQ(CardByNumbers(g.CardBy), (std::vector<int32_t>{0, 1, 0, 3}));
    EXPECT_TRUE(g.PlayedCard_My.IsNone());
    EXPECT_FALSE(g.WaitToNextState());
    // The opponent won, so the human took the hidden card.
    EXPECT_EQ(TandorAI::playDataRec().GetString(), "0000,0,0,0,0,8192,0,0,2,0,0,0,0");

    // The opponent leads a spade, the human shows out; the last pair goes.
    EXPECT_EQ(g.P3_1_GetOpenTableCard(), Card(I_D3));
    EXPECT_TRUE(g.P3_2_PlayCard(Card(I_S3), OPPO));
    EXPECT_EQ(Ids(g.PlayableList), "");
    EXPECT_TRUE(g.P3_2_PlayCard(Card(I_H2), ME));
    EXPECT_TRUE(Logged("OPPO's I_S3 win I_H2"));
    EXPECT_TRUE(Logged("Tbl(2): ,I_D2 I_D3"));
    EXPECT_EQ(TandorAI::playDataRec().PlayerVoidIndex(S_SPADE),
              2);  // shown out, then took a hidden card
    g.ClearTurnFinish();
    EXPECT_EQ(g.P3_3_GetCard(ME), Card(I_D2));
    EXPECT_EQ(g.P3_3_GetCard(OPPO), Card(I_D3));
    EXPECT_TRUE(g.TableCards.empty());
    EXPECT_EQ(g.PlayHistory.size(), 8u);
    EXPECT_EQ(g.PlayTurn, OPPO);  // the defender leads the play
    EXPECT_EQ(g.LeadCard, OPPO);
    EXPECT_TRUE(g.WaitToNextState());
    EXPECT_TRUE(g.P3_1_GetOpenTableCard().IsNone());
}

TEST_F(Exchange, FollowerWinsAndTakesTheFaceUpCard) {
    // Gives OPPO the lead and swaps its spade two for the club two, so that ME can follow suit and
    // win with the ace. Against a spade lead ME could only discard.
    g.PlayTurn = g.LeadCard = g.LastRoundWin = OPPO;
    g.OppoHand[0] = Card(I_C2);
    g.P3_1_GetOpenTableCard();
    ASSERT_TRUE(g.P3_2_PlayCard(Card(I_C2), OPPO));
    EXPECT_EQ(Ids(g.PlayableList), "13");
    ASSERT_TRUE(g.P3_2_PlayCard(Card(I_CA), ME));
    for (SEAT s : {g.LeadCard, g.LastRoundWin, g.PlayTurn}) EXPECT_EQ(s, ME);
    EXPECT_TRUE(Logged("ME's I_CA win I_C2"));
    g.ClearTurnFinish();
    EXPECT_EQ(g.P3_3_GetCard(ME), Card(I_D5));
    EXPECT_EQ(g.P3_3_GetCard(OPPO), Card(I_D4));
    EXPECT_EQ(g.MyHand.back(), Card(I_D5));
    EXPECT_EQ(CardByNumbers(g.CardBy), (std::vector<int32_t>{1, 0, 2, 1}));
    // The opponent now knows the human holds the diamond five.
    EXPECT_EQ(TandorAI::playDataRec().GetString(), "0000,0,16,0,0,8194,0,0,0,0,0,0,0");
}

TEST_F(Exchange, CollectionIsNeverRepeated) {
    g.P3_1_GetOpenTableCard();
    g.P3_2_PlayCard(Card(I_CA), ME);
    g.P3_3_GetCard(ME);  // nothing is due before the follow
    EXPECT_EQ(g.MyHand.size(), 12u);
    g.P3_2_PlayCard(Card(I_S2), OPPO);
    // A display refresh between the trick and its collection keeps the pair.
    EXPECT_EQ(g.P3_1_GetOpenTableCard(), Card(I_D5));
    EXPECT_EQ(g.cardHide, Card(I_D4));
    EXPECT_EQ(g.P3_3_GetCard(ME), Card(I_D4));
    // A second request returns the same card but adds nothing to hand or history, so repeating it
    // cannot give a seat 14 cards.
    EXPECT_EQ(g.P3_3_GetCard(ME), Card(I_D4));
    EXPECT_EQ(g.MyHand.size(), 13u);
    EXPECT_EQ(g.PlayHistory.size(), 3u);
    EXPECT_EQ(g.P3_3_GetCard(OPPO), Card(I_D5));
    EXPECT_EQ(g.P3_3_GetCard(OPPO), Card(I_D5));
    EXPECT_EQ(g.OppoHand.size(), 13u);
    EXPECT_EQ(g.PlayHistory.size(), 4u);
}

TEST_F(Exchange, ResumedPlayableList) {
    g.P3_1_GetOpenTableCard();
    g.P3_2_PlayCard(Card(I_CA), ME);
    g.P3_2_PlayCard(Card(I_S2), OPPO);
    g.ClearTurnFinish();
    g.P3_3_GetCard(ME);
    g.P3_3_GetCard(OPPO);
    g.P3_1_GetOpenTableCard();
    g.P3_2_PlayCard(Card(I_S3), OPPO);  // ME holds no spades
    g.PlayableList = Cards("27");
    g.P3_4_0_GetPlayableList();
    EXPECT_TRUE(g.PlayableList.empty());
    // The list is rebuilt from the hand as it stands, even with 14 cards in it; the count check
    // belongs to playing a card.
    g.MyHand.push_back(Card(I_S4));
    g.P3_4_0_GetPlayableList();
    EXPECT_EQ(Ids(g.PlayableList), "42");
    g.PlayTurn = OPPO;  // the leader on turn: any card
    g.P3_4_0_GetPlayableList();
    EXPECT_TRUE(g.PlayableList.empty());
}

// ------------------------------------------------------------------ play

TEST_F(Session, PlayTrickWonByTheDefender) {
    g.PlayState = TandorGame::PLAY_CARD;
    g.Contract = B_4H;
    g.Declarer = ME;
    g.PlayTurn = g.LeadCard = OPPO;
    g.MyHand = Cards("2714");                              // H2, D2
    g.OppoHand = Cards("5215");                            // SA, D3
    EXPECT_TRUE(g.P4_PlayCard(g.OppoHand.front(), OPPO));  // an element of the hand itself
    EXPECT_EQ(Ids(g.OppoHand), "15");
    EXPECT_EQ(g.PlayedCard_Oppo, Card(I_SA));
    EXPECT_EQ(g.PlayTurn, ME);
    EXPECT_TRUE(g.PlayableList.empty());         // ME holds no spades
    EXPECT_TRUE(g.P4_PlayCard(Card(I_D2), ME));  // a discard, not a trump
    EXPECT_EQ(g.nDefenderWinTrick, 1);
    EXPECT_EQ(g.nDeclarerWinTrick, 0);
    EXPECT_EQ(g.LeadCard, OPPO);
    EXPECT_EQ(g.PlayTurn, OPPO);
    EXPECT_EQ(g.LastRoundWin, OPPO);
    EXPECT_TRUE(g.IsTurnFinish());
    EXPECT_FALSE(g.WaitToNextState());
    // The exchange left 2 here after a hidden card was taken; with no stock to draw from, showing
    // out gives 1.
    EXPECT_EQ(TandorAI::playDataRec().PlayerVoidIndex(S_SPADE), 1);

    EXPECT_TRUE(g.P4_PlayCard(Card(I_D3), OPPO));
    EXPECT_EQ(Ids(g.PlayableList), "");          // the diamond two is gone
    EXPECT_TRUE(g.P4_PlayCard(Card(I_H2), ME));  // a ruff
    EXPECT_EQ(g.nDeclarerWinTrick, 1);
    EXPECT_EQ(g.LeadCard, ME);
    EXPECT_TRUE(g.WaitToNextState());  // the human's hand is empty
    EXPECT_EQ(Ids(g.PlayedCard), "52141527");
    EXPECT_EQ(CardByNumbers(g.CardBy), (std::vector<int32_t>{1, 0, 1, 0}));
}

// --------------------------------------------------------------- scoring

TEST_F(Session, RoundOfFourBoardsIsReportedToTheRecord) {
    // Scores are seen from the declarer. 1NT made is 40 + 50 = 90, and a major-suit game when not
    // vulnerable is 120 + 300 = 420. On the last board OPPO is vulnerable after its 4S and takes
    // seven tricks of nine, two down at 100 each.
    struct {
        BID_NO contract;
        SEAT declarer;
        int tricks;
    } boards[] = {{B_1NT, ME, 7}, {B_4S, OPPO, 10}, {B_4H, ME, 10}, {B_3NT, OPPO, 7}};
    g.P0_SetStart();
    for (int i = 0; i < 4; ++i) {
        // The previous result says who is vulnerable next, and the loop has to copy it over.
        // Without that, the last board would cost 100 and not 200.
        if (i > 0) g.VulStat = g.ResultHistory.back().NextBoardVul;
        g.Contract = boards[i].contract;
        g.Declarer = boards[i].declarer;
        g.ExtraX = B_NONE;
        g.nDeclarerWinTrick = boards[i].tricks;
        g.bWaitNextState = false;
        EXPECT_EQ(g.P5_CountScore(), i == 3);
        EXPECT_TRUE(g.WaitToNextState());
    }
    std::vector<int> scores;
    for (const auto& r : g.ResultHistory) scores.push_back(r.Score);
    EXPECT_EQ(scores, (std::vector<int>{90, 420, 420, -200}));
    // Seen from ME the boards give 90 - 420 + 420 + 200 = 290. The gains alone make 90 + 420 + 200
    // = 710, and the single loss is -420.
    EXPECT_EQ(Tandor::GetRecord().toString(), "0:0:1:1:0:0:1:1:0:290:4:710:-420:2:2:2:1:1:1:0:0");

    g.P6_WaitStart();
    EXPECT_EQ(g.PlayState, TandorGame::WAIT_START);
    EXPECT_TRUE(g.WaitToNextState());
}

TEST_F(Session, BidStatus) {
    struct {
        BID_NO contract;
        SEAT declarer;
        int status;
    } cases[] = {{B_3NT, OPPO, -1}, {B_6C, OPPO, -1}, {B_3NT, ME, 1}, {B_4H, ME, 1},
                 {B_6C, ME, 2},     {B_7NT, ME, 2},   {B_2S, ME, 0},  {B_2H, ME, 0}};
    for (const auto& c : cases) {
        g.Contract = c.contract;
        g.Declarer = c.declarer;
        g.ExtraX = B_DOUBLE;  // a doubled part score is still no game bid
        // OPPO's contracts answer -1 even at slam level; for ME a slam gives 2, a game 1 and a
        // part score 0. Doubling lifts 2S to 2 x 60 = 120 trick points, past the 100 for game, yet
        // the status goes by the bid alone.
        EXPECT_EQ(g.GetBidStatus(), c.status) << Name(c.contract);
    }
}

}  // namespace
