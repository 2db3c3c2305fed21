#pragma once
// Headless sound: nothing is heard, every request is recorded.
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "platform/audio.hpp"

namespace Platform {

class HeadlessAudio : public AudioDevice {
  public:
    struct Record {
        std::string source;  // the source node's path
        std::string clip;
        bool loop = false;
        float volume = 1;
        bool oneShot = false;
    };
    std::vector<Record> plays;
    std::vector<std::string> stops;  // source paths

    // How many times `clip` was started (Play or PlayOneShot).
    int PlayCount(const std::string& clip) const;
    void Clear() {
        plays.clear();
        stops.clear();
    }

    void Play(const AudioSource& src) override;
    void PlayOneShot(const AudioSource& src, const std::string& clip) override;
    void Stop(const AudioSource& src) override;
    // A looping source plays until stopped; a clip played once counts as
    // playing until stopped too (headless clips have no length).
    bool IsPlaying(const AudioSource& src) override;
    void Release(const AudioSource& src) override;

  private:
    std::map<uint64_t, bool> playing_;
};

}  // namespace Platform
