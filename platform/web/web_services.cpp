/*
 * Carries the engine's service interfaces over to the page through the Js bridge. Preferences
 * become tagged strings in the browser's store, sounds are synthesized and uploaded before they
 * are played, and text comes from files under /assets. Strings the page allocates pass through
 * Take, which copies and frees them. The device id ties two services together: it is made by
 * NewGuid and kept in the current context's Prefs, so those must be set up first.
 */
#include "platform/web/web_services.hpp"

#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>

#include "platform/art/artwork.hpp"
#include "platform/art/audio_synth.hpp"
#include "platform/context.hpp"
#include "platform/scene.hpp"
#include "platform/web/js_bridge.hpp"

namespace Platform::Web {

namespace {

// Keeps these keys apart from others in the same store and lets DeleteAll remove just them.
constexpr const char* kPrefix = "tandor/";

// A malloc'd string from the page, taken over.
std::optional<std::string> Take(char* p) {
    // Null means the page had no value. The pointer is freed here, so a caller must not use it
    // afterwards.
    if (!p) return std::nullopt;
    std::string s(p);
    std::free(p);
    return s;
}

class LocalStoragePrefs : public Prefs {
  public:
    // True for a value of either kind, so a key can exist while GetInt or GetString reads it as
    // absent.
    bool HasKey(const std::string& key) override { return Raw(key).has_value(); }

    std::optional<std::string> GetString(const std::string& key) override {
        auto v = Raw(key);
        if (!v || !v->starts_with("s:")) return std::nullopt;
        return v->substr(2);
    }

    std::optional<int> GetInt(const std::string& key) override {
        auto v = Raw(key);
        if (!v || !v->starts_with("i:")) return std::nullopt;
        int n = 0;
        const char* b = v->data() + 2;
        const char* e = v->data() + v->size();
        auto [end, ec] = std::from_chars(b, e, n);
        // The whole rest must be one integer in range: "i:12x", a bare "i:" and a number too large
        // for int all read as absent.
        if (ec != std::errc() || end != e || b == e) {
            Log("Store: \"" + key + "\" holds no integer; read as absent");
            return std::nullopt;
        }
        return n;
    }

    void SetString(const std::string& key, const std::string& value) override {
        Write(key, "s:" + value);
    }
    void SetInt(const std::string& key, int value) override {
        Write(key, "i:" + std::to_string(value));
    }
    void DeleteKey(const std::string& key) override { Js::StoreRemove((kPrefix + key).c_str()); }
    void DeleteAll() override { Js::StoreRemovePrefix(kPrefix); }
    void Save() override {}  // every write is in the browser already

  private:
    std::optional<std::string> Raw(const std::string& key) {
        return Take(Js::StoreGet((kPrefix + key).c_str()));
    }
    void Write(const std::string& key, const std::string& value) {
        if (Js::StoreSet((kPrefix + key).c_str(), value.c_str())) {
            // A success ends the run, so a later failure is logged again.
            failing_ = false;
            return;
        }
        // Said once per run of failures, not once per write.
        if (!failing_)
            Log("Store: the browser refused to save \"" + key + "\"; the game is not being saved");
        failing_ = true;
    }
    bool failing_ = false;
};

}  // namespace

std::unique_ptr<Prefs> MakeLocalStoragePrefs() {
    return std::make_unique<LocalStoragePrefs>();
}

std::string WebResources::LoadSprite(const std::string& name) {
    // The name itself serves as the sprite handle; no pixels are made until the painter first
    // draws it.
    if (Art::Artwork::Knows(name)) return name;
    if (missingLogged_.insert(name).second) Log("Resources: no sprite \"" + name + "\"");
    return {};
}

std::optional<std::string> WebResources::LoadText(const std::string& name) {
    // The name becomes part of a file path, so it is checked before the path is built.
    if (!IsSafeResourceName(name)) {
        Log("Resources: unsafe asset name \"" + name + "\" refused");
        return std::nullopt;
    }
    std::ifstream in("/assets/" + name + ".txt", std::ios::binary);
    if (!in) {
        Log("Resources: no text asset \"" + name + "\"");
        return std::nullopt;
    }
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// Makes sure the page holds the clip and tells whether it can be played. Synthesis is the costly
// step, so it comes after the checks that can make it needless.
bool WebAudio::Ensure(const std::string& clip) {
    if (clip.empty()) return false;
    if (Js::HasClip(clip.c_str())) return true;
    if (Js::AudioRate() <= 0) return false;  // no audio in this browser
    constexpr int kRate = 24000;
    Art::PcmClip pcm = Art::Synth::Make(clip, kRate);
    if (pcm.samples.empty()) return false;
    Js::UploadClip(clip.c_str(), pcm.samples.data(), int(pcm.Frames()), pcm.rate);
    return true;
}

bool WebAudio::WarmNext() {
    const auto& names = Art::Synth::ClipNames();
    if (warmed_ >= names.size()) return false;
    // The result is ignored and the index moves on, so a clip that cannot be made does not block
    // the others.
    Ensure(names[warmed_++]);
    return warmed_ < names.size();
}

void WebAudio::Play(const AudioSource& src) {
    // Numbers in JavaScript are doubles, which hold whole numbers exactly up to 2^53.
    if (Ensure(src.clip()))
        Js::PlayClip(double(src.id()), src.clip().c_str(), src.loop, src.volume);
}

void WebAudio::PlayOneShot(const AudioSource& src, const std::string& clip) {
    // A one-off has no handle of its own: id 0 is never stopped.
    if (Ensure(clip)) Js::PlayClip(0, clip.c_str(), false, src.volume);
}

void WebAudio::Stop(const AudioSource& src) {
    Js::StopSource(double(src.id()));
}
bool WebAudio::IsPlaying(const AudioSource& src) {
    return Js::SourcePlaying(double(src.id()));
}
void WebAudio::Release(const AudioSource& src) {
    // Called from the source's destructor: its id is its address, and a new source there must not
    // inherit a sound still playing.
    Js::StopSource(double(src.id()));
}

std::string LanguageFromTag(std::string_view tag) {
    std::string t;
    // One spelling for the tests below: "zh_TW" becomes "zh-tw".
    for (char c : tag) t += char(c == '_' ? '-' : std::tolower(static_cast<unsigned char>(c)));
    if (!t.starts_with("zh")) return t.starts_with("ja") ? "Japanese" : "English";
    // Script or region decides: "zh-Hant" and "zh-HK" are traditional, while a bare "zh" or
    // "zh-CN" falls through to simplified.
    if (t.find("hant") != std::string::npos || t.starts_with("zh-tw") || t.starts_with("zh-hk") ||
        t.starts_with("zh-mo"))
        return "ChineseTraditional";
    return "ChineseSimplified";
}

std::string WebAppServices::SystemLanguage() {
    return LanguageFromTag(Take(Js::BrowserLanguage()).value_or(""));
}

std::string WebAppServices::OperatingSystem() {
    return "Web browser (" + Take(Js::UserAgent()).value_or("unknown") + ")";
}

std::string WebAppServices::DeviceUniqueId() {
    Prefs& p = Context::Current().prefs();
    const std::string key = "web.deviceId";
    // An empty stored id counts as none and is replaced.
    if (auto id = p.GetString(key); id && !id->empty()) return *id;
    std::string id = NewGuid();
    p.SetString(key, id);
    return id;
}

void WebAppServices::Quit() {
    Log("Quit: the page stays open; the browser closes it");
}

bool WebAppServices::NetworkReachable() {
    return Js::Online();
}

std::string WebAppServices::NewGuid() {
    uint8_t b[16];
    Js::RandomBytes(b, 16);
    // The top four bits of byte 6 carry the version and the top two of byte 8 the variant: 0xAB
    // becomes 0x4B, 0xFF becomes 0xBF.
    b[6] = uint8_t((b[6] & 0x0F) | 0x40);  // version 4
    b[8] = uint8_t((b[8] & 0x3F) | 0x80);
    // 32 hex digits, four hyphens and the closing zero.
    char out[37];
    std::snprintf(out, sizeof out,
                  "%02x%02x%02x%02x-%02x%02x-%02x%02x-%02x%02x-%02x%02x%02x%02x%02x%02x", b[0],
                  b[1], b[2], b[3], b[4], b[5], b[6], b[7], b[8], b[9], b[10], b[11], b[12], b[13],
                  b[14], b[15]);
    return out;
}

bool WebAppServices::OpenUrl(const std::string& url) {
    // The comparison is case-sensitive, and an address with another scheme or none is logged and
    // not opened.
    if (!(url.starts_with("https://") || url.starts_with("http://") ||
          url.starts_with("mailto:"))) {
        Log("OpenUrl: refused \"" + url + "\"");
        return false;
    }
    Js::OpenUrl(url.c_str());
    return true;
}

Art::Mask WebGlyphs::RenderMask(std::string_view utf8, int px, Art::FontStyle style,
                                Art::FontFamily family) {
    Art::Mask m;
    if (utf8.empty() || px <= 0) return m;
    int w = 0, h = 0;
    uint8_t* a = Js::GlyphMask(std::string(utf8).c_str(), px, int(style), int(family), &w, &h);
    if (!a) return m;
    m.w = w;
    m.h = h;
    // The page's buffer must hold w * h bytes of coverage, scaled here from 0..255 to 0..1, and is
    // freed once copied.
    m.a.resize(size_t(w) * size_t(h));
    for (size_t i = 0; i < m.a.size(); ++i) m.a[i] = a[i] / 255.f;
    std::free(a);
    return m;
}

}  // namespace Platform::Web
