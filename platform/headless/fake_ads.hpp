#pragma once
// A scriptable ad network for tests and headless runs. Every call is
// recorded as a line in `calls` ("Initialize ca-app-...", "Banner.LoadAd
// <unit>", "Interstitial.Show <unit>", "Rewarded.LoadAd <unit>" ...).
//
// With `autoLoad` (the default), a load answers at the start of the next
// frame: loaded when `fillRate` is set, else failed with `failMessage`.
// Without it, nothing answers until a test fires the events itself
// (Fire...() below), so every order of events can be played.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/ads.hpp"

namespace Platform {

class FakeAdNetwork;

class FakeBanner : public BannerAd {
  public:
    FakeBanner(FakeAdNetwork& net, std::string unit, AdPosition pos);
    void LoadAd() override;
    void Show() override;
    void Hide() override;
    void Destroy() override;
    bool loaded = false, visible = false, destroyed = false;
    void FireLoaded();
    void FireFailed(const std::string& message);

  private:
    FakeAdNetwork& net_;
};

class FakeInterstitial : public InterstitialAd {
  public:
    FakeInterstitial(FakeAdNetwork& net, std::string unit);
    void LoadAd() override;
    bool IsLoaded() const override { return loaded; }
    void Show() override;
    void Destroy() override;
    bool loaded = false, showing = false, destroyed = false;
    int shows = 0;
    void FireLoaded();
    void FireFailed(const std::string& message);
    // The player closes it.
    void FireClosed();

  private:
    FakeAdNetwork& net_;
};

class FakeRewardedVideo : public RewardedVideoAd {
  public:
    explicit FakeRewardedVideo(FakeAdNetwork& net) : net_(net) {}
    void LoadAd(const std::string& unitId) override;
    bool IsLoaded() const override { return loaded; }
    // Opens, starts; with `rewardOnShow` (default) rewards; then closes.
    void Show() override;
    bool loaded = false;
    int shows = 0;
    std::string lastUnit;
    void FireLoaded();
    void FireFailed(const std::string& message);

  private:
    FakeAdNetwork& net_;
};

class FakeAdNetwork : public AdNetwork {
  public:
    FakeAdNetwork();
    void Initialize(const std::string& appId) override;
    std::shared_ptr<BannerAd> CreateBanner(const std::string& unitId, AdPosition pos) override;
    std::shared_ptr<InterstitialAd> CreateInterstitial(const std::string& unitId) override;
    RewardedVideoAd& RewardedVideo() override { return rewarded; }

    bool autoLoad = true;
    bool fillRate = true;
    std::string failMessage = "No fill";
    bool rewardOnShow = true;
    AdReward reward{"coins", 1};

    std::vector<std::string> calls;
    std::string appId;
    std::vector<std::shared_ptr<FakeBanner>> banners;
    std::vector<std::shared_ptr<FakeInterstitial>> interstitials;
    FakeRewardedVideo rewarded;

    int Count(const std::string& callPrefix) const;
    // Runs a load's answer: next frame with an engine in the context.
    void Later(std::function<void()> fn);
};

}  // namespace Platform
