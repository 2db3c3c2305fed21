// The rewarded video behind the pause-banner buttons of the start and setup
// pages: the offer, the reward, the rewarding period's countdown on both
// buttons, and what a cancelled offer or a missing video leaves.
#include "ads/reward_video.hpp"

#include <gtest/gtest.h>

#include <string>

#include "pages/msgbox/msgbox.hpp"
#include "pages/start_fixture.hpp"
#include "platform/app_services.hpp"
#include "platform/headless/fake_ads.hpp"
#include "platform/headless/headless_app_services.hpp"
#include "shell/loc.hpp"

namespace {

using StartTest::GameRun;

constexpr const char* kStartBtn = "PageStart/btPauseBanner";
constexpr const char* kSetupBtn = "PageSetup/btPauseBanner";

class RewardTest : public ::testing::Test {
  protected:
    // The game as it starts; one more frame brings the first video.
    void Launch() {
        run.Launch();
        ui().Frame();
    }
    Platform::TestDriver& ui() { return run.ui(); }
    // The context's network: the scriptable fake, also before the launch.
    Platform::FakeAdNetwork& ads() {
        return dynamic_cast<Platform::FakeAdNetwork&>(run.ctx().ads());
    }
    RewardVideo& video() { return *RewardVideo::Find(); }
    std::string Timer(const std::string& btn) { return ui().TextOf(btn + "/Timer"); }
    float Fill(const std::string& btn) { return ui().FillOf(btn + "/Fill"); }
    bool Pressable(const std::string& btn) {
        return ui().IsActive(btn) && ui().IsInteractable(btn);
    }
    // Presses the button and answers the offer.
    void Offer(const std::string& btn, bool ok) {
        ASSERT_TRUE(ui().Click(btn));
        ASSERT_TRUE(MsgBox::IsShow());
        EXPECT_EQ(MsgBox::GetLastContext(), "reward_prompt");
        ASSERT_TRUE(ui().Click(ok ? "MsgBox/body/btnOkay0" : "MsgBox/body/btnCancel"));
    }

    GameRun run;
};

TEST_F(RewardTest, AWatchedVideoStartsAnHourCountedDownOnTheButton) {
    run.Launch();
    EXPECT_FALSE(ui().IsActive(kStartBtn));  // until a video has loaded
    ui().Frame();
    ASSERT_TRUE(Pressable(kStartBtn));
    EXPECT_EQ(Timer(kStartBtn), "");
    EXPECT_FLOAT_EQ(Fill(kStartBtn), 1);
    // Without a countdown the label is in the button's middle.
    EXPECT_FLOAT_EQ(ui().LocalPosition(std::string(kStartBtn) + "/Label").y, 0);

    Offer(kStartBtn, true);
    EXPECT_EQ(ads().rewarded.shows, 1);
    EXPECT_FALSE(Pressable(kStartBtn));
    EXPECT_FLOAT_EQ(Fill(kStartBtn), 0);
    EXPECT_EQ(ads().Count("Rewarded.LoadAd"), 2);  // the next video at once

    ui().AdvanceSeconds(1);
    EXPECT_EQ(Timer(kStartBtn), "59:59");
    EXPECT_FLOAT_EQ(ui().LocalPosition(std::string(kStartBtn) + "/Label").y, kPauseLabelAbove);
    ui().AdvanceSeconds(1);
    EXPECT_EQ(Timer(kStartBtn), "59:58");
    EXPECT_NEAR(Fill(kStartBtn), 2.f / 3600, 1e-6);
    EXPECT_FALSE(Pressable(kStartBtn));  // the loaded next video is not offered

    // A second reward runs one countdown from the full hour.
    video().SetRewardData();
    ui().AdvanceSeconds(1);
    EXPECT_EQ(Timer(kStartBtn), "59:59");
    ui().AdvanceSeconds(1);
    EXPECT_EQ(Timer(kStartBtn), "59:58");
}

// The period survives a restart: the wall clock says what is left, and a
// clock set back does not make it longer than it was.
TEST(RewardRestart, ThePeriodCarriesOnAcrossARestart) {
    StartTest::TempDir dir;
    constexpr int64_t kWatched = 2'000'000'000;
    auto launch = [&](GameRun& run, int64_t clock) {
        static_cast<Platform::HeadlessAppServices&>(run.ctx().app()).unixSeconds = clock;
        run.Launch();
        run.ui().Frame();
    };
    {
        GameRun run(dir.str());
        launch(run, kWatched);
        RewardVideo::Find()->SetRewardData();
        run.ui().AdvanceSeconds(125);  // 3475 left; 3480 stored at the last minute
    }
    struct Case {
        int64_t clock;
        const char* timer;  // one second after the start
    };
    const Case cases[] = {
        {kWatched + 600, "49:59"},   // ten minutes later by the clock
        {kWatched - 5000, "57:59"},  // the clock set back: the stored minute bounds it
        {kWatched + 3599, ""},       // the last second passes at once
        {kWatched + 7200, ""},       // long over: the button is offered again
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.clock - kWatched);
        GameRun run(dir.str());
        launch(run, c.clock);
        run.ui().AdvanceSeconds(1);
        EXPECT_EQ(run.ui().TextOf(std::string(kStartBtn) + "/Timer"), c.timer);
        EXPECT_EQ(RewardVideo::Find()->InRewardingPeriod(), std::string(c.timer) != "");
    }
}

TEST(RewardTime, MinutesAndSeconds) {
    const std::pair<int, const char*> cases[] = {
        {3599, "59:59"}, {359, "05:59"}, {59, "00:59"}, {600, "10:00"}, {1, "00:01"}};
    for (const auto& [sec, text] : cases) EXPECT_EQ(RewardTimeText(sec), text) << sec;
}

TEST_F(RewardTest, DevelopmentModeHasATenthOfThePeriodAndTheTestIds) {
    Config::IsDevelopmentBuild() = true;
    Launch();
    EXPECT_EQ(video().RewardTimerMax, 360);
    EXPECT_EQ(ads().appId, Platform::AdTestIds::kAppId);
    EXPECT_EQ(ads().rewarded.lastUnit, Platform::AdTestIds::kRewardedVideo);

    ads().fillRate = false;  // the next video will not come
    Offer(kStartBtn, true);
    ui().AdvanceSeconds(1);
    EXPECT_EQ(Timer(kStartBtn), "05:59");
    EXPECT_TRUE(
        run.Logged("HandleRewardBasedVideoFailedToLoad event received with message: No fill"));
    ui().AdvanceSeconds(358);
    EXPECT_EQ(Timer(kStartBtn), "00:01");
    EXPECT_FALSE(Pressable(kStartBtn));
    ui().AdvanceSeconds(1);
    EXPECT_EQ(Timer(kStartBtn), "");
    EXPECT_TRUE(Pressable(kStartBtn));
    EXPECT_FALSE(video().InRewardingPeriod());

    // OK without a loaded video shows and grants nothing, and asks again.
    const int loads = ads().Count("Rewarded.LoadAd");
    Offer(kStartBtn, true);
    EXPECT_EQ(ads().rewarded.shows, 1);
    EXPECT_FALSE(video().InRewardingPeriod());
    EXPECT_EQ(ads().Count("Rewarded.LoadAd"), loads + 1);
    EXPECT_TRUE(run.Logged("OnReward: False"));
}

TEST_F(RewardTest, SetupPageOffersTheLoadedVideoAndShowsThePeriod) {
    ads().autoLoad = false;
    Launch();
    ASSERT_TRUE(ui().Click("PageStart/btnSetup"));
    EXPECT_FALSE(ui().IsActive(kSetupBtn));  // nothing loaded yet
    ASSERT_TRUE(ui().Click("PageSetup/btnHome"));

    ads().rewarded.FireLoaded();
    EXPECT_TRUE(Pressable(kStartBtn));
    ASSERT_TRUE(ui().Click("PageStart/btnSetup"));
    ASSERT_TRUE(Pressable(kSetupBtn));
    EXPECT_EQ(Timer(kSetupBtn), "");

    // Watched from the setup page, counted down on both pages.
    Offer(kSetupBtn, true);
    ads().rewarded.FireLoaded();  // the next video
    ui().AdvanceSeconds(1);
    EXPECT_EQ(Timer(kSetupBtn), "59:59");
    EXPECT_FALSE(Pressable(kSetupBtn));
    ASSERT_TRUE(ui().Click("PageSetup/btnHome"));
    EXPECT_EQ(Timer(kStartBtn), "59:59");
    EXPECT_FALSE(Pressable(kStartBtn));

    // Opened during the period: "--:--" until the next second's count.
    ASSERT_TRUE(ui().Click("PageStart/btnSetup"));
    EXPECT_EQ(Timer(kSetupBtn), "--:--");
    EXPECT_FALSE(Pressable(kSetupBtn));
    ui().AdvanceSeconds(1);
    EXPECT_EQ(Timer(kSetupBtn), "59:58");
    EXPECT_FALSE(Pressable(kSetupBtn));
}

TEST_F(RewardTest, CancelKeepsTheLoadedVideoForTheNextPress) {
    Launch();
    Offer(kStartBtn, false);
    EXPECT_EQ(ads().rewarded.shows, 0);
    EXPECT_TRUE(video().RewardVideoAvailable());
    EXPECT_EQ(ads().Count("Rewarded.LoadAd"), 1);
    EXPECT_TRUE(Pressable(kStartBtn));
    EXPECT_FALSE(video().InRewardingPeriod());
    EXPECT_EQ(MsgBox::onClose().RuntimeListenerCount(), 0u);

    // The start page's keys answer the offer and reach nothing beneath it.
    ASSERT_TRUE(ui().Click(kStartBtn));
    ui().PressKey(Platform::Key::Escape);
    EXPECT_FALSE(MsgBox::IsShow());
    EXPECT_FALSE(run.ctx().app().QuitRequested());
    EXPECT_EQ(ads().rewarded.shows, 0);
    ASSERT_TRUE(ui().Click(kStartBtn));
    ui().PressKey(Platform::Key::Return);
    EXPECT_EQ(ads().rewarded.shows, 1);
    EXPECT_TRUE(video().InRewardingPeriod());
    EXPECT_TRUE(ui().IsActive("PageStart"));
    EXPECT_FALSE(ui().IsActive("PageMain"));
}

}  // namespace
