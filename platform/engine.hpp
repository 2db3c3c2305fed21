#pragma once
// The frame loop and what it drives: the scene, the scheduler, input and the
// GUI overlay. One engine lives in the application context
// (Context::Current().engine()).
//
// One frame, RunFrame():
//   1. time moves on by the clock's step; input is latched; posted tasks run;
//      pointer and text events go to the controls (clicks, focus, typing);
//   2. Update(dt) of every enabled behaviour on an active node, tree order;
//   3. the GUI pass: OnGUI() of the same behaviours;
//   4. due step routines, then due delayed and repeating calls;
//   5. nodes destroyed in the frame are freed; the presenter draws when the
//      scene or the overlay changed.
// Exceptions escaping a controller are logged, never passed to the player.
#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <vector>

#include "platform/input.hpp"
#include "platform/overlay.hpp"
#include "platform/scene.hpp"
#include "platform/scheduler.hpp"

namespace Platform {

class Clock {
  public:
    virtual ~Clock() = default;
    // Seconds since the previous frame.
    virtual double NextDelta() = 0;
    // Whether game time follows the wall clock, so a window may sleep until
    // something is due. A fixed step moves time only frame by frame.
    virtual bool RealTime() const { return false; }
    // The loop waited this long on purpose (nothing was due): the next step
    // covers it whole.
    virtual void Slept(double /*seconds*/) {}
};

// The headless clock: a fixed step, 1/30 s unless told otherwise.
class FixedClock : public Clock {
  public:
    explicit FixedClock(double step = 1.0 / 30.0) : step_(step) {}
    double NextDelta() override { return step_; }
    double step() const { return step_; }

  private:
    double step_;
};

// Draws the scene and the overlay (the SDL backend). Called at the end of a
// frame when either changed, and when asked to (Engine::RequestRedraw).
class Presenter {
  public:
    virtual ~Presenter() = default;
    virtual void Present(const Scene& scene, const GuiOverlay& overlay) = 0;
};

class Engine {
  public:
    Engine();
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    Scene& scene() { return *scene_; }
    Scheduler& scheduler() { return scheduler_; }
    Input& input() { return input_; }
    GuiOverlay& overlay() { return overlay_; }

    void SetClock(std::unique_ptr<Clock> clock) { clock_ = std::move(clock); }
    Clock& clock() { return *clock_; }
    void SetPresenter(Presenter* p) { presenter_ = p; }
    void RequestRedraw() { redraw_ = true; }

    // The screen in pixels (the overlay's coordinates); the backend keeps it
    // up to date. Headless: the reference canvas.
    int screenWidth() const { return screenW_; }
    int screenHeight() const { return screenH_; }
    void SetScreenSize(int w, int h);

    void RunFrame();
    void RunFrame(double dt);
    bool inFrame() const { return inFrame_; }

    // How long, in seconds of game time, the loop may wait for input before
    // a frame has anything to do: 0 while something moves, input is held or
    // waiting, a task is posted, a redraw is owed or the last frames changed
    // the picture; otherwise until the next due routine or call or the
    // soonest Behaviour::NextWake(); infinity when only input brings work.
    double IdleSeconds();

    // Runs `task` at the start of the next frame, on the main thread's turn.
    void Post(std::function<void()> task);

    // Runs `fn`; an exception is logged with `what` and swallowed.
    template <class F>
    static void Guard(const char* what, F&& fn) {
        try {
            fn();
        } catch (const std::exception& e) {
            LogException(what, e.what());
        } catch (...) {
            LogException(what, "unknown exception");
        }
    }
    static void LogException(const char* what, const char* message);

  private:
    void DispatchPointer();
    void DispatchText();

    std::unique_ptr<Scene> scene_;
    Scheduler scheduler_;
    Input input_;
    GuiOverlay overlay_;
    std::unique_ptr<Clock> clock_;
    Presenter* presenter_ = nullptr;
    bool redraw_ = true;
    uint64_t drawnScene_ = 0, drawnOverlay_ = 0;
    int screenW_ = 1920, screenH_ = 1080;
    bool inFrame_ = false;
    int quietFrames_ = 0;                         // frames in a row that changed nothing
    uint64_t sceneAfter_ = 0, overlayAfter_ = 0;  // as the last frame left them
    std::vector<std::function<void()>> posted_;
    std::vector<Behaviour*> pass_;  // reused per pass
};

// The current context's engine.
Engine& CurrentEngine();
Scene& CurrentScene();

// The frame clock, as controllers read it.
namespace Time {
double DeltaTime();  // seconds of the current frame
double GameTime();   // seconds since start
uint64_t FrameCount();
}  // namespace Time

}  // namespace Platform
