#pragma once
// What the game asks of the desktop: the system language as the original
// engine named it, the system's description, a device id, a network check,
// GUIDs, opening web and mail links, quitting and the frame rate.
#include <atomic>
#include <string>
#include <string_view>

#include "platform/app_services.hpp"

namespace Platform::Sdl {

class DesktopAppServices : public AppServices {
  public:
    std::string SystemLanguage() override;
    std::string OperatingSystem() override;
    std::string DeviceUniqueId() override;
    bool NetworkReachable() override;
    std::string NewGuid() override;
    // Only http, https and mailto links are opened (by the desktop's
    // handler, never through a shell); anything else is refused and logged.
    bool OpenUrl(const std::string& url) override;
    bool CopyText(const std::string& text) override;
    void Quit() override { quit_ = true; }
    bool QuitRequested() override { return quit_; }
    void SetTargetFrameRate(int fps) override { fps_ = fps; }
    int TargetFrameRate() override { return fps_; }

  private:
    std::atomic<bool> quit_{false};
    int fps_ = -1;
};

// The engine's language name for a locale: ("zh", "TW") -> "ChineseTraditional",
// ("zh", "CN") -> "ChineseSimplified", ("zh", "") -> "Chinese", ("en", …) ->
// "English", ("fr", …) -> "French"; "Unknown" for a language it has no name for.
std::string LanguageName(std::string_view language, std::string_view country);
// A link the game may hand to the desktop.
bool IsOpenableUrl(std::string_view url);

}  // namespace Platform::Sdl
