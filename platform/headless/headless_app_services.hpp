#pragma once
#include <cstdint>
#include <string>

#include "platform/app_services.hpp"

namespace Platform {

// Headless services: fixed answers that tests may change, URLs and quits recorded.
class HeadlessAppServices : public AppServices {
  public:
    std::string systemLanguage = "English";
    std::string operatingSystem = "Linux (headless)";
    std::string deviceId = "headless-device";
    bool networkReachable = false;
    std::string lastOpenedUrl;
    // False: the machine has no handler for links (OpenUrl fails).
    bool urlsOpen = true;
    // The wall clock stands still unless a test moves it.
    int64_t unixSeconds = 1'800'000'000;
    std::string clipboard;
    bool quitRequested = false;
    int targetFrameRate = -1;
    int guidCounter = 0;

    std::string SystemLanguage() override { return systemLanguage; }
    std::string OperatingSystem() override { return operatingSystem; }
    std::string DeviceUniqueId() override { return deviceId; }
    bool NetworkReachable() override { return networkReachable; }
    std::string NewGuid() override;
    bool OpenUrl(const std::string& url) override {
        lastOpenedUrl = url;
        return urlsOpen;
    }
    int64_t UnixSeconds() override { return unixSeconds; }
    bool CopyText(const std::string& text) override {
        clipboard = text;
        return true;
    }
    void Quit() override { quitRequested = true; }
    bool QuitRequested() override { return quitRequested; }
    void SetTargetFrameRate(int fps) override { targetFrameRate = fps; }
    int TargetFrameRate() override { return targetFrameRate; }
};

}  // namespace Platform
