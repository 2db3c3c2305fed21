#pragma once
#include "platform/scene.hpp"

// Builds "PageHelp" under `canvas`, inactive: the list of the five tabs on
// the left, their contents on the right (the scoring tab with its level
// toggles, vulnerability box, score table and web link) and the back button.
// The controller is attached separately.
Platform::Node* BuildPageHelpLayout(Platform::Node& canvas);
