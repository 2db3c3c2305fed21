#pragma once
// The rewarded video behind the start and setup pages' pause-banner button:
// the network's rewarded video (load, show, events) and the rewarding
// period's clock. After a watched video the player has a period of one hour
// (a tenth of it in development mode) in which the table page shows no
// adverts; the pages draw the button from the three events below.
//
// One RewardVideo lives in the scene, on the node "Canvas/RewardVideo"
// (BuildRewardVideo); it sets the network up once at start-up, so the setup
// page can offer the button as soon as a video has loaded.
#include <cstdint>
#include <functional>
#include <string>

#include "ads/ad_ids.hpp"
#include "platform/ads.hpp"
#include "platform/event.hpp"
#include "platform/scene.hpp"

using RewardTimergEvent = Platform::Event<int32_t>;

// How the video asks the player whether to watch one: `show` puts the
// question up, the answer (true: watch) comes through `answered`. The pages
// provide it (their message box); the adverts know no page.
struct RewardPrompt {
    std::function<void(const std::string& text)> show;
    Platform::Event<bool>* answered = nullptr;
};

class RewardVideo : public Platform::Behaviour {
  public:
    static constexpr const char* kNodeName = "RewardVideo";

    int32_t RewardTimerMax = 3600;
    int32_t RewardTimerRemain = 0;
    // A video has been loaded and can be shown.
    Platform::Event<> onRewardOk;
    // The player has earned the reward.
    Platform::Event<> onRewarded;
    // Once a second during the period, with the seconds left.
    RewardTimergEvent onRewardTimer;
    bool bInitBanner = false;
    std::string adAppId = AdIds::kAppId;
    std::string adRewardId = AdIds::kRewardedVideo;
    Platform::RewardedVideoAd* rewardBasedVideo = nullptr;
    RewardPrompt prompt;

    RewardVideo() = default;
    ~RewardVideo() override;

    // Start-up: InitADBanner() once.
    void Start() override;

    void InitADBanner();
    void SetDevelopmentAdData();
    void InitRewardVideo();
    void RequestRewardBasedVideo();
    bool RewardVideoAvailable() const;
    bool ShowRewardVideo();
    bool InRewardingPeriod() const { return RewardTimerRemain != 0; }
    float RewardingPeriodRatio() const;
    void OnRewardAdButton();
    void OnRewardMsgClose(bool replyok);
    void SetRewardData();
    void DecRewardTimer();

    void HandleRewardBasedVideoLoaded();
    void HandleRewardBasedVideoFailedToLoad(const std::string& message);
    void HandleRewardBasedVideoOpened();
    void HandleRewardBasedVideoStarted();
    void HandleRewardBasedVideoRewarded(const Platform::AdReward& reward);
    void HandleRewardBasedVideoClosed();
    void HandleRewardBasedVideoLeftApplication();

    // The scene's RewardVideo, or none.
    static RewardVideo* Find();

  private:
    // The period outlives the game: its end on the wall clock and, once a
    // minute, the time left are stored, so a restart carries it on and a
    // clock set back cannot lengthen it.
    void StorePeriod(bool withEnd);
    void RestorePeriod();
    void ForgetPeriod();
    void StartCountdown();
    void Unsubscribe();
    struct Subscription {
        Platform::ListenerId loaded = 0, failed = 0, opening = 0, started = 0, rewarded = 0,
                             closed = 0, leaving = 0;
    } subs_;
    Platform::ListenerId msgClose_ = 0;
};

// Puts the scene's RewardVideo under `canvas`, asking through `prompt`.
Platform::Node* BuildRewardVideo(Platform::Node& canvas, RewardPrompt prompt);

// A page's tie to the scene's RewardVideo: its three events go to the page's
// handlers until the page goes.
class RewardVideoLink {
  public:
    RewardVideoLink() = default;
    ~RewardVideoLink();
    RewardVideoLink(const RewardVideoLink&) = delete;
    RewardVideoLink& operator=(const RewardVideoLink&) = delete;

    // The scene's RewardVideo, connected; nullptr when the scene has none.
    RewardVideo* Connect(std::function<void()> onRewardOk, std::function<void()> onRewarded,
                         std::function<void(int32_t)> onRewardTimer);

  private:
    Platform::NodeRef node_;
    RewardVideo* video_ = nullptr;
    Platform::ListenerId ok_ = 0, rewarded_ = 0, timer_ = 0;
};

// "mm:ss" of `sec` seconds as the pause-banner button shows it: 3599 is
// 59:59, 359 is 05:59, 59 is 00:59.
std::string RewardTimeText(int sec);

// The pause-banner button of the start and setup pages, one second of the
// countdown on: at 0 the button is offered again, otherwise its timer shows
// the time left and its picture fills as the period runs out.
// The pause button's countdown text; its label moves up above it, or back to
// the middle when the text is empty.
inline constexpr float kPauseLabelAbove = 19.f;
void SetPauseBannerTimer(Platform::Text* timer, const std::string& text);
void ShowPauseBannerCountdown(Platform::Button* button, Platform::Image* picture,
                              Platform::Text* timer, const RewardVideo* video, int sec);
