/*
 * Sets a source's clip, then starts or stops it by request and sound setting.
 */
#include "pages/page_sound.hpp"

#include "shell/config.hpp"

void PlayPageSound(Platform::AudioSource* source, const std::string& clip, bool play) {
    if (source == nullptr) return;
    source->SetClip(clip);
    if (play && Config::GetSoundOnOff())
        source->Play();
    else
        source->Stop();
}
