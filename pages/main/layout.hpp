#pragma once
#include "platform/scene.hpp"

class PageMain;

// Builds the table page "PageMain" under `canvas` with its controller
// attached and wired to the layout's nodes. The page starts inactive; the
// start page shows it.
Platform::Node* BuildPageMainLayout(Platform::Node& canvas);

// Sound clips of the table page, by name.
namespace PageMainClips {
inline constexpr const char* kShuffle = "Sounds/deal";
inline constexpr const char* kNext = "Sounds/bid_oppo";
inline constexpr const char* kPlay = "Sounds/play";
inline constexpr const char* kMove = "Sounds/move";
inline constexpr const char* kNote = "Sounds/bid";
inline constexpr const char* kScore = "Sounds/score";
inline constexpr const char* kMusic = "Sounds/music";
}  // namespace PageMainClips
