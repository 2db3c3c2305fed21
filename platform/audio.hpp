#pragma once
// The sound device behind AudioSource components.
#include <string>

namespace Platform {

class AudioSource;

class AudioDevice {
  public:
    virtual ~AudioDevice() = default;
    // Starts the source's clip with its loop flag and volume (restarting it
    // when it plays already).
    virtual void Play(const AudioSource& src) = 0;
    // A one-off clip over whatever the source plays.
    virtual void PlayOneShot(const AudioSource& src, const std::string& clip) = 0;
    virtual void Stop(const AudioSource& src) = 0;
    virtual bool IsPlaying(const AudioSource& src) = 0;
    // The source is going away.
    virtual void Release(const AudioSource& src) = 0;
};

}  // namespace Platform
