#pragma once
#include "platform/scene.hpp"

// Builds "MsgBox" under `canvas` (inactive, drawn above the pages when made
// last) with its controller attached.
Platform::Node* BuildMsgBoxLayout(Platform::Node& canvas);
