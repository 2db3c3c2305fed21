/*
 * Holds two callbacks in the current game's state and calls them on request. The accessors return
 * references, so a host registers by assigning through them; while a callback is empty, its calls
 * do nothing.
 */
#include "shell/native_event_manager.hpp"

#include "shell/game.hpp"

namespace {
struct NativeEventState {
    std::function<void()> checkAds;
    std::function<void(const std::string&, bool)> toggleAds;
};
NativeEventState& State() {
    return Shell::Game::Current().State<NativeEventState>();
}
}  // namespace

std::function<void()>& NativeEventManager::CheckAds() {
    return State().checkAds;
}
std::function<void(const std::string&, bool)>& NativeEventManager::ToggleAds() {
    return State().toggleAds;
}

void NativeEventManager::CheckAd() {
    if (auto& f = CheckAds()) f();
}
void NativeEventManager::ShowAd(const std::string& name) {
    // Showing and hiding share one callback, told apart by the flag.
    if (auto& f = ToggleAds()) f(name, true);
}
void NativeEventManager::HideAd(const std::string& name) {
    if (auto& f = ToggleAds()) f(name, false);
}
