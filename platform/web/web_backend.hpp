#pragma once
// The browser backend: the game's canvas in a web page, drawn with canvas
// 2D at the screen's pixel density and letterboxed to any window; pointer,
// touch and keys from the page (a tap is a click); text entry through a
// hidden text box so a phone shows its keyboard; sound through Web Audio
// from the first tap on; the store in the page's local storage.
//
//   Platform::Web::Backend backend;
//   backend.InstallServices(Platform::Context::Current());
//   ... build the scene ...
//   backend.Run(Platform::CurrentEngine());   // returns; frames follow
#include <functional>
#include <memory>

#include "platform/engine.hpp"
#include "platform/web/web_painter.hpp"
#include "platform/web/web_services.hpp"

namespace Platform {
class Context;
}

namespace Platform::Web {

// Real time between frames from the page's clock, held to at most a
// quarter second so a tab in the background does not fast-forward the game.
class PageClock : public Clock {
  public:
    PageClock();
    double NextDelta() override;

  private:
    double last_;
};

// What the frames cost, for the figures: the C++ work of a frame (the
// engine's frame and the drawing), over the frames since the last reset.
struct FrameFigures {
    long long frames = 0, painted = 0;
    double totalMs = 0, maxMs = 0;
    // Pictures drawn ahead in idle time, and what that took.
    int warmed = 0;
    double warmMs = 0, warmMaxMs = 0;
};

class Backend : public Presenter {
  public:
    Backend();
    ~Backend() override;
    Backend(const Backend&) = delete;
    Backend& operator=(const Backend&) = delete;

    // The browser's store, resources, application services and sound.
    void InstallServices(Context& ctx);
    // Starts the page's frame loop on the engine and returns; the loop runs
    // until the application asks to quit. `afterFrame` runs after each frame.
    void Run(Engine& engine, std::function<void()> afterFrame = {});

    void Present(const Scene& scene, const GuiOverlay& overlay) override;

    // Where a canvas point lands in the canvas element (device pixels from
    // its top-left corner, as the page's events give them).
    Vec2 ToPage(Vec2 canvasPoint) const;
    // A canvas point inside the node where the pointer would reach it (the
    // node's own control answers there, nothing covers it); false when
    // there is none.
    bool ReachablePoint(const Node& node, Vec2& out) const;

    FrameFigures& figures() { return figures_; }

    // The page's events (called from the page's runtime).
    // kind: 0 move, 1 down, 2 up; `mouse` for a mouse rather than a finger.
    void OnPointer(int kind, float x, float y, int button, bool mouse);
    void OnKey(bool down, const char* name);
    void OnText(const char* utf8);
    bool FieldAt(float x, float y) const;
    void OnBlur();
    bool OnAnimationFrame(double nowMs);

  private:
    void Frame();
    Vec2 ToCanvas(float x, float y) const;

    WebGlyphs glyphs_;
    WebAudio* audio_ = nullptr;  // owned by the context
    WebPainter painter_;
    Engine* engine_ = nullptr;
    std::function<void()> afterFrame_;
    Viewport view_;
    const Node* pressed_ = nullptr;
    const Node* hovered_ = nullptr;  // under a mouse (a finger hovers nothing)
    Vec2 lastPointer_{};
    bool mouseOver_ = false;
    bool focusedBefore_ = false;
    bool firstFrame_ = true;
    bool warming_ = true, warmingSound_ = true;
    int framesSincePaint_ = 0;
    double nextDue_ = 0;
    FrameFigures figures_;
};

// The one backend of the page, for the page's event callbacks.
Backend* CurrentBackend();

}  // namespace Platform::Web
