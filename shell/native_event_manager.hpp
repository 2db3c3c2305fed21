#pragma once
// Hooks a native host may register for its own adverts; empty otherwise.
#include <functional>
#include <string>

class NativeEventManager {
  public:
    static std::function<void()>& CheckAds();
    static std::function<void(const std::string&, bool)>& ToggleAds();

    static void CheckAd();
    static void ShowAd(const std::string& name);
    static void HideAd(const std::string& name);
};
