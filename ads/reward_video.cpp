/*
 * Turns a watched advert video into a timed reward period and drives its countdown. Listeners
 * added once to the network's video object bring its events here; the reward event refills
 * RewardTimerRemain, stores the period and starts a one-second repeating call that runs down to
 * zero. Pages follow along through three events, which RewardVideoLink ties to their handlers and
 * unties again. Start sets the network up before it restores a stored period, because development
 * mode shortens RewardTimerMax and that value caps what is restored.
 */
#include "ads/reward_video.hpp"

#include <fmt/format.h>

#include <algorithm>
#include <optional>
#include <string>

#include "platform/app_services.hpp"
#include "platform/context.hpp"
#include "platform/prefs.hpp"
#include "shell/config.hpp"
#include "shell/loc.hpp"
#include "shell/tandor.hpp"
#include "shell/utool.hpp"

using namespace Bridge::Base;

namespace {

Platform::AdNetwork& Ads() {
    return Platform::Context::Current().ads();
}

// Both the scheduling and the cancelling of the countdown go by this name, so the two must keep
// using the same constant.
constexpr const char* kDecRewardTimer = "DecRewardTimer";
// The rewarding period in the store: when it ends (seconds since 1970, as
// text) and the seconds it had left at the last whole minute.
constexpr const char* kPeriodEndKey = "adrewardend";
constexpr const char* kPeriodLeftKey = "adrewardleft";
// Tested against the seconds left, so a full period of 3600 is written again at 3540, 3480 and so
// on.
constexpr int kStoreEvery = 60;

Platform::Prefs& Store() {
    return Platform::Context::Current().prefs();
}
int64_t Now() {
    return Platform::Context::Current().app().UnixSeconds();
}
// Accepts plain digits only; a sign, a space or an empty text gives nullopt. The limit of 18
// digits keeps v below 10^18, which fits int64_t, so the loop needs no overflow check.
std::optional<int64_t> ParseSeconds(const std::string& s) {
    if (s.empty() || s.size() > 18) return std::nullopt;
    int64_t v = 0;
    for (char c : s) {
        if (c < '0' || c > '9') return std::nullopt;
        v = v * 10 + (c - '0');
    }
    return v;
}

}  // namespace

RewardVideo::~RewardVideo() {
    Unsubscribe();
    // The answer listener captures `this` too, so it has to go if a question is still open. An id
    // of 0 means that none is registered.
    if (msgClose_ != 0 && prompt.answered) prompt.answered->RemoveListener(msgClose_);
}

// The stored pointer is compared with the network's current video object before it is used, so an
// object the network no longer hands out is not dereferenced.
void RewardVideo::Unsubscribe() {
    // The network outlives the scene: it must not call a page object that is gone.
    if (rewardBasedVideo == nullptr || &Ads().RewardedVideo() != rewardBasedVideo) return;
    rewardBasedVideo->onAdLoaded.RemoveListener(subs_.loaded);
    rewardBasedVideo->onAdFailedToLoad.RemoveListener(subs_.failed);
    rewardBasedVideo->onAdOpening.RemoveListener(subs_.opening);
    rewardBasedVideo->onAdStarted.RemoveListener(subs_.started);
    rewardBasedVideo->onAdRewarded.RemoveListener(subs_.rewarded);
    rewardBasedVideo->onAdClosed.RemoveListener(subs_.closed);
    rewardBasedVideo->onAdLeavingApplication.RemoveListener(subs_.leaving);
    subs_ = {};
}

void RewardVideo::Start() {
    InitADBanner();
    RestorePeriod();
}

void RewardVideo::InitADBanner() {
    // Once: a second run would shorten the development period again.
    if (bInitBanner) return;
    Tandor::AddDbgStr("InitAdBanner");
    // Has to come before Initialize and the first load, since it swaps the identifiers that both
    // of them read.
    SetDevelopmentAdData();
    Ads().Initialize(adAppId);
    InitRewardVideo();
    bInitBanner = true;
}

void RewardVideo::SetDevelopmentAdData() {
    if (!Config::IsDevelopmentBuild()) return;
    // The full 3600 seconds become 360.
    RewardTimerMax = RewardTimerMax / 10;
    adAppId = Platform::AdTestIds::kAppId;
    adRewardId = Platform::AdTestIds::kRewardedVideo;
}

void RewardVideo::InitRewardVideo() {
    // Listeners are added on the first call only; later calls just ask for a video. Adding them
    // twice would run each handler twice per event, and subs_ would keep only the newer ids for
    // Unsubscribe.
    if (rewardBasedVideo == nullptr) {
        Platform::RewardedVideoAd& v = Ads().RewardedVideo();
        rewardBasedVideo = &v;
        subs_.loaded = v.onAdLoaded.AddListener([this] { HandleRewardBasedVideoLoaded(); });
        subs_.failed = v.onAdFailedToLoad.AddListener(
            [this](const std::string& m) { HandleRewardBasedVideoFailedToLoad(m); });
        subs_.opening = v.onAdOpening.AddListener([this] { HandleRewardBasedVideoOpened(); });
        subs_.started = v.onAdStarted.AddListener([this] { HandleRewardBasedVideoStarted(); });
        subs_.rewarded = v.onAdRewarded.AddListener(
            [this](const Platform::AdReward& r) { HandleRewardBasedVideoRewarded(r); });
        subs_.closed = v.onAdClosed.AddListener([this] { HandleRewardBasedVideoClosed(); });
        subs_.leaving = v.onAdLeavingApplication.AddListener(
            [this] { HandleRewardBasedVideoLeftApplication(); });
    }
    RequestRewardBasedVideo();
}

void RewardVideo::RequestRewardBasedVideo() {
    if (rewardBasedVideo != nullptr) rewardBasedVideo->LoadAd(adRewardId);
}

bool RewardVideo::RewardVideoAvailable() const {
    return bInitBanner && rewardBasedVideo != nullptr && rewardBasedVideo->IsLoaded();
}

// True means that Show was called, not that a reward was earned; the reward comes later through
// onAdRewarded. With no video loaded nothing happens and the result is false.
bool RewardVideo::ShowRewardVideo() {
    if (rewardBasedVideo == nullptr || !rewardBasedVideo->IsLoaded()) return false;
    rewardBasedVideo->Show();
    return true;
}

// Falls from 1 to 0 over the period: 900 seconds left of 3600 give 0.25. The casts come before the
// division, as an integer division would give 0 for any unfinished period.
float RewardVideo::RewardingPeriodRatio() const {
    if (RewardTimerMax <= 0) return 0;
    return static_cast<float>(RewardTimerRemain) / static_cast<float>(RewardTimerMax);
}

void RewardVideo::OnRewardAdButton() {
    // The first press before start-up's set-up makes the video object (and
    // asks for a video).
    const bool made = rewardBasedVideo == nullptr;
    // InitRewardVideo already requests a video, so `made` keeps the check further down from
    // requesting a second one in the same press.
    if (made) InitRewardVideo();
    if (!prompt.show || prompt.answered == nullptr) {
        Platform::Log("RewardVideo: no prompt to ask the player through");
        return;
    }
    prompt.show(UTool::Loc::Get("main.rewardad"));
    // It may finish loading while the question is open.
    if (!made && !rewardBasedVideo->IsLoaded()) RequestRewardBasedVideo();
    // A press while an earlier question is unanswered keeps the listener already there, so one
    // answer is handled once.
    if (msgClose_ == 0)
        msgClose_ = prompt.answered->AddListener([this](bool ok) { OnRewardMsgClose(ok); });
}

void RewardVideo::OnRewardMsgClose(bool replyok) {
    // Read at the moment of the answer, because the video may have become ready while the question
    // was up.
    const bool loaded = rewardBasedVideo != nullptr && rewardBasedVideo->IsLoaded();
    Tandor::AddDbgStr(std::string("OnReward: ") + (loaded ? "True" : "False"));
    if (replyok && loaded) ShowRewardVideo();
    // Clears every listener of the answer event, not just the one added here. Setting msgClose_
    // back to 0 lets the next press subscribe again.
    if (prompt.answered) prompt.answered->RemoveAllListeners();
    msgClose_ = 0;
}

void RewardVideo::SetRewardData() {
    // Listeners run before the timer is refilled, so a handler that reads RewardTimerRemain here
    // still sees the old value.
    onRewarded.Invoke();
    // A reward earned during a running period sets the time back to full; it does not add to what
    // is left.
    RewardTimerRemain = RewardTimerMax;
    StorePeriod(/*withEnd=*/true);
    StartCountdown();
}

void RewardVideo::StartCountdown() {
    // One countdown at a time, its first second from now.
    CancelInvoke(kDecRewardTimer);
    InvokeRepeating(
        kDecRewardTimer, [this] { DecRewardTimer(); }, 1.0, 1.0);
}

void RewardVideo::DecRewardTimer() {
    RewardTimerRemain -= 1;
    if (RewardTimerRemain <= 0) {
        RewardTimerRemain = 0;
        CancelInvoke(kDecRewardTimer);
        ForgetPeriod();
    } else if (RewardTimerRemain % kStoreEvery == 0) {
        // The end time stays as written when the reward was earned; only the time left is
        // refreshed.
        StorePeriod(/*withEnd=*/false);
    }
    // Sent after the update and also with 0, the value on which ShowPauseBannerCountdown offers
    // the button again.
    onRewardTimer.Invoke(RewardTimerRemain);
}

void RewardVideo::StorePeriod(bool withEnd) {
    // With 3600 seconds left at clock time 1000000 the stored text is "1003600".
    if (withEnd) Store().SetString(kPeriodEndKey, std::to_string(Now() + RewardTimerRemain));
    Store().SetInt(kPeriodLeftKey, RewardTimerRemain);
}

void RewardVideo::ForgetPeriod() {
    Store().DeleteKey(kPeriodEndKey);
    Store().DeleteKey(kPeriodLeftKey);
}

void RewardVideo::RestorePeriod() {
    const bool hasEnd = Store().HasKey(kPeriodEndKey), hasLeft = Store().HasKey(kPeriodLeftKey);
    // Neither key present is the ordinary case of no running period, so it passes without a log
    // entry.
    if (!hasEnd && !hasLeft) return;
    const std::optional<std::string> endText = Store().GetString(kPeriodEndKey);
    const std::optional<int64_t> end = endText ? ParseSeconds(*endText) : std::nullopt;
    const std::optional<int> left = Store().GetInt(kPeriodLeftKey);
    // The two values are useful only together: if either is missing or unreadable, both are
    // deleted.
    if (!end || !left) {
        Platform::Log("RewardVideo: the stored rewarding period does not fit; it is dropped");
        ForgetPeriod();
        return;
    }
    // The wall clock says how much is left; the stored time left bounds it,
    // should the clock have been set back.
    const int64_t remain = std::min<int64_t>({*end - Now(), *left, RewardTimerMax});
    // With an end 600 seconds ahead and 1800 stored as left, 600 remain. If the clock went back an
    // hour, the end is 4200 seconds ahead and the stored 1800 wins. An end already past gives zero
    // or less: the period ran out while the game was closed.
    if (remain <= 0) {
        ForgetPeriod();
        return;
    }
    // The cast cannot lose anything, since the value is positive and at most RewardTimerMax.
    RewardTimerRemain = static_cast<int32_t>(remain);
    StartCountdown();
}

void RewardVideo::HandleRewardBasedVideoLoaded() {
    Tandor::AddDbgStr("HandleRewardBasedVideoLoaded event received");
    onRewardOk.Invoke();
}

void RewardVideo::HandleRewardBasedVideoFailedToLoad(const std::string& message) {
    Tandor::AddDbgStr("HandleRewardBasedVideoFailedToLoad event received with message: " + message);
}

void RewardVideo::HandleRewardBasedVideoOpened() {
    Tandor::AddDbgStr("HandleRewardBasedVideoOpened event received");
}

void RewardVideo::HandleRewardBasedVideoStarted() {
    Tandor::AddDbgStr("HandleRewardBasedVideoStarted event received");
}

void RewardVideo::HandleRewardBasedVideoRewarded(const Platform::AdReward& reward) {
    Tandor::AddDbgStr(fmt::format("HandleRewardBasedVideoRewarded event received for {} {}",
                                  reward.amount, reward.type));
    // The amount and type the network reports are only logged; whatever they are, the player gets
    // one full period.
    SetRewardData();
}

void RewardVideo::HandleRewardBasedVideoClosed() {
    Tandor::AddDbgStr("HandleRewardBasedVideoClosed event received");
    // Asks for the next video without checking whether the closed one earned a reward.
    RequestRewardBasedVideo();
}

void RewardVideo::HandleRewardBasedVideoLeftApplication() {
    Tandor::AddDbgStr("HandleRewardBasedVideoLeftApplication event received");
}

RewardVideo* RewardVideo::Find() {
    Platform::Node* n = UTool::Find(kNodeName);
    return n != nullptr ? n->GetBehaviour<RewardVideo>() : nullptr;
}

Platform::Node* BuildRewardVideo(Platform::Node& canvas, RewardPrompt prompt) {
    Platform::Node* n = canvas.AddChild(RewardVideo::kNodeName);
    n->SetSize({0, 0});
    n->AddBehaviour<RewardVideo>().prompt = std::move(prompt);
    return n;
}

// ---------------------------------------------------------------- the pages' tie

RewardVideoLink::~RewardVideoLink() {
    // The raw pointer is used only while the reference to its node still holds, so a page may
    // outlive the RewardVideo.
    if (!node_ || video_ == nullptr) return;
    video_->onRewardOk.RemoveListener(ok_);
    video_->onRewarded.RemoveListener(rewarded_);
    video_->onRewardTimer.RemoveListener(timer_);
}

RewardVideo* RewardVideoLink::Connect(std::function<void()> onRewardOk,
                                      std::function<void()> onRewarded,
                                      std::function<void(int32_t)> onRewardTimer) {
    // A second call ignores its handlers and returns the video already connected, or nullptr once
    // its node is gone. A failed search leaves video_ null, so a later call can try again.
    if (video_ != nullptr) return node_ ? video_ : nullptr;
    video_ = RewardVideo::Find();
    if (video_ == nullptr) return nullptr;
    node_ = video_->node().Ref();
    ok_ = video_->onRewardOk.AddListener(std::move(onRewardOk));
    rewarded_ = video_->onRewarded.AddListener(std::move(onRewarded));
    timer_ = video_->onRewardTimer.AddListener(std::move(onRewardTimer));
    return video_;
}

// Works out the four digits one by one: 754 seconds give 1 and 2 for the minutes, 3 and 4 for the
// seconds, so "12:34". From 6000 seconds on the first part takes two digits.
std::string RewardTimeText(int sec) {
    const int d0 = sec / 600;
    const int d1 = sec / 60 - 10 * (sec / 600);
    const int d2 = (sec % 60) / 10;
    const int d3 = (sec % 60) % 10;
    return std::to_string(d0) + std::to_string(d1) + ":" + std::to_string(d2) + std::to_string(d3);
}

void SetPauseBannerTimer(Platform::Text* timer, const std::string& text) {
    if (timer == nullptr) return;
    timer->SetText(text);
    // The button's label sits above the countdown, or in the middle when
    // there is none.
    Platform::Node* parent = timer->node().parent();
    if (Platform::Node* label = parent != nullptr ? parent->Find("Label") : nullptr) {
        // Only the height changes; the label keeps its horizontal place.
        Platform::Vec2 at = label->localPosition();
        at.y = text.empty() ? 0.f : kPauseLabelAbove;
        label->SetLocalPosition(at);
    }
}

void ShowPauseBannerCountdown(Platform::Button* button, Platform::Image* picture,
                              Platform::Text* timer, const RewardVideo* video, int sec) {
    if (sec == 0) {
        SetPauseBannerTimer(timer, "");
        if (button != nullptr) {
            button->node().SetActive(true);
            button->SetInteractable(true);
        }
        return;
    }
    SetPauseBannerTimer(timer, RewardTimeText(sec));
    // The fill is the share of the period already used: 900 of 3600 seconds left fill three
    // quarters of the picture.
    if (picture != nullptr && video != nullptr)
        picture->SetFillAmount(1.f - video->RewardingPeriodRatio());
}
