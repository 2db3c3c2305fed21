// `tandor simulate`: boards played without a screen against the opponent,
// with the built-in player in seat ME, on a memory store of their own (the
// player's saved games and statistics are never touched).
#include <CLI/CLI.hpp>
#include <chrono>
#include <optional>
#include <ostream>

#include "app/board_driver.hpp"
#include "app/board_report.hpp"
#include "app/commands.hpp"
#include "core/btool.hpp"
#include "platform/context.hpp"
#include "shell/builtin_player.hpp"
#include "shell/config.hpp"
#include "shell/selection.hpp"

using namespace Bridge::Base;

namespace TandorApp {

namespace {

struct SimulateOptions {
    int boards = 4;
    int level = 0;
    std::optional<int32_t> seed;
    bool json = false;
};

int RunSimulation(const SimulateOptions& so, CommandIO& io, const GlobalOptions& opts) {
    Platform::ScopedContext ctx;
    if (opts.verbose) {
        ctx->SetLogSink([&io](std::string_view line) { io.err << line << '\n'; });
    } else {
        ctx->SetLogSink(nullptr);
    }
    DebugSwitch() = opts.verbose;

    const int32_t playerSeed = PrepareDeals(so.seed);
    BuiltinPlayer player(playerSeed);
    BoardDriver driver(so.level, player);
    driver.StartSession();

    BoardReport report(io.out, so.json);
    const auto t0 = std::chrono::steady_clock::now();
    BoardRecord b;
    while (report.played() < so.boards) {
        if (!driver.PlayDeal(b)) {
            io.err << "tandor simulate: " << driver.error() << "\n";
            return 1;
        }
        if (!report.Add(b)) {
            io.err << "tandor simulate: more than 1000 boards in a row were passed out\n";
            return 1;
        }
    }
    report.Totals(so.level,
                  std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count());
    return 0;
}

}  // namespace

void RegisterSimulateCommand(CLI::App& app, CommandIO& io, GlobalOptions& opts) {
    auto so = std::make_shared<SimulateOptions>();
    auto seed = std::make_shared<int64_t>(0);
    auto* cmd = app.add_subcommand("simulate",
                                   "Play boards without a screen: the built-in player against the "
                                   "opponent, on a store of their own");
    cmd->add_option("--boards", so->boards,
                    "Boards to play to the end (passed-out boards come on top)")
        ->check(CLI::Range(1, 100000000));
    cmd->add_option("--level", so->level, "The opponent's level: 0 beginner, 1 advanced, 2 expert")
        ->check(CLI::Range(0, 2));
    auto* seedOpt = cmd->add_option("--seed", *seed,
                                    "Deal from this manual seed (counts up per deal): reproducible")
                        ->check(CLI::Range(int64_t{0}, int64_t{2147483646}));
    cmd->add_flag("--json", so->json, "One JSON object per board on one line");
    cmd->callback([so, seed, seedOpt, &io, &opts] {
        so->seed.reset();
        if (seedOpt->count() > 0) so->seed = static_cast<int32_t>(*seed);
        io.exitCode = RunSimulation(*so, io, opts);
    });
}

}  // namespace TandorApp
