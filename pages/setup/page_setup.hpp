#pragma once
// The setup page: the player's settings, each written at once through
// Config and redrawn from it (the manual seed alone is written on the way
// home), the reset of all records and saved boards, the way to the help and
// about pages, and the hidden switch that turns on the development flag.
#include <array>
#include <cstdint>
#include <optional>
#include <string>

#include "pages/page_keys.hpp"
#include "pages/reward_button.hpp"
#include "platform/scene.hpp"
#include "shell/poor_mvc.hpp"

class PageSetup : public Platform::Behaviour, public IListener {
  public:
    // The language options and the setting value each one stands for.
    static constexpr std::array<const char*, 4> objLang{"txtAuto", "txtEng", "txtCht", "txtChs"};
    static constexpr std::array<const char*, 4> langs{"Auto", "English", "ChineseTraditional",
                                                      "ChineseSimplified"};

    // The hidden development sequence: taps on the card-order and dealing
    // options. The order options report 0 (diamonds first) and 1 (clubs
    // first), the dealing options 2 (random) and 3 (by deal number). Six taps
    // in a row: clubs first, diamonds first, clubs first, diamonds first,
    // random, random. It ends on the default card order and random deals, the
    // settings most players keep.
    enum SecretTap : int32_t {
        TAP_SORT_DCHS = 0,
        TAP_SORT_CDHS = 1,
        TAP_DEAL_RANDOM = 2,
        TAP_DEAL_MANUAL = 3
    };
    static constexpr std::array<int32_t, 6> kSecretSequence{TAP_SORT_CDHS,   TAP_SORT_DCHS,
                                                            TAP_SORT_CDHS,   TAP_SORT_DCHS,
                                                            TAP_DEAL_RANDOM, TAP_DEAL_RANDOM};

    bool bAskReset = false;
    int32_t curdbgidx = -1;

    void Awake() override;
    void Update(float dt) override;

    void PageActive();
    void InitSetup();

    void SetLang();
    void OnSetLang(int langidx);
    void SetSortType();
    void OnSetSort(int type);
    // The four-colour deck: its check, and the switch that repaints every
    // card face and suit icon of the pages at once.
    void SetFourColour();
    void OnSetFourColour(bool on);
    void SetTip();
    void OnSetTip(bool bEn);
    void SetSpeed();
    void OnSetSpeed();
    void SetShuffle();
    void onDealType(int type);
    void SetShowBanner();
    void onShowBanner(int type);
    // The table's hint button and take-backs, one tick each.
    void SetTableAids();
    void OnSetHint(bool on);
    void OnSetTakeBack(bool on);
    void SetSoundIcon();
    void onToggleSound();
    void SetMusicIcon();
    void onToggleMusic();

    void onReset();
    void ResetData();
    void afterKillIDStatus();

    void onHelp();
    void onAbout();
    void onHome();

    void OnSecret(int idx);
    void OnNotification(const Platform::MessageArg& retobj) override;

    // The pause-banner button: shown while a rewarded video can be offered,
    // counting down the rewarding period.
    void InitRewardVideoObj();
    void OnRewardAvailable();
    void OnRewardVideoViewed();
    void OnRewardTimer(int sec);
    void OnPauseBanner();

    // The manual seed a text of the seed field stands for: at most 10
    // characters, an optional minus sign and decimal digits, within the
    // 32-bit signed range. Anything else has none.
    static std::optional<int32_t> ParseSeed(const std::string& text);

  private:
    PageKeys::ShownFrame shown_;
    Platform::Node* Find(const std::string& path) const;
    void ShowCheck(const std::string& optionPath, bool on) const;
    Platform::InputField* SeedField() const;
    // An invalid text in the seed field is logged and replaced by the stored seed.
    void RejectSeedText(const std::string& text);
    RewardButton reward_;
};
