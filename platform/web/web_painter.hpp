#pragma once
// Draws the scene tree and the diagnostic overlay into the page's canvas
// through the canvas 2D interface: the 1920 x 1080 canvas fitted into the
// element with its aspect kept and bars round it, at the screen's pixel
// density. Sprites come from our own artwork, handed to the page once as
// pixels; texts are set by the browser's fonts (Chinese included).
#include <map>
#include <string>
#include <vector>

#include "platform/art/artwork.hpp"
#include "platform/geometry.hpp"

namespace Platform {
class Scene;
class GuiOverlay;
class Node;
class Image;
struct DrawItem;
}  // namespace Platform

namespace Platform::Web {

// Where the canvas lands in the output (device pixels, origin top left).
struct Viewport {
    float x = 0, y = 0, scale = 1;
    int outW = 1920, outH = 1080;
    static Viewport Fit(int w, int h);
    // A canvas rectangle (centre, y up) in output pixels: x, y, w, h.
    void ToScreen(const Rect& r, float out[4]) const;
    Vec2 ToCanvas(float sx, float sy) const;
};

class WebPainter {
  public:
    explicit WebPainter(Art::Glyphs& glyphs) : art_(glyphs) {}
    // The control under a mouse pointer draws lit, the one the pointer is
    // held on pressed.
    void Paint(const Scene& scene, const GuiOverlay& overlay, const Viewport& view,
               const Node* hovered, const Node* pressed);
    size_t spritesUploaded() const { return sprites_.size(); }
    // Draws and hands over one listed sprite not used yet, so idle time
    // between frames gets the pictures ready before they are first shown
    // (each takes a few milliseconds). False once all are there.
    bool WarmNext();

  private:
    struct Uploaded {
        int id = -1;
        int w = 0, h = 0;
        int border[4] = {0, 0, 0, 0};
        float scale = 1;
    };
    // The sprite handed to the page on first use; null when there is none.
    const Uploaded* Sprite(const std::string& name);
    void DrawItem(const Platform::DrawItem& item, const Viewport& view, const Node* hovered,
                  const Node* pressed);
    void DrawImage(const Image& image, const float dst[4], Color tint, float pxPerUnit, int mode);
    void DrawSprite(const std::string& name, const float dst[4], Color tint, bool sliced,
                    float unitScale, int mode);

    Art::Artwork art_;
    std::map<std::string, Uploaded> sprites_;
    std::map<std::string, bool> missing_;
    std::vector<Platform::DrawItem> items_;
    std::vector<uint8_t> rgba_;
    size_t warmed_ = 0;
};

}  // namespace Platform::Web
