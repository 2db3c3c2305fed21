/*
 * Collects the labels of one pass between BeginPass() and EndPass(), keeping the previous list so
 * that EndPass() can compare the two.
 */
#include "platform/overlay.hpp"

namespace Platform {

void GuiOverlay::Label(float x, float y, float w, float h, std::string text, int fontSize,
                       Color color) {
    labels_.push_back({x, y, w, h, std::move(text), fontSize, color});
}

void GuiOverlay::BeginPass() {
    previous_.swap(labels_);
    labels_.clear();
}

void GuiOverlay::EndPass() {
    if (labels_ != previous_) ++generation_;
}

}  // namespace Platform
