// What the desktop game costs a player's machine, measured in the game's own
// window with SDL's software renderer (the one the game picks on a machine
// without a graphics card). The window is on SDL's offscreen video driver,
// or on a real X display with TANDOR_BENCH_VIDEO=x11 (bench/desktop_figures.sh
// runs each figure so, under Xvfb, one process per figure):
//
//   StartToFirstFrame   from an empty process state (fonts, artwork, sound,
//                       the whole scene) to the first picture presented;
//   ProcessStartToFirstFrame  `tandor play` from its exec to the first
//                       picture it shows (libraries, store, display, all);
//   WholeBoard/W/H      one board played through the pages by the built-in
//                       player in a W x H window, after a second and a half
//                       on the start page: the time to present each frame
//                       while cards fly, the slowest whole frame after the
//                       first (input, pass, drawing) and the process's peak
//                       resident memory;
//   WholeBoardResized   a board with the window resized every 40 frames
//                       through five sizes (1024x576 to 2560x1440): peak
//                       memory and slowest frame;
//   IdleTable           the table waiting for the player's card, in real
//                       time: the share of one core it takes over
//                       TANDOR_BENCH_IDLE_SECONDS (60) and the frames it ran.
//
// Peak memory is the process's: run one benchmark alone for its figure, e.g.
//   bench_desktop --benchmark_filter=WholeBoard/1920
// TANDOR_BENCH_FRAMES=1 lists every presented frame on standard error: its
// time, and whether it repainted everything or patches; TANDOR_BENCH_SMAPS=1
// what is resident at the end of a board, by mapping; TANDOR_BENCH_PEAKS=1
// each time the peak grew by half a megabyte: the frame, the window's size,
// the anonymous and file-backed memory resident then.
#include <SDL.h>
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <functional>
#include <iterator>
#include <map>
#include <string>
#include <thread>
#include <vector>

#include "app/auto_player.hpp"
#include "app/game_app.hpp"
#include "pages/main/page_main.hpp"
#include "platform/context.hpp"
#include "platform/engine.hpp"
#include "platform/sdl/backend.hpp"
#include "shell/builtin_player.hpp"
#include "shell/config.hpp"
#include "shell/scoped_game_context.hpp"
#include "shell/tandor.hpp"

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

double ThreadCpuSeconds() {
    timespec ts{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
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

// The window on the offscreen driver (or the one TANDOR_BENCH_VIDEO names),
// with SDL's software renderer or with the renderer the game picks for
// itself. Sound goes to SDL's dummy device, so the clips are made and mixed
// as on a desktop.
struct OffscreenWindow {
    explicit OffscreenWindow(bool softwareRenderer = true) {
        const char* video = std::getenv("TANDOR_BENCH_VIDEO");
        setenv("SDL_VIDEODRIVER", video && *video ? video : "offscreen", 1);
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
        if (page_ != nullptr && page_->TimerRunning()) flying.push_back(ms);
        if (std::getenv("TANDOR_BENCH_FRAMES"))
            std::fprintf(stderr, "frame %.2f ms, %s, %d patches, %.1f%%%s\n", ms,
                         backend_.lastPaint().held   ? "held"
                         : backend_.lastPaint().full ? "full"
                                                     : "partial",
                         backend_.lastPaint().regions, backend_.lastPaint().repaintedShare * 100,
                         page_ != nullptr && page_->TimerRunning() ? " flying" : "");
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
    explicit Game(bool sound = !std::getenv("TANDOR_BENCH_SILENT")) {
        if (!std::getenv("TANDOR_BENCH_LOG")) ctx->SetLogSink(nullptr);
        backend.InstallServices(ctx.get(), sound);
        Config::SetDealType(1);
        Config::SetManualSeed(7);
        app = std::make_unique<TandorApp::GameApp>(TandorApp::GameSceneOptions{},
                                                   /*fixedClock=*/false);
    }
    Shell::ScopedGameContext ctx;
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
            // The window ends after its first frame, drawn and presented.
            const bool ran = game.backend.Run(game.app->engine(), Sdl::WindowOptions{1280, 720},
                                              [&] { return ++calls >= 2; });
            if (!ran || !game.backend.firstPictureShown()) {
                state.SkipWithError("no window on the offscreen driver");
                break;
            }
            firstFrameMs = Ms(*game.backend.firstPictureShown() - t0);
        }
        state.SetIterationTime(firstFrameMs / 1000.0);
        // The first start in the process also loads the fonts' files and
        // fontconfig's cache, as a player's start of the game does.
        if (coldMs < 0) coldMs = firstFrameMs;
    }
    state.counters["first_start_ms"] = coldMs;
}
BENCHMARK(BM_StartToFirstFrame)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);

// The game as a player starts it: `tandor play` from its exec (loading its
// libraries, opening its store) until it logs its first picture shown, on a
// data directory of the benchmark's own. The first start creates the store
// (first_start_ms); the iterations start on it as it then stands.
void BM_ProcessStartToFirstFrame(benchmark::State& state) {
    OffscreenWindow offscreen;
    char dir[] = "/tmp/tandor-bench-start-XXXXXX";
    if (!mkdtemp(dir)) {
        state.SkipWithError("no temporary directory");
        return;
    }
    auto start = [&]() -> double {
        int out[2];
        if (pipe(out) != 0) return -1;
        const auto t0 = SteadyClock::now();
        const pid_t pid = fork();
        if (pid == 0) {
            dup2(out[1], 2);
            const int null = open("/dev/null", O_WRONLY);
            if (null >= 0) dup2(null, 1);
            close(out[0]);
            execl(TANDOR_BINARY, TANDOR_BINARY, "--data-dir", dir, "--verbose", "play",
                  static_cast<char*>(nullptr));
            _exit(127);
        }
        close(out[1]);
        double ms = -1;
        if (pid > 0) {
            FILE* lines = fdopen(out[0], "r");
            char line[1024];
            while (lines && std::fgets(line, sizeof line, lines))
                if (std::strstr(line, "Window: first picture shown")) {
                    ms = Ms(SteadyClock::now() - t0);
                    break;
                }
            // Asked to quit as a desktop would (SDL turns it into the window's
            // close); the store is closed cleanly for the next start.
            kill(pid, SIGTERM);
            if (lines) std::fclose(lines);
            waitpid(pid, nullptr, 0);
            // The display lets go of the window meanwhile.
            std::this_thread::sleep_for(std::chrono::milliseconds(200));
        } else {
            close(out[0]);
        }
        return ms;
    };
    const double first = start();
    for (auto _ : state) {
        const double ms = start();
        if (ms < 0) {
            state.SkipWithError("the game showed no picture (is there a display?)");
            break;
        }
        state.SetIterationTime(ms / 1000.0);
    }
    state.counters["first_start_ms"] = first;
    std::filesystem::remove_all(dir);
}
BENCHMARK(BM_ProcessStartToFirstFrame)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(9);

// A field of /proc/self/status in megabytes ("RssAnon", "RssFile", ...).
double StatusMb(const char* field) {
    FILE* f = std::fopen("/proc/self/status", "r");
    if (!f) return 0;
    char line[256];
    double mb = 0;
    const size_t n = std::strlen(field);
    while (std::fgets(line, sizeof line, f))
        if (std::strncmp(line, field, n) == 0 && line[n] == ':')
            mb = std::atof(line + n + 1) / 1024;
    std::fclose(f);
    return mb;
}

// What is resident, by mapping (a shared library, a font file, the heap,
// the window's shared picture), largest first: on standard error with
// TANDOR_BENCH_SMAPS set, while the window is still open.
void PrintResidentByMapping() {
    FILE* f = std::fopen("/proc/self/smaps", "r");
    if (!f) return;
    std::map<std::string, double> kb;
    std::string current;
    char line[512];
    while (std::fgets(line, sizeof line, f)) {
        unsigned long a = 0, b = 0;
        char perms[8] = {}, path[400] = {};
        if (std::sscanf(line, "%lx-%lx %7s %*s %*s %*s %399[^\n]", &a, &b, perms, path) >= 3 &&
            std::strchr(line, '-') < std::strchr(line, ' ')) {
            current = path[0] ? path : "[anonymous]";
            if (current.find("/SYSV") == 0) current = "[shared memory: the window's picture]";
            continue;
        }
        double v = 0;
        if (std::sscanf(line, "Rss: %lf kB", &v) == 1) kb[current] += v;
    }
    std::fclose(f);
    std::vector<std::pair<double, std::string>> rows;
    double libraries = 0;
    for (const auto& [name, v] : kb) {
        rows.emplace_back(v, name);
        if (name.find(".so") != std::string::npos) libraries += v;
    }
    rows.emplace_back(libraries, "(all shared libraries together)");
    std::sort(rows.rbegin(), rows.rend());
    for (size_t i = 0; i < rows.size() && i < 16; ++i)
        std::fprintf(stderr, "resident %7.1f MB  %s\n", rows[i].first / 1024,
                     rows[i].second.c_str());
}

// Whole frames as the window ran them (not its sleep), from the second on.
struct FrameTimes {
    void Observe(const Sdl::Backend& backend) {
        if (backend.framesRun() == seen) return;
        seen = backend.framesRun();
        if (seen > 1) ms.push_back(backend.lastFrameSeconds() * 1000);
    }
    uint64_t seen = 0;
    std::vector<double> ms;
};

// One or more boards played by the built-in player in a w x h window;
// `resizeEvery` frames the window takes the next of a few sizes.
void PlayBoards(benchmark::State& state, int w, int h, int boards, int resizeEvery) {
    OffscreenWindow offscreen;
    for (auto _ : state) {
        Game game;
        Engine& engine = game.app->engine();
        BuiltinPlayer player(7);
        TandorApp::AutoTapper tapper(game.app->scene(), player, 0);
        TandorApp::BoardWatcher watcher(0);
        TimedPresenter timed(game.backend, FindPageMain(game.app->scene()));
        FrameTimes frames;
        TandorApp::BoardRecord done;
        bool started = false, looked = false;
        int finished = 0, resizes = 0;
        std::string renderer;
        SteadyClock::time_point shown;
        long long count = 0;
        double peakSeen = 0;
        static constexpr int kSizes[][2] = {
            {1920, 1080}, {1280, 720}, {2560, 1440}, {1600, 900}, {1024, 576}};
        const bool ran = game.backend.Run(engine, Sdl::WindowOptions{w, h}, [&] {
            frames.Observe(game.backend);
            if (std::getenv("TANDOR_BENCH_PEAKS")) {
                // Where the peak grew: the frame, the window's size, what is resident.
                const double now = PeakRssMb();
                if (now > peakSeen + 0.5) {
                    int ww = 0, wh = 0;
                    SDL_GetWindowSize(SDL_GetWindowFromID(1), &ww, &wh);
                    std::fprintf(stderr, "peak %.1f MB at frame %lld, %dx%d, anon %.1f file %.1f\n",
                                 now, count, ww, wh, StatusMb("RssAnon"), StatusMb("RssFile"));
                    peakSeen = now;
                }
            }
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
            if (watcher.Observe(Bridge::Base::Tandor::GetSelectedSession(), done) &&
                !done.passedOut)
                ++finished;
            if (finished >= boards || ++count > 30 * 3600) {
                if (std::getenv("TANDOR_BENCH_SMAPS")) PrintResidentByMapping();
                return true;
            }
            if (resizeEvery > 0 && count % resizeEvery == 0) {
                const auto& size = kSizes[size_t(resizes++) % std::size(kSizes)];
                SDL_SetWindowSize(SDL_GetWindowFromID(1), size[0], size[1]);
            }
            tapper.Act(engine, finished + 1 >= boards);
            return false;
        });
        if (!ran || finished < boards)
            state.SkipWithError("the boards did not finish in the window");
        state.SetLabel(renderer);
        state.counters["frames"] = double(timed.all.size());
        state.counters["fly_median_ms"] = Percentile(timed.flying, 0.5);
        state.counters["fly_p95_ms"] = Percentile(timed.flying, 0.95);
        state.counters["present_max_ms"] = Percentile(timed.all, 1.0);
        state.counters["frame_p95_ms"] = Percentile(frames.ms, 0.95);
        state.counters["frame_max_ms"] = Percentile(frames.ms, 1.0);
        state.counters["resizes"] = resizes;
        state.counters["peak_rss_mb"] = PeakRssMb();
        // What is resident at the end: anonymous memory (heap, textures,
        // clips), mapped files (shared libraries' code, fonts), shared memory
        // (the window's picture on X11).
        state.counters["rss_anon_mb"] = StatusMb("RssAnon");
        state.counters["rss_file_mb"] = StatusMb("RssFile");
        state.counters["rss_shmem_mb"] = StatusMb("RssShmem");
    }
}

void BM_WholeBoard(benchmark::State& state) {
    PlayBoards(state, int(state.range(0)), int(state.range(1)), 1, 0);
}
BENCHMARK(BM_WholeBoard)
    ->Args({1280, 720})
    ->Args({1920, 1080})
    ->Args({2560, 1440})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);

void BM_WholeBoardResized(benchmark::State& state) {
    PlayBoards(state, 1280, 720, 1, 40);
}
BENCHMARK(BM_WholeBoardResized)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_IdleTable(benchmark::State& state) {
    OffscreenWindow offscreen;
    const char* env = std::getenv("TANDOR_BENCH_IDLE_SECONDS");
    const double seconds = env && std::atof(env) > 0 ? std::atof(env) : 60;
    for (auto _ : state) {
        Game game;
        Engine& engine = game.app->engine();
        PageMain* page = FindPageMain(game.app->scene());
        BuiltinPlayer player(7);
        TandorApp::AutoTapper tapper(game.app->scene(), player, 0);
        bool idle = false, started = false;
        long long frames = 0;
        uint64_t idleFrom = 0;
        double cpu0 = 0, loop0 = 0;
        SteadyClock::time_point t0;
        double cpuShare = 0, loopShare = 0;
        TimedPresenter timed(game.backend, page);
        // The game itself never asks to stop: the window is asked only once
        // a second while it sleeps, not woken ten times a second for it.
        Sdl::WindowOptions window{1920, 1080};
        window.stopPollSeconds = 1;
        const bool ran = game.backend.Run(engine, window, [&] {
            AppServices& app = Context::Current().app();
            if (!started) {
                started = true;
                engine.SetClock(std::make_unique<FixedClock>(1.0 / 30));
            }
            if (!idle) {
                // Fast forward to the play, three tricks in, the player to lead or follow.
                app.SetTargetFrameRate(240);
                const TandorGame& g = Bridge::Base::Tandor::GetSelectedSession();
                const bool settled = page != nullptr && !page->TimerRunning() &&
                                     !page->ClearingCards() && !page->OpponentThinking() &&
                                     !page->Tip();
                if (g.GetCurrentState() == TandorGame::PLAY_CARD &&
                    g.GetTurn() == Bridge::Base::ME && g.PlayHistory.size() >= 52 + 6 && settled) {
                    idle = true;
                    engine.SetClock(std::make_unique<Sdl::RealClock>());
                    app.SetTargetFrameRate(30);
                    engine.SetPresenter(&timed);
                    idleFrom = game.backend.framesRun();
                    cpu0 = CpuSeconds();
                    loop0 = ThreadCpuSeconds();
                    t0 = SteadyClock::now();
                    return false;
                }
                if (++frames > 30 * 3600) return true;
                tapper.Act(engine);
                return false;
            }
            const double wall = Ms(SteadyClock::now() - t0) / 1000.0;
            if (wall < seconds) return false;
            cpuShare = (CpuSeconds() - cpu0) / wall;
            loopShare = (ThreadCpuSeconds() - loop0) / wall;
            return true;
        });
        if (!ran || !idle) state.SkipWithError("the table never waited for the player");
        // The whole process, and the window's own thread (the rest is the
        // sound device's thread mixing the music that plays at the table).
        state.counters["cpu_percent"] = cpuShare * 100.0;
        state.counters["loop_cpu_percent"] = loopShare * 100.0;
        state.counters["idle_seconds"] = seconds;
        state.counters["idle_frames"] = double(game.backend.framesRun() - idleFrom);
        state.counters["idle_presents"] = double(timed.all.size());
    }
}
BENCHMARK(BM_IdleTable)->Unit(benchmark::kSecond)->Iterations(1);

}  // namespace

BENCHMARK_MAIN();
