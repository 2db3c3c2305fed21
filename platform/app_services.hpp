#pragma once
// What the game asks of the operating system and the application around it.
#include <chrono>
#include <cstdint>
#include <memory>
#include <string>

namespace Platform {

class AppServices {
  public:
    virtual ~AppServices() = default;
    // System language as the original engine named it: "English", "Chinese",
    // "ChineseTraditional", "ChineseSimplified", "Japanese", ...
    virtual std::string SystemLanguage() = 0;
    virtual std::string OperatingSystem() = 0;
    virtual std::string DeviceUniqueId() = 0;
    virtual bool NetworkReachable() = 0;
    virtual std::string NewGuid() = 0;
    // Opens a URL with the desktop's handler; never through a shell.
    virtual bool OpenUrl(const std::string& url) = 0;
    // The wall clock, in seconds since 1970 (the player may set it back).
    virtual int64_t UnixSeconds() {
        return std::chrono::duration_cast<std::chrono::seconds>(
                   std::chrono::system_clock::now().time_since_epoch())
            .count();
    }
    // Puts a text on the desktop's clipboard; false where there is none.
    virtual bool CopyText(const std::string& /*text*/) { return false; }
    virtual void Quit() = 0;
    virtual bool QuitRequested() = 0;
    virtual void SetTargetFrameRate(int fps) = 0;
    virtual int TargetFrameRate() = 0;
};

}  // namespace Platform
