#pragma once
// The advertising account's identifiers: settings of the build (CMake cache
// variables TANDOR_AD_*). Development mode uses the network's published test
// identifiers instead (Platform::AdTestIds).

#ifndef TANDOR_AD_APP_ID
#define TANDOR_AD_APP_ID "tandor-house~app"
#endif
#ifndef TANDOR_AD_BANNER_ID
#define TANDOR_AD_BANNER_ID "tandor-house/banner"
#endif
#ifndef TANDOR_AD_INTERSTITIAL_ID
#define TANDOR_AD_INTERSTITIAL_ID "tandor-house/interstitial"
#endif
#ifndef TANDOR_AD_REWARDED_ID
#define TANDOR_AD_REWARDED_ID "tandor-house/rewarded"
#endif

struct AdIds {
    static constexpr const char* kAppId = TANDOR_AD_APP_ID;
    static constexpr const char* kBanner = TANDOR_AD_BANNER_ID;
    static constexpr const char* kInterstitial = TANDOR_AD_INTERSTITIAL_ID;
    static constexpr const char* kRewardedVideo = TANDOR_AD_REWARDED_ID;
};
