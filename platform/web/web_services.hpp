#pragma once
// The browser's services behind the engine's interfaces: the store in the
// page's local storage, sprites from our own artwork, text assets packed
// into the module, sound through Web Audio, the page's language and links.
#include <map>
#include <memory>
#include <set>
#include <string>

#include "platform/app_services.hpp"
#include "platform/art/glyphs.hpp"
#include "platform/audio.hpp"
#include "platform/prefs.hpp"
#include "platform/resources.hpp"

namespace Platform::Web {

// Every key lives in local storage as "tandor/" + key, its value tagged by
// kind ("s:" text, "i:" integer), so a string and an integer of the same
// key never mix. Each write goes to the browser at once: a reload or a
// closed tab loses nothing.
std::unique_ptr<Prefs> MakeLocalStoragePrefs();

class WebResources : public Resources {
  public:
    std::string LoadSprite(const std::string& name) override;
    // From the assets packed into the module ("/assets/<name>.txt").
    std::optional<std::string> LoadText(const std::string& name) override;

  private:
    std::set<std::string> missingLogged_;
};

// Clips are synthesized ahead in idle time or when first played, at a
// modest rate the browser resamples (a clip is made in a fraction of the
// time, which matters to the music's long loop on a phone). The
// browser holds sound back until the player first taps or presses a key:
// a looping source started before then (the music) begins at that moment,
// one-off effects before it are dropped.
class WebAudio : public AudioDevice {
  public:
    void Play(const AudioSource& src) override;
    void PlayOneShot(const AudioSource& src, const std::string& clip) override;
    void Stop(const AudioSource& src) override;
    bool IsPlaying(const AudioSource& src) override;
    void Release(const AudioSource& src) override;

    // Synthesizes one clip not made yet, so idle time gets the sounds ready
    // before they are first played. False once all are made.
    bool WarmNext();

  private:
    bool Ensure(const std::string& clip);
    size_t warmed_ = 0;
};

class WebAppServices : public AppServices {
  public:
    // "English", "ChineseTraditional" or "ChineseSimplified", from the
    // browser's first language.
    std::string SystemLanguage() override;
    std::string OperatingSystem() override;
    // A random id made once and kept in the store.
    std::string DeviceUniqueId() override;
    bool NetworkReachable() override;
    std::string NewGuid() override;
    // Only http(s) and mailto addresses, in a new tab without a link back.
    bool OpenUrl(const std::string& url) override;
    // A page cannot close its tab, and a stopped page would only look
    // broken: leaving is the browser's own back or close.
    void Quit() override;
    bool QuitRequested() override { return false; }
    void SetTargetFrameRate(int fps) override { fps_ = fps; }
    int TargetFrameRate() override { return fps_; }

  private:
    int fps_ = -1;
};

// The artwork's letters through the browser's canvas fonts.
class WebGlyphs : public Art::Glyphs {
  public:
    Art::Mask RenderMask(std::string_view utf8, int px, Art::FontStyle style,
                         Art::FontFamily family) override;
};

// The browser's first language as the engine names system languages.
std::string LanguageFromTag(std::string_view tag);

}  // namespace Platform::Web
