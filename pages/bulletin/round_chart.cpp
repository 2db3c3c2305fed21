/*
 * Charts the scores of recent rounds as a line with a coloured dot for each round. Build makes the
 * fixed labels once, Layout turns scores into positions and round numbers without touching a node,
 * and Draw puts such a plot on the node Build returned, replacing the one before. Draw finds the
 * labels by the names Build gave them and needs the same frame as Layout, because the points are
 * already in its coordinates.
 */
#include "pages/bulletin/round_chart.hpp"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>

#include "pages/layout_kit.hpp"
#include "platform/scene.hpp"

using LayoutKit::Add;
using Platform::Color;
using Platform::Node;
using Platform::TextAnchor;
using Platform::Vec2;

namespace RoundChart {

namespace {

namespace Ink = LayoutKit::Palette;
constexpr Color kLine = Ink::kTitle;
constexpr Color kZero = Color::Rgb(0xFFF6DC, 0.85f);
constexpr Color kGrid = Color::Rgb(0xFFF6DC, 0.22f);
constexpr Color kWon = Color::Rgb(0x8EE59E);
constexpr Color kLost = Color::Rgb(0xFF9180);
constexpr float kStroke = 5.f;

// 1, 2, 2.5 or 5 times a power of ten (whole numbers only): the smallest at least `v`.
int64_t RoundStep(double v) {
    // The factors are in tenths so that 2.5 can be handled in whole numbers: it is skipped while p
    // is 1, but 25 and 250 are allowed. So 3 gives 5, 21 gives 25 and 230 gives 250. The result is
    // at least 1, which lets Layout divide by it.
    for (int64_t p = 1;; p *= 10) {
        for (int64_t tenths : {10, 20, 25, 50}) {
            const int64_t step = p * tenths / 10;
            if (p * tenths % 10 == 0 && static_cast<double>(step) >= v) return step;
        }
    }
}

Node* Solid(Node& parent, const std::string& name, Vec2 pos, Vec2 size, Color c,
            const char* sprite = nullptr) {
    Node* n = Add(parent, name, pos, size);
    auto& img = n->Add<Platform::Image>();
    if (sprite != nullptr) img.SetSprite(sprite);
    img.SetColor(c);
    // Taps have to pass through the chart to the panel's frame, which catches them for the
    // thumbnail's button.
    img.raycastTarget = false;
    return n;
}

Platform::Text& Figure(Node& parent, const std::string& name, Vec2 pos, Vec2 size,
                       const std::string& text, TextAnchor align, Color c = Ink::kLabel) {
    // Never below 30 on the reference canvas, like the rest of the panel.
    auto& t = LayoutKit::Label(*Add(parent, name, pos, size), "", 30, c, align, 30);
    t.SetText(text);
    return t;
}

// A straight stroke from a to b, as round dots close enough to read as a line.
void Stroke(Node& parent, Vec2 a, Vec2 b, Color c) {
    const float dx = b.x - a.x, dy = b.y - a.y;
    const float len = std::sqrt(dx * dx + dy * dy);
    // Dots lie at most 2.25 units apart, less than half their width of 5: a length of 100 takes 45
    // steps and 46 dots. The minimum of 1 avoids dividing by zero when both ends coincide.
    const int steps = std::max(1, static_cast<int>(std::ceil(len / (kStroke * 0.45f))));
    for (int i = 0; i <= steps; ++i) {
        const float t = static_cast<float>(i) / static_cast<float>(steps);
        Solid(parent, "d", {a.x + dx * t, a.y + dy * t}, {kStroke, kStroke}, c, "UI/circle");
    }
}

}  // namespace

Node* Build(Node& parent, Vec2 pos) {
    Node* chart = Add(parent, "Chart", pos, kSize);
    const float top = kSize.y / 2;
    const float labelX = kPlotFrame.left - 82;
    LayoutKit::Label(*Add(*chart, "lblTitle", {70, top - 20}, {1200, 38}), "score.chart", 32,
                     Ink::kTitle, TextAnchor::MiddleCenter, 30)
        .SetBold(true);
    LayoutKit::Label(*Add(*chart, "lblScore", {labelX, top - 20}, {130, 38}), "score.chartscore",
                     30, Ink::kTitle, TextAnchor::MiddleRight, 30);
    LayoutKit::Label(*Add(*chart, "lblRound", {labelX, kPlotFrame.bottom - 32}, {130, 34}),
                     "score.chartround", 30, Ink::kTitle, TextAnchor::MiddleRight, 30);
    LayoutKit::Label(*Add(*chart, "lblEmpty", {70, -10}, {1300, 60}), "score.chartempty", 32,
                     Ink::kLabel, TextAnchor::MiddleCenter, 30);
    return chart;
}

Plot Layout(const std::vector<int>& scores, int newestRound, Frame frame) {
    Plot p;
    const size_t first = scores.size() > kRounds ? scores.size() - kRounds : 0;
    p.scores.assign(scores.begin() + static_cast<long>(first), scores.end());
    const int count = static_cast<int>(p.scores.size());
    // Keeps the round numbers from falling below 1: three scores with newestRound 1 are numbered 1
    // to 3, and with newestRound 57 they are 55 to 57.
    newestRound = std::max(newestRound, count);
    int64_t lo = 0, hi = 0;
    for (int s : p.scores) {
        lo = std::min<int64_t>(lo, s);
        hi = std::max<int64_t>(hi, s);
    }
    // Round figures at both ends, some four steps apart; a flat line of
    // zeros sits in the middle.
    if (lo == hi) {
        lo = -100;
        hi = 100;
    }
    const int64_t step = RoundStep(static_cast<double>(hi - lo) / 4.0);
    // Scores from -300 to 620 span 920, so the step is 250 and the range becomes -500 to 750.
    // Because lo and hi start at 0, hi and -lo are not negative, so these divisions round away
    // from zero and the zero line stays inside the range.
    hi = (hi + step - 1) / step * step;
    lo = -((-lo + step - 1) / step * step);
    p.low = static_cast<int>(lo);
    p.high = static_cast<int>(hi);
    const float h = frame.top - frame.bottom;
    auto y = [&](int64_t v) {
        return frame.bottom + h * static_cast<float>(v - lo) / static_cast<float>(hi - lo);
    };
    p.zeroY = y(0);
    // The spacing depends on kRounds and not on the number of points, so a few rounds fill the
    // chart from the left and leave the rest blank.
    const float slot = (frame.right - frame.left) / static_cast<float>(kRounds - 1);
    for (int i = 0; i < count; ++i) {
        p.points.push_back({frame.left + slot * static_cast<float>(i), y(p.scores[i])});
        p.rounds.push_back(newestRound - count + 1 + i);
    }
    return p;
}

void Draw(Node& chart, const Plot& plot, Frame frame) {
    // What Draw adds hangs from "Plot", so removing that node clears the earlier drawing and
    // leaves Build's labels in place.
    if (Node* old = chart.Child("Plot")) old->Destroy();
    if (Node* empty = chart.Child("lblEmpty")) empty->SetActive(plot.points.empty());
    if (Node* axis = chart.Child("lblScore")) axis->SetActive(!plot.points.empty());
    if (Node* axis = chart.Child("lblRound")) axis->SetActive(!plot.points.empty());
    if (plot.points.empty()) return;

    Node* root = Add(chart, "Plot", {0, 0}, chart.size());
    const float w = frame.right - frame.left, midX = (frame.left + frame.right) / 2;
    const float pad = 16;
    // The range's ends as faint lines, the zero line bright across the whole plot.
    Solid(*root, "gridHigh", {midX, frame.top}, {w + 2 * pad, 2}, kGrid);
    Solid(*root, "gridLow", {midX, frame.bottom}, {w + 2 * pad, 2}, kGrid);
    Solid(*root, "zero", {midX, plot.zeroY}, {w + 2 * pad, 3}, kZero);
    const float labelX = frame.left - pad - 66;
    Figure(*root, "lblHigh", {labelX, frame.top}, {120, 36}, std::to_string(plot.high),
           TextAnchor::MiddleRight);
    Figure(*root, "lblLow", {labelX, frame.bottom}, {120, 36}, std::to_string(plot.low),
           TextAnchor::MiddleRight);
    // When the range starts or ends at zero, lblLow or lblHigh already prints the 0 at that
    // height.
    if (plot.low < 0 && plot.high > 0)
        Figure(*root, "lblZero", {labelX, plot.zeroY}, {120, 36}, "0", TextAnchor::MiddleRight);

    // Added before the dots so that they are drawn over it. A single point gets a dot but no
    // stroke.
    Node* line = Add(*root, "Line", {0, 0}, {0, 0});
    for (size_t i = 1; i < plot.points.size(); ++i)
        Stroke(*line, plot.points[i - 1], plot.points[i], kLine);
    const float slot = w / static_cast<float>(kRounds - 1);
    for (size_t i = 0; i < plot.points.size(); ++i) {
        const Vec2 at = plot.points[i];
        const int s = plot.scores[i];
        const Color c = s > 0 ? kWon : s < 0 ? kLost : Ink::kLabel;
        // A dot of the result's colour, ringed in the panel's green so it
        // stands clear of the line.
        Node* dot =
            Solid(*root, "p" + std::to_string(i), at, {19, 19}, Color::Rgb(0x132619), "UI/circle");
        Solid(*dot, "fill", {0, 0}, {13, 13}, c, "UI/circle");
        Figure(*root, "x" + std::to_string(i), {at.x, frame.bottom - 32}, {slot, 34},
               std::to_string(plot.rounds[i]), TextAnchor::MiddleCenter);
    }
}

}  // namespace RoundChart
