/*
 * Gives typed access to the player's settings, each kept under its own text key through
 * UTool::GameData, with the default passed at the read. Two flags live instead in a ConfigState
 * held by the current Shell::Game and are not written to the store. The language getters build on
 * each other: the stored choice, then the name in use, then its index.
 */
#include "shell/config.hpp"

#include "platform/context.hpp"
#include "shell/game.hpp"
#include "shell/game_data.hpp"
#include "shell/utool.hpp"

namespace {
struct ConfigState {
    bool isDevelopmentBuild = false;
    bool bSupportInterstitial = true;
};
ConfigState& State() {
    return Shell::Game::Current().State<ConfigState>();
}

using UTool::GameData::Read;
using UTool::GameData::ReadInt;
using UTool::GameData::Write;
}  // namespace

bool& Config::IsDevelopmentBuild() {
    return State().isDevelopmentBuild;
}

int Config::GetSortOrder() {
    return ReadInt("CardSort", 0);
}
void Config::SetSortOrder(int v) {
    Write("CardSort", v);
}

std::string Config::GetLanguage() {
    return Read("Language", "Auto");
}
void Config::SetLanguage(const std::string& v) {
    Write("Language", v);
}

// A stored Auto is resolved from the system language on every call: plain Chinese becomes
// ChineseTraditional, and a language outside the list English. With returnid the name is swapped
// for the code at the same index, ChineseTraditional giving zhtw; a name outside the list comes
// back as it is.
std::string Config::GetLanguageUsed(bool returnid) {
    std::string name = GetLanguage();
    if (name == "Auto") {
        std::string sys = Platform::Context::Current().app().SystemLanguage();
        if (sys == "Chinese")
            name = "ChineseTraditional";
        else if (sys == "ChineseTraditional" || sys == "ChineseSimplified")
            name = sys;
        else
            name = "English";
    }
    if (!returnid) return name;
    for (size_t i = 0; i < g_supportsysla.size(); ++i) {
        if (name == g_supportsysla[i]) return g_supportlangs[i];
    }
    return name;
}

int Config::GetLanguageUsedIdx() {
    std::string name = GetLanguageUsed(false);
    for (size_t i = 0; i < g_supportsysla.size(); ++i) {
        if (name == g_supportsysla[i]) return static_cast<int>(i);
    }
    // An unlisted name falls back to index 0, English.
    return 0;
}

std::array<std::string, 3> Config::GetSupportedLanguage() {
    return {g_supportsysla[0], g_supportsysla[1], g_supportsysla[2]};
}

std::array<std::string, 3> Config::GetSupportedLanguageCode() {
    return {g_supportlangs[0], g_supportlangs[1], g_supportlangs[2]};
}

bool Config::GetNoviceTip(const std::optional<std::string>& place) {
    std::string tips = Read("NoviceTip", "BEP");
    if (!place) return !tips.empty() && tips != "0";
    return tips.find(*place) != std::string::npos;
}

void Config::SetNoviceTip(const std::string& v) {
    Write("NoviceTip", v);
}

void Config::DelNoviceTip(const std::string& tip) {
    std::string tips = Read("NoviceTip", "BEP");
    // An empty tip has to leave here: the loop below would match it without moving on and never
    // end.
    if (tip.empty() || tips.find(tip) == std::string::npos) return;
    std::string out;
    for (size_t i = 0; i < tips.size();) {
        // Every occurrence goes: taking E out of BEP leaves BP.
        if (tips.compare(i, tip.size(), tip) == 0) {
            i += tip.size();
        } else {
            out += tips[i++];
        }
    }
    Write("NoviceTip", out);
}

// Stored as "1" or "0"; anything else is the standard deck.
bool Config::GetFourColourDeck() {
    return Read("FourColourDeck", "0") == "1";
}
void Config::SetFourColourDeck(bool on) {
    Write("FourColourDeck", on ? "1" : "0");
}

int Config::GetSpeedVal() {
    return ReadInt("Speed", 1);
}
void Config::SetSpeedVal(int v) {
    Write("Speed", v);
}

bool Config::GetSoundOnOff() {
    return Read("Sound", "enable") == "enable";
}
void Config::SetSound(bool on) {
    Write("Sound", on ? "enable" : "disable");
}
bool Config::GetMusicOnOff() {
    return Read("Music", "enable") == "enable";
}
void Config::SetMusic(bool on) {
    Write("Music", on ? "enable" : "disable");
}

// Only disable turns this off, whereas sound and music are on only for enable, so an unknown
// stored text shows the hint but mutes the sound.
bool Config::GetShowHint() {
    return Read("Hint", "enable") != "disable";
}
void Config::SetShowHint(bool on) {
    Write("Hint", on ? "enable" : "disable");
}
bool Config::GetTakeBack() {
    return Read("TakeBack", "enable") != "disable";
}
void Config::SetTakeBack(bool on) {
    Write("TakeBack", on ? "enable" : "disable");
}

int Config::GetDealType() {
    // The key differs from the method's name; changing it would lose the value players have
    // stored.
    return ReadInt("SeedType", 0);
}
void Config::SetDealType(int v) {
    Write("SeedType", v);
}
int Config::GetManualSeed() {
    return ReadInt("BoardSeed", 1);
}
void Config::SetManualSeed(int v) {
    Write("BoardSeed", v);
}

int Config::GetShowBannerStyle() {
    // Without interstitial support the stored style is hidden, not overwritten, and returns with
    // the support.
    if (!State().bSupportInterstitial) return 0;
    return ReadInt("ShowBanner", 1);
}
void Config::SetShowBannerStyle(int v) {
    Write("ShowBanner", v);
}

int Config::GetAdRewardCount() {
    return ReadInt("adrewards", 0);
}

bool Config::DecReward() {
    int n = GetAdRewardCount();
    // Spending stops at zero: a count of 1 becomes 0, and the next call returns false without
    // writing.
    if (n <= 0) return false;
    Write("adrewards", n - 1);
    return true;
}

std::string Config::GetUUID() {
    return UTool::GetUniqueID();
}

bool Config::IsSupportInterstitial() {
    return State().bSupportInterstitial;
}
void Config::SetSupportInterstitial(bool v) {
    State().bSupportInterstitial = v;
}
