/*
 * Answers the game's questions about the machine from SDL, POSIX calls and a few small system
 * files. The methods keep no result, so each call asks the system again, and they need no order
 * among themselves. Where one source comes back empty, the language and the device id move on to
 * the next. CopyText alone depends on outside state, since SDL's video must already be running.
 */
#include "platform/sdl/desktop_services.hpp"

#include <SDL.h>
#include <ifaddrs.h>
#include <net/if.h>
#include <sys/socket.h>
#include <sys/utsname.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <random>
#include <sstream>

#include "platform/context.hpp"

namespace Platform::Sdl {

namespace {

// The cast matters: tolower is undefined for negative values, which bytes above 0x7F would be
// where char is signed.
std::string Lower(std::string_view s) {
    std::string out(s);
    for (char& c : out) c = char(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

// A missing or unreadable file gives an empty string, which DeviceUniqueId takes as the sign to
// try its next source.
std::string ReadFirstLine(const char* path) {
    std::ifstream in(path);
    std::string line;
    std::getline(in, line);
    return line;
}

// The value of KEY="..." in /etc/os-release, quotes removed.
std::string OsReleaseValue(const std::string& key) {
    std::ifstream in("/etc/os-release");
    std::string line;
    while (std::getline(in, line)) {
        // The "=" belongs to the prefix so that a key such as VERSION does not match the line
        // VERSION_ID=.
        if (!line.starts_with(key + "=")) continue;
        std::string v = line.substr(key.size() + 1);
        // The size check keeps a value of one lone quote from wrapping size() - 2 round to a huge
        // length.
        if (v.size() >= 2 && (v.front() == '"' || v.front() == '\'')) v = v.substr(1, v.size() - 2);
        return v;
    }
    return {};
}

uint64_t Fnv1a(std::string_view s, uint64_t h) {
    for (unsigned char c : s) {
        h ^= c;
        h *= 1099511628211ull;
    }
    return h;
}

}  // namespace

// Codes are compared in lower case and whole. The country counts only for Chinese, where a script
// tag (Hant, Hans) may stand in its place; ("pt", "BR") is simply "Portuguese".
std::string LanguageName(std::string_view language, std::string_view country) {
    const std::string lang = Lower(language), cc = Lower(country);
    if (lang == "zh") {
        if (cc == "tw" || cc == "hk" || cc == "mo" || cc == "hant") return "ChineseTraditional";
        if (cc == "cn" || cc == "sg" || cc == "hans") return "ChineseSimplified";
        return "Chinese";
    }
    static const std::pair<const char*, const char*> names[] = {
        {"af", "Afrikaans"},     {"ar", "Arabic"},        {"eu", "Basque"},
        {"be", "Belarusian"},    {"bg", "Bulgarian"},     {"ca", "Catalan"},
        {"cs", "Czech"},         {"da", "Danish"},        {"nl", "Dutch"},
        {"en", "English"},       {"et", "Estonian"},      {"fo", "Faroese"},
        {"fi", "Finnish"},       {"fr", "French"},        {"de", "German"},
        {"el", "Greek"},         {"he", "Hebrew"},        {"hu", "Hungarian"},
        {"is", "Icelandic"},     {"id", "Indonesian"},    {"it", "Italian"},
        {"ja", "Japanese"},      {"ko", "Korean"},        {"lv", "Latvian"},
        {"lt", "Lithuanian"},    {"nb", "Norwegian"},     {"nn", "Norwegian"},
        {"no", "Norwegian"},     {"pl", "Polish"},        {"pt", "Portuguese"},
        {"ro", "Romanian"},      {"ru", "Russian"},       {"sh", "SerboCroatian"},
        {"sr", "SerboCroatian"}, {"hr", "SerboCroatian"}, {"sk", "Slovak"},
        {"sl", "Slovenian"},     {"es", "Spanish"},       {"sv", "Swedish"},
        {"th", "Thai"},          {"tr", "Turkish"},       {"uk", "Ukrainian"},
        {"vi", "Vietnamese"},
    };
    for (auto [code, name] : names)
        if (lang == code) return name;
    return "Unknown";
}

bool IsOpenableUrl(std::string_view url) {
    if (url.empty() || url.size() > 2048) return false;
    // Read as unsigned, the bytes of UTF-8 text are 0x80 or more and pass; as signed values they
    // would fall below 0x21 and be refused.
    for (unsigned char c : url)
        if (c < 0x21 || c == 0x7F) return false;  // no spaces or control characters
    const std::string l = Lower(url.substr(0, std::min<size_t>(url.size(), 8)));
    return l.starts_with("https://") || l.starts_with("http://") || l.starts_with("mailto:");
}

std::string DesktopAppServices::SystemLanguage() {
    // Only the first, most preferred locale is read. A language without a name here yields
    // "Unknown", which is not empty, so the environment is not consulted for it.
    if (SDL_Locale* locales = SDL_GetPreferredLocales()) {
        std::string name;
        if (locales[0].language)
            name = LanguageName(locales[0].language, locales[0].country ? locales[0].country : "");
        // The strings inside the list go with it, so the name has to be built before this.
        SDL_free(locales);
        if (!name.empty()) return name;
    }
    // SDL knows nothing: read the POSIX locale ("zh_TW.UTF-8").
    for (const char* var : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* v = std::getenv(var);
        if (!v || !*v || std::string_view(v) == "C" || std::string_view(v) == "POSIX") continue;
        std::string s(v);
        // "zh_TW.UTF-8" is cut to "zh_TW", then split at index 2 into "zh" and "TW". Without a
        // separator, as in "fr", the whole string is the language.
        s = s.substr(0, s.find_first_of(".@"));
        size_t us = s.find_first_of("_-");
        return LanguageName(s.substr(0, us), us == std::string::npos ? "" : s.substr(us + 1));
    }
    return "English";
}

std::string DesktopAppServices::OperatingSystem() {
    // In the original engine's manner: system, release, distribution, word size.
    std::string out;
    struct utsname u {};
    if (uname(&u) == 0)
        out = std::string(u.sysname) + " " + u.release;
    else
        out = SDL_GetPlatform();
    std::string pretty = OsReleaseValue("PRETTY_NAME");
    if (!pretty.empty()) out += " " + pretty;
    // This is the word size of the running program: a 32-bit build on a 64-bit kernel says 32bit.
    out += sizeof(void*) == 8 ? " 64bit" : " 32bit";
    return out;
}

namespace {
std::string DeviceIdFrom(const std::string& seed) {
    // A digest, never the machine id itself.
    char buf[33];
    // Two 64-bit digests of 16 hex digits each, plus the terminator, fill the 33 bytes. Changing a
    // start value or the suffix changes the id of every device.
    std::snprintf(buf, sizeof buf, "%016llx%016llx",
                  static_cast<unsigned long long>(Fnv1a(seed, 14695981039346656037ull)),
                  static_cast<unsigned long long>(Fnv1a(seed + "#tandor", 1469598103934665603ull)));
    return buf;
}
}  // namespace

// The id lasts as long as its source: a system with neither file is known by its host name and
// gets another id when renamed.
std::string DesktopAppServices::DeviceUniqueId() {
    std::string id = ReadFirstLine("/etc/machine-id");
    if (id.empty()) id = ReadFirstLine("/var/lib/dbus/machine-id");
    if (id.empty()) {
        struct utsname u {};
        if (uname(&u) == 0) id = u.nodename;
    }
    return DeviceIdFrom(id);
}

bool DesktopAppServices::NetworkReachable() {
    struct ifaddrs* list = nullptr;
    if (getifaddrs(&list) != 0) return false;
    bool up = false;
    for (struct ifaddrs* i = list; i && !up; i = i->ifa_next) {
        if (!i->ifa_addr || (i->ifa_flags & IFF_LOOPBACK)) continue;
        const bool running = (i->ifa_flags & IFF_UP) && (i->ifa_flags & IFF_RUNNING);
        // Entries of other families, such as Linux's link-level ones, do not count, so an
        // interface needs an IP address as well as a link. Nothing is sent, so this does not show
        // that the internet answers.
        const int family = i->ifa_addr->sa_family;
        up = running && (family == AF_INET || family == AF_INET6);
    }
    freeifaddrs(list);
    return up;
}

std::string DesktopAppServices::NewGuid() {
    // A version 4 GUID from the system's entropy: the game's seeded
    // generator must not be drawn from here.
    std::random_device rd;
    uint8_t b[16];
    for (int i = 0; i < 16; i += 4) {
        uint32_t v = rd();
        for (int k = 0; k < 4; ++k) b[i + k] = uint8_t(v >> (8 * k));
    }
    // These two lines set the version and variant bits that mark a random GUID: 0xAB in byte 6
    // becomes 0x4B, and 0xFF in byte 8 becomes 0xBF.
    b[6] = uint8_t((b[6] & 0x0F) | 0x40);
    b[8] = uint8_t((b[8] & 0x3F) | 0x80);
    char buf[37];
    std::snprintf(buf, sizeof buf,
                  "%02x%02x%02x%02x-%02x%02x-%02x%02x-%02x%02x-%02x%02x%02x%02x%02x%02x", b[0],
                  b[1], b[2], b[3], b[4], b[5], b[6], b[7], b[8], b[9], b[10], b[11], b[12], b[13],
                  b[14], b[15]);
    return buf;
}

bool DesktopAppServices::OpenUrl(const std::string& url) {
    if (!IsOpenableUrl(url)) {
        Log("OpenUrl refused: not a web or mail link");
        return false;
    }
    if (SDL_OpenURL(url.c_str()) != 0) {
        Log(std::string("OpenUrl failed: ") + SDL_GetError());
        return false;
    }
    return true;
}

bool DesktopAppServices::CopyText(const std::string& text) {
    // The clipboard needs SDL's video; without a window there is none.
    if (SDL_WasInit(SDL_INIT_VIDEO) == 0) return false;
    return SDL_SetClipboardText(text.c_str()) == 0;
}

}  // namespace Platform::Sdl
