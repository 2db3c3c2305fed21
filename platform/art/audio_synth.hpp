#pragma once
// The game's sounds, synthesized by our own code: short effects and a gentle
// background loop, as interleaved 16-bit stereo samples.
//
// Clip names (what AudioSource::clip holds):
//   "Sounds/deal"      shuffling and dealing; loops seamlessly
//   "Sounds/play"      a card laid on the table
//   "Sounds/move"      the stock pile sliding
//   "Sounds/bid"       the player's call
//   "Sounds/bid_oppo"  the opponent's call
//   "Sounds/beep"      a score row appearing
//   "Sounds/win", "Sounds/lose"  the end of a round
//   "Sounds/score"     the board result panel
//   "Sounds/level"     a level chosen on the start page
//   "Sounds/start"     the game starting
//   "Sounds/click"     a button
//   "Sounds/music"     the background music; loops seamlessly
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace Platform::Art {

struct PcmClip {
    int rate = 44100;
    std::vector<int16_t> samples;  // interleaved left, right
    size_t Frames() const { return samples.size() / 2; }
    double Seconds() const { return rate > 0 ? double(Frames()) / rate : 0.0; }
};

namespace Synth {
// Every clip name Make() knows.
const std::vector<std::string>& ClipNames();
// The clip at `rate` frames per second; empty for an unknown name. The same
// name and rate always give the same samples.
PcmClip Make(std::string_view name, int rate);
}  // namespace Synth

}  // namespace Platform::Art
