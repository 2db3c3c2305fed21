/*
 * Each frame runs in a fixed order: posted tasks, input, Update, OnGUI, due routines, freeing of
 * destroyed nodes, then drawing. Controller code runs on the way and can change the tree, so each
 * pass works on a list collected beforehand and checks every entry again before calling it.
 * Generation counters of the scene and the overlay tell whether anything changed. They decide both
 * whether to draw and, through a count of quiet frames, whether IdleSeconds lets the loop sleep.
 */
#include "platform/engine.hpp"

#include <algorithm>
#include <string>

#include "platform/context.hpp"

namespace Platform {

// scene_ is declared first, so the Scene is built before the scheduler, input and overlay exist;
// its constructor must not use them through the engine.
Engine::Engine() : scene_(std::make_unique<Scene>(*this)), clock_(std::make_unique<FixedClock>()) {}

// Members die in reverse order of declaration, which would leave scene_ until last, while
// ~Behaviour still calls the scheduler.
Engine::~Engine() {
    // Controllers go before the scheduler that their routines live in.
    scene_.reset();
}

void Engine::LogException(const char* what, const char* message) {
    Log(std::string("Exception in ") + what + ": " + message);
}

void Engine::SetScreenSize(int w, int h) {
    if (w == screenW_ && h == screenH_) return;
    screenW_ = w;
    screenH_ = h;
    redraw_ = true;
}

void Engine::Post(std::function<void()> task) {
    // An empty function is dropped here, as calling it later would throw.
    if (task) posted_.push_back(std::move(task));
}

void Engine::RunFrame() {
    RunFrame(clock_->NextDelta());
}

namespace {
// Parents come before their children, and an inactive child cuts off its whole subtree.
void CollectBehaviours(Node& n, std::vector<Behaviour*>& out) {
    for (auto& b : n.behaviours())
        if (b->enabled()) out.push_back(b.get());
    for (auto& c : n.children())
        if (c->activeSelf()) CollectBehaviours(*c, out);
}

// An earlier call in the same pass may have disabled the behaviour or deactivated or destroyed its
// node. The pointer can still be read because nodes are freed only after the passes.
bool StillDue(const Behaviour* b) {
    return b->enabled() && !b->node().destroyed() && b->node().activeInHierarchy();
}

// With the left edge at 100 and a width of 200, a pointer at x = 150 gives 0.25. A width of 0
// would divide by zero.
void SlideTo(Slider& s, Vec2 p) {
    Rect r = s.node().worldRect();
    if (r.size.x <= 0) return;
    s.SetNormalizedValue((p.x - r.Left()) / r.size.x);
}
}  // namespace

void Engine::DispatchPointer() {
    Scene& sc = *scene_;
    for (const PointerEvent& e : input_.pointerEvents()) {
        if (e.button != 0) continue;
        switch (e.kind) {
            case PointerEventKind::Move:
                // No new hit test: a drag keeps moving the slider it began on after the pointer
                // has left it.
                if (sc.pressed_ && input_.GetPointerButton(0))
                    if (auto* s = sc.pressed_->Get<Slider>(); s && s->IsUsable())
                        SlideTo(*s, e.position);
                break;
            case PointerEventKind::Down: {
                Node* hit = sc.HitTest(e.position);
                InputField* field = hit ? hit->Get<InputField>() : nullptr;
                // A press anywhere else, empty space included, takes the focus from the field; a
                // press on the same field keeps it.
                if (sc.focused_ && sc.focused_ != field) sc.focused_->DeactivateInputField();
                sc.pressed_ = hit;
                if (hit)
                    if (auto* s = hit->Get<Slider>()) SlideTo(*s, e.position);
                break;
            }
            case PointerEventKind::Up: {
                Node* hit = sc.HitTest(e.position);
                Node* pressed = sc.pressed_;
                // Cleared before the click runs, so a handler that throws leaves no press behind.
                sc.pressed_ = nullptr;
                // A click is a press and a release on the same control.
                if (!hit || hit != pressed) break;
                // One control takes the click: a button before a toggle, a toggle before a field.
                if (auto* b = hit->Get<Button>()) {
                    b->Click();
                } else if (auto* t = hit->Get<Toggle>()) {
                    t->Click();
                } else if (auto* f = hit->Get<InputField>()) {
                    if (f->IsUsable()) f->ActivateInputField();
                }
                break;
            }
        }
    }
}

void Engine::DispatchText() {
    InputField* f = scene_->focused_;
    if (!f) return;
    if (!f->IsUsable()) {
        f->DeactivateInputField();
        return;
    }
    if (!input_.inputString().empty()) f->Type(input_.inputString());
    // Typing may have ended or moved the focus, and then the keys below are no longer for this
    // field.
    if (scene_->focused_ != f) return;
    if (input_.GetKeyDown(Key::Backspace)) f->Backspace();
    if (input_.GetKeyDown(Key::Return) || input_.GetKeyDown(Key::KeypadEnter))
        f->DeactivateInputField();
}

void Engine::RunFrame(double dt) {
    if (inFrame_) {
        Log("RunFrame called inside a frame: ignored");
        return;
    }
    inFrame_ = true;
    scheduler_.BeginFrame(dt);
    input_.BeginFrame();
    // Both the counters and stirred are read before the tasks are taken, since the swap empties
    // posted_. Comparing with sceneAfter_ and overlayAfter_ catches changes made between frames.
    const uint64_t sceneBefore = scene_->generation(), overlayBefore = overlay_.generation();
    // A redraw owed is work only where something draws.
    const bool stirred = !posted_.empty() || !input_.Still() || (presenter_ && redraw_) ||
                         scene_->generation() != sceneAfter_ ||
                         overlay_.generation() != overlayAfter_;

    std::vector<std::function<void()>> tasks;
    // Swapped out so that a task posting another adds to a fresh list: it runs next frame and does
    // not disturb this loop.
    tasks.swap(posted_);
    for (auto& t : tasks) Guard("posted task", t);

    Guard("pointer input", [&] { DispatchPointer(); });
    Guard("text input", [&] { DispatchText(); });

    const float fdt = static_cast<float>(dt);
    pass_.clear();
    CollectBehaviours(scene_->root(), pass_);
    for (Behaviour* b : pass_) {
        if (!StillDue(b)) continue;
        if (!b->started_) {
            // Set before the call, so a Start() that throws is not run again.
            b->started_ = true;
            Guard("Start", [&] { b->Start(); });
            if (!StillDue(b)) continue;
        }
        Guard("Update", [&] { b->Update(fdt); });
    }

    overlay_.BeginPass();
    // Collected again, so behaviours that Update enabled or disabled are taken as they now stand.
    pass_.clear();
    CollectBehaviours(scene_->root(), pass_);
    for (Behaviour* b : pass_)
        if (StillDue(b)) Guard("OnGUI", [&] { b->OnGUI(); });
    overlay_.EndPass();

    scheduler_.RunDue();
    scene_->FlushDestroyed();

    if (presenter_ && (redraw_ || scene_->generation() != drawnScene_ ||
                       overlay_.generation() != drawnOverlay_)) {
        // Cleared before drawing, so a redraw requested inside Present is kept for the next frame.
        redraw_ = false;
        drawnScene_ = scene_->generation();
        drawnOverlay_ = overlay_.generation();
        Guard("Present", [&] { presenter_->Present(*scene_, overlay_); });
    }
    const bool quiet =
        !stirred && scene_->generation() == sceneBefore && overlay_.generation() == overlayBefore;
    // Any change sets the count back to 0, so IdleSeconds returns 0 until three quiet frames have
    // followed.
    quietFrames_ = quiet ? quietFrames_ + 1 : 0;
    sceneAfter_ = scene_->generation();
    overlayAfter_ = overlay_.generation();
    inFrame_ = false;
}

double Engine::IdleSeconds() {
    // A change often sets off another in the next frame (a page reading
    // what the last one left): a few frames of nothing first.
    constexpr int kSettleFrames = 3;
    if (inFrame_ || quietFrames_ < kSettleFrames || (presenter_ && redraw_) || !posted_.empty() ||
        !input_.Still() || scene_->generation() != sceneAfter_ ||
        overlay_.generation() != overlayAfter_)
        return 0;
    // Turns a due time into a wait: due at 12.5 with the time at 12.0 gives 0.5, and a NextWake of
    // 0.2 then lowers it to 0.2.
    double wait = scheduler_.NextDue() - scheduler_.time();
    pass_.clear();
    CollectBehaviours(scene_->root(), pass_);
    for (const Behaviour* b : pass_) {
        if (!StillDue(b)) continue;
        if (!b->started_) return 0;  // its Start() is owed
        // Stays 0 when NextWake throws, so the loop keeps running frames rather than oversleeping.
        double w = 0;
        Guard("NextWake", [&] { w = b->NextWake(); });
        if (!(w >= 0)) w = 0;  // also NaN
        wait = std::min(wait, w);
    }
    // A routine already overdue gives a negative wait, which becomes 0.
    return std::max(wait, 0.0);
}

// Aborts when this thread has no context; the engine itself is made on first use.
Engine& CurrentEngine() {
    return Context::Current().engine();
}
Scene& CurrentScene() {
    return CurrentEngine().scene();
}

namespace Time {
double DeltaTime() {
    return CurrentEngine().scheduler().deltaTime();
}
double GameTime() {
    return CurrentEngine().scheduler().time();
}
uint64_t FrameCount() {
    return CurrentEngine().scheduler().frameCount();
}
}  // namespace Time

}  // namespace Platform
