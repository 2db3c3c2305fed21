// The bidding panel, its keyboard and the auction history.
#include "main_fixture.hpp"

namespace MainTest {
namespace {

// Drives the bidding panel through the page itself: AuctionWith puts the session at a chosen point
// of an auction and enters the page, and the two readers turn the panel's active nodes into a list
// of levels and a string of strains that a test compares in one step. The tests then click or
// press keys and read the outcome from the session's BidHistory.
class BidPanelTest : public MainPageTest {
  protected:
    // The auction with `calls` made, the first by `dealer`; the page shown.
    void AuctionWith(SEAT dealer, std::initializer_list<BID_NO> calls, VULNERABLE vul = V_NONE) {
        DealTo(TandorGame::BID_CARD);
        TandorGame& g = G();
        // Dealer and turn replace what DealTo left, and must do so before the loop: each call is
        // made for the seat GetTurn gives at that moment, so {B_1C, B_1S} with OPPO dealing is the
        // opponent's 1C and the player's 1S.
        g.Dealer = dealer;
        g.PlayTurn = dealer;
        g.VulStat = vul;
        // A refused call returns from this helper only, before Enter; the test that called it
        // still runs on.
        for (BID_NO b : calls) ASSERT_EQ(g.P2_Bid(b, g.GetTurn()), 0);
        Enter();
    }
    std::vector<int> OpenLevels() const {
        std::vector<int> out;
        for (int k = 1; k <= 7; ++k) {
            if (Active("PageMain/BidPanel/bid_line/line" + std::to_string(k))) out.push_back(k);
        }
        return out;
    }
    // The letter is picked by the index of the node name, so the names and "CDHSN" must keep the
    // same order. After 2H the panel at level 2 reads "SN".
    std::string Strains() const {
        std::string out;
        const char* names[5] = {"bidc", "bidd", "bidh", "bids", "bidnt"};
        for (int i = 0; i < 5; ++i) {
            if (Active(std::string("PageMain/BidPanel/bid_suit/") + names[i])) out += "CDHSN"[i];
        }
        return out;
    }
};

// The opening level is the lowest that still has a legal call. Over 2H that is level 2, where
// spades and no trump remain; over 3NT nothing is left at 3, so the panel starts at 4; a pass
// rules nothing out.
TEST_F(BidPanelTest, PanelOpensOnlyCallsAboveTheLast) {
    struct Case {
        std::vector<BID_NO> calls;  // the opponent deals
        std::vector<int> levels;
        int selected;
        std::string strains;
        // Index of the lowest open strain, counting clubs as 0: over 2H it is spades, 3.
        int suitok;
    };
    const Case cases[] = {
        {{}, {1, 2, 3, 4, 5, 6, 7}, 1, "CDHSN", 0},
        {{B_2H}, {2, 3, 4, 5, 6, 7}, 2, "SN", 3},
        {{B_3NT}, {4, 5, 6, 7}, 4, "CDHSN", 0},
        {{B_PASS}, {1, 2, 3, 4, 5, 6, 7}, 1, "CDHSN", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.calls.size() ? Name(c.calls[0]) : "no call");
        DealTo(TandorGame::BID_CARD);
        // With no call made the player must deal to be on turn; otherwise the opponent deals and
        // its single call hands the turn over.
        G().Dealer = c.calls.empty() ? ME : OPPO;
        G().PlayTurn = G().Dealer;
        for (BID_NO b : c.calls) G().P2_Bid(b, OPPO);
        Enter();
        ASSERT_TRUE(Active("PageMain/BidPanel"));
        EXPECT_EQ(OpenLevels(), c.levels);
        EXPECT_EQ(page->GetBidLine(), c.selected);
        EXPECT_EQ(ui->ToggleOf("PageMain/BidPanel/bid_line/line" + std::to_string(c.selected)),
                  true);
        EXPECT_EQ(Strains(), c.strains);
        EXPECT_EQ(page->SuitsOpen(), c.suitok);
        Leave();
    }
}

TEST_F(BidPanelTest, HigherLevelOpensEveryStrain) {
    AuctionWith(OPPO, {B_2H});
    ASSERT_TRUE(ui->SetToggle("PageMain/BidPanel/bid_line/line3", true));
    EXPECT_EQ(page->GetBidLine(), 3);
    EXPECT_EQ(Strains(), "CDHSN");
    // All of level 3 lies above 2H, so the lowest open strain is clubs again.
    EXPECT_EQ(page->SuitsOpen(), 0);
    // The strain button completes the call with the level selected above: level 3 and diamonds
    // make 3D.
    ASSERT_TRUE(ui->Click("PageMain/BidPanel/bid_suit/bidd"));
    EXPECT_EQ(G().BidHistory.back(), B_3D);
    EXPECT_FALSE(Active("PageMain/BidPanel"));  // the opponent is on turn
}

TEST_F(BidPanelTest, KeyboardPicksALevelThenAStrain) {
    AuctionWith(OPPO, {B_2H});
    ui->PressKey(Platform::Key::Digit4);
    EXPECT_EQ(page->GetBidLine(), 4);
    ui->PressKey(Platform::Key::Digit1);  // below the last call: nothing
    EXPECT_EQ(page->GetBidLine(), 4);
    ui->PressKey(Platform::Key::S);
    // The refused 1 left the level at 4, so S calls 4S. The digits themselves added nothing to the
    // history.
    EXPECT_EQ(G().BidHistory, (std::vector<BID_NO>{B_2H, B_4S}));
    Leave();

    // At the level of a spade bid only no trump is left.
    AuctionWith(OPPO, {B_2S});
    EXPECT_EQ(page->SuitsOpen(), 4);
    for (auto k : {Platform::Key::S, Platform::Key::H, Platform::Key::D, Platform::Key::C})
        ui->PressKey(k);
    // Only the opponent's 2S is there: none of the four letters made a call.
    EXPECT_EQ(G().BidHistory.size(), 1u);
    // No digit was pressed since the page opened, so N uses the level the panel selected itself,
    // 2.
    ui->PressKey(Platform::Key::N);
    EXPECT_EQ(G().BidHistory.back(), B_2NT);
}

TEST_F(BidPanelTest, BiddingKeysDoNothingOnceTheAuctionHasEnded) {
    // The player's 1NT, the opponent's pass: the exchange tip is up and the
    // session waits, with the player (the declarer) on turn.
    Config::SetNoviceTip("E");
    AuctionWith(ME, {});
    ASSERT_TRUE(ui->Click("PageMain/BidPanel/bid_suit/bidnt"));
    ASSERT_TRUE(RunUntil([] { return MsgBox::IsShow(); }, 5));
    // The player being on turn is part of the setup: a check of the turn alone would let the keys
    // below through.
    ASSERT_EQ(G().GetTurn(), ME);
    ASSERT_TRUE(G().WaitToNextState());
    for (auto k : {Platform::Key::P, Platform::Key::N, Platform::Key::Digit3, Platform::Key::C})
        ui->PressKey(k);
    EXPECT_FALSE(Active("PageMain/BidPanel"));
    EXPECT_EQ(G().BidHistory, (std::vector<BID_NO>{B_1NT, B_PASS}));
    // Closing the tip goes on into the exchange as usual.
    ui->PressKey(Platform::Key::Return);
    EXPECT_TRUE(RunUntil([] { return G().GetCurrentState() == TandorGame::PLAY_TABLECARD; }, 5));
}

// The player's closing pass shows at once, and the whole auction stays in
// view, clear of the exchange tip and notice, until the contract panel is up.
TEST_F(BidPanelTest, FinishedAuctionStaysInViewUntilTheContractPanelHasIt) {
    // World y of a node's top (side +1) or bottom (side -1), taken as half its height from its
    // position. A top that is at most another node's bottom means the first lies wholly below the
    // second.
    auto edge = [this](const std::string& path, float side) {
        Node* n = ui->Find(path);
        return ui->WorldPosition(path).y + side * n->size().y / 2;
    };
    const std::string hist = "PageMain/BidHistory";
    // With the tip the session waits for Return before the notice; without it the notice follows
    // unprompted. The history has to survive both ways.
    for (bool tip : {true, false}) {
        SCOPED_TRACE(tip);
        Config::SetNoviceTip(tip ? "E" : "");
        AuctionWith(OPPO, {B_1C});
        ASSERT_TRUE(ui->Click("PageMain/BidPanel/bidpass"));
        ASSERT_TRUE(G().WaitToNextState());
        EXPECT_TRUE(Active(hist + "/bid0_u/line"));
        EXPECT_TRUE(Active(hist + "/bid0_d/bidpass"));
        if (tip) {
            ASSERT_TRUE(MsgBox::IsShow());
            EXPECT_LE(edge("MsgBox/body", +1), edge(hist, -1));
            ui->PressKey(Platform::Key::Return);
        }
        ASSERT_TRUE(RunUntil([this] { return Active("PageMain/NoticeInfo"); }, 5));
        EXPECT_LE(edge("PageMain/NoticeInfo", +1), edge(hist, -1));
        // The wait ends at whichever comes first, the contract panel or the loss of the history.
        // If the history went first, the check for the panel right after it fails.
        ASSERT_TRUE(RunUntil(
            [this, &hist] { return Active("PageMain/ContractInfo") || !Active(hist); }, 20));
        EXPECT_TRUE(Active("PageMain/ContractInfo"));
        EXPECT_FALSE(Active(hist));
        Leave();
    }
}

TEST_F(BidPanelTest, HistoryFillsTheColumnsFromTheDealer) {
    AuctionWith(OPPO, {B_1C, B_1S});
    const std::string h = "PageMain/BidHistory/";
    EXPECT_TRUE(Active(h + "bid0_u"));
    EXPECT_EQ(ui->SpriteOf(h + "bid0_u/line"), "Pics/num_1");
    EXPECT_EQ(ui->SpriteOf(h + "bid0_u/suit"), "Pics/icons_c");
    // A cell shows either a level with its suit or the pass mark, not both.
    EXPECT_FALSE(Active(h + "bid0_u/bidpass"));
    EXPECT_TRUE(Active(h + "bid0_d"));
    EXPECT_EQ(ui->SpriteOf(h + "bid0_d/suit"), "Pics/icons_s");
    EXPECT_FALSE(Active(h + "bid1_u"));
    Leave();

    // The upper row is the opponent's and the lower the player's. When the player deals, the upper
    // cell of column 0 stays empty, and the opponent's 1D goes to the top of column 1.
    AuctionWith(ME, {B_PASS, B_1D});
    EXPECT_FALSE(Active(h + "bid0_u"));
    EXPECT_TRUE(Active(h + "bid0_d"));
    EXPECT_TRUE(Active(h + "bid0_d/bidpass"));
    EXPECT_FALSE(Active(h + "bid0_d/line"));
    EXPECT_TRUE(Active(h + "bid1_u"));
    EXPECT_EQ(ui->SpriteOf(h + "bid1_u/suit"), "Pics/icons_d");
    EXPECT_FALSE(Active(h + "bid1_d"));
}

TEST_F(BidPanelTest, VulnerabilityMarksFollowTheBoard) {
    struct Case {
        VULNERABLE vul;
        bool ai, me;
    };
    for (Case c : {Case{V_NONE, false, false}, Case{V_PLAYER, false, true}, Case{V_AI, true, false},
                   Case{V_BOTH, true, true}}) {
        SCOPED_TRACE(Name(c.vul));
        AuctionWith(ME, {}, c.vul);
        EXPECT_EQ(Active("PageMain/BidHistory/iconai/icon_vul"), c.ai);
        EXPECT_EQ(Active("PageMain/BidHistory/iconme/icon_vul"), c.me);
        Leave();
    }
}

}  // namespace
}  // namespace MainTest
