// `tandor simulate`: boards played without a screen against the opponent,
// with the built-in player in seat ME, on a memory store of their own (the
// player's saved games and statistics are never touched).
#include <CLI/CLI.hpp>
#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <ostream>
#include <random>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "app/board_driver.hpp"
#include "app/board_report.hpp"
#include "app/commands.hpp"
#include "core/btool.hpp"
#include "platform/context.hpp"
#include "shell/builtin_player.hpp"
#include "shell/config.hpp"
#include "shell/scoped_game_context.hpp"
#include "shell/selection.hpp"

using namespace Bridge::Base;

namespace TandorApp {

namespace {

struct SimulateOptions {
    int boards = 4;
    int level = 0;
    std::optional<int32_t> seed;
    bool json = false;
    int jobs = 1;
};

// One table of its own: a context (memory store, generator, log) with the
// level's session, the opponent and the built-in player, set up as a run
// starts. Every thread of a run plays on its own table.
struct Table {
    Shell::ScopedGameContext ctx;
    BuiltinPlayer player;
    BoardDriver driver;

    Table(const SimulateOptions& so, int32_t playerSeed, bool verbose,
          std::function<void(std::string_view)> log)
        : player(playerSeed), driver(so.level, player) {
        ctx->SetLogSink(verbose ? std::move(log) : nullptr);
        DebugSwitch() = verbose;
        PrepareDeals(so.seed);
        driver.StartSession();
    }
};

int32_t RunPlayerSeed(const SimulateOptions& so) {
    if (so.seed) return PlayerSeed(*so.seed);
    std::random_device rd;
    return static_cast<int32_t>(rd());
}

// The boards of a run on several threads. Each board follows from where the
// one before left the run (the dealer, the vulnerability, the round, and the
// built-in player's generator, which every earlier board has drawn from), so
// the boards are played one after another, in turns on the threads' tables:
// a thread takes the run's position as a value, plays its boards and hands
// the new position on. The calling thread prints the boards in order.
int RunOnThreads(const SimulateOptions& so, CommandIO& io, const GlobalOptions& opts) {
    struct Done {
        bool ok = false;
        BoardRecord board;
        std::string error;
        std::optional<std::string> thrown;  // what a failure that threw said
        std::vector<std::string> log;       // the board's log lines, printed with it
    };
    std::mutex m;
    std::condition_variable turn;   // a table's turn to play has come
    std::condition_variable ready;  // a board is there to print
    std::condition_variable room;   // the printing side has caught up
    long long nextDeal = 0;         // the deal whose turn it is
    std::optional<RunPosition> position;
    std::map<long long, Done> done;
    bool stop = false;
    bool printerWaits = false;  // wake the printing side only when it sleeps
    const int32_t playerSeed = RunPlayerSeed(so);

    // A thread plays a block of deals in a row before it hands the run on,
    // so the hand-over costs little next to the boards; a short run still
    // goes round every table a few times.
    const long long block = std::clamp<long long>(so.boards / (4LL * so.jobs), 1, 512);
    // Boards played but not printed yet stay few, however slow the output.
    constexpr size_t kAhead = 4096;
    auto work = [&](int index) {
        std::vector<std::string> lines;
        Table table(so, playerSeed, opts.verbose,
                    [&lines](std::string_view line) { lines.emplace_back(line); });
        // Only the first table's set-up belongs to the run's log.
        if (index != 0) lines.clear();
        for (long long first = index * block;; first += so.jobs * block) {
            {
                std::unique_lock lock(m);
                turn.wait(lock, [&] { return stop || nextDeal == first; });
                if (stop) return;
                if (position) table.driver.Resume(*position);
            }
            for (long long deal = first; deal < first + block; ++deal) {
                Done d;
                try {
                    d.ok = table.driver.PlayDeal(d.board);
                    if (!d.ok) d.error = table.driver.error();
                } catch (const std::exception& e) {
                    // Told where the one-thread run would tell it.
                    d.thrown = e.what();
                }
                d.log = std::move(lines);
                lines.clear();
                std::unique_lock lock(m);
                done.emplace(deal, std::move(d));
                if (printerWaits) ready.notify_one();
                if (done.size() >= kAhead)
                    room.wait(lock, [&] { return stop || done.size() <= kAhead / 2; });
                if (stop) return;
            }
            RunPosition after = table.driver.Position();
            std::lock_guard lock(m);
            position = std::move(after);
            nextDeal = first + block;
            turn.notify_all();
        }
    };
    // How many boards are enough is the printing side's call: it stops the run.
    std::vector<std::thread> threads;
    threads.reserve(static_cast<size_t>(so.jobs));
    for (int t = 0; t < so.jobs; ++t) threads.emplace_back(work, t);

    BoardReport report(io.out, so.json);
    const auto t0 = std::chrono::steady_clock::now();
    int code = 0;
    for (long long deal = 0; report.played() < so.boards; ++deal) {
        Done d;
        {
            std::unique_lock lock(m);
            printerWaits = true;
            ready.wait(lock, [&] { return done.count(deal) > 0; });
            printerWaits = false;
            d = std::move(done.at(deal));
            done.erase(deal);
            if (done.size() == kAhead / 2) room.notify_all();
        }
        for (const std::string& line : d.log) io.err << line << '\n';
        if (d.thrown) {
            io.err << "tandor: " << *d.thrown << "\n";
            code = 1;
            break;
        }
        if (!d.ok) {
            io.err << "tandor simulate: " << d.error << "\n";
            code = 1;
            break;
        }
        if (!report.Add(d.board)) {
            io.err << "tandor simulate: more than 1000 boards in a row were passed out\n";
            code = 1;
            break;
        }
    }
    {
        std::lock_guard lock(m);
        stop = true;
    }
    turn.notify_all();
    room.notify_all();
    for (std::thread& t : threads) t.join();
    if (code == 0)
        report.Totals(so.level,
                      std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count());
    return code;
}

int RunSimulation(const SimulateOptions& so, CommandIO& io, const GlobalOptions& opts) {
    if (so.jobs > 1) return RunOnThreads(so, io, opts);
    Shell::ScopedGameContext ctx;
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
    cmd->add_option("--jobs", so->jobs,
                    "Threads to play on, each on a table of its own; the output is the same "
                    "for any number")
        ->check(CLI::Range(1, 256));
    cmd->callback([so, seed, seedOpt, &io, &opts] {
        so->seed.reset();
        if (seedOpt->count() > 0) so->seed = static_cast<int32_t>(*seed);
        io.exitCode = RunSimulation(*so, io, opts);
    });
}

}  // namespace TandorApp
