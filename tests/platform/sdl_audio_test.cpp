// The synthesized sounds and the SDL_mixer device: every clip exists at a
// sane level, the looping ones loop without a seam, and with no sound device
// the game stays silent after one log line.
#include "platform/sdl/sdl_audio.hpp"

#include <gtest/gtest.h>

#include <cstdlib>
#include <map>
#include <string>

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

}  // namespace
}  // namespace Platform::Sdl
