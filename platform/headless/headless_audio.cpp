/*
 * Appends requests to lists that tests read, and tracks the playing sources in a map keyed by
 * source id.
 */
#include "platform/headless/headless_audio.hpp"

#include "platform/scene.hpp"

namespace Platform {

int HeadlessAudio::PlayCount(const std::string& clip) const {
    int n = 0;
    for (const auto& r : plays) n += r.clip == clip ? 1 : 0;
    return n;
}

void HeadlessAudio::Play(const AudioSource& src) {
    plays.push_back({src.node().Path(), src.clip(), src.loop, src.volume, false});
    playing_[src.id()] = true;
}

// Leaves playing_ alone, so a one-shot by itself does not make IsPlaying true.
void HeadlessAudio::PlayOneShot(const AudioSource& src, const std::string& clip) {
    plays.push_back({src.node().Path(), clip, false, src.volume, true});
}

void HeadlessAudio::Stop(const AudioSource& src) {
    stops.push_back(src.node().Path());
    playing_.erase(src.id());
}

bool HeadlessAudio::IsPlaying(const AudioSource& src) {
    auto it = playing_.find(src.id());
    return it != playing_.end() && it->second;
}

// Forgets the source as Stop does, but adds nothing to stops.
void HeadlessAudio::Release(const AudioSource& src) {
    playing_.erase(src.id());
}

}  // namespace Platform
