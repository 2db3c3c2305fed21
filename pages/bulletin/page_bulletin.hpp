#pragma once
// The score bulletin: the current round of the selected level, board by
// board, and that level's lifetime statistics. One panel is full size, the
// other a thumbnail; a tap on the thumbnail, a swipe or a key swaps them.
// After each board the newest row is revealed in steps, and the reveal moves
// the session on to the next board.
#include <array>
#include <cstdint>
#include <string>

#include "core/types.hpp"
#include "platform/scene.hpp"

class PageBulletin : public Platform::Behaviour {
  public:
    enum SOUND_TYPE : int32_t { BEEP = 0, WIN = 1, LOSE = 2, SOUND_END = 3 };

    static constexpr float kThumbScale = 0.24f;
    // The full panel's top right corner, about which the panels scale, and how
    // far inside it the thumbnail sits.
    static constexpr Platform::Vec2 kPanelCorner{850, 450};
    static constexpr float kThumbInset = 30;
    static constexpr float kZoomTime = 0.38f;
    static constexpr float kFinalTime = 1.5f;
    static constexpr float kSwipeDistance = 20.f;

    Platform::Node* panelRound = nullptr;
    Platform::Node* panelHistory = nullptr;
    std::array<std::string, SOUND_END> effSounds{"Sounds/beep", "Sounds/win", "Sounds/lose"};
    Platform::Node* zoominObj = nullptr;
    Platform::Node* zoomoutObj = nullptr;
    Platform::Vec2 startPos{};
    Platform::Vec2 endPos{};
    bool mdown = false;
    float timer_zoom = -1;
    float timer_showfinal = -1;
    int32_t last_showfinal = 0;

    void Awake() override;
    void OnGUI() override;
    double NextWake() const override;

    void PageActive();
    void InitData();
    void ShowFinalData(bool showall);
    void SetRoundData(bool showall, int showphase);
    void SetHistoryData();
    void SetMainPanel(bool showround);
    void SwitchPanel();
    void OnButtonClicked(const std::string& btnname);
    void GestureCtrl(Platform::Vec2 start, Platform::Vec2 end);
    static std::string GetSpriteIcon(Bridge::Base::SEAT seat);
    void PlaySound(SOUND_TYPE type, bool bPlay);
    void OnNextGame();
    void OnStartMenu();
    void OnNotification(const Platform::MessageArg& retobj);

  private:
    void ZoomStep(float dt);
    void FinalDisplayStep(float dt);
    void ShowButtons(bool show);
    Platform::Node* Find(const std::string& path) const;
    void SetText(const std::string& path, const std::string& text) const;
    void SetActive(const std::string& path, bool on) const;
};

// "{0:#0.0%}" of num / den: the ratio in per cent, one decimal, halves away
// from zero; "NA  " when den is 0.
std::string BulletinPercent(int32_t num, int32_t den);
