/*
 * Drives the game from the browser's animation frames and feeds the page's input events to the
 * engine. Run connects the engine, clock and presenter and starts the loop; each refresh then runs
 * Frame, is skipped, or is used to prepare a picture or sound ahead. During Frame the engine may
 * call back into Present, which paints and counts the painting. The exported C functions at the
 * end find the same object through gBackend and drop events while there is none.
 */
#include "platform/web/web_backend.hpp"

#include <emscripten.h>
#include <emscripten/html5.h>

#include <algorithm>
#include <cmath>

#include "platform/context.hpp"
#include "platform/scene.hpp"
#include "platform/web/js_bridge.hpp"

namespace Platform::Web {

namespace {
// The page's callbacks arrive as plain C calls: they find the backend here.
Backend* gBackend = nullptr;

// Returning false ends the browser's loop, so the backend handed over as user must stay alive
// until then.
EM_BOOL AnimationFrame(double nowMs, void* user) {
    return static_cast<Backend*>(user)->OnAnimationFrame(nowMs) ? EM_TRUE : EM_FALSE;
}
}  // namespace

Backend* CurrentBackend() {
    return gBackend;
}

PageClock::PageClock() : last_(Js::NowMs()) {}

// The clock moves on by the full gap even when the result is cut: after 3 seconds away the game
// gets 0.25 and the rest is dropped, not paid out later.
double PageClock::NextDelta() {
    const double now = Js::NowMs();
    const double dt = (now - last_) / 1000.0;
    last_ = now;
    return std::clamp(dt, 0.0, 0.25);
}

// glyphs_ is declared before painter_ in the class, so it already exists when the painter receives
// it and is destroyed after it. Keep that order.
Backend::Backend() : painter_(glyphs_) {
    gBackend = this;
}

Backend::~Backend() {
    // A backend created later may have taken the pointer over; it must not be cleared by the older
    // one.
    if (gBackend == this) gBackend = nullptr;
}

void Backend::InstallServices(Context& ctx) {
    ctx.SetPrefs(MakeLocalStoragePrefs());
    ctx.SetResources(std::make_unique<WebResources>());
    ctx.SetAppServices(std::make_unique<WebAppServices>());
    auto audio = std::make_unique<WebAudio>();
    // The raw pointer is taken before ownership moves to the context. It serves only for warming
    // sounds and must not be used once the context drops the service.
    audio_ = audio.get();
    ctx.SetAudio(std::move(audio));
}

void Backend::Run(Engine& engine, std::function<void()> afterFrame) {
    engine_ = &engine;
    afterFrame_ = std::move(afterFrame);
    int w = 0, h = 0;
    // The result is ignored because the starting size has to be applied even if the canvas did not
    // change; Frame acts only on changes.
    Js::SyncCanvasSize(&w, &h);
    view_ = Viewport::Fit(w, h);
    engine.SetScreenSize(w, h);
    engine.SetClock(std::make_unique<PageClock>());
    engine.SetPresenter(this);
    engine.RequestRedraw();
    emscripten_request_animation_frame_loop(AnimationFrame, this);
}

bool Backend::OnAnimationFrame(double nowMs) {
    AppServices& app = Context::Current().app();
    if (app.QuitRequested()) {
        engine_->SetPresenter(nullptr);
        return false;
    }
    int fps = app.TargetFrameRate();
    if (fps <= 0 || fps > 240) fps = 30;
    // The screen refreshes faster than the game's frame rate: skip the
    // refreshes in between (a little early is on time).
    const double period = 1000.0 / fps;
    // With 30 frames a second the period is 33.3 ms. If the next frame is due at 1000, a refresh
    // at 997 is skipped and one at 998 runs it.
    if (nowMs + 2.0 < nextDue_) {
        // A refresh with no frame due while the table stands still: time to
        // draw a picture ahead of its first showing (a card face takes tens
        // of milliseconds, which would stall cards in flight).
        const bool idle = !firstFrame_ && framesSincePaint_ >= 6 && nextDue_ - nowMs > 8.0;
        // One item per refresh, so a slow one delays little else. Each flag stays set until its
        // WarmNext returns false, and without a sound service the pictures are still warmed.
        if (idle && (warming_ || (warmingSound_ && audio_))) {
            const double start = Js::NowMs();
            // The sounds first: the start button plays two of them at once.
            if (warmingSound_ && audio_)
                warmingSound_ = audio_->WarmNext();
            else
                warming_ = painter_.WarmNext();
            const double ms = Js::NowMs() - start;
            ++figures_.warmed;
            figures_.warmMs += ms;
            figures_.warmMaxMs = std::max(figures_.warmMaxMs, ms);
        }
        return true;
    }
    // Adding to the due time rather than to now keeps the average rate steady when refreshes come
    // late. The second term limits the backlog to one period, so a long pause brings a few close
    // frames instead of one for each missed.
    nextDue_ = std::max(nextDue_ + period, nowMs - period);
    Frame();
    return true;
}

void Backend::Frame() {
    Engine& engine = *engine_;
    int w = 0, h = 0;
    if (Js::SyncCanvasSize(&w, &h)) {
        view_ = Viewport::Fit(w, h);
        engine.SetScreenSize(w, h);
        engine.RequestRedraw();
    }
    const double start = Js::NowMs();
    // RunFrame calls Present only when it paints, so a rise in this count afterwards tells whether
    // the frame was drawn. Only drawn frames enter totalMs and maxMs, while frames counts them
    // all.
    const long long paintedBefore = figures_.painted;
    engine.RunFrame();

    // The page's hidden text box follows the field being typed into.
    const InputField* field = engine.scene().focused();
    if ((field != nullptr) != focusedBefore_) {
        if (field) {
            float r[4];
            view_.ToScreen(field->node().worldRect(), r);
            Js::FocusTextBox(r[0], r[1], r[2], r[3]);
        } else {
            Js::BlurTextBox();
        }
        focusedBefore_ = field != nullptr;
    }
    const double ms = Js::NowMs() - start;
    ++figures_.frames;
    ++framesSincePaint_;
    if (figures_.painted > paintedBefore) {
        framesSincePaint_ = 0;
        figures_.totalMs += ms;
        figures_.maxMs = std::max(figures_.maxMs, ms);
    }
    if (afterFrame_) afterFrame_();
}

void Backend::Present(const Scene& scene, const GuiOverlay& overlay) {
    // What is under the mouse now: the scene may have moved beneath it.
    hovered_ = mouseOver_ ? scene.HitTest(lastPointer_) : nullptr;
    painter_.Paint(scene, overlay, view_, hovered_, pressed_);
    ++figures_.painted;
    if (firstFrame_) {
        firstFrame_ = false;
        Js::NoteFirstFrame();
    }
}

Vec2 Backend::ToCanvas(float x, float y) const {
    return view_.ToCanvas(x, y);
}

Vec2 Backend::ToPage(Vec2 p) const {
    // A rectangle of no size lets ToScreen map a single point; only the position of its result is
    // used.
    const Rect r{p, {0, 0}};
    float s[4];
    view_.ToScreen(r, s);
    return {s[0], s[1]};
}

// Tries up to 81 points, ring by ring, and takes the first where the hit test names this very
// node; a hit on a child does not count. The outermost offset is 0.9 * 4 / 9 = 0.4 of the size, so
// a node 90 wide is probed up to 36 from its centre, clear of the edges.
bool Backend::ReachablePoint(const Node& node, Vec2& out) const {
    if (!engine_ || !node.activeInHierarchy()) return false;
    const Rect r = node.worldRect();
    // The centre first, then a grid from the middle outwards: cards of a
    // fanned hand show only a strip of themselves.
    constexpr int kSteps = 9;
    for (int ring = 0; ring <= kSteps / 2; ++ring)
        for (int i = -ring; i <= ring; ++i)
            for (int j = -ring; j <= ring; ++j) {
                // Leaves only the border of the current ring, since the inner points were tried in
                // earlier rounds.
                if (std::max(std::abs(i), std::abs(j)) != ring) continue;
                const Vec2 p{r.center.x + r.size.x * 0.9f * float(i) / kSteps,
                             r.center.y + r.size.y * 0.9f * float(j) / kSteps};
                if (engine_->scene().HitTest(p) == &node) {
                    out = p;
                    return true;
                }
            }
    return false;
}

void Backend::OnPointer(int kind, float x, float y, int button, bool mouse) {
    if (!engine_) return;
    Input& in = engine_->input();
    const Vec2 p = ToCanvas(x, y);
    lastPointer_ = p;
    mouseOver_ = mouse;
    // A finger gives no hover, so a touch also clears what the mouse had left highlighted. A move
    // asks for a redraw only when the hovered node changes.
    const Node* over = mouse ? engine_->scene().HitTest(p) : nullptr;
    if (over != hovered_) {
        hovered_ = over;
        engine_->RequestRedraw();
    }
    switch (kind) {
        case 0:
            in.PointerMove(p);
            break;
        case 1:
            in.PointerDown(p, button);
            // Only button 0 shows a node as pressed, and only its release clears that; other
            // buttons still reach the input.
            if (button == 0) pressed_ = engine_->scene().HitTest(p);
            engine_->RequestRedraw();
            break;
        default:
            in.PointerUp(p, button);
            if (button == 0) pressed_ = nullptr;
            engine_->RequestRedraw();
            break;
    }
}

void Backend::OnKey(bool down, const char* name) {
    if (!engine_ || !name) return;
    const Key k = KeyFromName(name);
    if (k == Key::None) return;
    if (down)
        engine_->input().KeyDown(k);
    else
        engine_->input().KeyUp(k);
}

void Backend::OnText(const char* utf8) {
    if (engine_ && utf8 && *utf8) engine_->input().TextInput(utf8);
}

bool Backend::FieldAt(float x, float y) const {
    if (!engine_) return false;
    const Node* n = engine_->scene().HitTest(ToCanvas(x, y));
    return n && n->Get<InputField>() != nullptr;
}

void Backend::OnBlur() {
    if (!engine_) return;
    // The release of a key or button held now may never reach the page once it loses the focus, so
    // everything is let go here.
    engine_->input().ReleaseAll();
    pressed_ = nullptr;
}

}  // namespace Platform::Web

// ---- the page's events ------------------------------------------------------
using Platform::Web::CurrentBackend;

extern "C" {

// C linkage gives the page a plain name to call, and EMSCRIPTEN_KEEPALIVE keeps the function in
// the build even without a C++ caller.
EMSCRIPTEN_KEEPALIVE void tandor_pointer(int kind, float x, float y, int button, int mouse) {
    if (auto* b = CurrentBackend()) b->OnPointer(kind, x, y, button, mouse != 0);
}
EMSCRIPTEN_KEEPALIVE void tandor_key(int down, const char* name) {
    if (auto* b = CurrentBackend()) b->OnKey(down != 0, name);
}
EMSCRIPTEN_KEEPALIVE void tandor_text(const char* utf8) {
    if (auto* b = CurrentBackend()) b->OnText(utf8);
}
// Only asks, without touching the input state, so the page can call it before it passes on a
// press.
EMSCRIPTEN_KEEPALIVE int tandor_field_at(float x, float y) {
    auto* b = CurrentBackend();
    return b && b->FieldAt(x, y) ? 1 : 0;
}
EMSCRIPTEN_KEEPALIVE void tandor_blur() {
    if (auto* b = CurrentBackend()) b->OnBlur();
}
}
