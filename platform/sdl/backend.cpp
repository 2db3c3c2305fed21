#include "platform/sdl/backend.hpp"

#if defined(__GLIBC__)
#include <malloc.h>
#endif

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>

#include "platform/context.hpp"
#include "platform/overlay.hpp"
#include "platform/scene.hpp"
#include "platform/sdl/artwork.hpp"
#include "platform/sdl/desktop_services.hpp"
#include "platform/sdl/fonts.hpp"
#include "platform/sdl/painter.hpp"
#include "platform/sdl/png_file.hpp"
#include "platform/sdl/sdl_audio.hpp"
#include "platform/sdl/sdl_resources.hpp"

namespace Platform::Sdl {

namespace {
constexpr double kCaretPeriod = 0.53;

int ButtonIndex(Uint8 sdlButton) {
    switch (sdlButton) {
        case SDL_BUTTON_LEFT:
            return 0;
        case SDL_BUTTON_RIGHT:
            return 1;
        case SDL_BUTTON_MIDDLE:
            return 2;
        default:
            return -1;
    }
}

// An environment variable set to something.
bool Set(const char* env) {
    const char* v = SDL_getenv(env);
    return v != nullptr && *v != '\0';
}

// Whether the renderer is OpenGL carried out on the processor: Mesa's
// llvmpipe or softpipe, or another software rasterizer.
bool CpuDrawnOpenGl(SDL_Renderer* renderer) {
    SDL_RendererInfo info{};
    if (SDL_GetRendererInfo(renderer, &info) != 0 || !info.name) return false;
    const std::string name = info.name;
    if (name != "opengl" && name != "opengles2" && name != "opengles") return false;
    using GetString = const unsigned char* (*)(unsigned);
    auto getString = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
    if (!getString) return false;
    constexpr unsigned kGlRenderer = 0x1F01;
    const auto* text = reinterpret_cast<const char*>(getString(kGlRenderer));
    if (!text) return false;
    const std::string gl = text;
    for (const char* soft : {"llvmpipe", "softpipe", "Software Rasterizer", "SWR", "swrast"})
        if (gl.find(soft) != std::string::npos) return true;
    return false;
}

// No graphics device node at all (a container, a virtual machine without
// a display adapter): OpenGL could only be drawn in software.
bool NoGraphicsDevice() {
#if defined(__linux__)
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator("/dev/dri", ec)) {
        (void)entry;
        return false;
    }
    return true;
#else
    return false;
#endif
}

// Keys whose auto-repeat the game should see (editing and moving in text).
bool Repeats(Key k) {
    return k == Key::Backspace || k == Key::Delete || k == Key::Left || k == Key::Right;
}
}  // namespace

Key KeyFromSdl(SDL_Keycode key) {
    if (key >= SDLK_a && key <= SDLK_z) return Key(int(Key::A) + (key - SDLK_a));
    if (key >= SDLK_0 && key <= SDLK_9) return Key(int(Key::Digit0) + (key - SDLK_0));
    if (key >= SDLK_KP_1 && key <= SDLK_KP_9) return Key(int(Key::Digit1) + (key - SDLK_KP_1));
    if (key >= SDLK_F1 && key <= SDLK_F12) return Key(int(Key::F1) + (key - SDLK_F1));
    switch (key) {
        case SDLK_KP_0:
            return Key::Digit0;
        case SDLK_ESCAPE:
        case SDLK_AC_BACK:
            return Key::Escape;  // a phone's or tablet's back key
        case SDLK_BACKSPACE:
            return Key::Backspace;
        case SDLK_RETURN:
        case SDLK_RETURN2:
            return Key::Return;
        case SDLK_KP_ENTER:
            return Key::KeypadEnter;
        case SDLK_SPACE:
            return Key::Space;
        case SDLK_TAB:
            return Key::Tab;
        case SDLK_DELETE:
            return Key::Delete;
        case SDLK_HOME:
            return Key::Home;
        case SDLK_END:
            return Key::End;
        case SDLK_LEFT:
            return Key::Left;
        case SDLK_RIGHT:
            return Key::Right;
        case SDLK_UP:
            return Key::Up;
        case SDLK_DOWN:
            return Key::Down;
        default:
            return Key::None;
    }
}

RealClock::RealClock() : last_(SDL_GetPerformanceCounter()) {}

double RealClock::NextDelta() {
    uint64_t now = SDL_GetPerformanceCounter();
    double dt = double(now - last_) / double(SDL_GetPerformanceFrequency());
    last_ = now;
    const double most = 0.25 + slept_;
    slept_ = 0;
    return std::clamp(dt, 0.0, most);
}

Backend::Backend()
    : fonts_(std::make_unique<Fonts>()), artwork_(std::make_unique<Artwork>(*fonts_)) {
#if defined(__GLIBC__)
    // The window makes and frees pictures of a megabyte or more (drawings,
    // textures, sound being made). glibc would raise its threshold for
    // giving such blocks back to the system to the largest freed so far,
    // and keep every later one on its heap: a fixed threshold returns them.
    mallopt(M_MMAP_THRESHOLD, 128 * 1024);
#endif
}

Backend::~Backend() {
    painter_.reset();
    if (renderer_) SDL_DestroyRenderer(renderer_);
    if (window_) SDL_DestroyWindow(window_);
    if (videoUp_) SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
}

void Backend::InstallServices(Context& ctx, bool sound) {
    ctx.SetResources(std::make_unique<SdlResources>());
    ctx.SetAppServices(std::make_unique<DesktopAppServices>());
    if (sound) ctx.SetAudio(std::make_unique<SdlAudio>());
}

Vec2 Backend::ToCanvas(int wx, int wy) const {
    int winW = 1, winH = 1, outW = 1, outH = 1;
    SDL_GetWindowSize(window_, &winW, &winH);
    SDL_GetRendererOutputSize(renderer_, &outW, &outH);
    // Window points to output pixels (they differ on high-DPI screens).
    float sx = wx * float(outW) / float(std::max(winW, 1));
    float sy = wy * float(outH) / float(std::max(winH, 1));
    return Viewport::Fit(outW, outH).ToCanvas(sx, sy);
}

void Backend::ToggleFullscreen() {
    const bool full = (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
    if (SDL_SetWindowFullscreen(window_, full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP) != 0)
        Log(std::string("Window: cannot change full screen: ") + SDL_GetError());
}

void Backend::HandleEvent(const SDL_Event& e, Engine& engine) {
    Input& in = engine.input();
    switch (e.type) {
        case SDL_QUIT:
            Context::Current().app().Quit();
            break;
        case SDL_WINDOWEVENT:
            switch (e.window.event) {
                case SDL_WINDOWEVENT_SIZE_CHANGED:
                case SDL_WINDOWEVENT_EXPOSED:
                case SDL_WINDOWEVENT_RESTORED:
                case SDL_WINDOWEVENT_MAXIMIZED: {
                    // A new size brings new window pixels: the kept picture is gone.
                    if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED && painter_)
                        painter_->Invalidate();
                    int w = 0, h = 0;
                    SDL_GetRendererOutputSize(renderer_, &w, &h);
                    engine.SetScreenSize(w, h);
                    engine.RequestRedraw();
                    break;
                }
                case SDL_WINDOWEVENT_FOCUS_LOST:
                    in.ReleaseAll();
                    pressed_ = nullptr;
                    break;
                case SDL_WINDOWEVENT_LEAVE:
                    pointerInside_ = false;
                    break;
                case SDL_WINDOWEVENT_ENTER:
                    pointerInside_ = true;
                    break;
                default:
                    break;
            }
            break;
        case SDL_KEYDOWN: {
            const SDL_Keycode k = e.key.keysym.sym;
            if (k == SDLK_F11 || (k == SDLK_RETURN && (e.key.keysym.mod & KMOD_ALT))) {
                if (!e.key.repeat) ToggleFullscreen();
                break;
            }
            Key key = KeyFromSdl(k);
            if (key == Key::None || (e.key.repeat && !Repeats(key))) break;
            in.KeyDown(key);
            break;
        }
        case SDL_KEYUP: {
            if (e.key.keysym.sym == SDLK_F11) break;
            Key key = KeyFromSdl(e.key.keysym.sym);
            if (key != Key::None) in.KeyUp(key);
            break;
        }
        case SDL_RENDER_TARGETS_RESET:
        case SDL_RENDER_DEVICE_RESET:
            // The kept picture went with the renderer's textures.
            if (painter_) painter_->Invalidate();
            engine.RequestRedraw();
            break;
        case SDL_TEXTINPUT:
            in.TextInput(e.text.text);
            break;
        case SDL_MOUSEMOTION:
            pointer_ = ToCanvas(e.motion.x, e.motion.y);
            pointerInside_ = true;
            in.PointerMove(pointer_);
            break;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP: {
            const int b = ButtonIndex(e.button.button);
            if (b < 0) break;
            pointer_ = ToCanvas(e.button.x, e.button.y);
            if (e.type == SDL_MOUSEBUTTONDOWN) {
                in.PointerDown(pointer_, b);
                if (b == 0) pressed_ = engine.scene().HitTest(pointer_);
            } else {
                in.PointerUp(pointer_, b);
                if (b == 0) pressed_ = nullptr;
            }
            engine.RequestRedraw();
            break;
        }
        default:
            break;  // touches arrive as mouse events too (SDL's default)
    }
}

void Backend::UpdateHover(Engine& engine) {
    const Node* now = pointerInside_ ? engine.scene().HitTest(pointer_) : nullptr;
    if (now != hovered_) {
        hovered_ = now;
        engine.RequestRedraw();
    }
}

bool Backend::OpenDisplay(std::string& why) {
    const bool asked = Set("SDL_VIDEODRIVER");
#if defined(__linux__)
    // A desktop is named by DISPLAY (X11) or WAYLAND_DISPLAY. Without
    // either there is nothing to show a window on, unless SDL_VIDEODRIVER
    // names a driver of its own (a console's KMSDRM screen, say).
    if (!asked && !Set("DISPLAY") && !Set("WAYLAND_DISPLAY")) {
        why = "no display (neither DISPLAY nor WAYLAND_DISPLAY is set)";
        return false;
    }
    // Only the drivers of the displays named: never SDL's offscreen
    // fallback, and no Wayland library complaining about a desktop that is
    // not there.
    std::string drivers;
    if (Set("DISPLAY")) drivers += "x11";
    if (Set("WAYLAND_DISPLAY")) drivers += drivers.empty() ? "wayland" : ",wayland";
    if (!asked) SDL_SetHint(SDL_HINT_VIDEODRIVER, drivers.c_str());
#endif
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) == 0) {
        const std::string driver = SDL_GetCurrentVideoDriver() ? SDL_GetCurrentVideoDriver() : "";
        if (asked || (driver != "offscreen" && driver != "dummy")) {
            // The window goes where the display was found.
            if (!asked) SDL_SetHint(SDL_HINT_VIDEODRIVER, driver.c_str());
            return true;
        }
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        why = "SDL found no screen to show a window on";
    } else {
        why = std::string("SDL could not open it: ") + SDL_GetError();
    }
    if (!asked) SDL_ResetHint(SDL_HINT_VIDEODRIVER);
    if (asked) {
        why = std::string("SDL_VIDEODRIVER=") + SDL_getenv("SDL_VIDEODRIVER") + ": " + why;
    } else if (Set("WAYLAND_DISPLAY") && !Set("DISPLAY")) {
        why = std::string("the display WAYLAND_DISPLAY=") + SDL_getenv("WAYLAND_DISPLAY") +
              " does not answer";
    } else if (Set("DISPLAY")) {
        why = std::string("the display DISPLAY=") + SDL_getenv("DISPLAY") + " does not answer";
    }
    return false;
}

void Backend::NameWindows(const std::string& appId) {
    // SDL reads these from the environment when its video starts; a value the
    // player set is kept.
    if (appId.empty()) return;
    ::setenv("SDL_VIDEO_X11_WMCLASS", appId.c_str(), 0);
    ::setenv("SDL_VIDEO_WAYLAND_WMCLASS", appId.c_str(), 0);
}

bool HeldDisplay::Open(const std::string& appId, std::string& why) {
    if (open_) return true;
    Backend::NameWindows(appId);
    open_ = Backend::OpenDisplay(why);
    return open_;
}

HeldDisplay::~HeldDisplay() {
    if (open_) SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

bool Backend::Run(Engine& engine, const WindowOptions& options, const std::function<bool()>& stop) {
    runStarted_ = std::chrono::steady_clock::now();
    firstShown_.reset();
    NameWindows(options.appId);
    // The display is looked for and opened in one go, or taken from a
    // HeldDisplay that opened it already: opening SDL's video twice would
    // connect to it twice and read the input method's tables twice.
    std::string why;
    if (!OpenDisplay(why)) {
        Log("Window: cannot open: " + why);
        return false;
    }
    if (SDL_InitSubSystem(SDL_INIT_EVENTS) != 0) {
        Log(std::string("Window: cannot start the video system: ") + SDL_GetError());
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return false;
    }
    videoUp_ = true;
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "1");
    SDL_SetHint(SDL_HINT_MOUSE_FOCUS_CLICKTHROUGH, "1");
    SDL_SetHint(SDL_HINT_VIDEO_X11_NET_WM_BYPASS_COMPOSITOR, "0");
    Uint32 flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    if (options.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    window_ =
        SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                         std::max(options.width, 320), std::max(options.height, 180), flags);
    if (!window_) {
        Log(std::string("Window: cannot open: ") + SDL_GetError());
        return false;
    }
    SDL_SetWindowMinimumSize(window_, 480, 270);
    if (SurfacePtr icon = Artwork::AppIcon(64)) SDL_SetWindowIcon(window_, icon.get());
    // A renderer asked for by name (SDL_RENDER_DRIVER) is taken as asked.
    const bool chosen = Set("SDL_RENDER_DRIVER");
    if (!chosen && NoGraphicsDevice()) {
        // Any OpenGL here would be drawn in software (see below); not even
        // loading it saves its memory.
        SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
        renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE);
    }
    if (!renderer_)
        renderer_ =
            SDL_CreateRenderer(window_, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
    if (!chosen && renderer_ && CpuDrawnOpenGl(renderer_)) {
        // OpenGL drawn by the processor (no graphics driver) is slower than
        // SDL's own software renderer for a picture repainted in patches,
        // and holds far more memory: use that one instead.
        Log("Window: OpenGL is drawn in software here; using the software renderer");
        SDL_DestroyRenderer(renderer_);
        SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
        renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE);
        if (!renderer_)
            renderer_ = SDL_CreateRenderer(window_, -1,
                                           SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
    }
    if (!renderer_) renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE);
    if (!renderer_) {
        Log(std::string("Window: no renderer: ") + SDL_GetError());
        SDL_DestroyWindow(window_);
        window_ = nullptr;
        return false;
    }
    painter_ = std::make_unique<ScenePainter>(renderer_, *fonts_, *artwork_);
    SDL_StopTextInput();  // on only while a field is being typed into
    {
        // The drivers whose wait for events blocks in the system; SDL's
        // others poll every millisecond while they wait.
        const std::string driver = SDL_GetCurrentVideoDriver() ? SDL_GetCurrentVideoDriver() : "";
        waitsForEvents_ =
            driver == "x11" || driver == "wayland" || driver == "windows" || driver == "cocoa";
    }

    int w = 0, h = 0;
    SDL_GetRendererOutputSize(renderer_, &w, &h);
    Log("Window: " + std::to_string(w) + "x" + std::to_string(h) + " pixels, renderer " +
        RendererName());
    engine.SetScreenSize(w, h);
    engine.SetClock(std::make_unique<RealClock>());
    engine.SetPresenter(this);
    engine.RequestRedraw();

    AppServices& app = Context::Current().app();
    const uint64_t freq = SDL_GetPerformanceFrequency();
    uint64_t next = SDL_GetPerformanceCounter();
    double caretClock = 0;
    bool focusedBefore = false;
    while (true) {
        SDL_Event e;
        while (SDL_PollEvent(&e)) HandleEvent(e, engine);
        if (app.QuitRequested() || (stop && stop())) break;

        UpdateHover(engine);
        const bool focused = engine.scene().focused() != nullptr;
        if (focused != focusedBefore) {
            if (focused) {
                // Tell an input method (Chinese, Japanese) where its candidate list goes.
                int winW = 1, winH = 1, outW = 1, outH = 1;
                SDL_GetWindowSize(window_, &winW, &winH);
                SDL_GetRendererOutputSize(renderer_, &outW, &outH);
                SDL_FRect r = Viewport::Fit(outW, outH)
                                  .ToScreen(engine.scene().focused()->node().worldRect());
                const float kx = float(winW) / float(std::max(outW, 1)),
                            ky = float(winH) / float(std::max(outH, 1));
                SDL_Rect ime{int(r.x * kx), int(r.y * ky), int(r.w * kx), int(r.h * ky)};
                SDL_SetTextInputRect(&ime);
                SDL_StartTextInput();
            } else {
                SDL_StopTextInput();
            }
            focusedBefore = focused;
            caretClock = 0;
            caretVisible_ = true;
        }
        const uint64_t frameStart = SDL_GetPerformanceCounter();
        engine.RunFrame();
        // The picture is not finished yet: the next frame goes on with it.
        if (painter_->Unfinished()) engine.RequestRedraw();
        if (focused) {
            caretClock += Time::DeltaTime();
            if (caretClock >= kCaretPeriod) {
                caretClock = std::fmod(caretClock, kCaretPeriod);
                caretVisible_ = !caretVisible_;
                engine.RequestRedraw();
            }
        }
        const uint64_t frameEnd = SDL_GetPerformanceCounter();
        lastFrameSeconds_ = double(frameEnd - frameStart) / double(freq);
        ++framesRun_;

        // Nothing moves: sleep until input comes or something falls due.
        if (engine.clock().RealTime()) {
            double idle = engine.IdleSeconds();
            if (focused) idle = std::min(idle, std::max(0.0, kCaretPeriod - caretClock));
            if (idle > 0) {
                const bool quit = !SleepUntilDue(engine, idle, stop, options.stopPollSeconds);
                engine.clock().Slept(double(SDL_GetPerformanceCounter() - frameEnd) / double(freq));
                next = SDL_GetPerformanceCounter();
                if (quit) break;
                continue;
            }
        }

        // Sleep till the next frame. Events wait in SDL's queue meanwhile:
        // the engine takes input in at the start of a frame anyway.
        int fps = app.TargetFrameRate();
        if (fps <= 0 || fps > 240) fps = 30;
        next += freq / uint64_t(fps);
        uint64_t now = SDL_GetPerformanceCounter();
        if (now > next + freq / 4) next = now;  // fell far behind: do not rush to catch up
        bool warming = true;
        while (now < next) {
            const int ms = int((next - now) * 1000 / freq);
            if (ms < 1) break;
            // Idle: draw a picture ahead of its first showing (each takes a
            // few milliseconds).
            if (warming && ms > 8) {
                warming = artwork_->DrawNextUnused();
            } else {
                SDL_Delay(Uint32(ms));
            }
            now = SDL_GetPerformanceCounter();
        }
    }
    engine.SetPresenter(nullptr);
    SDL_StopTextInput();
    painter_.reset();
    SDL_DestroyRenderer(renderer_);
    renderer_ = nullptr;
    SDL_DestroyWindow(window_);
    window_ = nullptr;
    return true;
}

bool Backend::SleepUntilDue(Engine& engine, double seconds, const std::function<bool()>& stop,
                            double stopPollSeconds) {
    const uint64_t freq = SDL_GetPerformanceFrequency();
    const uint64_t start = SDL_GetPerformanceCounter();
    const bool forever = !std::isfinite(seconds);
    const uint64_t due = forever ? UINT64_MAX : start + uint64_t(seconds * double(freq));
    // A caller's stop condition is only ever asked: ask it every so often.
    const uint64_t askEvery =
        uint64_t(std::clamp(std::isfinite(stopPollSeconds) ? stopPollSeconds : 0.1, 0.001, 3600.0) *
                 double(freq));
    uint64_t nextAsk = start + askEvery;
    bool warming = true;
    while (true) {
        if (SDL_PeepEvents(nullptr, 1, SDL_PEEKEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT) > 0)
            return true;
        uint64_t now = SDL_GetPerformanceCounter();
        if (now >= due) return true;
        if (stop && now >= nextAsk) {
            if (stop()) return false;
            nextAsk = now + askEvery;
            // It may have given the engine something to do.
            if (engine.IdleSeconds() <= 0) return true;
        }
        // Idle time draws the pictures ahead of their first showing.
        if (warming) {
            warming = artwork_->DrawNextUnused();
            SDL_PumpEvents();
            continue;
        }
        uint64_t until = due;
        if (stop) until = std::min(until, nextAsk);
        // Whole milliseconds, rounded up: waking early only to sleep again
        // costs more than a millisecond late.
        const uint64_t left = until > now ? until - now : 0;
        int ms = int(std::min<uint64_t>((left * 1000 + freq - 1) / freq, 1u << 30));
        if (until == UINT64_MAX) ms = -1;
        if (waitsForEvents_) {
            // The video driver blocks until an event or the timeout.
            // The event stays queued for the frame's start.
            if (SDL_WaitEventTimeout(nullptr, ms) == 1) return true;
        } else {
            // Drivers that would poll every millisecond: short naps instead.
            SDL_Delay(Uint32(ms < 0 ? 10 : std::clamp(ms, 1, 10)));
            SDL_PumpEvents();
        }
    }
}

PaintStats Backend::lastPaint() const {
    return painter_ ? painter_->stats() : PaintStats{};
}

std::string Backend::RendererName() const {
    SDL_RendererInfo info{};
    if (!renderer_ || SDL_GetRendererInfo(renderer_, &info) != 0 || !info.name) return {};
    return info.name;
}

void Backend::Present(const Scene& scene, const GuiOverlay& overlay) {
    if (!renderer_ || !painter_) return;
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(renderer_, &w, &h);
    PaintState state{hovered_, pressed_, caretVisible_};
    painter_->PaintChanges(scene, overlay, Viewport::Fit(w, h), state);
    // A paint out of time is finished by the next frame; until then the
    // window keeps showing the last whole picture.
    if (painter_->Held()) return;
    SDL_RenderPresent(renderer_);
    if (!firstShown_ && window_) {
        firstShown_ = std::chrono::steady_clock::now();
        const auto ms =
            std::chrono::duration_cast<std::chrono::milliseconds>(*firstShown_ - runStarted_);
        Log("Window: first picture shown " + std::to_string(ms.count()) +
            " ms after the window was asked for");
    }
}

bool Backend::RenderToPng(const Scene& scene, const GuiOverlay& overlay, const std::string& path,
                          int w, int h) {
    if (w <= 0 || h <= 0 || w > 16384 || h > 16384) {
        Log("Screenshot: size " + std::to_string(w) + "x" + std::to_string(h) + " refused");
        return false;
    }
    SurfacePtr target(SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888));
    if (!target) {
        Log(std::string("Screenshot: no memory for the picture: ") + SDL_GetError());
        return false;
    }
    SDL_Renderer* r = SDL_CreateSoftwareRenderer(target.get());
    if (!r) {
        Log(std::string("Screenshot: no renderer: ") + SDL_GetError());
        return false;
    }
    {
        ScenePainter painter(r, *fonts_, *artwork_);
        painter.Paint(scene, overlay, Viewport::Fit(w, h), PaintState{});
        SDL_RenderPresent(r);
    }
    SDL_DestroyRenderer(r);
    // Encoded in memory, then written beside the target and moved over it:
    // never a half-written file, and a write that fails is a failure.
    std::string error;
    if (!WritePng(target.get(), path, error)) {
        Log("Screenshot: " + error);
        return false;
    }
    return true;
}

}  // namespace Platform::Sdl
