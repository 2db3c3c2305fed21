#pragma once
#include "platform/scene.hpp"

// Builds "PageStart" under `canvas`: the logo, the three level toggles (one
// group), the continue box, the start, setup, score and exit buttons and the
// (hidden) pause-banner button. The controller is attached separately.
Platform::Node* BuildPageStartLayout(Platform::Node& canvas);
