#pragma once
#include "platform/scene.hpp"

// Builds "PageAbout" under `canvas`, inactive: the logo, the tagline, the
// version text, the report link and the back button. The controller is
// attached separately.
Platform::Node* BuildPageAboutLayout(Platform::Node& canvas);
