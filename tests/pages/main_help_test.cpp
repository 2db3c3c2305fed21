// The player's helpers at the table: the hint lifts a card or lights a call
// and changes nothing else, the take-back returns the board and its saved
// line to before the player's last action, the claim finishes the play at
// once when the player takes every trick left and is refused otherwise.
#include "core/btool.hpp"
#include "main_fixture.hpp"
#include "shell/game_data.hpp"
#include "shell/table_aids.hpp"
#include "shell/take_back.hpp"

namespace MainTest {
namespace {

using Platform::Key;

class HelpTest : public MainPageTest {
  protected:
    int IndexOf(CARDID id) const {
        const CardList& h = G().MyHand;
        for (size_t i = 0; i < h.size(); ++i) {
            if (h[i].ID() == id) return static_cast<int>(i);
        }
        return -1;
    }
    bool TapCard(CARDID id) {
        const int i = IndexOf(id);
        return i >= 0 && ui->Click("PageMain/MyHand/card" + std::to_string(i));
    }
    // The table settled on the player's turn, its buttons redrawn.
    bool UntilReady() {
        const bool ready = RunUntil([this] { return page->HelpReady(); }, 10);
        ui->Frame();
        return ready && page->HelpReady();
    }
    static std::string Line() { return UTool::GameData::Read("playstate.0"); }
    static uint32_t Peek() {
        Platform::Random copy = Platform::Context::Current().random();
        return copy.NextU32();
    }
    bool Usable(const std::string& button) const {
        const Node* n = ui->Find("PageMain/HelpButtons/" + button);
        return n && n->activeInHierarchy() && n->Get<Platform::Button>()->IsUsable();
    }
};

TEST_F(HelpTest, HintLiftsTheExpertsCardAndChangesNothing) {
    PlayPosition(Cards({I_SA, I_SK, I_H2}), Cards({I_S2, I_HA, I_D3}), ME);
    Enter();
    ASSERT_TRUE(UntilReady());
    G().P3_4_0_GetPlayableList();
    const TandorGame before = G();
    const std::string line = Line();
    const std::string memory = TandorAI::playDataRec().GetString();
    const uint32_t next = Peek();

    ui->PressKey(Key::H);
    ui->Frame();
    const Card hint = TableAids::HintCard(G());
    ASSERT_FALSE(hint.IsNone());
    EXPECT_EQ(page->KeyCard(), IndexOf(hint.ID()));
    EXPECT_FLOAT_EQ(Pos("PageMain/MyHand/card" + std::to_string(page->KeyCard())).y,
                    PageMain::kHandY + PageMain::kCardLift);
    EXPECT_EQ(G().MyHand, before.MyHand);
    EXPECT_EQ(G().PlayHistory.size(), before.PlayHistory.size());
    EXPECT_EQ(Line(), line);
    EXPECT_EQ(TandorAI::playDataRec().GetString(), memory);
    EXPECT_EQ(Peek(), next);
    EXPECT_EQ(TakeBack::Current(-1).hints, 1);

    // Asked again for the same card it counts once; Return plays it.
    ASSERT_TRUE(ui->Click("PageMain/HelpButtons/btnHint"));
    EXPECT_EQ(TakeBack::Current(-1).hints, 1);
    ui->PressKey(Key::Return);
    ui->Frame();
    EXPECT_EQ(G().PlayedCard_My, hint);
}

TEST_F(HelpTest, HintInTheAuctionLightsACallAndTheSwitchHidesIt) {
    DealTo(TandorGame::BID_CARD);
    G().PlayTurn = ME;
    Enter();
    ASSERT_TRUE(UntilReady());
    const BID_NO call = TableAids::HintCall(G());
    ASSERT_NE(call, B_NONE);
    ASSERT_TRUE(ui->Click("PageMain/HelpButtons/btnHint"));
    ASSERT_TRUE(Active("PageMain/BidPanel/HintMark"));
    if (call == B_PASS) {
        EXPECT_EQ(Pos("PageMain/BidPanel/HintMark"), Pos("PageMain/BidPanel/bidpass"));
    } else {
        EXPECT_EQ(page->GetBidLine(), BTool::BidLine(call));
        const char* strains[5] = {"bidc", "bidd", "bidh", "bids", "bidnt"};
        const Platform::Vec2 at = Pos(std::string("PageMain/BidPanel/bid_suit/") +
                                      strains[static_cast<int>(BTool::BidSuit(call))]);
        EXPECT_EQ(Pos("PageMain/BidPanel/HintMark").x, at.x);
    }
    EXPECT_TRUE(G().BidHistory.empty());
    EXPECT_EQ(TakeBack::Current(-1).hints, 1);
    // H stays the hearts call in the auction.
    ui->PressKey(Key::H);
    ui->Frame();
    ASSERT_EQ(G().BidHistory.size(), 1u);
    EXPECT_EQ(BTool::BidSuit(G().BidHistory[0]), S_HEART);
    EXPECT_FALSE(Active("PageMain/BidPanel/HintMark"));
    EXPECT_EQ(TakeBack::Current(-1).hints, 1);

    Config::SetShowHint(false);
    ui->Frame();
    EXPECT_FALSE(Active("PageMain/HelpButtons/btnHint"));
}

TEST_F(HelpTest, TakeBackReturnsTheBoardAndItsSavedLine) {
    // The player's ace wins the first trick, so the player is on lead again.
    PlayPosition(Cards({I_SA, I_H2, I_H3}), Cards({I_S2, I_HA, I_HK}), ME);
    Enter();
    ASSERT_TRUE(UntilReady());
    EXPECT_FALSE(Usable("btnTakeBack"));
    const TandorGame before = G();
    const std::string line = Line();
    const std::string memory = TandorAI::playDataRec().GetString();

    ASSERT_TRUE(TapCard(I_SA));
    // While the cards fly the key does nothing.
    ui->PressKey(Key::U);
    ui->Frame();
    EXPECT_EQ(G().MyHand.size(), 2u);
    ASSERT_TRUE(UntilReady());
    ASSERT_EQ(G().PlayHistory.size(), before.PlayHistory.size() + 2);
    ASSERT_NE(Line(), line);
    EXPECT_TRUE(Usable("btnTakeBack"));

    ui->PressKey(Key::U);
    ui->Frame();
    EXPECT_EQ(G().MyHand, before.MyHand);
    EXPECT_EQ(G().OppoHand, before.OppoHand);
    EXPECT_EQ(G().PlayHistory.size(), before.PlayHistory.size());
    EXPECT_EQ(G().nDeclarerWinTrick, before.nDeclarerWinTrick);
    EXPECT_EQ(G().GetTurn(), ME);
    EXPECT_EQ(Line(), line);
    EXPECT_EQ(TandorAI::playDataRec().GetString(), memory);
    EXPECT_FALSE(Active("PageMain/TableCards/MyDrop0"));
    EXPECT_FALSE(Active("PageMain/TableCards/OppoDrop0"));
    for (int i = 0; i < 3; ++i) EXPECT_TRUE(Active("PageMain/MyHand/card" + std::to_string(i)));
    EXPECT_FALSE(Usable("btnTakeBack"));
    EXPECT_EQ(TakeBack::Current(-1).takeBacks, 1);

    // The same card again gives the same board as the first time.
    ASSERT_TRUE(TapCard(I_SA));
    ASSERT_TRUE(UntilReady());
    EXPECT_EQ(G().PlayHistory.size(), before.PlayHistory.size() + 2);

    // Switched off, the button goes and the keys do nothing.
    Config::SetTakeBack(false);
    ui->Frame();
    EXPECT_FALSE(Active("PageMain/HelpButtons/btnTakeBack"));
    ui->PressKey(Key::Z);
    ui->Frame();
    EXPECT_EQ(G().MyHand.size(), 2u);
}

TEST_F(HelpTest, AcceptedClaimScoresTheRestAtOnce) {
    PlayPosition(Cards({I_SA, I_SK, I_HA}), Cards({I_S2, I_S3, I_D4}), ME);
    G().nDeclarerWinTrick = 6;
    G().nDefenderWinTrick = 4;
    Enter();
    ASSERT_TRUE(UntilReady());
    ui->PressKey(Key::H);
    ui->Frame();
    const size_t played = G().PlayHistory.size();
    ui->PressKey(Key::C);
    ui->Frame();
    EXPECT_EQ(G().GetCurrentState(), TandorGame::SCORE_DETAIL);
    EXPECT_EQ(G().nDeclarerWinTrick, 9);
    EXPECT_EQ(G().PlayHistory.size(), played + 6);
    EXPECT_TRUE(Active("PageMain/BoardScore"));
    EXPECT_TRUE(Active("PageMain/BoardScore/Aids"));
    EXPECT_EQ(ui->TextOf("PageMain/BoardScore/Aids"), "Hints: 1");
    // A finished board is not taken back.
    EXPECT_FALSE(TakeBack::Available(-1));
    ui->PressKey(Key::U);
    ui->Frame();
    EXPECT_EQ(G().GetCurrentState(), TandorGame::SCORE_DETAIL);
}

TEST_F(HelpTest, RefusedClaimLeavesThePlayAsItWas) {
    // Following the opponent's spade the player's ace wins, but the
    // opponent's ace of hearts takes the last trick.
    PlayPosition(Cards({I_SA, I_H2}), Cards({I_S2, I_HA}), OPPO);
    G().P4_PlayCard(Card(I_S2), OPPO);
    G().P3_4_0_GetPlayableList();
    Enter();
    ASSERT_TRUE(UntilReady());
    const std::string line = Line();
    const size_t played = G().PlayHistory.size();
    ASSERT_TRUE(ui->Click("PageMain/HelpButtons/btnClaim"));
    EXPECT_TRUE(Active("PageMain/HelpNote"));
    EXPECT_EQ(ui->TextOf("PageMain/HelpNote/Text"),
              "Claim not accepted:\nthe opponent can still take a trick.");
    EXPECT_EQ(G().PlayHistory.size(), played);
    EXPECT_EQ(Line(), line);
    EXPECT_TRUE(page->HelpReady());
    ASSERT_TRUE(RunUntil([this] { return !Active("PageMain/HelpNote"); }, 5));
    ASSERT_TRUE(TapCard(I_SA));
    EXPECT_EQ(G().PlayedCard_My, Card(I_SA));
}

}  // namespace
}  // namespace MainTest
