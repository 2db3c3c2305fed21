#pragma once
// The pause-adverts button the start and setup pages offer while a rewarded
// video can be watched: pressed, it asks for the video; while the reward's
// period runs, its picture empties and its timer shows the time left.
#include <cstdint>
#include <functional>
#include <string>

#include "ads/reward_video.hpp"
#include "platform/scene.hpp"

class RewardButton {
  public:
    // Takes the button on `node` with its "Fill" picture and "Timer" text
    // (none of them when `node` is nullptr) and ties the page to the scene's
    // rewarded video: `onAvailable` when a video can be watched, `onViewed`
    // when one has been, `onTimer` each second of the period.
    void Attach(Platform::Node* node, std::function<void()> onAvailable,
                std::function<void()> onViewed, std::function<void(int32_t)> onTimer);

    Platform::Button* button() const { return button_; }
    RewardVideo* video() const { return video_; }
    bool InRewardingPeriod() const;

    // Shown and ready to press, its picture full and no time left on it.
    void Offer();
    // A video was watched: no longer pressable, its picture empty.
    void Viewed();
    void SetTimer(const std::string& text);
    // One second of the period on; at 0 the button is offered again.
    void Countdown(int sec);
    void Hide();
    // The player pressed the button.
    void Press();

  private:
    Platform::Button* button_ = nullptr;
    Platform::Image* picture_ = nullptr;
    Platform::Text* timer_ = nullptr;
    RewardVideo* video_ = nullptr;
    RewardVideoLink link_;
};
