// `tandor autoplay`: the whole application on the headless engine with its
// fixed clock, the built-in player tapping the pages as a person would: the
// start page, the bidding panel, the cards, the result panel's next button
// and the bulletin's next button, closing the house adverts that come up
// between boards. It prints the same lines as `tandor simulate`; for the
// same seed and level the JSON lines are the same.
#include <CLI/CLI.hpp>
#include <chrono>
#include <cstdio>
#include <optional>
#include <ostream>

#include "app/auto_player.hpp"
#include "app/board_driver.hpp"
#include "app/board_report.hpp"
#include "app/commands.hpp"
#include "app/game_app.hpp"
#include "core/btool.hpp"
#include "platform/context.hpp"
#include "shell/builtin_player.hpp"
#include "shell/config.hpp"
#include "shell/scoped_game_context.hpp"
#include "shell/tandor.hpp"

using namespace Bridge::Base;

namespace TandorApp {

namespace {

// The boards were played, but not all of them reached the store.
constexpr int kExitNotSaved = 3;

struct AutoplayOptions {
    int boards = 4;
    int level = 0;
    std::optional<int32_t> seed;
    bool json = false;
    std::string dataDir;
};

std::string PlayTime(double seconds) {
    const long long s = static_cast<long long>(seconds + 0.5);
    char buf[64];
    std::snprintf(buf, sizeof buf, "%lld:%02lld:%02lld", s / 3600, (s / 60) % 60, s % 60);
    return buf;
}

int RunAutoplay(const AutoplayOptions& ao, CommandIO& io, const GlobalOptions& opts) {
    DirectoryClaim claim;  // outlives the store it guards
    Shell::ScopedGameContext ctx;
    if (opts.verbose) {
        ctx->SetLogSink([&io](std::string_view line) { io.err << line << '\n'; });
    } else {
        ctx->SetLogSink(nullptr);
    }
    const std::string dataDir = !ao.dataDir.empty() ? ao.dataDir : opts.dataDir;
    if (!dataDir.empty()) {
        claim = ClaimDataDirectory(dataDir);
        if (!claim.refusal.empty()) {
            io.err << claim.refusal << "\n";
            return 1;
        }
        if (!claim.noLock.empty()) Platform::Log(claim.noLock);
        ctx->SetPrefs(OpenPlayerStore(dataDir));
        ctx->prefs().SetProblemListener([&io](const Platform::StoreProblem& p) {
            io.err << NotSavingLine(p) << "\n" << std::flush;
        });
    }

    const int32_t playerSeed = PrepareDeals(ao.seed);
    BuiltinPlayer player(playerSeed);

    GameApp app(GameSceneOptions{opts.verbose});
    Platform::Engine& engine = app.engine();
    AutoTapper tapper(app.scene(), player, ao.level);
    BoardWatcher watcher(ao.level);

    // A board that is not over after an hour of play is stuck.
    const long long kFramesPerBoard = 3600LL * GameApp::kFramesPerSecond;
    BoardReport report(io.out, ao.json);
    long long frames = 0, boardStart = 0;
    const auto t0 = std::chrono::steady_clock::now();
    BoardRecord b;
    // The start page may have loaded a saved board already, one trick from
    // its end: seen now, it is counted when the first frame finishes it.
    const TandorGame& session = Tandor::GetSession(ao.level);
    watcher.Observe(session, b);
    for (;;) {
        const TandorGame& g = Tandor::GetSelectedSession();
        const bool done = report.played() >= ao.boards;
        if (done && !watcher.inBoard() && g.GetCurrentState() == TandorGame::WAIT_START) break;
        if (!tapper.Act(engine, done)) {
            io.err << "tandor autoplay: " << tapper.error() << "\n";
            return 1;
        }
        engine.RunFrame();
        ++frames;
        if (app.QuitRequested()) {
            io.err << "tandor autoplay: the game quit before the boards were played\n";
            return 1;
        }
        if (frames - boardStart > kFramesPerBoard) {
            io.err << "tandor autoplay: the game made no progress in an hour of play\n";
            return 1;
        }
        if (!watcher.Observe(session, b)) continue;
        boardStart = frames;
        if (!report.Add(b)) {
            io.err << "tandor autoplay: more than 1000 boards in a row were passed out\n";
            return 1;
        }
        // Each board as it ends, for a program reading along.
        io.out.flush();
    }
    app.NotifyQuit();

    const double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    const int played = report.played();
    const double rate = seconds > 0 ? played / seconds : 0.0;
    report.Totals(ao.level, seconds);
    const double playSeconds = static_cast<double>(frames) / GameApp::kFramesPerSecond;
    char line[160];
    std::snprintf(line, sizeof line,
                  "autoplay: %d boards in %.2f s, %.1f boards/s; simulated play time %s (%.1f s)\n",
                  played, seconds, rate, PlayTime(playSeconds).c_str(), playSeconds);
    io.err << line;
    if (const long failed = ctx->prefs().failedWrites(); failed > 0) {
        io.err << "tandor autoplay: " << failed
               << " writes to the store failed; the games were not all saved\n";
        return kExitNotSaved;
    }
    return 0;
}

}  // namespace

void RegisterAutoplayCommand(CLI::App& app, CommandIO& io, GlobalOptions& opts) {
    auto ao = std::make_shared<AutoplayOptions>();
    auto seed = std::make_shared<int64_t>(0);
    auto* cmd = app.add_subcommand(
        "autoplay",
        "Play boards through the game's pages, the built-in player tapping as a person would");
    cmd->add_option("--boards", ao->boards,
                    "Boards to play to the end (passed-out boards come on top)")
        ->check(CLI::Range(1, 100000000));
    cmd->add_option("--level", ao->level, "The opponent's level: 0 beginner, 1 advanced, 2 expert")
        ->check(CLI::Range(0, 2));
    auto* seedOpt = cmd->add_option("--seed", *seed,
                                    "Deal from this manual seed (counts up per deal): reproducible")
                        ->check(CLI::Range(int64_t{0}, int64_t{2147483646}));
    cmd->add_flag("--json", ao->json, "One JSON object per board on one line");
    cmd->add_option(
        "--data-dir", ao->dataDir,
        "Play on the store of this directory: a later run continues its saved board and round");
    cmd->callback([ao, seed, seedOpt, &io, &opts] {
        ao->seed.reset();
        if (seedOpt->count() > 0) ao->seed = static_cast<int32_t>(*seed);
        io.exitCode = RunAutoplay(*ao, io, opts);
    });
}

}  // namespace TandorApp
