#pragma once
// Our own house adverts behind the ad-network interface, so the whole
// advertising policy runs on the desktop without any outside service.
//
// Everything is drawn as scene nodes in one layer, "AdLayer", kept on top of
// the canvas:
//   - a banner is a strip at the top of the screen with a short tip about
//     the game;
//   - an interstitial is a full-screen panel whose close button appears
//     after two seconds;
//   - the rewarded video is a full-screen panel with a five-second
//     countdown, after which a close button appears; closing it grants the
//     reward (it cannot be closed earlier).
// Loads answer after a short delay of game time. The texts come from the
// game's localization through the `Localize` hook; the house tips are the
// keys in kHouseTips.
#include <array>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/ads.hpp"
#include "platform/scene.hpp"

namespace Platform {

class LocalAdLayer;
class LocalAdNetwork;
class LocalBanner;
class LocalInterstitial;

class LocalRewardedVideo : public RewardedVideoAd {
  public:
    explicit LocalRewardedVideo(LocalAdNetwork& net) : net_(net) {}
    void LoadAd(const std::string& unitId) override;
    bool IsLoaded() const override { return loaded_; }
    void Show() override;

  private:
    friend class LocalAdNetwork;
    LocalAdNetwork& net_;
    bool loaded_ = false;
    bool showing_ = false;
};

class LocalAdNetwork : public AdNetwork {
  public:
    // The text of a key in the player's language.
    using Localize = std::function<std::string(const std::string& key)>;

    explicit LocalAdNetwork(Localize localize = {});
    ~LocalAdNetwork() override;
    LocalAdNetwork(const LocalAdNetwork&) = delete;
    LocalAdNetwork& operator=(const LocalAdNetwork&) = delete;

    void Initialize(const std::string& appId) override;
    std::shared_ptr<BannerAd> CreateBanner(const std::string& unitId, AdPosition pos) override;
    std::shared_ptr<InterstitialAd> CreateInterstitial(const std::string& unitId) override;
    RewardedVideoAd& RewardedVideo() override { return rewarded_; }

    static constexpr double kLoadSeconds = 0.5;
    static constexpr double kCloseAfterSeconds = 2.0;
    static constexpr int kRewardCountdown = 5;
    // What the player earns for watching.
    static inline const AdReward kReward{"hour", 1};

    // Paths below "Canvas".
    static constexpr const char* kLayer = "AdLayer";
    static constexpr const char* kBanner = "AdLayer/Banner";
    static constexpr const char* kInterstitial = "AdLayer/Interstitial";
    static constexpr const char* kInterstitialClose = "AdLayer/Interstitial/body/btnClose";
    static constexpr const char* kRewarded = "AdLayer/Rewarded";
    static constexpr const char* kRewardedClose = "AdLayer/Rewarded/body/btnClose";
    static constexpr const char* kRewardedCountdown = "AdLayer/Rewarded/body/Countdown";

    static constexpr std::array<const char*, 8> kHouseTips{"ads.tip1", "ads.tip2", "ads.tip3",
                                                           "ads.tip4", "ads.tip5", "ads.tip6",
                                                           "ads.tip7", "ads.tip8"};

    const std::string& appId() const { return appId_; }

  private:
    friend class LocalAdLayer;
    friend class LocalBanner;
    friend class LocalInterstitial;
    friend class LocalRewardedVideo;

    struct BannerStrip {
        std::weak_ptr<LocalBanner> banner;
        NodeRef node;
    };

    std::string Text(const std::string& key) const;
    // The next house tip, in turn.
    std::string NextTip();
    // The layer, made under "Canvas" (or the scene root) on first need.
    LocalAdLayer& Layer();
    void After(double seconds, std::function<void()> fn);

    // `fresh`: a new message (a new load).
    void ShowBannerStrip(const std::shared_ptr<LocalBanner>& banner, bool visible, bool fresh);
    void RemoveBannerStrip(const LocalBanner* banner);
    // Drops the strips of banners the game let go of.
    void PruneBanners();

    // False while another interstitial is on screen.
    bool OpenInterstitial(const std::shared_ptr<LocalInterstitial>& ad);
    void CloseInterstitial();
    void OpenRewarded();
    void RewardTick();
    void CloseRewarded();
    Node* Panel(const char* name, const std::string& title, const std::string& message);

    Localize localize_;
    // The ad objects' way back to the network (cleared when it goes).
    std::shared_ptr<LocalAdNetwork*> token_;
    std::string appId_;
    size_t nextTip_ = 0;
    NodeRef layer_;
    std::vector<BannerStrip> strips_;
    std::shared_ptr<LocalInterstitial> shownInterstitial_;
    NodeRef interstitialPanel_;
    NodeRef rewardedPanel_;
    int rewardLeft_ = 0;
    LocalRewardedVideo rewarded_;
};

}  // namespace Platform
