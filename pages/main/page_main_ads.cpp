// The table page's advertising policy: with the stored advert style 0 (or
// without full-screen adverts) a banner at the top from the player's first
// turn of a board until its score panel; otherwise a full-screen advert when
// the player leaves the score panel, skipped once after a board that brought
// the player's side 200 or more. A watched rewarded video pauses both.
#include <array>

#include "ads/ad_ids.hpp"
#include "ads/reward_video.hpp"
#include "pages/main/page_main.hpp"
#include "platform/ads.hpp"
#include "platform/context.hpp"
#include "shell/config.hpp"
#include "shell/tandor.hpp"

using namespace Bridge::Base;

namespace {

Platform::AdNetwork& Ads() {
    return Platform::Context::Current().ads();
}

const char* TrueFalse(bool b) {
    return b ? "True" : "False";
}

}  // namespace

PageMain::~PageMain() {
    // The network outlives the page: nothing of it may call back into a page
    // that is gone, and this page's banner goes with it.
    if (bannerView) {
        bannerView->onAdLoaded.RemoveAllListeners();
        bannerView->onAdFailedToLoad.RemoveAllListeners();
        bannerView->onAdOpening.RemoveAllListeners();
        bannerView->onAdClosed.RemoveAllListeners();
    }
}

void PageMain::InitADBanner() {
    if (adAppId.empty()) adAppId = AdIds::kAppId;
    if (adPageId.empty()) adPageId = AdIds::kInterstitial;
    if (adBannerId.empty()) adBannerId = AdIds::kBanner;
    if (Config::IsDevelopmentBuild()) {
        adAppId = Platform::AdTestIds::kAppId;
        adPageId = Platform::AdTestIds::kInterstitial;
        adBannerId = Platform::AdTestIds::kBanner;
    }
    Tandor::AddDbgStr("AD InitADBanner " + adAppId);
    Ads().Initialize(adAppId);
    LoadInterstitialAD(false);
}

bool PageMain::DisplayInterstitialOrBanner(const std::string& bannername) {
    useBanner() = Config::GetShowBannerStyle() == 0 ? 1 : 0;
    DebugLog("AD useBanner " + std::to_string(useBanner()));
    if (bannername == "score") return useBanner() != 1;
    if (bannername == "main") return useBanner() == 1;
    return false;
}

bool PageMain::AdsPausedByReward() {
    const TandorGame& g = Session();
    const RewardVideo* video = RewardVideo::Find();
    if (video != nullptr && video->InRewardingPeriod()) {
        if (adPauseSession_ != &g || adPauseDeck_ != g.CardDeck) {
            adPauseSession_ = &g;
            adPauseDeck_ = g.CardDeck;
        }
        return true;
    }
    // The period has ended: the board it reached stays free of adverts.
    return adPauseSession_ == &g && !adPauseDeck_.empty() && adPauseDeck_ == g.CardDeck;
}

bool PageMain::NotifyShowBanner() {
    DebugLog("AD NotifyShowBanner()");
    const bool paused = AdsPausedByReward();
    if (!DisplayInterstitialOrBanner("main")) return false;
    if (paused) {
        DebugLog("AD ShowBanner paused by the reward");
        return false;
    }
    DebugLog("AD ShowBanner--");
    // A banner still up (the page shown again before the board's banner was
    // taken down) is replaced, never left on the screen.
    if (bannerView) NotifyHideBanner();
    bannerView = Ads().CreateBanner(adBannerId, Platform::AdPosition::Top);
    bannerView->onAdLoaded.AddListener([this] { onBannerLoaded(); });
    bannerView->onAdFailedToLoad.AddListener(
        [this](const std::string& message) { onBannerLoadFail(message); });
    bannerView->onAdOpening.AddListener([this] { onBannerOpening(); });
    bannerView->onAdClosed.AddListener([this] { onBannerClosed(); });
    bannerView->LoadAd();
    return true;
}

void PageMain::NotifyHideBanner() {
    // Only banner mode makes banners; one made before the style changed goes too.
    if (!bannerView) return;
    bannerView->onAdLoaded.RemoveAllListeners();
    bannerView->onAdFailedToLoad.RemoveAllListeners();
    bannerView->onAdOpening.RemoveAllListeners();
    bannerView->onAdClosed.RemoveAllListeners();
    bannerView->Destroy();
    bannerView.reset();
}

void PageMain::onBannerLoaded() {
    DebugLog("AD HandleAdLoaded event received");
}
void PageMain::onBannerLoadFail(const std::string& message) {
    DebugLog("AD HandleFailedToReceiveAd event received with message: " + message);
}
void PageMain::onBannerOpening() {
    DebugLog("AD HandleAdOpened event received");
}
void PageMain::onBannerClosed() {
    DebugLog("AD HandleAdClosed event received");
}

void PageMain::LoadInterstitialAD(bool force) {
    DebugLog(std::string("AD LoadInterstitialAD ") + TrueFalse(force));
    interstitial = Ads().CreateInterstitial(adPageId);
    if (!interstitial) return;
    DebugLog("AD " + interstitial->ToString());
    if (force || !interstitial->IsLoaded()) interstitial->LoadAd();
}

void PageMain::ShowInterstitialAD() {
    if (!DisplayInterstitialOrBanner("score")) {
        Platform::Log("AD ShowInterstitialAD() ShowSummary()");
        ShowSummary();
        return;
    }
    if (AdsPausedByReward()) {
        // The loaded advert waits for the first board after the period.
        Platform::Log("AD ShowInterstitialAD() paused by the reward, ShowSummary()");
        ShowSummary();
        return;
    }
    if (interstitial && interstitial->IsLoaded()) {
        Platform::Log("AD ShowInterstitialAD() interstitial is loaded, Show()");
        if (skipAdBannerOnce)
            skipAdBannerOnce = false;
        else
            interstitial->Show();
        isAdPlayed() = true;
        isAdShowing() = true;
        ShowSummary();
        DebugLog("AD Load next interstitialAD");
        LoadInterstitialAD(true);
        return;
    }
    // Not waited for: a load is asked for and the player goes on.
    Platform::Log("AD ShowInterstitialAD() interstitial LoadAd");
    if (interstitial)
        interstitial->LoadAd();
    else
        LoadInterstitialAD(false);
    ShowSummary();
}

// isAdShowing is never cleared: the bulletin is already open when an
// interstitial closes, and re-opening it from a later board's score panel
// would skip that panel.
void PageMain::CheckShowInterstitialHide() {
    AdsPausedByReward();  // notes the board a running period reaches
    if (isAdPlayed() && !isAdShowing() && GetCurState() == TandorGame::SCORE_DETAIL) {
        isAdPlayed() = false;
        ShowSummary();
    }
}

void PageMain::SetInterstitialState(int32_t code) {
    static constexpr std::array<const char*, 4> kNames{"fail", "showing", "cancel", "complete"};
    useBanner() = code == 0 ? 1 : 0;
    nInterstitial() = code;
    const std::string name = code >= 0 && code < static_cast<int32_t>(kNames.size())
                                 ? kNames[static_cast<size_t>(code)]
                                 : std::to_string(code);
    Tandor::AddDbgStr("IState:" + name + ",b:" + std::to_string(useBanner()));
}
