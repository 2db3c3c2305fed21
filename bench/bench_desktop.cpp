// What the desktop game costs a player's machine, measured in the game's own
// window on SDL's offscreen video driver (no display needed) with SDL's
// software renderer, the slowest path a player can end up on (WholeBoard
// also with the renderer the game picks for itself, game_renderer:1):
//
//   StartToFirstFrame   from an empty process state (fonts, artwork, sound,
//                       the whole scene) to the first picture presented;
//   WholeBoard          one board played through the pages by the built-in
//                       player in a 1920 x 1080 window, after a second and a
//                       half on the start page: the time to present each
//                       frame while cards fly (median, 95th percentile,
//                       slowest) and the process's peak resident memory;
//   IdleTable           the table waiting for the player's card, in real
//                       time at the game's 30 frames per second: the share of
//                       one core it takes over ten seconds.
//
// Peak memory is the process's: run one benchmark alone for its figure, e.g.
//   bench_desktop --benchmark_filter=WholeBoard/game_renderer:0
// TANDOR_BENCH_FRAMES=1 lists every presented frame on standard error: its
// time, and whether it repainted everything or patches.
#include <SDL.h>
#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <functional>
#include <vector>

#include "shell/builtin_player.hpp"
#include "app/auto_player.hpp"
#include "app/game_app.hpp"
#include "shell/tandor.hpp"
#include "pages/main/page_main.hpp"
#include "platform/context.hpp"
#include "platform/engine.hpp"
#include "platform/sdl/backend.hpp"
#include "shell/config.hpp"

using namespace Platform;
using Bridge::Base::TandorGame;

namespace {

using SteadyClock = std::chrono::steady_clock;

double Ms(SteadyClock::duration d) {
    return std::chrono::duration<double, std::milli>(d).count();
}

double CpuSeconds() {
    timespec ts{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &ts);
    return double(ts.tv_sec) + double(ts.tv_nsec) * 1e-9;
}

double PeakRssMb() {
    rusage ru{};
    getrusage(RUSAGE_SELF, &ru);
    return double(ru.ru_maxrss) / 1024.0;  // kilobytes on Linux
}

double Percentile(std::vector<double> v, double p) {
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    const size_t i = std::min(v.size() - 1, size_t(p * double(v.size() - 1) + 0.5));
    return v[i];
}

// The window on the offscreen driver, with SDL's software renderer or with
// the renderer the game picks for itself (on a machine without a graphics
// card, OpenGL drawn by Mesa's software rasterizer). Sound goes to SDL's
// dummy device, so the clips are made and mixed as on a desktop.
struct OffscreenWindow {
    explicit OffscreenWindow(bool softwareRenderer = true) {
        setenv("SDL_VIDEODRIVER", "offscreen", 1);
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        if (softwareRenderer) {
            setenv("SDL_RENDER_DRIVER", "software", 1);
            // The window's own pixels, as on an X11 desktop, rather than a GL
            // texture standing in for them.
            setenv("SDL_FRAMEBUFFER_ACCELERATION", "0", 1);
        } else {
            unsetenv("SDL_RENDER_DRIVER");
            unsetenv("SDL_FRAMEBUFFER_ACCELERATION");
        }
    }
};

// Times each picture the engine has the backend present, and says whether
// cards were moving on the table at the time.
class TimedPresenter : public Presenter {
  public:
    TimedPresenter(Sdl::Backend& backend, PageMain* page) : backend_(backend), page_(page) {}
    void Present(const Scene& scene, const GuiOverlay& overlay) override {
        const auto t0 = SteadyClock::now();
        backend_.Present(scene, overlay);
        const double ms = Ms(SteadyClock::now() - t0);
        all.push_back(ms);
        if (page_ != nullptr && page_->bTimerWorking) flying.push_back(ms);
        if (std::getenv("TANDOR_BENCH_FRAMES"))
            std::fprintf(stderr, "frame %.2f ms, %s, %d patches, %.1f%%%s\n", ms,
                         backend_.lastPaint().full ? "full" : "partial",
                         backend_.lastPaint().regions, backend_.lastPaint().repaintedShare * 100,
                         page_ != nullptr && page_->bTimerWorking ? " flying" : "");
    }
    std::vector<double> all, flying;

  private:
    Sdl::Backend& backend_;
    PageMain* page_;
};

PageMain* FindPageMain(Scene& scene) {
    Node* n = scene.Find("Canvas/PageMain");
    return n != nullptr ? n->GetBehaviour<PageMain>() : nullptr;
}

// The game as `tandor play` starts it, on a memory store and a fixed deal.
struct Game {
    explicit Game(bool sound = true) {
        ctx->SetLogSink(nullptr);
        backend.InstallServices(ctx.get(), sound);
        Config::SetDealType(1);
        Config::SetManualSeed(7);
        app = std::make_unique<TandorApp::GameApp>(TandorApp::GameSceneOptions{},
                                                   /*fixedClock=*/false);
    }
    ScopedContext ctx;
    Sdl::Backend backend;
    std::unique_ptr<TandorApp::GameApp> app;
};

void BM_StartToFirstFrame(benchmark::State& state) {
    OffscreenWindow offscreen;
    double coldMs = -1;
    for (auto _ : state) {
        const auto t0 = SteadyClock::now();
        double firstFrameMs = 0;
        {
            Game game;
            int calls = 0;
            // The loop asks before each frame: the second ask follows the
            // first frame, drawn and presented.
            const bool ran =
                game.backend.Run(game.app->engine(), Sdl::WindowOptions{1280, 720}, [&] {
                    if (++calls == 2) firstFrameMs = Ms(SteadyClock::now() - t0);
                    return calls >= 2;
                });
            if (!ran) state.SkipWithError("no window on the offscreen driver");
        }
        state.SetIterationTime(firstFrameMs / 1000.0);
        // The first start in the process also loads the fonts' files and
        // fontconfig's cache, as a player's start of the game does.
        if (coldMs < 0) coldMs = firstFrameMs;
    }
    state.counters["first_start_ms"] = coldMs;
}
BENCHMARK(BM_StartToFirstFrame)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_WholeBoard(benchmark::State& state) {
    OffscreenWindow offscreen(state.range(0) == 0);
    for (auto _ : state) {
        Game game;
        Engine& engine = game.app->engine();
        BuiltinPlayer player(7);
        TandorApp::AutoTapper tapper(game.app->scene(), player, 0);
        TandorApp::BoardWatcher watcher(0);
        TimedPresenter timed(game.backend, FindPageMain(game.app->scene()));
        TandorApp::BoardRecord done;
        bool started = false, looked = false, over = false;
        std::string renderer;
        SteadyClock::time_point shown;
        long long frames = 0;
        const bool ran = game.backend.Run(engine, Sdl::WindowOptions{1920, 1080}, [&] {
            if (!started) {
                started = true;
                renderer = game.backend.RendererName();
                engine.SetPresenter(&timed);
                shown = SteadyClock::now();
            }
            if (!looked) {
                // The player looks at the start page for a moment, in
                // real time, before pressing Play.
                if (SteadyClock::now() - shown < std::chrono::milliseconds(1500)) return false;
                looked = true;
                // From here game time moves a fixed 1/30 s per frame as
                // at 30 frames per second, but the frames come as fast
                // as they are made.
                engine.SetClock(std::make_unique<FixedClock>(1.0 / 30));
            }
            Context::Current().app().SetTargetFrameRate(240);
            if (watcher.Observe(Bridge::Base::Tandor::GetSession(-1), done) && !done.passedOut)
                over = true;
            if (over || ++frames > 30 * 3600) return true;
            tapper.Act(engine);
            return false;
        });
        if (!ran || !over) state.SkipWithError("the board did not finish in the window");
        state.SetLabel(renderer);
        state.counters["frames"] = double(timed.all.size());
        state.counters["fly_frames"] = double(timed.flying.size());
        state.counters["fly_median_ms"] = Percentile(timed.flying, 0.5);
        state.counters["fly_p95_ms"] = Percentile(timed.flying, 0.95);
        state.counters["fly_max_ms"] = Percentile(timed.flying, 1.0);
        state.counters["all_p95_ms"] = Percentile(timed.all, 0.95);
        state.counters["peak_rss_mb"] = PeakRssMb();
    }
}
BENCHMARK(BM_WholeBoard)
    ->ArgName("game_renderer")
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);

void BM_IdleTable(benchmark::State& state) {
    OffscreenWindow offscreen;
    for (auto _ : state) {
        Game game;
        Engine& engine = game.app->engine();
        PageMain* page = FindPageMain(game.app->scene());
        BuiltinPlayer player(7);
        TandorApp::AutoTapper tapper(game.app->scene(), player, 0);
        bool idle = false, started = false;
        long long frames = 0, idleFrames = 0;
        double cpu0 = 0;
        SteadyClock::time_point t0;
        double cpuShare = 0;
        TimedPresenter timed(game.backend, page);
        const bool ran = game.backend.Run(engine, Sdl::WindowOptions{1920, 1080}, [&] {
            AppServices& app = Context::Current().app();
            if (!started) {
                started = true;
                engine.SetClock(std::make_unique<FixedClock>(1.0 / 30));
            }
            if (!idle) {
                // Fast forward to the play, three tricks in, the player to lead or follow.
                app.SetTargetFrameRate(240);
                const TandorGame& g = Bridge::Base::Tandor::GetSession(-1);
                const bool settled = page != nullptr && !page->bTimerWorking &&
                                     !page->bWaitClearCard && !page->isAIWorking && !page->curtip;
                if (g.GetCurrentState() == TandorGame::PLAY_CARD &&
                    g.GetTurn() == Bridge::Base::ME && g.PlayHistory.size() >= 52 + 6 && settled) {
                    idle = true;
                    engine.SetClock(std::make_unique<Sdl::RealClock>());
                    app.SetTargetFrameRate(30);
                    engine.SetPresenter(&timed);
                    cpu0 = CpuSeconds();
                    t0 = SteadyClock::now();
                    return false;
                }
                if (++frames > 30 * 3600) return true;
                tapper.Act(engine);
                return false;
            }
            ++idleFrames;
            const double wall = Ms(SteadyClock::now() - t0) / 1000.0;
            if (wall < 10.0) return false;
            cpuShare = (CpuSeconds() - cpu0) / wall;
            return true;
        });
        if (!ran || !idle) state.SkipWithError("the table never waited for the player");
        state.counters["cpu_percent"] = cpuShare * 100.0;
        state.counters["idle_frames"] = double(idleFrames);
        state.counters["idle_presents"] = double(timed.all.size());
    }
}
BENCHMARK(BM_IdleTable)->Unit(benchmark::kSecond)->Iterations(1);

}  // namespace

BENCHMARK_MAIN();
