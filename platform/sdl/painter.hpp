#pragma once
// Draws the scene tree and the diagnostic overlay with an SDL renderer: the
// 1920 x 1080 canvas scaled into the output with its aspect kept and bars
// round it, images with their sprites, tints and fills, texts with their
// alignment and best fit, and the controls in their hover, pressed and
// disabled looks.
//
// The window keeps its last picture of the scene and repaints only the parts
// where something changed (a card in flight repaints two card-sized patches,
// not 1920 x 1080 pixels). Sprites are drawn from textures made at the exact
// pixel size they are shown at, so no picture is rescaled frame after frame.
//
// Making those textures is what costs: a page shown for the first time needs
// dozens. A paint first makes what its patches need, drawing nothing; when
// that runs out of its time while a finished picture is on the screen, the
// paint is held: nothing is drawn, the screen keeps its picture, and the
// next frame's paint goes on from the textures made so far. No frame stalls
// and no half-made page is ever shown. A picture moving or changing size (a card in
// flight) is drawn stretched from a size already made, and made at its exact
// size once it has stayed put for a frame.
#include <SDL.h>

#include <array>
#include <cstdint>
#include <functional>
#include <list>
#include <map>
#include <string>
#include <tuple>
#include <unordered_map>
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
struct SpriteInfo;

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
    friend bool operator==(const Viewport&, const Viewport&) = default;
};

// What the painter shows that the scene itself does not hold.
struct PaintState {
    const Node* hovered = nullptr;  // the usable control under the pointer
    const Node* pressed = nullptr;  // the control the pointer is held on
    bool caretVisible = true;       // the blinking caret of a focused field
};

// What the last PaintChanges() did, for the frame figures.
struct PaintStats {
    bool full = true;           // the whole picture was repainted
    int regions = 0;            // patches repainted
    double repaintedShare = 1;  // of the output's pixels
    bool held = false;          // out of time: not finished, not shown
};

class ScenePainter {
  public:
    // Where PaintChanges() keeps the picture: in the output itself when the
    // renderer keeps its pixels between frames (SDL's software renderer),
    // else in a texture; or always in a texture (to test that way).
    enum class Keep { Auto, Texture };
    ScenePainter(SDL_Renderer* renderer, Fonts& fonts, Artwork& artwork, Keep keep = Keep::Auto);
    ~ScenePainter();
    ScenePainter(const ScenePainter&) = delete;
    ScenePainter& operator=(const ScenePainter&) = delete;

    // Clears the output and draws everything.
    void Paint(const Scene& scene, const GuiOverlay& overlay, const Viewport& view,
               const PaintState& state);

    // Draws the frame into the output: repaints the kept picture where the
    // scene changed since the previous call, then shows it with the overlay
    // on top. The same pixels as Paint(). A renderer that cannot keep a
    // picture (no render targets) gets Paint() every time.
    void PaintChanges(const Scene& scene, const GuiOverlay& overlay, const Viewport& view,
                      const PaintState& state);
    // The kept picture is gone (the renderer lost its textures): the next
    // PaintChanges() repaints everything.
    void Invalidate();
    const PaintStats& stats() const { return stats_; }
    // The last PaintChanges() ran out of time and left the output unfinished:
    // it must not be shown.
    bool Held() const { return held_; }
    // Another paint is wanted to finish the picture: a held one, or pictures
    // drawn stretched that now come to rest at their exact size.
    bool Unfinished() const { return held_ || !provisional_.empty(); }
    // How long a paint may take making textures before it is held, in
    // milliseconds; below zero it never is (everything is made at once).
    void SetTimeBudget(double ms) { budgetMs_ = ms; }
    // Pixels of the textures kept for pictures and texts.
    size_t CachedPixels() const { return exactPixels_ + text_.Pixels(); }

    // The font size in output pixels a text of the node would be drawn at
    // (best fit applied); exposed for tests.
    int FittedPixelSize(const Text& text, float width, float height, int px);

  private:
    struct Tex {
        SDL_Texture* texture = nullptr;
        int w = 0, h = 0;
        bool opaque = false;
        uint64_t used = 0;  // the paint that last drew it
        // A nine-sliced picture made narrow: its left and right sides, with
        // a strip of its middle between them to be stretched across.
        int sideL = 0, sideR = 0;
    };
    // What one scene node puts on the screen: the output pixels it may touch
    // and a digest of everything that decides them.
    struct Footprint {
        const Node* node = nullptr;
        SDL_Rect bounds{};
        uint64_t digest = 0;
    };

    // The sprite resampled to exactly w x h pixels (most recently used kept).
    Tex ExactTexture(const std::string& name, const SpriteInfo& sprite, int w, int h);
    // A nine-sliced sprite made up at w x h, its borders `edges` pixels
    // wide (left, top, right, bottom).
    Tex SlicedTexture(const std::string& name, const SpriteInfo& sprite, std::array<int, 4> edges,
                      int w, int h);
    // Draws a sliced texture into d, a narrow one stretched across.
    void CopySliced(const Tex& t, const SDL_FRect& d);
    // The texture kept under (key, w, h), made from make() on first use, or
    // by fill() straight into the texture's pixels where the renderer
    // lets it; format() names the pixel format of such a texture (none:
    // ARGB8888; 0 from it: made by make() instead).
    Tex CachedTexture(const std::string& key, int w, int h, const std::function<SurfacePtr()>& make,
                      const std::function<bool(SDL_Surface*)>& fill = {},
                      const std::function<Uint32()>& format = {});
    // Files a new texture in the cache and lets go of what no longer fits.
    Tex FileTexture(std::tuple<std::string, int, int> key, const Tex& t);
    // Lets the least recently drawn textures go until `pixels` more fit.
    void LetGoFor(size_t pixels);
    // While the picture moves (no texture under (key, w, h), and it was not
    // wanted at this size in the previous paint), one of its other sizes to
    // be stretched instead, the node then repainted in the next paint; null
    // when the texture is kept or is to be made now.
    const Tex* StandIn(const std::string& key, int w, int h, bool sliced);
    // Asked before anything is made (a texture, a text, a drawing): false
    // once the paint has run out of its time, the paint then held. The
    // first thing of a paint is always made, so every paint gets further.
    bool MayMake();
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
    // The canvas's own ground colour over the whole canvas.
    void FillCanvasGround(const Viewport& view);

    // Where a text lands: its pixel size (0: too small to draw), its texture
    // and the texture's top-left corner.
    struct TextPlace {
        int px = 0;
        TextCache::Entry e;
        float x = 0, y = 0;
    };
    TextPlace PlaceText(const Text& text, SDL_FRect dst, float pxPerUnit);

    // The pixels of one node; false when it draws nothing.
    bool Measure(const Platform::DrawItem& item, const Viewport& view, const PaintState& state,
                 Footprint& out);
    // Draws the items of the draw list that touch `area`.
    void DrawItemsIn(const SDL_Rect& area, const Viewport& view, const PaintState& state);
    // Repaints the canvas inside `region` (output pixels) from the draw list.
    void PaintRegion(const SDL_Rect& region, const Viewport& view, const PaintState& state);
    bool EnsureKept(const Viewport& view);
    // Before a paint: a new frame for the caches, sized for the output; a
    // new output size empties them of the old one's sizes.
    void BeginPaint(const Viewport& view);
    // After it: the drawings the textures came from go down to their budget.
    void EndPaint();
    bool Software() const;
    // Where the overlay's labels land in the output.
    std::vector<SDL_Rect> LabelRects(const GuiOverlay& overlay);

    SDL_Renderer* renderer_;
    // The window's pixel format for opaque pictures; unknown: as drawn.
    Uint32 outputFormat_ = SDL_PIXELFORMAT_UNKNOWN;
    Fonts& fonts_;
    Artwork& artwork_;
    TextCache text_;
    std::map<std::tuple<std::string, int, int, int, int, int>, int> fitCache_;

    // Exact-size textures, most recently used first.
    using ExactKey = std::tuple<std::string, int, int>;
    struct ExactKeyHash {
        size_t operator()(const ExactKey& k) const;
    };
    // Sizes kept of one picture (beyond those on the screen): where it
    // rests, and where it last flew or was shown.
    static constexpr int kSizesPerPicture = 2;
    // The columns of a narrow nine-sliced picture's middle strip.
    static constexpr int kNarrowMiddle = 8;
    // Sliced pictures whose middle is one colour all across each row.
    std::unordered_map<std::string, bool> uniformAcross_;
    // The pixels of a 1920 x 1080 screen: what the caches hold at most.
    static constexpr size_t kFullHdPixels = size_t(1920) * 1080;
    std::list<ExactKey> exactOrder_;
    std::unordered_map<ExactKey, std::pair<Tex, std::list<ExactKey>::iterator>, ExactKeyHash>
        exact_;
    size_t exactPixels_ = 0;
    uint64_t paints_ = 0;
    Viewport paintedView_;
    bool newView_ = true;

    // The paint's clock and what it may still do.
    double budgetMs_ = 6;
    uint64_t paintStart_ = 0;
    int madeThisPaint_ = 0;
    bool holdAllowed_ = false, held_ = false;
    // A pass that only makes what the paint will draw, drawing nothing.
    bool dry_ = false;
    // Output rows painted between two looks at the clock.
    static constexpr int kBandRows = 160;
    // A paint held between its bands: the footprints it was painting, which
    // the output shows everywhere but in the bands from `next` on, and where
    // it drew pictures stretched.
    struct Banded {
        bool active = false;
        std::vector<Footprint> shown;
        std::vector<SDL_Rect> bands;
        size_t next = 0;
        std::vector<SDL_Rect> provisional;
        int heldPaints = 0;
    };
    static constexpr int kMostHeldPaints = 8;
    Banded banded_;
    double ElapsedMs() const;
    // Stand-ins: sizes wanted but not made while the picture moved (the
    // paint that last wanted each), and where they were drawn stretched.
    bool standInsAllowed_ = false;
    std::unordered_map<ExactKey, uint64_t, ExactKeyHash> wanted_;
    std::vector<SDL_Rect> provisional_, nextProvisional_;
    const SDL_Rect* drawingBounds_ = nullptr;

    // The kept picture and what it shows.
    Keep keep_;
    SDL_Texture* kept_ = nullptr;
    bool keptValid_ = false;
    bool noTargets_ = false;
    Viewport keptView_;
    std::vector<Platform::DrawItem> items_;
    std::vector<Footprint> shown_, next_;
    std::vector<size_t> drawIndex_;  // next_[i] is items_[drawIndex_[i]]
    std::vector<SDL_Rect> shownLabels_;
    PaintStats stats_;
};

}  // namespace Platform::Sdl
