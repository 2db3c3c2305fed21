// The house ad network: loads answer after a short delay, the banner strip
// shows a tip at the top, the interstitial covers the game and can be closed
// only after two seconds, and the rewarded video grants its reward only when
// closed after its five-second countdown.
#include "platform/local_ads.hpp"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/context.hpp"
#include "platform/headless/test_driver.hpp"
#include "shell/scoped_game_context.hpp"

namespace {

using Platform::LocalAdNetwork;

// Puts the ad network into a fresh game context whose canvas holds one button, so a test can tell
// whether an advert blocks the game below. The tests step time through `ui` and read the advert
// nodes by path.
class LocalAds : public ::testing::Test {
  protected:
    void SetUp() override {
        ctx_->SetLogSink({});
        // Texts show their keys, marked, so tests see that they were looked up.
        auto net = std::make_unique<LocalAdNetwork>([](const std::string& k) -> std::string {
            // The countdown text keeps its $1 placeholder, so the seconds filled in can be read
            // back, as in "in 5 s". Other keys come back in angle brackets.
            return k == "ads.rewardin" ? "in $1 s" : "<" + k + ">";
        });
        // The plain pointer is taken before the move, which leaves `net` empty. The context owns
        // the network from then on, so net_ is valid only while the context keeps it.
        net_ = net.get();
        ctx_->SetAds(std::move(net));
        ui = std::make_unique<Platform::TestDriver>([this](Platform::Scene& s) {
            Platform::Node* canvas = s.root().AddChild("Canvas");
            canvas->SetSize(Platform::kReferenceCanvas);
            // A control of the game beneath the adverts.
            Platform::Node* under = canvas->AddChild("Under");
            under->SetSize({400, 200});
            under->Add<Platform::Image>();
            // Counts the presses that reach the game, which stay at zero while an interstitial
            // covers it.
            under->Add<Platform::Button>().onClick.AddListener([this] { ++underClicks; });
        });
    }
    std::string Text(const std::string& path) const { return ui->TextOf(path); }

    // Declared before `ui`, so the driver is destroyed first and the context, with the network in
    // it, is still there while that happens.
    Shell::ScopedGameContext ctx_;
    LocalAdNetwork* net_ = nullptr;
    std::unique_ptr<Platform::TestDriver> ui;
    int underClicks = 0;
};

TEST_F(LocalAds, BannerStripAtTheTopWithANewTipPerLoad) {
    auto banner = net_->CreateBanner("unit-b", Platform::AdPosition::Top);
    int loaded = 0;
    banner->onAdLoaded.AddListener([&] { ++loaded; });
    banner->LoadAd();
    // Stops 0.1 s short of the load delay, and the next step ends 0.1 s past it, so the two checks
    // enclose the moment the banner appears.
    ui->AdvanceSeconds(LocalAdNetwork::kLoadSeconds - 0.1);
    EXPECT_FALSE(ui->Exists(LocalAdNetwork::kBanner));
    ui->AdvanceSeconds(0.2);
    ASSERT_TRUE(ui->IsActive(LocalAdNetwork::kBanner));
    EXPECT_EQ(loaded, 1);
    EXPECT_GT(ui->LocalPosition(LocalAdNetwork::kBanner).y, 400);
    EXPECT_EQ(Text("AdLayer/Banner/Badge"), "<ads.badge>");
    const std::string first = Text("AdLayer/Banner/Text");
    EXPECT_EQ(first, "<ads.tip1>");

    // Hiding keeps the node and only makes it inactive, so Show brings the same strip back without
    // another load. Destroy further down removes the node.
    banner->Hide();
    EXPECT_FALSE(ui->IsActive(LocalAdNetwork::kBanner));
    banner->Show();
    EXPECT_TRUE(ui->IsActive(LocalAdNetwork::kBanner));
    banner->LoadAd();
    ui->AdvanceSeconds(1);
    EXPECT_EQ(Text("AdLayer/Banner/Text"), "<ads.tip2>");

    banner->Destroy();
    EXPECT_FALSE(ui->Exists(LocalAdNetwork::kBanner));
    // A load after Destroy must not bring the strip back, even when more than the load delay has
    // passed.
    banner->LoadAd();
    ui->AdvanceSeconds(1);
    EXPECT_FALSE(ui->Exists(LocalAdNetwork::kBanner));

    // A banner the game lets go of leaves the screen with it.
    auto other = net_->CreateBanner("unit-b", Platform::AdPosition::Top);
    other->LoadAd();
    ui->AdvanceSeconds(1);
    ASSERT_TRUE(ui->Exists(LocalAdNetwork::kBanner));
    other.reset();
    // The strip is checked one frame after its owner is gone.
    ui->Frame();
    EXPECT_FALSE(ui->Exists(LocalAdNetwork::kBanner));
}

TEST_F(LocalAds, InterstitialCoversTheGameAndClosesAfterTwoSeconds) {
    auto ad = net_->CreateInterstitial("unit-i");
    std::vector<std::string> events;
    ad->onAdOpening.AddListener([&] { events.push_back("opening"); });
    ad->onAdClosed.AddListener([&] { events.push_back("closed"); });
    // The event list checked after the real Show holds a single "opening", so this early call must
    // not have fired one either.
    ad->Show();  // not loaded yet: nothing
    EXPECT_FALSE(ui->Exists(LocalAdNetwork::kInterstitial));
    ad->LoadAd();
    ui->AdvanceSeconds(1);
    ASSERT_TRUE(ad->IsLoaded());

    ad->Show();
    ASSERT_TRUE(ui->IsActive(LocalAdNetwork::kInterstitial));
    EXPECT_EQ(events, (std::vector<std::string>{"opening"}));
    EXPECT_EQ(Text("AdLayer/Interstitial/body/Title"), "<ads.title>");
    EXPECT_EQ(Text("AdLayer/Interstitial/body/btnClose/Text"), "<ads.close>");
    // A second one waits for the first to be closed.
    auto second = net_->CreateInterstitial("unit-i");
    second->LoadAd();
    // This second loads the second advert and is also the first of the two for which the open one
    // cannot be closed. The close button is therefore still inactive below, and one more second
    // brings it up.
    ui->AdvanceSeconds(1);
    second->Show();
    // The layer still has one child, so the second Show has put nothing on top of or beside the
    // first advert.
    EXPECT_EQ(ui->Find("AdLayer")->childCount(), 1u);

    // The tap is refused because the interstitial lies over the button. The same tap gets through
    // once the advert is closed.
    EXPECT_FALSE(ui->Tap("Under"));
    EXPECT_EQ(underClicks, 0);
    EXPECT_FALSE(ui->IsActive(LocalAdNetwork::kInterstitialClose));
    ui->AdvanceSeconds(1.0);  // two seconds since it opened
    ASSERT_TRUE(ui->Tap(LocalAdNetwork::kInterstitialClose));
    EXPECT_FALSE(ui->Exists(LocalAdNetwork::kInterstitial));
    EXPECT_EQ(events, (std::vector<std::string>{"opening", "closed"}));
    EXPECT_FALSE(ad->IsLoaded());  // shown once
    EXPECT_TRUE(ui->Tap("Under"));
    EXPECT_EQ(underClicks, 1);
}

TEST_F(LocalAds, RewardedVideoRewardsOnlyWhenClosedAfterItsCountdown) {
    Platform::RewardedVideoAd& video = net_->RewardedVideo();
    std::vector<std::string> events;
    video.onAdLoaded.AddListener([&] { events.push_back("loaded"); });
    video.onAdOpening.AddListener([&] { events.push_back("opening"); });
    video.onAdStarted.AddListener([&] { events.push_back("started"); });
    video.onAdRewarded.AddListener([&](const Platform::AdReward& r) {
        // The cast drops the decimals that to_string would add to a floating-point amount, so the
        // entry reads "rewarded 1 hour".
        events.push_back("rewarded " + std::to_string(static_cast<int>(r.amount)) + " " + r.type);
    });
    video.onAdClosed.AddListener([&] { events.push_back("closed"); });
    video.LoadAd("unit-r");
    ui->AdvanceSeconds(1);
    ASSERT_TRUE(video.IsLoaded());
    video.Show();
    // Showing uses up the loaded video at once, before it is closed.
    EXPECT_FALSE(video.IsLoaded());
    ASSERT_TRUE(ui->IsActive(LocalAdNetwork::kRewarded));

    // The first text is read right after Show and one more after each of four steps, which gives
    // the five entries from "in 5 s" to "in 1 s". The close button is tried before each step and
    // must refuse every time.
    std::vector<std::string> countdown{Text(LocalAdNetwork::kRewardedCountdown)};
    for (int s = 0; s < LocalAdNetwork::kRewardCountdown - 1; ++s) {
        EXPECT_FALSE(ui->Click(LocalAdNetwork::kRewardedClose));
        ui->AdvanceSeconds(1);
        countdown.push_back(Text(LocalAdNetwork::kRewardedCountdown));
    }
    EXPECT_EQ(countdown,
              (std::vector<std::string>{"in 5 s", "in 4 s", "in 3 s", "in 2 s", "in 1 s"}));
    // With one second left no reward has been reported yet.
    EXPECT_EQ(events, (std::vector<std::string>{"loaded", "opening", "started"}));
    EXPECT_FALSE(ui->IsActive(LocalAdNetwork::kRewardedClose));

    // The fifth second ends the countdown: the text changes and the close button can be tapped.
    ui->AdvanceSeconds(1);
    EXPECT_EQ(Text(LocalAdNetwork::kRewardedCountdown), "<ads.rewardready>");
    ASSERT_TRUE(ui->Tap(LocalAdNetwork::kRewardedClose));
    EXPECT_FALSE(ui->Exists(LocalAdNetwork::kRewarded));
    // The reward comes before "closed", so a listener to the closing already finds it granted.
    EXPECT_EQ(events, (std::vector<std::string>{"loaded", "opening", "started", "rewarded 1 hour",
                                                "closed"}));
    // One showing per load.
    video.Show();
    EXPECT_FALSE(ui->Exists(LocalAdNetwork::kRewarded));
}

}  // namespace
