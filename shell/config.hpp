#pragma once
// Fixed parameters of the game and the player's settings. Settings are not
// cached: every read goes to the store, every write is saved at once.
#include <array>
#include <optional>
#include <string>

#include "core/session_line.hpp"

class Config {
  public:
    static constexpr int LogDataVer = Bridge::Base::kSessionLineVersion;
    static constexpr int SessionBoard = 4;
    static constexpr std::array<const char*, 3> g_supportlangs{"enus", "zhtw", "zhcn"};
    static constexpr std::array<const char*, 3> g_supportsysla{"English", "ChineseTraditional",
                                                               "ChineseSimplified"};

    // Development flag: off at start, never stored.
    static bool& IsDevelopmentBuild();

    static int GetSessionBoard() { return SessionBoard; }

    static int GetSortOrder();
    static void SetSortOrder(int v);

    static std::string GetLanguage();
    static void SetLanguage(const std::string& v);
    static std::string GetLanguageUsed(bool returnid);
    static int GetLanguageUsedIdx();
    static std::array<std::string, 3> GetSupportedLanguage();
    static std::array<std::string, 3> GetSupportedLanguageCode();

    // With a letter: whether that tip is still to show; with none: whether tips are on.
    static bool GetNoviceTip(const std::optional<std::string>& place = std::nullopt);
    static void SetNoviceTip(const std::string& v);
    static void DelNoviceTip(const std::string& tip);
    static std::string GetTipEnableStr() { return "BEP"; }

    // The four-colour deck (spades black, hearts red, diamonds blue, clubs
    // green): off unless the player turns it on.
    static bool GetFourColourDeck();
    static void SetFourColourDeck(bool on);

    static int GetSpeedVal();
    static void SetSpeedVal(int v);

    static bool GetSoundOnOff();
    static void SetSound(bool on);
    static bool GetMusicOnOff();
    static void SetMusic(bool on);

    // The table's hint button (shown unless turned off) and the player's
    // take-backs (allowed unless turned off).
    static bool GetShowHint();
    static void SetShowHint(bool on);
    static bool GetTakeBack();
    static void SetTakeBack(bool on);

    static int GetDealType();
    static void SetDealType(int v);
    static int GetManualSeed();
    static void SetManualSeed(int v);

    static int GetShowBannerStyle();
    static void SetShowBannerStyle(int v);

    static int GetAdRewardCount();
    static bool DecReward();

    // The id of this installation (UTool::GetUniqueID): the device's, or in
    // development mode one made for the run.
    static std::string GetUUID();

    static bool IsSupportInterstitial();
    static void SetSupportInterstitial(bool v);
};
