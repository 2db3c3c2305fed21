#pragma once
// Sound through SDL_mixer. Every clip is synthesized at start-up (see
// audio_synth.hpp), on a worker thread, into a mixer chunk; each AudioSource plays on a channel of
// its own while it plays. With no audio device the game is silent and says
// so once in the log.
#include <SDL_mixer.h>

#include <cstdint>
#include <future>
#include <map>
#include <string>
#include <thread>
#include <vector>

#include "platform/audio.hpp"
#include "platform/sdl/audio_synth.hpp"

namespace Platform::Sdl {

class SdlAudio : public AudioDevice {
  public:
    SdlAudio();
    ~SdlAudio() override;
    SdlAudio(const SdlAudio&) = delete;
    SdlAudio& operator=(const SdlAudio&) = delete;

    // A device was opened and the clips are ready.
    bool available() const { return open_; }
    int rate() const { return rate_; }
    bool HasClip(const std::string& name) const {
        return chunks_.count(name) > 0 || pending_.count(name) > 0;
    }

    void Play(const AudioSource& src) override;
    void PlayOneShot(const AudioSource& src, const std::string& clip) override;
    void Stop(const AudioSource& src) override;
    bool IsPlaying(const AudioSource& src) override;
    void Release(const AudioSource& src) override;

  private:
    struct Clip {
        // The samples in the device's format (16-bit stereo as made, or
        // converted in place); the chunk points here.
        std::vector<int16_t> pcm;
        Mix_Chunk* chunk = nullptr;
    };
    int StartChannel(const std::string& clip, bool loop, float volume);
    Mix_Chunk* ChunkFor(const std::string& clip);
    void AddClip(const std::string& name, PcmClip&& pcm);

    bool subsystem_ = false;
    bool open_ = false;
    int rate_ = 0;
    std::map<std::string, Clip> chunks_;
    // Clips are made on a worker thread while the game starts; the first
    // play of one waits for it if it is not ready yet.
    std::map<std::string, std::future<PcmClip>> pending_;
    std::thread maker_;
    uint16_t format_ = 0;
    int channels_ = 0;
    std::map<uint64_t, int> channelOf_;  // source id -> its channel
    std::vector<uint64_t> ownerOf_;      // channel -> source id (0 none)
    std::map<std::string, bool> unknownLogged_;
};

}  // namespace Platform::Sdl
