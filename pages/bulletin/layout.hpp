#pragma once
#include "platform/scene.hpp"

// Builds "PageBulletin" under `canvas`: the round panel "SessionData" (four
// board rows, the totals and the crowns), the history panel "HistoryData"
// (the statistics), and the next, back and (hidden) leaderboard buttons.
// Both panels scale about their top right corner, so the thumbnail sits in
// the corner of the full-size panel. The controller is attached separately.
Platform::Node* BuildPageBulletinLayout(Platform::Node& canvas);
