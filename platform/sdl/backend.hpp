#pragma once
// The SDL2 desktop backend: a resizable window showing the 1920 x 1080 canvas
// scaled with its aspect kept, the frame loop at the game's frame rate (30)
// while something moves and asleep until input or the next due work while
// nothing does, drawing only when something changed, and the player's mouse,
// touch and keys fed to the engine. Also draws a scene into a PNG without any window, for
// `tandor screenshot`.
//
//   Platform::Sdl::Backend backend;
//   backend.InstallServices(Platform::Context::Current());
//   ... build the scene ...
//   backend.Run(Platform::CurrentEngine());
#include <SDL.h>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "platform/engine.hpp"
#include "platform/input.hpp"
#include "platform/sdl/painter.hpp"

namespace Platform {
class Context;
}

namespace Platform::Sdl {

class Fonts;
class Artwork;

struct WindowOptions {
    int width = 1280, height = 720;  // window size in screen points
    bool fullscreen = false;
    std::string title = "Tandor";
    // The desktop entry's id, given to the window as its class (X11) and
    // app id (Wayland) so the desktop shows the entry's name and icon for it.
    std::string appId = {};
    // How often a sleeping window asks Run()'s `stop` whether to end: a
    // caller that needs no quicker answer lets the window sleep longer.
    double stopPollSeconds = 0.1;
};

// Real time between frames, held to at most a quarter second so a stalled
// window (dragged, suspended) does not fast-forward the game; time the loop
// slept on purpose counts whole.
class RealClock : public Clock {
  public:
    RealClock();
    double NextDelta() override;
    bool RealTime() const override { return true; }
    void Slept(double seconds) override { slept_ += seconds; }

  private:
    uint64_t last_;
    double slept_ = 0;
};

// A display kept open from the moment it is found until the window is
// opened on it. Each start of SDL's video connects to the display anew and
// reads the input method's tables (half of what the start costs before the
// window), so the game looks for its display with one of these and keeps it
// for its Backend's Run, which takes the same display instead of opening
// another. The display closes when the last of the two lets it go.
class HeldDisplay {
  public:
    HeldDisplay() = default;
    ~HeldDisplay();
    HeldDisplay(const HeldDisplay&) = delete;
    HeldDisplay& operator=(const HeldDisplay&) = delete;

    // Finds a display a person can see to open the window on, and keeps it
    // open. SDL falls back to its offscreen driver when it finds none, so a
    // window "opened" there would show nobody anything: that counts as no
    // display, unless SDL_VIDEODRIVER asks for it. `appId` names the windows
    // opened on it (WindowOptions::appId). False, with the reason in `why`.
    bool Open(const std::string& appId, std::string& why);

  private:
    bool open_ = false;
};

class Backend : public Presenter {
  public:
    Backend();
    ~Backend() override;
    Backend(const Backend&) = delete;
    Backend& operator=(const Backend&) = delete;

    // Puts the desktop services into the context: sprites by artwork name and
    // text assets from the assets folder, the desktop application services,
    // and (with `sound`) the sound device. Call before building the scene.
    void InstallServices(Context& ctx, bool sound = true);

    // Opens the window and runs frames until the application asks to quit
    // (AppServices::QuitRequested(), which the window's close button sets)
    // or `stop` says so (asked before each frame, and every
    // options.stopPollSeconds while the window sleeps). False when no window could be opened
    // (logged), also when there is no display (see HeldDisplay::Open).
    bool Run(Engine& engine, const WindowOptions& options = {},
             const std::function<bool()>& stop = {});

    // Draws the scene and overlay as they stand into a w x h PNG. The file
    // appears whole or not at all. No window or video driver is needed.
    bool RenderToPng(const Scene& scene, const GuiOverlay& overlay, const std::string& path, int w,
                     int h);

    // Presenter: draws into the window (while Run is on).
    void Present(const Scene& scene, const GuiOverlay& overlay) override;

    // The SDL renderer drawing the window ("opengl", "software", ...);
    // empty while no window is open.
    std::string RendererName() const;

    // What the last frame in the window repainted.
    PaintStats lastPaint() const;
    // Frames run in the window so far, and the work of the last one
    // (input, the pass, drawing and presenting; not the sleep after it).
    uint64_t framesRun() const { return framesRun_; }
    double lastFrameSeconds() const { return lastFrameSeconds_; }
    // When the last Run showed its first picture in the window (presented
    // whole); none while it has not.
    std::optional<std::chrono::steady_clock::time_point> firstPictureShown() const {
        return firstShown_;
    }

    Fonts& fonts() { return *fonts_; }
    Artwork& artwork() { return *artwork_; }

  private:
    friend class HeldDisplay;
    // Opens SDL's video on the display HeldDisplay::Open describes (or takes
    // one more hold of the display already open).
    static bool OpenDisplay(std::string& why);
    // What the desktop calls the windows opened next (WindowOptions::appId).
    static void NameWindows(const std::string& appId);
    void HandleEvent(const SDL_Event& e, Engine& engine);
    Vec2 ToCanvas(int windowX, int windowY) const;
    void ToggleFullscreen();
    void UpdateHover(Engine& engine);
    // Waits up to `seconds` (infinity: no limit) for input, drawing
    // pictures ahead meanwhile; false when `stop` asked to end.
    bool SleepUntilDue(Engine& engine, double seconds, const std::function<bool()>& stop,
                       double stopPollSeconds);

    std::unique_ptr<Fonts> fonts_;
    std::unique_ptr<Artwork> artwork_;
    SDL_Window* window_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    std::unique_ptr<ScenePainter> painter_;
    bool videoUp_ = false;
    // Pointer state the painter shows.
    Vec2 pointer_{};
    bool pointerInside_ = false;
    const Node* hovered_ = nullptr;
    const Node* pressed_ = nullptr;
    bool caretVisible_ = true;
    bool waitsForEvents_ = false;
    uint64_t framesRun_ = 0;
    double lastFrameSeconds_ = 0;
    std::chrono::steady_clock::time_point runStarted_{};
    std::optional<std::chrono::steady_clock::time_point> firstShown_;
};

// The engine's key for an SDL key; Key::None for keys the game does not use.
Key KeyFromSdl(SDL_Keycode key);

}  // namespace Platform::Sdl
