#pragma once
// The advertising network: banners, interstitials and a rewarded video.
//
// Everything happens on the main thread: a backend that learns of an event
// elsewhere posts it to the frame loop (Engine::Post) before firing it.
#include <memory>
#include <string>

#include "platform/event.hpp"

namespace Platform {

enum class AdPosition : int32_t { Top = 0, Bottom = 1 };

struct AdReward {
    std::string type;
    double amount = 0;
};

class BannerAd {
  public:
    virtual ~BannerAd() = default;
    const std::string& unitId() const { return unitId_; }
    AdPosition position() const { return position_; }
    // Loads an ad with an empty request; the banner shows once loaded.
    virtual void LoadAd() = 0;
    virtual void Show() = 0;
    virtual void Hide() = 0;
    // Takes the banner off the screen for good; later calls do nothing.
    virtual void Destroy() = 0;

    Event<> onAdLoaded;
    Event<const std::string&> onAdFailedToLoad;  // the network's message
    Event<> onAdOpening;
    Event<> onAdClosed;

  protected:
    BannerAd(std::string unitId, AdPosition pos) : unitId_(std::move(unitId)), position_(pos) {}

  private:
    std::string unitId_;
    AdPosition position_;
};

class InterstitialAd {
  public:
    virtual ~InterstitialAd() = default;
    const std::string& unitId() const { return unitId_; }
    virtual void LoadAd() = 0;
    virtual bool IsLoaded() const = 0;
    // Shows it over the application when loaded; nothing otherwise.
    virtual void Show() = 0;
    virtual void Destroy() = 0;
    // The object's text for log lines.
    virtual std::string ToString() const { return "InterstitialAd(" + unitId_ + ")"; }

    Event<> onAdLoaded;
    Event<const std::string&> onAdFailedToLoad;
    Event<> onAdOpening;
    Event<> onAdClosed;

  protected:
    explicit InterstitialAd(std::string unitId) : unitId_(std::move(unitId)) {}

  private:
    std::string unitId_;
};

// The network's one shared rewarded-video object.
class RewardedVideoAd {
  public:
    virtual ~RewardedVideoAd() = default;
    virtual void LoadAd(const std::string& unitId) = 0;
    virtual bool IsLoaded() const = 0;
    virtual void Show() = 0;

    Event<> onAdLoaded;
    Event<const std::string&> onAdFailedToLoad;
    Event<> onAdOpening;
    Event<> onAdStarted;
    Event<const AdReward&> onAdRewarded;
    Event<> onAdClosed;
    Event<> onAdLeavingApplication;
};

class AdNetwork {
  public:
    virtual ~AdNetwork() = default;
    virtual void Initialize(const std::string& appId) = 0;
    virtual std::shared_ptr<BannerAd> CreateBanner(const std::string& unitId, AdPosition pos) = 0;
    virtual std::shared_ptr<InterstitialAd> CreateInterstitial(const std::string& unitId) = 0;
    virtual RewardedVideoAd& RewardedVideo() = 0;
};

// The identifiers the network publishes for tests (used in development mode).
struct AdTestIds {
    static constexpr const char* kAppId = "ca-app-pub-3940256099942544~3347511713";
    static constexpr const char* kBanner = "ca-app-pub-3940256099942544/6300978111";
    static constexpr const char* kInterstitial = "ca-app-pub-3940256099942544/1033173712";
    static constexpr const char* kRewardedVideo = "ca-app-pub-3940256099942544/5224354917";
};

}  // namespace Platform
