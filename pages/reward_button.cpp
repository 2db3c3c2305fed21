/*
 * Drives one rewarded-video button by keeping pointers to its parts and passing presses on to the
 * video. Attach has to come first, since it fills the pointers the other methods use. A scene that
 * lacks a part leaves its pointer null, and the methods then skip that part.
 */
#include "pages/reward_button.hpp"

#include <utility>

void RewardButton::Attach(Platform::Node* node, std::function<void()> onAvailable,
                          std::function<void()> onViewed, std::function<void(int32_t)> onTimer) {
    if (node != nullptr) {
        button_ = node->Get<Platform::Button>();
        if (Platform::Node* f = node->Find("Fill")) picture_ = f->Get<Platform::Image>();
        if (Platform::Node* t = node->Find("Timer")) timer_ = t->Get<Platform::Text>();
    }
    video_ = link_.Connect(std::move(onAvailable), std::move(onViewed), std::move(onTimer));
}

bool RewardButton::InRewardingPeriod() const {
    return video_ != nullptr && video_->InRewardingPeriod();
}

// Undoes what Viewed did: pressable again, picture back from 0 to 1 and the timer text emptied.
// Without a button nothing is touched.
void RewardButton::Offer() {
    if (button_ == nullptr) return;
    button_->node().SetActive(true);
    button_->SetInteractable(true);
    if (picture_ != nullptr) picture_->SetFillAmount(1);
    SetPauseBannerTimer(timer_, "");
}

void RewardButton::Viewed() {
    if (button_ != nullptr) button_->SetInteractable(false);
    if (picture_ != nullptr) picture_->SetFillAmount(0);
}

void RewardButton::SetTimer(const std::string& text) {
    SetPauseBannerTimer(timer_, text);
}

void RewardButton::Countdown(int sec) {
    ShowPauseBannerCountdown(button_, picture_, timer_, video_, sec);
}

void RewardButton::Hide() {
    if (button_ != nullptr) button_->node().SetActive(false);
}

void RewardButton::Press() {
    if (video_ != nullptr) video_->OnRewardAdButton();
}
