#pragma once
#include "platform/scene.hpp"

// Builds "PageReview" under `canvas`, inactive: the board's title and the
// step shown, both hands, the middle of the table (the stock, the calls or
// the trick), the analysis line and the step buttons. The controller is
// attached separately.
Platform::Node* BuildPageReviewLayout(Platform::Node& canvas);
