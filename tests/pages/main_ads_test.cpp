// The table page's adverts: a banner from the player's first turn of a board
// until its score panel (style 0), or a full-screen advert as the player
// leaves the score panel (style 1), skipped once after a board that brought
// the player's side 200 or more; a watched rewarded video pauses both for
// the boards its period reaches.
#include <functional>

#include "ads/reward_video.hpp"
#include "main_fixture.hpp"
#include "main_player.hpp"
#include "pages/msgbox/msgbox.hpp"
#include "platform/headless/fake_ads.hpp"

namespace MainTest {
namespace {

// Runs `fn` at the end of every GUI pass (it is the last behaviour).
class Spy : public Platform::Behaviour {
  public:
    std::function<void()> fn;
    void OnGUI() override {
        if (fn) fn();
    }
};

class AdsTest : public MainPageTest {
  protected:
    bool UseRealBulletin() const override { return true; }
    void BuildMore(Node& canvas) override {
        BuildRewardVideo(canvas, MsgBoxRewardPrompt());
        spy = &canvas.AddChild("Spy")->AddBehaviour<Spy>();
    }

    Platform::FakeAdNetwork& Ads() { return ui->ads(); }
    // A banner made and not taken down.
    bool BannerUp() {
        for (const auto& b : Ads().banners)
            if (!b->destroyed) return true;
        return false;
    }
    int Shows() { return Ads().Count("Interstitial.Show"); }
    bool InterstitialShowing() {
        for (const auto& i : Ads().interstitials)
            if (i->showing) return true;
        return false;
    }

    // A board scored on the page from manual seed `seed`, the page entered
    // at its result panel.
    void Scored(int seed, BID_NO contract, SEAT declarer, int tricks) {
        DealTo(TandorGame::SCORE_DETAIL, seed);
        TandorGame& g = G();
        g.Contract = contract;
        g.Declarer = declarer;
        g.nDeclarerWinTrick = tricks;
        g.nDefenderWinTrick = 13 - tricks;
        g.ResultHistory.emplace_back(contract, B_NONE, declarer, V_NONE, V_NONE, tricks);
        g.bWaitNextState = true;
        Enter();
    }
    // The result panel's next button; true when the bulletin took over.
    bool Next() {
        if (!ui->Click("PageMain/BoardScore/NextBtn")) return false;
        return Active("PageBulletin") && !Active("PageMain");
    }
    // The bulletin sends the player back to the table.
    void BackToTable() {
        Leave();
        ui->Find("PageBulletin")->SetActive(false);
    }
    void StartRound(int seed) {
        Config::SetDealType(1);
        Config::SetManualSeed(seed);
        G().PX_ClearState();
        G().P0_SetStart();
    }

    Spy* spy = nullptr;
};

TEST_F(AdsTest, EachStyleThroughAWholeBoard) {
    struct Moment {
        TandorGame::PLAY_STATE phase;
        bool myTurn, banner, interstitial, bulletin;
    };
    for (int style : {0, 1}) {
        SCOPED_TRACE(style == 0 ? "banner during play" : "full screen after the board");
        Config::SetShowBannerStyle(style);
        const int showsBefore = Shows();
        const size_t bannersBefore = Ads().banners.size();
        std::vector<Moment> seen;
        spy->fn = [&] {
            seen.push_back({G().GetCurrentState(), Active("PageMain/lightMyTurn"), BannerUp(),
                            InterstitialShowing(), Active("PageBulletin")});
        };
        // Seed 3 gives a board that brings the player less than 200.
        StartRound(3);
        BuiltinPlayer player(41);
        PagePlayer pp(*ui, *page, player);
        Enter();
        std::vector<BoardSeen> got;
        ASSERT_TRUE(pp.Play(1, got)) << pp.error;
        spy->fn = nullptr;
        ASSERT_FALSE(got[0].passedOut);
        const bool mine = got[0].declarer == ME;
        ASSERT_LT(mine ? got[0].score : -got[0].score, 200);

        size_t firstTurn = 0, panel = 0;
        while (firstTurn < seen.size() && !seen[firstTurn].myTurn) ++firstTurn;
        while (panel < seen.size() && seen[panel].phase != TandorGame::SCORE_DETAIL) ++panel;
        ASSERT_LT(firstTurn, panel);
        ASSERT_LT(panel, seen.size());
        for (size_t i = 0; i < seen.size(); ++i) {
            const bool during = i >= firstTurn && i < panel;
            EXPECT_EQ(seen[i].banner, style == 0 && during) << "frame " << i;
        }
        EXPECT_EQ(Ads().banners.size() - bannersBefore, style == 0 ? 1u : 0u);
        EXPECT_EQ(Shows() - showsBefore, style == 1 ? 1 : 0);
        // The advert and the bulletin come up together, as the player leaves
        // the result panel.
        size_t shown = 0;
        while (shown < seen.size() && !seen[shown].interstitial) ++shown;
        ASSERT_EQ(shown < seen.size(), style == 1);
        if (style == 1) {
            EXPECT_TRUE(seen[shown].bulletin);
            EXPECT_FALSE(seen[shown - 1].bulletin);
        }
        // The next board's panel: a closed advert does not skip it.
        for (const auto& i : Ads().interstitials) i->FireClosed();
        ui->Frame();
    }
}

TEST_F(AdsTest, AStrongBoardSkipsTheNextInterstitialOnce) {
    Config::SetShowBannerStyle(1);
    struct Board {
        BID_NO contract;
        SEAT declarer;
        int tricks;
        bool shown;
    };
    const Board boards[] = {
        {B_4H, ME, 10, false},    // 420 for the player
        {B_1C, ME, 7, true},      // 70
        {B_3NT, OPPO, 5, false},  // four down: 200 for the player
        {B_2S, OPPO, 6, true},    // two down: 100
        {B_6D, OPPO, 12, true},   // the opponent's slam
    };
    int seed = 20;
    for (const Board& b : boards) {
        SCOPED_TRACE(Name(b.contract) + " by " + Name(b.declarer));
        ui->Frame();  // the advert loaded at creation, or after the last board
        Scored(seed++, b.contract, b.declarer, b.tricks);
        ASSERT_TRUE(Active("PageMain/BoardScore"));
        const int before = Shows();
        ASSERT_TRUE(Next());
        EXPECT_EQ(Shows() - before, b.shown ? 1 : 0);
        BackToTable();
    }
}

TEST_F(AdsTest, AnAdvertNotLoadedIsNotWaitedFor) {
    Config::SetShowBannerStyle(1);
    Ads().fillRate = false;
    page->LoadInterstitialAD(false);
    ui->Frame();
    Scored(5, B_1C, ME, 7);
    const int loads = Ads().Count("Interstitial.LoadAd");
    ASSERT_TRUE(Next());
    EXPECT_EQ(Shows(), 0);
    EXPECT_EQ(Ads().Count("Interstitial.LoadAd"), loads + 1);
}

TEST_F(AdsTest, BannerModeEnteringMidBoard) {
    Config::SetShowBannerStyle(0);
    // In the auction the banner comes at once, the opponent on turn or not.
    DealTo(TandorGame::BID_CARD);
    Enter();
    EXPECT_TRUE(BannerUp());
    InFrame([this] { page->OnBackKey(); });
    EXPECT_FALSE(BannerUp());

    // In the play it waits for the player's turn.
    PlayPosition(Cards({I_SA, I_HK}), Cards({I_S2, I_H3}), OPPO);
    Enter();
    ui->Frame();
    EXPECT_FALSE(BannerUp());
    ASSERT_TRUE(RunUntil([this] { return Active("PageMain/lightMyTurn"); }, 5));
    EXPECT_TRUE(BannerUp());
    EXPECT_EQ(Ads().Count("Banner.Create"), 2);
}

TEST_F(AdsTest, NoAdvertWhileTheRewardRunsNorOnTheBoardItReached) {
    RewardVideo* video = RewardVideo::Find();
    ASSERT_NE(video, nullptr);
    video->RewardTimerMax = 3;  // seconds
    video->SetRewardData();

    // Banner style: the auction entered during the period shows none, not
    // even when the period ends and the page is shown again.
    Config::SetShowBannerStyle(0);
    DealTo(TandorGame::BID_CARD, 30);
    Enter();
    EXPECT_FALSE(BannerUp());
    InFrame([this] { page->OnBackKey(); });
    ui->AdvanceSeconds(4);
    ASSERT_FALSE(video->InRewardingPeriod());
    Enter();
    EXPECT_FALSE(BannerUp());
    InFrame([this] { page->OnBackKey(); });
    DealTo(TandorGame::BID_CARD, 31);  // the next board
    Enter();
    EXPECT_TRUE(BannerUp());
    InFrame([this] { page->OnBackKey(); });

    // Full-screen style: a score panel reached during the period shows none,
    // though the period ends before its next button; the next board's does.
    Config::SetShowBannerStyle(1);
    video->SetRewardData();
    Scored(32, B_1C, ME, 7);
    ui->AdvanceSeconds(4);
    ASSERT_FALSE(video->InRewardingPeriod());
    ASSERT_TRUE(Next());
    EXPECT_EQ(Shows(), 0);
    BackToTable();
    Scored(33, B_1C, ME, 7);
    ASSERT_TRUE(Next());
    EXPECT_EQ(Shows(), 1);
}

}  // namespace
}  // namespace MainTest
