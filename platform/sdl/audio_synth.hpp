#pragma once
// The synthesized clips (platform/art) under the names the SDL backend uses.
#include "platform/art/audio_synth.hpp"

namespace Platform::Sdl {
using Art::PcmClip;
namespace Synth = Art::Synth;
}  // namespace Platform::Sdl
