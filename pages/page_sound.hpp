#pragma once
// A page's sound effect, as every page plays one.
#include <string>

#include "platform/scene.hpp"

// Sets `clip` on `source` and plays it when `play` is asked and the player
// has the sound on; stops the source otherwise. Without a source, nothing.
void PlayPageSound(Platform::AudioSource* source, const std::string& clip, bool play);
