#pragma once
#include "platform/scene.hpp"

// Builds "PageSetup" under `canvas`, inactive: one row per setting (language,
// card order, tips, speed, dealing with the seed field, adverts, sound and
// music), the reset, help, about and home buttons and the (hidden)
// pause-banner button. Every option node has a child "iCheck", its check
// mark. The controller is attached separately.
Platform::Node* BuildPageSetupLayout(Platform::Node& canvas);
