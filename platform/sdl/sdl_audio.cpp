#include "platform/sdl/sdl_audio.hpp"

#include <SDL.h>
#include <dlfcn.h>

#include <algorithm>
#include <cstring>
#include <exception>

#include "platform/context.hpp"
#include "platform/scene.hpp"
#include "platform/sdl/audio_synth.hpp"

namespace Platform::Sdl {

namespace {
constexpr int kChannels = 24;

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

int MixVolume(float v) {
    return std::clamp(int(std::lround(v * MIX_MAX_VOLUME)), 0, MIX_MAX_VOLUME);
}
}  // namespace

SdlAudio::SdlAudio() {
    auto silent = [](const std::string& why) {
        Log("Audio: no sound device (" + why + "); the game is silent");
    };
    QuietAlsa();
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        silent(SDL_GetError());
        return;
    }
    subsystem_ = true;
    // 2048 frames a buffer (46 ms): the device's thread wakes 21 times a
    // second to mix, not 43, while the table's music plays on and on; an
    // effect still sounds within a frame and a half of its card.
    if (Mix_OpenAudio(44100, AUDIO_S16SYS, 2, 2048) != 0) {
        silent(Mix_GetError());
        return;
    }
    int freq = 0, channels = 0;
    Uint16 format = 0;
    if (Mix_QuerySpec(&freq, &format, &channels) == 0) {
        silent(Mix_GetError());
        Mix_CloseAudio();
        return;
    }
    open_ = true;
    rate_ = freq;
    format_ = format;
    channels_ = channels;
    Mix_AllocateChannels(kChannels);
    ownerOf_.assign(kChannels, 0);
    // The clips are made on a worker thread, effects first and the music
    // last, so the window opens without waiting for them; the first play of
    // a clip not made yet waits for it.
    std::vector<std::pair<std::string, std::promise<PcmClip>>> jobs;
    for (const std::string& name : Synth::ClipNames()) {
        std::promise<PcmClip> made;
        pending_.emplace(name, made.get_future());
        jobs.emplace_back(name, std::move(made));
    }
    std::stable_partition(jobs.begin(), jobs.end(),
                          [](const auto& job) { return job.first != "Sounds/music"; });
    maker_ = std::thread([jobs = std::move(jobs), freq]() mutable {
        for (auto& [name, made] : jobs) {
            try {
                made.set_value(Synth::Make(name, freq));
            } catch (...) {
                made.set_exception(std::current_exception());
            }
        }
    });
}

void SdlAudio::AddClip(const std::string& name, PcmClip&& pcm) {
    if (pcm.samples.empty()) return;
    // Our clips are 16-bit stereo; the mixer may have opened something else.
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
        if (SDL_ConvertAudio(&cvt) != 0) return;
        len = size_t(cvt.len_cvt);
        clip.pcm.resize((len + sizeof(int16_t) - 1) / sizeof(int16_t));
        clip.pcm.shrink_to_fit();
    }
    clip.chunk = Mix_QuickLoad_RAW(reinterpret_cast<Uint8*>(clip.pcm.data()), Uint32(len));
    if (clip.chunk) chunks_.emplace(name, std::move(clip));
}

SdlAudio::~SdlAudio() {
    if (maker_.joinable()) maker_.join();
    if (open_) {
        Mix_HaltChannel(-1);
        for (auto& [name, clip] : chunks_) Mix_FreeChunk(clip.chunk);  // the samples are ours
        chunks_.clear();
        Mix_CloseAudio();
    }
    if (subsystem_) SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

Mix_Chunk* SdlAudio::ChunkFor(const std::string& clip) {
    if (clip.empty()) return nullptr;
    if (auto p = pending_.find(clip); p != pending_.end()) {
        std::future<PcmClip> made = std::move(p->second);
        pending_.erase(p);
        try {
            AddClip(clip, made.get());
        } catch (const std::exception& e) {
            Log("Audio: clip " + clip + " could not be made: " + e.what());
        }
    }
    auto it = chunks_.find(clip);
    if (it != chunks_.end()) return it->second.chunk;
    if (unknownLogged_.emplace(clip, true).second) Log("Audio: no clip \"" + clip + "\"");
    return nullptr;
}

int SdlAudio::StartChannel(const std::string& clip, bool loop, float volume) {
    Mix_Chunk* chunk = ChunkFor(clip);
    if (!chunk) return -1;
    int ch = Mix_PlayChannel(-1, chunk, loop ? -1 : 0);
    if (ch < 0 || ch >= kChannels) return -1;
    Mix_Volume(ch, MixVolume(volume));
    ownerOf_[size_t(ch)] = 0;
    return ch;
}

void SdlAudio::Play(const AudioSource& src) {
    if (!open_) return;
    Stop(src);
    int ch = StartChannel(src.clip(), src.loop, src.volume);
    if (ch < 0) return;
    ownerOf_[size_t(ch)] = src.id();
    channelOf_[src.id()] = ch;
}

void SdlAudio::PlayOneShot(const AudioSource& src, const std::string& clip) {
    if (!open_) return;
    StartChannel(clip, false, src.volume);
}

void SdlAudio::Stop(const AudioSource& src) {
    if (!open_) return;
    auto it = channelOf_.find(src.id());
    if (it == channelOf_.end()) return;
    // The channel may have finished and gone to another clip since.
    if (ownerOf_[size_t(it->second)] == src.id()) {
        Mix_HaltChannel(it->second);
        ownerOf_[size_t(it->second)] = 0;
    }
    channelOf_.erase(it);
}

bool SdlAudio::IsPlaying(const AudioSource& src) {
    if (!open_) return false;
    auto it = channelOf_.find(src.id());
    return it != channelOf_.end() && ownerOf_[size_t(it->second)] == src.id() &&
           Mix_Playing(it->second) != 0;
}

void SdlAudio::Release(const AudioSource& src) {
    Stop(src);
}

}  // namespace Platform::Sdl
