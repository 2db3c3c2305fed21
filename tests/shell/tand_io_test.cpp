#include "shell/tand_io.hpp"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "shell/config.hpp"
#include "shell/game_data.hpp"
#include "shell/selection.hpp"
#include "shell/session_fixture.hpp"
#include "shell/tandor_ai.hpp"

using namespace Bridge::Base;
using SessionTest::Cards;
using SessionTest::ExpectSameStored;
using SessionTest::Ids;

namespace {

// A hand-made state between two boards of a round and its stored form, token
// by token. Between boards the next deal replaces the cards, so only the
// format decides whether such a line is read (positions are checked apart).
const std::vector<std::string> kTokens = {
    "0",
    "0",
    "0",  // version, WAIT_START, no wait
    "1",
    "21,00,06,10,0,1",  // one result
    "6",
    "0",
    "6",
    "0",
    "1",  // Dealer ME, no declarer, 1H, no double, V_PLAYER
    "5",
    "6",
    "0",
    "3",
    "2",  // turn, lead, last win, tricks
    "13",
    "0",
    "0",
    "0",
    "0",  // PlayedCard_My is the club ace
    "2",
    "6",
    "1",  // BidHistory 1H pass
    "0",
    "0",
    "0",  // PlayHistory, CardBy, CardDeck
    "2",
    "0152",  // TableCards
    "0",     // MyHand
    "1",
    "13",                            // OppoHand
    "0",                             // PlayedCard
    "0000,0,0,0,0,0,0,0,0,0,0,0,0",  // the opponent's record
};

std::string Join(const std::vector<std::string>& t) {
    std::string s;
    for (size_t i = 0; i < t.size(); ++i) s += (i ? " " : "") + t[i];
    return s;
}

class SavedGame : public SessionTest::QuietContext {
  protected:
    TandorGame& g = Tandor::GetSession(0);

    void MakeHandState() {
        g.PlayState = TandorGame::WAIT_START;
        g.ResultHistory = {BoardResult(B_4H, B_NONE, ME, V_NONE, V_NONE, 10)};
        g.Dealer = ME;
        g.Contract = B_1H;
        g.VulStat = V_PLAYER;
        g.PlayTurn = OPPO;
        g.LeadCard = ME;
        g.nDeclarerWinTrick = 3;
        g.nDefenderWinTrick = 2;
        g.PlayedCard_My = Card(I_CA);
        g.BidHistory = {B_1H, B_PASS};
        g.TableCards = Cards("0152");
        g.OppoHand = Cards("13");
    }
    void Store(const std::string& v) { UTool::GameData::Write(Tandor::SessionIO(0).Key(), v); }
};

TEST_F(SavedGame, StoredFormIsExact) {
    MakeHandState();
    Tandor::SessionIO(0).SaveState(g);
    EXPECT_EQ(Tandor::SessionIO(0).Key(), "playstate.0");
    EXPECT_EQ(UTool::GameData::Read("playstate.0"), Join(kTokens));

    TandorGame back;
    ASSERT_TRUE(Tandor::SessionIO(0).LoadState(back));
    ExpectSameStored(g, back, "hand-made state");
    EXPECT_EQ(back.ResultHistory[0].Score, 420);  // recomputed, not stored
    EXPECT_TRUE(back.MyHand.empty());
}

// The opponent's token is written again only when its values change: after
// each kind of change the stored token is the record's own string.
TEST_F(SavedGame, OpponentTokenFollowsEveryChangeOfTheRecord) {
    MakeHandState();
    GameDataRec& rec = TandorAI::playDataRec();
    const auto storedToken = [] {
        const std::string line = UTool::GameData::Read("playstate.0");
        return line.substr(line.rfind(' ') + 1);
    };
    const std::vector<std::function<void()>> changes = {
        [&] { rec.RecCard(Card(I_SK), 0); },  // out of play
        [&] { rec.RecCard(Card(I_H5), 1); },  // the human holds it
        [&] { rec.RecVoid(S_DIAMOND, 1); },   // a void shown
        [&] { rec.AgeVoids(); },              // voids age
        [&] { rec.AddSuitPref(S_CLUB, 4); },  // a preference
        [&] { rec.clear(); },
    };
    for (size_t i = 0; i < changes.size(); ++i) {
        changes[i]();
        Tandor::SessionIO(0).SaveState(g);
        EXPECT_EQ(storedToken(), rec.GetString()) << "change " << i;
    }
}

TEST_F(SavedGame, DealtBoardReadsBackInOrder) {
    Config::SetDealType(1);
    Config::SetManualSeed(5);
    g.P0_SetStart();
    Tandor::AssignCard(g, 0);
    TandorGame back;
    ASSERT_TRUE(Tandor::SessionIO(0).LoadState(back));
    ExpectSameStored(g, back, "after the deal");
    EXPECT_EQ(back.PlayState, TandorGame::ASSIGN_CARD);
    EXPECT_TRUE(back.WaitToNextState());
    EXPECT_EQ(back.TableCards.size(), 26u);
}

TEST_F(SavedGame, CardListStrings) {
    EXPECT_EQ(Ids(TandIO::GetFromCardListStr("0152")), "0152");
    EXPECT_EQ(Ids(TandIO::GetFromCardListStr("015")), "01");
    EXPECT_TRUE(TandIO::GetFromCardListStr("").empty());
    EXPECT_EQ(TandIO::GetCardListStr({Card(I_C2), Card(I_SA)}), "0152");
    EXPECT_EQ(TandIO::CID(Card()), 0);
}

TEST_F(SavedGame, NothingToContinue) {
    EXPECT_FALSE(Tandor::SessionIO(0).LoadState(g));  // no key
    Store("");
    EXPECT_FALSE(Tandor::SessionIO(0).LoadState(g));

    auto wrongVersion = kTokens;
    wrongVersion[0] = "1";
    Store(Join(wrongVersion));
    g.PlayState = TandorGame::PLAY_CARD;
    EXPECT_FALSE(Tandor::SessionIO(0).LoadState(g));
    EXPECT_EQ(g.PlayState, TandorGame::PLAY_CARD);
    EXPECT_TRUE(g.BidHistory.empty());
}

TEST_F(SavedGame, BetweenBoardsContinuesARoundUnderWay) {
    auto between = kTokens;
    between[1] = "0";
    between[3] = "2";
    between.insert(between.begin() + 5, "04,00,05,3,0,0");
    Store(Join(between));

    // A fresh session (the game was restarted between two boards): the
    // round's results come back from the store, so the round goes on.
    g.PlayState = TandorGame::BID_CARD;
    ASSERT_TRUE(Tandor::SessionIO(0).LoadState(g));
    EXPECT_EQ(g.PlayState, TandorGame::WAIT_START);
    ASSERT_EQ(g.ResultHistory.size(), 2u);
    EXPECT_EQ(g.ResultHistory[1].Score, -200);

    // With the round still in memory it loads as well.
    g.ResultHistory.resize(1);
    ASSERT_TRUE(Tandor::SessionIO(0).LoadState(g));
    ASSERT_EQ(g.ResultHistory.size(), 2u);
    EXPECT_EQ(g.Contract, B_1H);
}

TEST_F(SavedGame, BetweenBoardsWithNoRoundIsNoSavedGame) {
    auto between = kTokens;
    between[1] = "0";
    between[3] = "0";
    between.erase(between.begin() + 4);  // its one result
    Store(Join(between));

    // Nothing to continue: refused, with only the phase taken from the store.
    g.PlayState = TandorGame::BID_CARD;
    EXPECT_FALSE(Tandor::SessionIO(0).LoadState(g));
    EXPECT_EQ(g.PlayState, TandorGame::WAIT_START);
    EXPECT_TRUE(g.ResultHistory.empty());
    EXPECT_EQ(g.Contract, B_NONE);
}

TEST_F(SavedGame, WaitFlagIsRestored) {
    auto waiting = kTokens;
    waiting[2] = "1";
    Store(Join(waiting));
    ASSERT_TRUE(Tandor::SessionIO(0).LoadState(g));
    EXPECT_TRUE(g.WaitToNextState());
}

TEST_F(SavedGame, ValueThatDoesNotFitIsRejectedWhole) {
    struct Edit {
        const char* what;
        size_t at;
        const char* value;  // replaces the token; nullptr removes it
        bool insert = false;
    };
    const Edit edits[] = {
        {"phase out of range", 1, "6"},
        {"phase not a number", 1, "x"},
        {"wait flag not 0 or 1", 2, "2"},
        {"more results than a round holds", 3, "5"},
        {"result with five parts", 4, "21,00,06,10,0"},
        {"result not numeric", 4, "21,00,06,1O,0,1"},
        {"seat out of range", 5, "7"},
        {"call out of range", 7, "39"},
        {"vulnerability out of range", 9, "4"},
        {"negative seat", 10, "-1"},
        {"card identity 53", 15, "53"},
        {"call in history out of range", 21, "40"},
        {"CardBy longer than PlayHistory", 24, "1 0"},
        {"stock count and cards differ", 26, "3"},
        {"stock card 53", 27, "0153"},
        {"stock odd length", 27, "015"},
        {"card held twice", 27, "0113"},
        {"hand of 14", 28, "14 0102030405060708091011121314"},
        {"opponent's record malformed", 32, "000,0,0,0,0,0,0,0,0,0,0,0,0"},
        {"opponent's record cut", 32, "0000,0,0"},
        {"opponent's record missing", 32, nullptr},
        {"token left over", 33, "7", true},
        {"empty token", 20, "", true},
        {"integer overflow", 13, "99999999999"},
    };
    MakeHandState();
    Tandor::SessionIO(0).SaveState(g);
    TandorGame reference;
    ASSERT_TRUE(Tandor::SessionIO(0).LoadState(reference));
    TandorAI::RecCard(Card(I_HA), 1);
    const std::string recBefore = TandorAI::playDataRec().GetString();

    for (const auto& e : edits) {
        SCOPED_TRACE(e.what);
        auto t = kTokens;
        if (e.insert)
            t.insert(t.begin() + static_cast<std::ptrdiff_t>(e.at), e.value);
        else if (e.value == nullptr)
            t.erase(t.begin() + static_cast<std::ptrdiff_t>(e.at));
        else
            t[e.at] = e.value;
        Store(Join(t));
        ctx->captured.clear();
        EXPECT_FALSE(Tandor::SessionIO(0).LoadState(g));
        ExpectSameStored(reference, g, e.what);
        EXPECT_EQ(TandorAI::playDataRec().GetString(), recBefore);
        bool logged = false;
        for (const auto& l : ctx->captured)
            logged |= l.rfind("TandIO.LoadState(0): saved game rejected, ", 0) == 0;
        EXPECT_TRUE(logged);
    }
}

// A board saved between an exchange trick's second card and the hand-out of
// its stock pair resumes through the table page's usual collection.
class ResumedCollection : public SessionTest::QuietContext {
  protected:
    TandorGame& g = Tandor::GetSession(0);
    Card open;

    void SetUp() override {
        Config::SetDealType(1);
        Config::SetManualSeed(99);
        g.P0_SetStart();
        Tandor::AssignCard(g, 0);
        g.SetNextState(TandorGame::ASSIGN_CARD);
        g.P2_Bid(B_1S, ME);
        g.P2_Bid(B_PASS, OPPO);
        g.SetNextState(TandorGame::BID_CARD);
        open = g.P3_1_GetOpenTableCard();
        g.P3_2_PlayCard(g.MyHand.front(), ME);
        CardList& follower = g.PlayableList.empty() ? g.OppoHand : g.PlayableList;
        g.P3_2_PlayCard(follower.front(), OPPO);
        ASSERT_TRUE(g.IsTurnFinish());
    }

    // What the table page does on its return: a display refresh, then the
    // collection because the trick shows as finished.
    void ResumeAndCollect(TandorGame& r) {
        ASSERT_TRUE(Tandor::SessionIO(0).LoadState(r));
        EXPECT_TRUE(r.IsTurnFinish());
        r.P3_4_0_GetPlayableList();
        EXPECT_EQ(r.P3_1_GetOpenTableCard(), open);
        r.ClearTurnFinish();
        Card mine = r.P3_3_GetCard(ME);
        Card theirs = r.P3_3_GetCard(OPPO);
        EXPECT_EQ(r.LastRoundWin == ME ? mine : theirs, open);
        EXPECT_EQ(r.MyHand.size(), 13u);
        EXPECT_EQ(r.OppoHand.size(), 13u);
        EXPECT_EQ(r.PlayHistory.size(), 4u);
        EXPECT_EQ(r.GetTurn(), r.LastRoundWin);
        EXPECT_FALSE(r.IsCollectionDue());
    }
};

TEST_F(ResumedCollection, BeforeEitherCard) {
    TandorGame resumed;
    ResumeAndCollect(resumed);
    // Same outcome as the uninterrupted board.
    g.ClearTurnFinish();
    g.P3_3_GetCard(ME);
    g.P3_3_GetCard(OPPO);
    ExpectSameStored(g, resumed, "collected");
}

TEST_F(ResumedCollection, AfterTheFirstCard) {
    g.ClearTurnFinish();
    g.P3_3_GetCard(ME);
    TandorGame resumed;
    ResumeAndCollect(resumed);
    g.P3_3_GetCard(OPPO);
    ExpectSameStored(g, resumed, "collected");
}

TEST_F(ResumedCollection, LastTrickAfterTheFirstCard) {
    for (int trick = 1; trick < 13; ++trick) {
        g.ClearTurnFinish();
        g.P3_3_GetCard(ME);
        g.P3_3_GetCard(OPPO);
        g.P3_1_GetOpenTableCard();
        for (int k = 0; k < 2; ++k) {
            SEAT s = g.GetTurn();
            Card c = g.PlayableList.empty() ? (s == ME ? g.MyHand : g.OppoHand).front()
                                            : g.PlayableList.front();
            ASSERT_TRUE(g.P3_2_PlayCard(c, s));
        }
    }
    ASSERT_TRUE(g.TableCards.empty());
    g.ClearTurnFinish();
    g.P3_3_GetCard(ME);
    EXPECT_FALSE(g.WaitToNextState());  // the opponent's card is still owed

    TandorGame resumed;
    ASSERT_TRUE(Tandor::SessionIO(0).LoadState(resumed));
    EXPECT_FALSE(resumed.WaitToNextState());
    ASSERT_TRUE(resumed.IsTurnFinish());
    resumed.ClearTurnFinish();
    resumed.P3_3_GetCard(ME);
    resumed.P3_3_GetCard(OPPO);
    EXPECT_EQ(resumed.OppoHand.size(), 13u);
    EXPECT_EQ(resumed.MyHand.size(), 13u);
    EXPECT_EQ(resumed.PlayHistory.size(), 52u);
    EXPECT_TRUE(resumed.WaitToNextState());
    EXPECT_EQ(resumed.GetTurn(), OPPO);  // the defender leads the play
    EXPECT_EQ(resumed.LeadCard, OPPO);
}

TEST_F(ResumedCollection, NotAfterALead) {
    g.ClearTurnFinish();
    g.P3_3_GetCard(ME);
    g.P3_3_GetCard(OPPO);
    g.P3_1_GetOpenTableCard();
    g.P3_2_PlayCard(g.GetTurn() == ME ? g.MyHand.front() : g.OppoHand.front(), g.GetTurn());
    TandorGame resumed;
    ASSERT_TRUE(Tandor::SessionIO(0).LoadState(resumed));
    EXPECT_FALSE(resumed.IsTurnFinish());
    EXPECT_FALSE(resumed.IsCollectionDue());
}

}  // namespace
