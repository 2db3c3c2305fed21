#pragma once
// The chart of the statistics panel: the player's scores of the last rounds
// at the selected level as a line, oldest on the left, with the zero line
// marked and the score range and round numbers along the axes. Drawn from
// pictures of the scene (a dotted stroke for each segment), so every backend
// paints it alike.
#include <cstddef>
#include <vector>

#include "platform/geometry.hpp"

namespace Platform {
class Node;
}

namespace RoundChart {

constexpr size_t kRounds = 20;

// The plotting area, in the chart node's coordinates (y up).
struct Frame {
    float left = 0, right = 0, bottom = 0, top = 0;
};

// The chart node's size, and where in it the line is drawn: the title above,
// the scores on the left, the round numbers below.
constexpr Platform::Vec2 kSize{1640, 245};
constexpr Frame kPlotFrame{-640, 780, -72, 74};

struct Plot {
    // One point per round shown, oldest first; the i-th at the i-th of
    // kRounds places from the left edge.
    std::vector<Platform::Vec2> points;
    std::vector<int> scores;
    std::vector<int> rounds;  // the number of each round shown
    // The axis runs from `low` at the bottom to `high` at the top, both round
    // figures, and always holds 0.
    int low = 0, high = 0;
    float zeroY = 0;
};

// The last kRounds of `scores` (oldest first); the newest is round number
// `newestRound` (taken as scores.size() when smaller).
Plot Layout(const std::vector<int>& scores, int newestRound, Frame frame);

// The chart's node "Chart" under `parent` at `pos`, with its title, the axes'
// names and the text shown while there is no round.
Platform::Node* Build(Platform::Node& parent, Platform::Vec2 pos);

// Replaces what `chart` shows with `plot`: its "Plot" child is built anew,
// and "lblEmpty" shows instead when there is no round.
void Draw(Platform::Node& chart, const Plot& plot, Frame frame);

}  // namespace RoundChart
