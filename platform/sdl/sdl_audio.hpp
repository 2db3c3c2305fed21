#pragma once
// Sound through SDL's audio device, with a small mixer of our own: 24
// channels, each one clip at its volume, summed into the device's buffer.
// The device is opened on a worker thread, which a moment later synthesizes every clip
// (see audio_synth.hpp), so the window never waits for either; each
// AudioSource plays on a channel of its own while it plays. With no audio
// device the game is silent and says so once in the log.
#include <SDL.h>

#include <array>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <future>
#include <map>
#include <mutex>
#include <span>
#include <string>
#include <thread>
#include <vector>

#include "platform/audio.hpp"
#include "platform/sdl/audio_synth.hpp"

namespace Platform::Sdl {

// One channel of the mixer: the clip it plays, in the device's format, and
// how far it got. A channel without data is free.
struct Voice {
    const Uint8* data = nullptr;
    Uint32 len = 0;  // bytes
    Uint32 pos = 0;  // bytes played
    int volume = 0;  // 0..SDL_MIX_MAXVOLUME
    bool loop = false;
};

// Fills `out` (len bytes) with the device's silence, then adds every playing
// voice at its volume with SDL_MixAudioFormat, channel by channel in order,
// and moves each on: a looping voice starts its clip over at the end, any
// other frees its channel there.
void MixVoices(std::span<Voice> voices, Uint8* out, int len, SDL_AudioFormat format, Uint8 silence);

// A source's volume, 0..1, as the mixer's 0..SDL_MIX_MAXVOLUME (rounded,
// clamped).
int MixVolume(float volume);

class SdlAudio : public AudioDevice {
  public:
    static constexpr int kChannels = 24;
    enum class Start {
        Playing,
        // The device stays paused: only Pull() moves the sound on, so a test
        // reads exactly what the device would have played.
        Paused,
    };

    explicit SdlAudio(Start start = Start::Playing);
    ~SdlAudio() override;
    SdlAudio(const SdlAudio&) = delete;
    SdlAudio& operator=(const SdlAudio&) = delete;

    // A device was opened. Waits for the worker to have tried, which it does
    // first, in a few milliseconds; so do rate(), HasClip() and the first
    // Play of a sound (the one sound the table starts, its looping music,
    // must not be lost to a device that opens a moment later).
    bool available() const { return WaitOpen(); }
    int rate() const { return WaitOpen() ? rate_ : 0; }
    SDL_AudioFormat format() const { return WaitOpen() ? format_ : 0; }
    int channels() const { return WaitOpen() ? channels_ : 0; }
    bool HasClip(const std::string& name) const {
        return WaitOpen() && (clips_.count(name) > 0 || pending_.count(name) > 0);
    }

    void Play(const AudioSource& src) override;
    void PlayOneShot(const AudioSource& src, const std::string& clip) override;
    void Stop(const AudioSource& src) override;
    bool IsPlaying(const AudioSource& src) override;
    void Release(const AudioSource& src) override;

    // Mixes the next `len` bytes as the device's callback does (with
    // Start::Paused, the only thing that moves the sound on).
    void Pull(Uint8* out, int len);

  private:
    struct Clip {
        // The samples in the device's format (16-bit stereo as made, or
        // converted in place); `len` bytes of them are the sound.
        std::vector<int16_t> pcm;
        Uint32 len = 0;
    };
    enum class State { Opening, Open, Silent };

    // Runs on the worker: opens the device, then makes the clips.
    void OpenAndMake(Start start,
                     std::vector<std::pair<std::string, std::promise<PcmClip>>>&& jobs);
    bool WaitOpen() const;
    static void SDLCALL Fill(void* self, Uint8* stream, int len);
    int StartChannel(const std::string& clip, bool loop, float volume);
    const Clip* ClipFor(const std::string& clip);
    void AddClip(const std::string& name, PcmClip&& pcm);

    bool events_ = false;
    // Written by the worker under openMutex_, before state_ leaves Opening,
    // and not again: read on the game's thread once WaitOpen() saw that.
    mutable std::mutex openMutex_;
    mutable std::condition_variable opened_;
    State state_ = State::Opening;
    bool driver_ = false;
    SDL_AudioDeviceID device_ = 0;
    int rate_ = 0;
    SDL_AudioFormat format_ = 0;
    int channels_ = 0;
    Uint8 silence_ = 0;
    std::string whyNot_;
    // The game's thread only: what WaitOpen() learnt, and whether the
    // silence was told.
    mutable bool known_ = false;
    mutable bool open_ = false;
    mutable bool told_ = false;

    // How long the clips wait after the device opened, unless one is asked
    // for first (clipWanted_, under openMutex_).
    static constexpr std::chrono::milliseconds kClipsAfter{200};
    bool clipWanted_ = false;
    std::atomic<bool> quit_{false};
    std::thread maker_;
    // The game's thread only.
    std::map<std::string, Clip> clips_;
    // Clips are made on the worker while the game starts; the first play of
    // one waits for it if it is not ready yet.
    std::map<std::string, std::future<PcmClip>> pending_;
    std::map<uint64_t, int> channelOf_;             // source id -> its channel
    std::array<uint64_t, kChannels> ownerOf_ = {};  // channel -> source id (0 none)
    std::map<std::string, bool> unknownLogged_;
    // Shared with the device's thread: under SDL_LockAudioDevice once open.
    std::array<Voice, kChannels> voices_ = {};
};

}  // namespace Platform::Sdl
