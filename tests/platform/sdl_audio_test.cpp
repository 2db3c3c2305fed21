// The synthesized sounds, the mixer and the device: every clip exists at a
// sane level, the looping ones loop without a seam, the channels add up as
// SDL_MixAudioFormat adds them, and with no sound device the game stays
// silent after one log line.
#include "platform/sdl/sdl_audio.hpp"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/context.hpp"
#include "platform/engine.hpp"
#include "platform/headless/headless_context.hpp"
#include "platform/scene.hpp"
#include "platform/sdl/audio_synth.hpp"

namespace Platform::Sdl {
namespace {

// Each clip made once for the file.
const PcmClip& Clip(const std::string& name) {
    static std::map<std::string, PcmClip> made;
    auto it = made.find(name);
    if (it == made.end()) it = made.emplace(name, Synth::Make(name, 44100)).first;
    return it->second;
}

int Peak(const PcmClip& c) {
    int m = 0;
    for (int16_t s : c.samples) m = std::max(m, std::abs(int(s)));
    return m;
}

TEST(SdlSynth, EveryClipHasSoundAtASaneLevel) {
    for (const auto& name : Synth::ClipNames()) {
        const PcmClip& c = Clip(name);
        ASSERT_FALSE(c.samples.empty()) << name;
        EXPECT_EQ(c.rate, 44100);
        EXPECT_GT(Peak(c), 32767 / 5) << name << " too quiet";
        EXPECT_LT(Peak(c), 32767 * 95 / 100) << name << " clips";
        const bool music = name == "Sounds/music";
        if (music)
            EXPECT_GT(c.Seconds(), 15.0);
        else
            EXPECT_LT(c.Seconds(), 3.5) << name;
    }
    EXPECT_TRUE(Synth::Make("Sounds/none", 44100).samples.empty());
    EXPECT_TRUE(Synth::Make("Sounds/play", 0).samples.empty());
    // The same clip at another rate lasts as long.
    EXPECT_NEAR(Synth::Make("Sounds/win", 22050).Seconds(), Clip("Sounds/win").Seconds(), 0.01);
}

TEST(SdlSynth, LoopsHaveNoSeamAndEffectsEndInSilence) {
    for (const auto& name : Synth::ClipNames()) {
        const PcmClip& c = Clip(name);
        const size_t n = c.Frames();
        if (name == "Sounds/deal" || name == "Sounds/music") {
            // The step from the last frame back to the first is no bigger
            // than the steps inside the clip.
            int biggest = 0;
            for (size_t i = 1; i < n; ++i)
                for (int ch = 0; ch < 2; ++ch)
                    biggest = std::max(
                        biggest, std::abs(c.samples[2 * i + ch] - c.samples[2 * (i - 1) + ch]));
            for (int ch = 0; ch < 2; ++ch)
                EXPECT_LE(std::abs(c.samples[ch] - c.samples[2 * (n - 1) + ch]), biggest) << name;
        } else {
            EXPECT_LT(std::abs(c.samples[2 * (n - 1)]), 64) << name << " ends with a click";
        }
    }
}

TEST(SdlAudioDevice, WithoutADeviceEverythingIsSilentAfterOneLogLine) {
    HeadlessContext ctx;
    ctx->captureLog = true;
    setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
    {
        SdlAudio audio;
        EXPECT_FALSE(audio.available());
        Node* n = CurrentScene().root().AddChild("src");
        AudioSource& src = n->Add<AudioSource>();
        src.SetClip("Sounds/play");
        audio.Play(src);
        audio.PlayOneShot(src, "Sounds/beep");
        EXPECT_FALSE(audio.IsPlaying(src));
        audio.Stop(src);
        audio.Release(src);
    }
    unsetenv("SDL_AUDIODRIVER");
    ASSERT_EQ(ctx->captured.size(), 1u);
    EXPECT_TRUE(ctx->captured[0].starts_with("Audio: no sound device (")) << ctx->captured[0];
}

TEST(SdlAudioDevice, SourcesStartAndStopTheirOwnChannel) {
    HeadlessContext ctx;
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    {
        SdlAudio audio;
        ASSERT_TRUE(audio.available());
        for (const auto& name : Synth::ClipNames()) EXPECT_TRUE(audio.HasClip(name)) << name;
        Node* a = CurrentScene().root().AddChild("music");
        Node* b = CurrentScene().root().AddChild("effects");
        AudioSource& music = a->Add<AudioSource>();
        AudioSource& fx = b->Add<AudioSource>();
        music.SetClip("Sounds/music");
        music.loop = true;
        fx.SetClip("Sounds/deal");
        fx.loop = true;
        audio.Play(music);
        audio.Play(fx);
        EXPECT_TRUE(audio.IsPlaying(music));
        EXPECT_TRUE(audio.IsPlaying(fx));
        audio.Stop(fx);
        EXPECT_FALSE(audio.IsPlaying(fx));
        EXPECT_TRUE(audio.IsPlaying(music)) << "stopping one source stopped another";
        audio.Play(music);  // restarts on a channel of its own, still one
        EXPECT_TRUE(audio.IsPlaying(music));
        audio.Release(music);
        EXPECT_FALSE(audio.IsPlaying(music));
    }
    unsetenv("SDL_AUDIODRIVER");
}

TEST(SdlMixer, VolumesMapOntoTheMixersScale) {
    const struct {
        float volume;
        int mixed;
    } cases[] = {{0, 0},      {1, 128},    {0.5f, 64},  {0.25f, 32},
                 {0.004f, 1}, {0.003f, 0}, {1.5f, 128}, {-0.5f, 0}};
    for (const auto& c : cases) EXPECT_EQ(MixVolume(c.volume), c.mixed) << c.volume;
}

// A voice of the fixture: samples (one channel is enough for the mixer, which
// sees bytes), where it starts, its volume and loop flag.
struct FixtureVoice {
    std::vector<int16_t> samples;
    int volume = SDL_MIX_MAXVOLUME;
    bool loop = false;
    Uint32 startAt = 0;  // samples
};

TEST(SdlMixer, VoicesAddUpInChannelOrderAtTheirVolumes) {
    const struct {
        const char* what;
        std::vector<FixtureVoice> voices;
        std::vector<int16_t> out;
        std::vector<int> endsAt;  // each voice's sample after the buffer, -1 freed
    } cases[] = {
        {"a voice at full volume is copied, then silence",
         {{{1000, -2000, 3000}}},
         {1000, -2000, 3000, 0, 0},
         {-1}},
        {"half volume rounds toward zero", {{{1001, -1001, 3, -3}, 64}}, {500, -500, 1, -1}, {-1}},
        {"at volume 0 a voice is silent and still moves on",
         {{{5000, 5000, 5000, 5000}, 0}},
         {0, 0},
         {2}},
        {"a looping voice wraps around its clip's end",
         {{{1, 2, 3}, 128, true}},
         {1, 2, 3, 1, 2, 3, 1},
         {1}},
        {"a voice goes on from where it got to", {{{1, 2, 3, 4}, 128, false, 2}}, {3, 4, 0}, {-1}},
        {"a clip that ends with the buffer frees its channel", {{{7, 8}}}, {7, 8}, {-1}},
        {"channels add up, each clipped in turn",
         {{{30000, -30000, 100}}, {{30000, -30000, 100}}, {{-30000, 30000, 100}}},
         {2767, -2768, 300},
         {-1, -1, -1}},
        {"a loop and an effect together",
         {{{10, 20}, 128, true}, {{100}}, {{-7, -7, -7, -7}, 32}},
         {109, 19, 9},
         {1, -1, 3}},
    };
    for (const auto& c : cases) {
        std::vector<Voice> voices;
        for (const FixtureVoice& f : c.voices)
            voices.push_back(Voice{reinterpret_cast<const Uint8*>(f.samples.data()),
                                   Uint32(f.samples.size() * 2), f.startAt * 2, f.volume, f.loop});
        std::vector<int16_t> out(c.out.size(), 12345);
        MixVoices(voices, reinterpret_cast<Uint8*>(out.data()), int(out.size() * 2), AUDIO_S16SYS,
                  0);
        EXPECT_EQ(out, c.out) << c.what;
        for (size_t i = 0; i < voices.size(); ++i) {
            if (c.endsAt[i] < 0)
                EXPECT_EQ(voices[i].data, nullptr) << c.what << ", voice " << i;
            else
                EXPECT_EQ(voices[i].pos, Uint32(c.endsAt[i] * 2)) << c.what << ", voice " << i;
        }
    }
}

// The mixer on the dummy device, held paused: the test pulls every buffer.
class SdlAudioPulled : public ::testing::Test {
  protected:
    SdlAudioPulled() {
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        audio = std::make_unique<SdlAudio>(SdlAudio::Start::Paused);
    }
    ~SdlAudioPulled() override {
        audio.reset();
        unsetenv("SDL_AUDIODRIVER");
    }
    void SetUp() override {
        ASSERT_TRUE(audio->available());
        // What the game asked for, which the dummy device grants.
        ASSERT_EQ(audio->format(), AUDIO_S16SYS);
        ASSERT_EQ(audio->channels(), 2);
    }
    AudioSource& Source(const std::string& clip, bool loop = false, float volume = 1) {
        AudioSource& src = CurrentScene().root().AddChild("src")->Add<AudioSource>();
        src.SetClip(clip);
        src.loop = loop;
        src.volume = volume;
        return src;
    }
    std::vector<int16_t> Pull(size_t samples) {
        std::vector<int16_t> out(samples);
        audio->Pull(reinterpret_cast<Uint8*>(out.data()), int(samples * 2));
        return out;
    }
    std::vector<int16_t> Made(const std::string& clip) {
        return Synth::Make(clip, audio->rate()).samples;
    }
    HeadlessContext ctx;
    std::unique_ptr<SdlAudio> audio;
};

TEST_F(SdlAudioPulled, AnEffectPlaysAtItsVolumeThenItsChannelFrees) {
    const std::vector<int16_t> clip = Made("Sounds/win");
    ASSERT_GT(clip.size(), 4u);
    AudioSource& src = Source("Sounds/win", false, 0.5f);
    audio->Play(src);
    ASSERT_TRUE(audio->IsPlaying(src));
    const std::vector<int16_t> out = Pull(clip.size() - 2);  // all but the last frame
    size_t wrong = 0;
    for (size_t i = 0; i < out.size(); ++i) wrong += out[i] != clip[i] * 64 / 128;
    EXPECT_EQ(wrong, 0u) << "samples not as made at half volume";
    EXPECT_TRUE(audio->IsPlaying(src)) << "ended a frame early";
    const std::vector<int16_t> last = Pull(4);
    EXPECT_EQ(last[0], clip[clip.size() - 2] * 64 / 128);
    EXPECT_EQ(last[2], 0);
    EXPECT_FALSE(audio->IsPlaying(src));
    EXPECT_EQ(Pull(64), std::vector<int16_t>(64, 0));
}

TEST_F(SdlAudioPulled, ALoopWrapsAroundItsClipsEndAcrossBuffers) {
    const std::vector<int16_t> clip = Made("Sounds/deal");
    AudioSource& src = Source("Sounds/deal", true);
    audio->Play(src);
    // Buffers of a size that does not divide the clip, past its end twice.
    size_t at = 0, wrong = 0;
    while (at < 2 * clip.size() + 3000) {
        for (int16_t s : Pull(2 * 1021)) wrong += s != clip[at++ % clip.size()];
    }
    EXPECT_EQ(wrong, 0u);
    EXPECT_TRUE(audio->IsPlaying(src));
}

TEST_F(SdlAudioPulled, StoppingASourceLeavesTheChannelItsSoundGaveUp) {
    const size_t len = Made("Sounds/beep").size();
    AudioSource& first = Source("Sounds/beep");
    AudioSource& second = Source("Sounds/deal", true);
    audio->Play(first);
    Pull(len);
    ASSERT_FALSE(audio->IsPlaying(first));
    audio->Play(second);  // on the channel the first gave up
    audio->Stop(first);
    audio->Release(first);
    EXPECT_TRUE(audio->IsPlaying(second));
    EXPECT_NE(Pull(256), std::vector<int16_t>(256, 0));
    // A one-shot over it takes a channel without an owner: stopping the
    // source does not reach it, nor the one-shot the source.
    audio->PlayOneShot(second, "Sounds/beep");
    audio->Stop(second);
    EXPECT_FALSE(audio->IsPlaying(second));
    EXPECT_NE(Pull(256), std::vector<int16_t>(256, 0)) << "the one-shot stopped with the source";
}

TEST_F(SdlAudioPulled, WithEveryChannelBusyANewSoundIsDropped) {
    std::vector<AudioSource*> busy;
    for (int i = 0; i < SdlAudio::kChannels; ++i) {
        busy.push_back(&Source("Sounds/deal", true, 0.1f));
        audio->Play(*busy.back());
    }
    AudioSource& late = Source("Sounds/beep");
    audio->Play(late);
    EXPECT_FALSE(audio->IsPlaying(late));
    audio->PlayOneShot(late, "Sounds/beep");
    for (AudioSource* src : busy) EXPECT_TRUE(audio->IsPlaying(*src));
    // One channel freed: the first free one is taken again.
    audio->Stop(*busy[5]);
    audio->Play(late);
    EXPECT_TRUE(audio->IsPlaying(late));
    audio->Play(*busy[5]);
    EXPECT_FALSE(audio->IsPlaying(*busy[5]));
}

TEST(SdlAudioDevice, GoesAwayCleanlyWhileItsDeviceIsStillOpening) {
    for (const char* driver : {"dummy", "no-such-driver"}) {
        HeadlessContext ctx;
        ctx->captureLog = true;
        setenv("SDL_AUDIODRIVER", driver, 1);
        for (int i = 0; i < 4; ++i) {
            SdlAudio gone;  // never asked: the worker is opening as it goes
        }
        {
            SdlAudio played;
            Node* n = CurrentScene().root().AddChild("src");
            AudioSource& src = n->Add<AudioSource>();
            src.SetClip("Sounds/music");
            src.loop = true;
            played.Play(src);  // waits for the open, then for its clip
            EXPECT_EQ(played.IsPlaying(src), std::string(driver) == "dummy") << driver;
        }
        unsetenv("SDL_AUDIODRIVER");
        // Silent, each says so once, asked or not.
        const size_t silent = std::string(driver) == "dummy" ? 0 : 5;
        ASSERT_EQ(ctx->captured.size(), silent) << driver;
        for (const std::string& line : ctx->captured)
            EXPECT_TRUE(line.starts_with("Audio: no sound device (")) << line;
    }
}

}  // namespace
}  // namespace Platform::Sdl
