// The table page's advertising policy. The advertising network is not wired
// to this page yet: the hooks keep their places in the flow and do nothing,
// except that the score panel's next button still opens the bulletin.
#include "pages/main/page_main.hpp"
#include "platform/context.hpp"
#include "shell/config.hpp"

void PageMain::InitADBanner() {}

bool PageMain::DisplayInterstitialOrBanner(const std::string& bannername) {
    useBanner() = Config::GetShowBannerStyle() == 0 ? 1 : 0;
    DebugLog("AD useBanner " + std::to_string(useBanner()));
    if (bannername == "score") return useBanner() != 1;
    if (bannername == "main") return useBanner() == 1;
    return false;
}

bool PageMain::NotifyShowBanner() {
    return false;
}

void PageMain::NotifyHideBanner() {}

void PageMain::LoadInterstitialAD(bool /*force*/) {}

void PageMain::ShowInterstitialAD() {
    ShowSummary();
}

void PageMain::CheckShowInterstitialHide() {}
