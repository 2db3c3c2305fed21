#pragma once
#include "platform/scene.hpp"

namespace MsgBoxLook {
// OK, Cancel, and an OK that destroys something (red, like a warning).
constexpr Platform::Color kButton = Platform::Color::Rgb(0x2E7D46);
constexpr Platform::Color kCancel = Platform::Color::Rgb(0x6E6A60);
constexpr Platform::Color kDestructive = Platform::Color::Rgb(0xB3261E);
}  // namespace MsgBoxLook

// Builds "MsgBox" under `canvas` (inactive, drawn above the pages when made
// last) with its controller attached.
Platform::Node* BuildMsgBoxLayout(Platform::Node& canvas);
