/*
 * Stands in for an ad network by logging each request as a line of text and keeping the ads' state
 * in plain flags. A load with autoLoad on posts its answer to the current context's engine, and
 * that answer goes through the same FireLoaded or FireFailed a test can call directly. The ads
 * hold a reference to the network, for its log and switches, so it must outlive them.
 */
#include "platform/headless/fake_ads.hpp"

#include "platform/context.hpp"
#include "platform/engine.hpp"

namespace Platform {

FakeBanner::FakeBanner(FakeAdNetwork& net, std::string unit, AdPosition pos)
    : BannerAd(std::move(unit), pos), net_(net) {}

void FakeBanner::LoadAd() {
    net_.calls.push_back("Banner.LoadAd " + unitId());
    if (destroyed || !net_.autoLoad) return;
    // The outcome is chosen when the load is asked for: changing fillRate or failMessage
    // afterwards does not alter an answer already posted, since the message is copied into the
    // task.
    if (net_.fillRate)
        net_.Later([this] { FireLoaded(); });
    else
        net_.Later([this, m = net_.failMessage] { FireFailed(m); });
}
void FakeBanner::Show() {
    net_.calls.push_back("Banner.Show " + unitId());
    if (!destroyed) visible = true;
}
void FakeBanner::Hide() {
    net_.calls.push_back("Banner.Hide " + unitId());
    visible = false;
}
void FakeBanner::Destroy() {
    net_.calls.push_back("Banner.Destroy " + unitId());
    destroyed = true;
    visible = false;
}
void FakeBanner::FireLoaded() {
    // Destroy may come between the load and its posted answer; the answer is then dropped without
    // an event.
    if (destroyed) return;
    loaded = true;
    // A banner appears as soon as it loads, with no Show call, even if Hide came before the
    // answer.
    visible = true;
    onAdLoaded.Invoke();
}
void FakeBanner::FireFailed(const std::string& message) {
    if (destroyed) return;
    onAdFailedToLoad.Invoke(message);
}

FakeInterstitial::FakeInterstitial(FakeAdNetwork& net, std::string unit)
    : InterstitialAd(std::move(unit)), net_(net) {}

void FakeInterstitial::LoadAd() {
    net_.calls.push_back("Interstitial.LoadAd " + unitId());
    if (destroyed || !net_.autoLoad) return;
    if (net_.fillRate)
        net_.Later([this] { FireLoaded(); });
    else
        net_.Later([this, m = net_.failMessage] { FireFailed(m); });
}
void FakeInterstitial::Show() {
    net_.calls.push_back("Interstitial.Show " + unitId());
    // A refused Show is still in the log; shows counts just those that opened.
    if (destroyed || !loaded) return;
    ++shows;
    showing = true;
    onAdOpening.Invoke();
}
void FakeInterstitial::Destroy() {
    net_.calls.push_back("Interstitial.Destroy " + unitId());
    destroyed = true;
}
void FakeInterstitial::FireLoaded() {
    if (destroyed) return;
    loaded = true;
    onAdLoaded.Invoke();
}
void FakeInterstitial::FireFailed(const std::string& message) {
    if (destroyed) return;
    onAdFailedToLoad.Invoke(message);
}
void FakeInterstitial::FireClosed() {
    if (!showing) return;
    showing = false;
    loaded = false;  // an interstitial is shown once
    onAdClosed.Invoke();
}

void FakeRewardedVideo::LoadAd(const std::string& unitId) {
    net_.calls.push_back("Rewarded.LoadAd " + unitId);
    lastUnit = unitId;
    if (!net_.autoLoad) return;
    if (net_.fillRate)
        net_.Later([this] { FireLoaded(); });
    else
        net_.Later([this, m = net_.failMessage] { FireFailed(m); });
}
// Plays the whole sequence inside this one call. Because loaded is cleared before the first event,
// a handler that calls Show again is refused until another load has answered.
void FakeRewardedVideo::Show() {
    net_.calls.push_back("Rewarded.Show");
    if (!loaded) return;
    ++shows;
    loaded = false;
    onAdOpening.Invoke();
    onAdStarted.Invoke();
    if (net_.rewardOnShow) onAdRewarded.Invoke(net_.reward);
    onAdClosed.Invoke();
}
void FakeRewardedVideo::FireLoaded() {
    loaded = true;
    onAdLoaded.Invoke();
}
void FakeRewardedVideo::FireFailed(const std::string& message) {
    onAdFailedToLoad.Invoke(message);
}

FakeAdNetwork::FakeAdNetwork() : rewarded(*this) {}

void FakeAdNetwork::Initialize(const std::string& id) {
    calls.push_back("Initialize " + id);
    appId = id;
}

std::shared_ptr<BannerAd> FakeAdNetwork::CreateBanner(const std::string& unitId, AdPosition pos) {
    calls.push_back("Banner.Create " + unitId);
    auto b = std::make_shared<FakeBanner>(*this, unitId, pos);
    // The list shares ownership, so the raw this in a posted answer stays valid after the caller
    // drops its pointer.
    banners.push_back(b);
    return b;
}

std::shared_ptr<InterstitialAd> FakeAdNetwork::CreateInterstitial(const std::string& unitId) {
    calls.push_back("Interstitial.Create " + unitId);
    auto i = std::make_shared<FakeInterstitial>(*this, unitId);
    interstitials.push_back(i);
    return i;
}

int FakeAdNetwork::Count(const std::string& prefix) const {
    int n = 0;
    // rfind from position 0 matches at the start only: "Banner.Load" counts "Banner.LoadAd x".
    for (const auto& c : calls) n += c.rfind(prefix, 0) == 0 ? 1 : 0;
    return n;
}

void FakeAdNetwork::Later(std::function<void()> fn) {
    Context::Current().engine().Post(std::move(fn));
}

}  // namespace Platform
