#include "platform/sdl/sdl_audio.hpp"

#include <SDL.h>
#include <dlfcn.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <exception>
#include <system_error>

#include "platform/context.hpp"
#include "platform/scene.hpp"
#include "platform/sdl/audio_synth.hpp"

namespace Platform::Sdl {

namespace {
// ALSA prints its own errors to standard error ("ALSA lib ... error"), eight
// lines on a machine without a sound card; the game says it once in its own
// words. SDL loads ALSA at run time, so the library is reached the same way,
// and stays loaded so that the handler stays in place.
extern "C" void QuietAlsaError(const char*, int, const char*, int, const char*, ...) {}

void QuietAlsa() {
    void* alsa = dlopen("libasound.so.2", RTLD_NOW | RTLD_GLOBAL);
    if (alsa == nullptr) return;
    using Handler = void (*)(const char*, int, const char*, int, const char*, ...);
    using SetHandler = int (*)(Handler);
    if (auto set = reinterpret_cast<SetHandler>(dlsym(alsa, "snd_lib_error_set_handler")))
        set(&QuietAlsaError);
}

// SDL's audio driver, started by its own call rather than through
// SDL_InitSubSystem: that one also counts subsystems in a table without a
// lock and may start the event loop, all of which the window's
// SDL_InitSubSystem(SDL_INIT_VIDEO) does on the game's thread while the
// worker opens the device. Counted here for every device of the process; a
// driver somebody else started is used and left to them.
std::mutex g_driverMutex;
int g_driverUsers = 0;
bool g_driverOurs = false;

bool AcquireDriver(std::string& why) {
    std::lock_guard lock(g_driverMutex);
    if (g_driverUsers == 0) {
        g_driverOurs = SDL_GetCurrentAudioDriver() == nullptr;
        if (g_driverOurs && SDL_AudioInit(nullptr) != 0) {
            why = SDL_GetError();
            return false;
        }
    }
    ++g_driverUsers;
    return true;
}

void ReleaseDriver() {
    std::lock_guard lock(g_driverMutex);
    if (--g_driverUsers == 0 && g_driverOurs) SDL_AudioQuit();
}

void TellSilent(const std::string& why) {
    Log("Audio: no sound device (" + why + "); the game is silent");
}
}  // namespace

int MixVolume(float volume) {
    return std::clamp(int(std::lround(volume * SDL_MIX_MAXVOLUME)), 0, SDL_MIX_MAXVOLUME);
}

void MixVoices(std::span<Voice> voices, Uint8* out, int len, SDL_AudioFormat format,
               Uint8 silence) {
    if (len <= 0) return;
    std::memset(out, silence, size_t(len));
    for (Voice& v : voices) {
        Uint32 at = 0;
        while (v.data != nullptr && at < Uint32(len)) {
            const Uint32 n = std::min(v.len - std::min(v.pos, v.len), Uint32(len) - at);
            SDL_MixAudioFormat(out + at, v.data + v.pos, format, n, v.volume);
            at += n;
            v.pos += n;
            if (v.pos >= v.len) {
                if (v.loop && v.len > 0)
                    v.pos = 0;
                else
                    v = Voice{};
            }
        }
    }
}

SdlAudio::SdlAudio(Start start) {
    // The event loop SDL's audio posts its device events to, started here on
    // the game's thread before the worker exists: the window starts it too,
    // and this way the two never start it at once.
    if (SDL_InitSubSystem(SDL_INIT_EVENTS) != 0) {
        known_ = told_ = true;
        state_ = State::Silent;
        TellSilent(SDL_GetError());
        return;
    }
    events_ = true;
    // The clips are made on the worker once the device is open, effects first
    // and the music last; the first play of a clip not made yet waits for it.
    std::vector<std::pair<std::string, std::promise<PcmClip>>> jobs;
    for (const std::string& name : Synth::ClipNames()) {
        std::promise<PcmClip> made;
        pending_.emplace(name, made.get_future());
        jobs.emplace_back(name, std::move(made));
    }
    std::stable_partition(jobs.begin(), jobs.end(),
                          [](const auto& job) { return job.first != "Sounds/music"; });
    try {
        maker_ = std::thread(&SdlAudio::OpenAndMake, this, start, std::move(jobs));
    } catch (const std::system_error& e) {
        pending_.clear();
        known_ = told_ = true;
        state_ = State::Silent;
        TellSilent(e.what());
    }
}

void SdlAudio::OpenAndMake(Start start,
                           std::vector<std::pair<std::string, std::promise<PcmClip>>>&& jobs) {
    // What SDL keeps for this thread (its last error) goes with it: SDL
    // frees it by itself only for threads it started.
    struct ThreadEnd {
        ThreadEnd() = default;
        ThreadEnd(const ThreadEnd&) = delete;
        ThreadEnd& operator=(const ThreadEnd&) = delete;
        ~ThreadEnd() { SDL_TLSCleanup(); }
    } end;
    QuietAlsa();
    std::string why;
    const bool driver = AcquireDriver(why);
    SDL_AudioDeviceID device = 0;
    SDL_AudioSpec have{};
    if (driver) {
        // 2048 frames a buffer (46 ms): the device's thread wakes 21 times a
        // second to mix, not 43, while the table's music plays on and on; an
        // effect still sounds within a frame and a half of its card.
        SDL_AudioSpec want{};
        want.freq = 44100;
        want.format = AUDIO_S16SYS;
        want.channels = 2;
        want.samples = 2048;
        want.callback = &SdlAudio::Fill;
        want.userdata = this;
        device =
            SDL_OpenAudioDevice(nullptr, 0, &want, &have,
                                SDL_AUDIO_ALLOW_FREQUENCY_CHANGE | SDL_AUDIO_ALLOW_CHANNELS_CHANGE);
        if (device == 0) why = SDL_GetError();
    }
    {
        std::lock_guard lock(openMutex_);
        driver_ = driver;
        device_ = device;
        if (device != 0) {
            rate_ = have.freq;
            format_ = have.format;
            channels_ = have.channels;
            silence_ = have.silence;
        }
        whyNot_ = why;
        state_ = device != 0 ? State::Open : State::Silent;
    }
    opened_.notify_all();
    if (device == 0) return;
    if (start == Start::Playing) SDL_PauseAudioDevice(device, 0);
    {
        // The clips (a quarter of a second's work) wait a moment, unless one
        // is asked for: the window's first picture comes first, even when
        // the game has a single core.
        std::unique_lock lock(openMutex_);
        opened_.wait_for(lock, kClipsAfter,
                         [this] { return clipWanted_ || quit_.load(std::memory_order_relaxed); });
    }
    for (auto& [name, made] : jobs) {
        if (quit_.load(std::memory_order_relaxed)) return;  // the promises break, unread
        try {
            made.set_value(Synth::Make(name, have.freq));
        } catch (...) {
            made.set_exception(std::current_exception());
        }
    }
}

bool SdlAudio::WaitOpen() const {
    if (!known_) {
        std::unique_lock lock(openMutex_);
        opened_.wait(lock, [this] { return state_ != State::Opening; });
        open_ = state_ == State::Open;
        known_ = true;
    }
    if (!open_ && !told_) {
        told_ = true;
        TellSilent(whyNot_);
    }
    return open_;
}

SdlAudio::~SdlAudio() {
    {
        std::lock_guard lock(openMutex_);
        quit_.store(true, std::memory_order_relaxed);
    }
    opened_.notify_all();
    if (maker_.joinable()) maker_.join();
    // No callback runs once the device is closed; the clips it read go after.
    if (device_ != 0) SDL_CloseAudioDevice(device_);
    if (driver_) ReleaseDriver();
    if (events_) SDL_QuitSubSystem(SDL_INIT_EVENTS);
    // Nobody asked: the log still says it, if there is a log to say it in.
    if (state_ == State::Silent && !told_ && Context::Installed()) TellSilent(whyNot_);
}

void SDLCALL SdlAudio::Fill(void* self, Uint8* stream, int len) {
    // SDL holds the device's lock around this call.
    auto* audio = static_cast<SdlAudio*>(self);
    MixVoices(audio->voices_, stream, len, audio->format_, audio->silence_);
}

void SdlAudio::Pull(Uint8* out, int len) {
    if (!WaitOpen()) {
        if (len > 0) std::memset(out, 0, size_t(len));
        return;
    }
    SDL_LockAudioDevice(device_);
    MixVoices(voices_, out, len, format_, silence_);
    SDL_UnlockAudioDevice(device_);
}

void SdlAudio::AddClip(const std::string& name, PcmClip&& pcm) {
    if (pcm.samples.empty()) return;
    // Our clips are 16-bit stereo; the device may have opened something else.
    SDL_AudioCVT cvt;
    int built = SDL_BuildAudioCVT(&cvt, AUDIO_S16SYS, 2, rate_, format_, Uint8(channels_), rate_);
    if (built < 0) {
        Log("Audio: cannot convert clip " + name + ": " + SDL_GetError());
        return;
    }
    // The clip keeps the samples it was made with: a conversion is done in
    // place, in room it needs only then, and no second copy is made.
    Clip clip;
    clip.pcm = std::move(pcm.samples);
    const size_t bytes = clip.pcm.size() * sizeof(int16_t);
    size_t len = bytes;
    if (built == 1) {
        const size_t room = bytes * size_t(std::max(cvt.len_mult, 1));
        clip.pcm.resize((room + sizeof(int16_t) - 1) / sizeof(int16_t));
        cvt.buf = reinterpret_cast<Uint8*>(clip.pcm.data());
        cvt.len = int(bytes);
        if (SDL_ConvertAudio(&cvt) != 0) {
            Log("Audio: cannot convert clip " + name + ": " + SDL_GetError());
            return;
        }
        len = size_t(cvt.len_cvt);
        clip.pcm.resize((len + sizeof(int16_t) - 1) / sizeof(int16_t));
        clip.pcm.shrink_to_fit();
    }
    // A whole number of the device's frames.
    const size_t frame = size_t(SDL_AUDIO_BITSIZE(format_) / 8) * size_t(std::max(channels_, 1));
    clip.len = Uint32(len - len % frame);
    if (clip.len > 0) clips_.emplace(name, std::move(clip));
}

const SdlAudio::Clip* SdlAudio::ClipFor(const std::string& clip) {
    if (clip.empty()) return nullptr;
    if (auto p = pending_.find(clip); p != pending_.end()) {
        std::future<PcmClip> made = std::move(p->second);
        pending_.erase(p);
        {
            // Wanted now: the clips are made without waiting any longer.
            std::lock_guard lock(openMutex_);
            clipWanted_ = true;
        }
        opened_.notify_all();
        try {
            AddClip(clip, made.get());
        } catch (const std::exception& e) {
            Log("Audio: clip " + clip + " could not be made: " + e.what());
        }
    }
    auto it = clips_.find(clip);
    if (it != clips_.end()) return &it->second;
    if (unknownLogged_.emplace(clip, true).second) Log("Audio: no clip \"" + clip + "\"");
    return nullptr;
}

int SdlAudio::StartChannel(const std::string& name, bool loop, float volume) {
    const Clip* clip = ClipFor(name);
    if (!clip) return -1;
    const Voice voice{reinterpret_cast<const Uint8*>(clip->pcm.data()), clip->len, 0,
                      MixVolume(volume), loop};
    // The first free channel; with none free the sound is not played.
    int ch = -1;
    SDL_LockAudioDevice(device_);
    for (size_t i = 0; i < voices_.size(); ++i) {
        if (voices_[i].data == nullptr) {
            voices_[i] = voice;
            ch = int(i);
            break;
        }
    }
    SDL_UnlockAudioDevice(device_);
    if (ch >= 0) ownerOf_[size_t(ch)] = 0;
    return ch;
}

void SdlAudio::Play(const AudioSource& src) {
    if (!WaitOpen()) return;
    Stop(src);
    int ch = StartChannel(src.clip(), src.loop, src.volume);
    if (ch < 0) return;
    ownerOf_[size_t(ch)] = src.id();
    channelOf_[src.id()] = ch;
}

void SdlAudio::PlayOneShot(const AudioSource& src, const std::string& clip) {
    if (!WaitOpen()) return;
    StartChannel(clip, false, src.volume);
}

void SdlAudio::Stop(const AudioSource& src) {
    // Before the device is known open nothing was played.
    if (!open_) return;
    auto it = channelOf_.find(src.id());
    if (it == channelOf_.end()) return;
    // The channel may have finished and gone to another clip since.
    const auto ch = size_t(it->second);
    if (ownerOf_[ch] == src.id()) {
        SDL_LockAudioDevice(device_);
        voices_[ch] = Voice{};
        SDL_UnlockAudioDevice(device_);
        ownerOf_[ch] = 0;
    }
    channelOf_.erase(it);
}

bool SdlAudio::IsPlaying(const AudioSource& src) {
    if (!open_) return false;
    auto it = channelOf_.find(src.id());
    if (it == channelOf_.end() || ownerOf_[size_t(it->second)] != src.id()) return false;
    SDL_LockAudioDevice(device_);
    const bool playing = voices_[size_t(it->second)].data != nullptr;
    SDL_UnlockAudioDevice(device_);
    return playing;
}

void SdlAudio::Release(const AudioSource& src) {
    Stop(src);
}

}  // namespace Platform::Sdl
