#pragma once
// Draws the scene tree and the diagnostic overlay with an SDL renderer: the
// 1920 x 1080 canvas scaled into the output with its aspect kept and bars
// round it, images with their sprites, tints and fills, texts with their
// alignment and best fit, and the controls in their hover, pressed and
// disabled looks.
#include <SDL.h>

#include <map>
#include <string>
#include <tuple>
#include <vector>

#include "platform/geometry.hpp"
#include "platform/sdl/fonts.hpp"

namespace Platform {
class Scene;
class GuiOverlay;
class Node;
class Image;
class Text;
struct DrawItem;
}  // namespace Platform

namespace Platform::Sdl {

class Artwork;
struct Sprite;

// Where the canvas lands in the output: canvas point (0, 0) is the canvas
// centre with y up; the output has its origin top left with y down.
struct Viewport {
    float x = 0, y = 0;  // output position of the canvas's top-left corner
    float scale = 1;     // output pixels per canvas unit
    int outW = 1920, outH = 1080;

    // The reference canvas fitted into an output of w x h pixels, centred.
    static Viewport Fit(int w, int h);
    SDL_FRect ToScreen(const Rect& canvasRect) const;
    Vec2 ToCanvas(float sx, float sy) const;
};

// What the painter shows that the scene itself does not hold.
struct PaintState {
    const Node* hovered = nullptr;  // the usable control under the pointer
    const Node* pressed = nullptr;  // the control the pointer is held on
    bool caretVisible = true;       // the blinking caret of a focused field
};

class ScenePainter {
  public:
    ScenePainter(SDL_Renderer* renderer, Fonts& fonts, Artwork& artwork);
    ~ScenePainter();
    ScenePainter(const ScenePainter&) = delete;
    ScenePainter& operator=(const ScenePainter&) = delete;

    // Clears the output and draws everything.
    void Paint(const Scene& scene, const GuiOverlay& overlay, const Viewport& view,
               const PaintState& state);

    // The font size in output pixels a text of the node would be drawn at
    // (best fit applied); exposed for tests.
    int FittedPixelSize(const Text& text, float width, float height, int px);

  private:
    struct Tex {
        SDL_Texture* texture = nullptr;
        int w = 0, h = 0;
    };
    // The sprite's texture at a level of detail (0 full size, each level
    // half the one before) for drawing about targetW pixels wide.
    Tex SpriteTexture(const std::string& name, const Sprite& sprite, float targetW);
    void DrawItem(const Platform::DrawItem& item, const Viewport& view, const PaintState& state);
    void DrawImage(const Image& image, SDL_FRect dst, Color tint, float pxPerUnit,
                   SDL_BlendMode mode = SDL_BLENDMODE_BLEND);
    void DrawSprite(const std::string& name, SDL_FRect dst, Color tint, bool sliced,
                    float unitScale = 1, SDL_BlendMode mode = SDL_BLENDMODE_BLEND);
    void DrawFilled(SDL_Texture* tex, int texW, int texH, SDL_FRect dst, const Image& image,
                    Color tint, SDL_BlendMode mode = SDL_BLENDMODE_BLEND);
    void DrawText(const Text& text, SDL_FRect dst, float pxPerUnit, bool caret);
    void DrawOverlay(const GuiOverlay& overlay);
    void FillRect(SDL_FRect r, Color c, SDL_BlendMode mode = SDL_BLENDMODE_BLEND);

    SDL_Renderer* renderer_;
    Fonts& fonts_;
    Artwork& artwork_;
    TextCache text_;
    std::map<std::pair<std::string, int>, Tex> sprites_;
    std::map<std::tuple<std::string, int, int, int, int, int>, int> fitCache_;
};

}  // namespace Platform::Sdl
