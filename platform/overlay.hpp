#pragma once
// Immediate-mode labels drawn over the scene (the diagnostic list): cleared
// at the start of every GUI pass and refilled by the OnGUI() calls of that
// pass. Rectangles are in screen pixels, origin top left, y down.
#include <string>
#include <vector>

#include "platform/geometry.hpp"

namespace Platform {

struct GuiLabel {
    float x = 0, y = 0, w = 0, h = 0;
    std::string text;
    int fontSize = 0;
    Color color = Color::White();
    friend bool operator==(const GuiLabel&, const GuiLabel&) = default;
};

class GuiOverlay {
  public:
    void Label(float x, float y, float w, float h, std::string text, int fontSize,
               Color color = Color::White());
    const std::vector<GuiLabel>& labels() const { return labels_; }
    // Changes whenever a pass draws a different list from the one before.
    uint64_t generation() const { return generation_; }

    // The frame loop.
    void BeginPass();
    void EndPass();

  private:
    std::vector<GuiLabel> labels_, previous_;
    uint64_t generation_ = 1;
};

}  // namespace Platform
