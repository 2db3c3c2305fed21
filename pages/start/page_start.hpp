#pragma once
// The start page: the first screen and the hub of the game. It owns the
// selected level that every other page works on, offers the saved board of
// that level for continuation, and hands over to the table page, the setup
// page and the score bulletin.
#include <array>
#include <cstdint>
#include <string>

#include "pages/reward_button.hpp"
#include "platform/scene.hpp"

class PageStart : public Platform::Behaviour {
  public:
    enum SOUND_TYPE : int32_t { SOUND_LVL = 0, SOUND_START = 1, SOUND_END = 2 };

    // The clips the page plays, by SOUND_TYPE.
    static constexpr std::array<const char*, SOUND_END> kEffSounds{"Sounds/level", "Sounds/start"};

    explicit PageStart(bool isDebug = false) : IsDebug(isDebug) {}

    // The selected level (-1 before any selection) and the debug switch that
    // lets DebugLog lines through; both live with the rules model.
    static int32_t& lvlSelect();
    static bool& DebugBuild();
    static int32_t GetLevelSelect() { return lvlSelect(); }

    bool IsDebug = false;
    Platform::Node* pageStart = nullptr;
    Platform::Node* pageHelp = nullptr;
    Platform::Node* pageMain = nullptr;
    Platform::Node* pageBulletin = nullptr;
    Platform::Node* pageSetup = nullptr;
    Platform::Text* txtDevelopment = nullptr;
    std::array<Platform::Toggle*, 3> lvl{};
    Platform::Toggle* continueToggle = nullptr;
    Platform::Animator* logoAnimator = nullptr;
    std::array<std::string, SOUND_END> effSounds{kEffSounds[0], kEffSounds[1]};
    bool isPageActive = true;
    bool Quiting = false;
    float effect_duration = 0;

    void Awake() override;
    void Update(float dt) override;
    void OnGUI() override;
    double NextWake() const override;

    void PageActive();
    int32_t InitPageStart();
    int32_t GetAILevel();
    int32_t LoadAILevel();
    void SaveAILevel(int level);
    void OnLvlChanged(int level);
    void OnStartGame();
    void OnSetupPage();
    void OnScoreView();
    void GotoPage(const std::string& page);
    void OnBtnExit();
    bool IsContinueCheck() const;
    void InitLogoEffect();
    void CheckLogoEffect(float dt);
    void PlaySound(SOUND_TYPE type, bool bPlay);

    // The pause-banner button stays hidden until a rewarded video can be
    // offered; these draw it from the video's events.
    void InitRewardVideoObj();
    void OnRewardAvailable();
    void OnRewardVideoViewed();
    void OnRewardTimer(int sec);
    void OnPauseBanner();

    static void SetInterstitialState(bool bSupport);

    // The platform announces that the application is closing.
    void OnApplicationQuit();

    // Reads the saved game of `level` into its session; true when it can be
    // continued. A board saved between two boards of a round is offered too.
    static bool LoadSavedGame(int level);

    // The message box that tells the player the games are not being saved,
    // once for each spell of store failures. Its text: "" while they are saved.
    static std::string NotSavingText();

  private:
    void ShowContinueBox(bool show);
    void CheckStoreProblem();
    bool storeProblemShown_ = false;
    uint64_t shownFrame_ = 0;
    RewardButton reward_;
};
