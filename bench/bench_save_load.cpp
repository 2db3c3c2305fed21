// One SaveState and one LoadState of a board in mid-exchange with three
// results of the round, on the memory store and on the SQLite store; and the
// spread of a save's time on the SQLite store (p50, p99, p99.9 over many
// saves, so that checkpoint stalls show) with the bytes written per board.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "app/board_driver.hpp"
#include "app/board_report.hpp"
#include "platform/context.hpp"
#include "shell/builtin_player.hpp"
#include "shell/config.hpp"
#include "shell/scoped_game_context.hpp"
#include "shell/tandor.hpp"
#include "shell/tandor_ai.hpp"

using namespace Bridge::Base;

namespace {

// A board with a round in progress and a few exchange tricks played.
void MakeBoard(TandorGame& g) {
    Config::SetDealType(1);
    Config::SetManualSeed(123);
    g.P0_SetStart();
    for (int i = 0; i < 3; ++i)
        g.ResultHistory.emplace_back(B_4H, B_NONE, i % 2 ? OPPO : ME, V_NONE, V_NONE, 10);
    Tandor::AssignCard(g, 0);
    g.SetNextState(TandorGame::ASSIGN_CARD);
    g.P2_Bid(B_1NT, g.GetTurn());
    g.P2_Bid(B_PASS, g.GetTurn());
    g.SetNextState(TandorGame::BID_CARD);
    for (int trick = 0; trick < 5; ++trick) {
        g.P3_1_GetOpenTableCard();
        for (int k = 0; k < 2; ++k) {
            SEAT s = g.GetTurn();
            const CardList& hand = s == ME ? g.MyHand : g.OppoHand;
            g.P3_2_PlayCard(g.PlayableList.empty() ? hand.front() : g.PlayableList.front(), s);
        }
        g.ClearTurnFinish();
        g.P3_3_GetCard(ME);
        g.P3_3_GetCard(OPPO);
    }
}

struct Store {
    Shell::ScopedGameContext ctx;
    std::filesystem::path dir;
    explicit Store(bool sqlite) {
        ctx->SetLogSink({});
        if (sqlite) {
            std::string tmpl =
                (std::filesystem::temp_directory_path() / "tandor-bench-XXXXXX").string();
            dir = mkdtemp(tmpl.data());
            ctx->SetPrefs(Platform::OpenSqlitePrefs(dir.string()));
        }
        MakeBoard(Tandor::GetSession(0));
    }
    ~Store() {
        ctx->SetPrefs(Platform::MakeMemoryPrefs());
        if (!dir.empty()) std::filesystem::remove_all(dir);
    }
};

void BM_SaveState(benchmark::State& state) {
    Store store(state.range(0) != 0);
    TandorGame& g = Tandor::GetSession(0);
    const TandIO& io = Tandor::SessionIO(0);
    for (auto _ : state) io.SaveState(g);
    state.SetLabel(state.range(0) ? "sqlite" : "memory");
}

// The saves of a whole board in the order the game makes them, on the
// memory store: each position differs from the one saved before it by one
// call or card, as after every step of a game (BM_SaveState saves one
// position again and again, every part of its line unchanged).
void BM_SaveBoardSteps(benchmark::State& state) {
    Store store(false);
    std::vector<TandorGame> steps;
    {
        BuiltinPlayer player(TandorApp::PrepareDeals(1));
        TandorApp::BoardDriver driver(0, player);
        const auto keep = [&steps](const TandorGame& g, auto) { steps.push_back(g); };
        driver.onMyBid = keep;
        driver.onOppoBid = keep;
        driver.onMyCard = keep;
        driver.onOppoCard = keep;
        driver.StartSession();
        TandorApp::BoardRecord b;
        do {
            steps.clear();
            if (!driver.PlayDeal(b)) {
                state.SkipWithError(driver.error().c_str());
                return;
            }
        } while (b.passedOut);
    }
    const TandIO& io = Tandor::SessionIO(0);
    size_t k = 0;
    for (auto _ : state) {
        io.SaveState(steps[k]);
        if (++k == steps.size()) k = 0;
    }
    state.counters["positions"] = static_cast<double>(steps.size());
}

void BM_LoadState(benchmark::State& state) {
    Store store(state.range(0) != 0);
    TandorGame& g = Tandor::GetSession(0);
    Tandor::SessionIO(0).SaveState(g);
    TandorGame other;
    for (auto _ : state) benchmark::DoNotOptimize(Tandor::SessionIO(0).LoadState(other));
    state.SetLabel(state.range(0) ? "sqlite" : "memory");
}

// Bytes this process has handed to write(2) so far.
double WrittenBytes() {
    std::ifstream io("/proc/self/io");
    std::string key;
    double value = 0;
    while (io >> key >> value) {
        if (key == "wchar:") return value;
    }
    return 0;
}

// Saves on the SQLite store, each timed alone, in a tight row (as autoplay
// saves) or with a pause of range(0) µs between them (a player is slower
// still); a board's worth of saves (about 85: every call, card and hand-out)
// per 85 iterations.
void BM_SaveLatency(benchmark::State& state) {
    const auto pause = std::chrono::microseconds(state.range(0));
    Store store(true);
    TandorGame& g = Tandor::GetSession(0);
    constexpr int kSavesPerBoard = 85;
    std::vector<double> us;
    us.reserve(1 << 16);
    const double bytes0 = WrittenBytes();
    int n = 0;
    for (auto _ : state) {
        // Every save of a game differs from the one before (the store skips
        // writing a value it already holds).
        g.nDefenderWinTrick = n++ % 13;
        if (pause.count() > 0) {
            state.PauseTiming();
            std::this_thread::sleep_for(pause);
            state.ResumeTiming();
        }
        const auto t0 = std::chrono::steady_clock::now();
        Tandor::SessionIO(0).SaveState(g);
        us.push_back(
            std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - t0)
                .count());
    }
    const double bytes = WrittenBytes() - bytes0;
    std::sort(us.begin(), us.end());
    auto at = [&](double q) {
        return us[std::min(us.size() - 1, static_cast<size_t>(q * us.size()))];
    };
    state.counters["p50_us"] = at(0.50);
    state.counters["p99_us"] = at(0.99);
    state.counters["p999_us"] = at(0.999);
    state.counters["max_us"] = us.back();
    state.counters["bytes_per_board"] = bytes / static_cast<double>(us.size()) * kSavesPerBoard;
}

BENCHMARK(BM_SaveState)->Arg(0)->Arg(1);
BENCHMARK(BM_SaveBoardSteps);
BENCHMARK(BM_SaveLatency)->Arg(0)->Iterations(20000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_SaveLatency)->Arg(2000)->Iterations(10000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_LoadState)->Arg(0)->Arg(1);

}  // namespace

BENCHMARK_MAIN();
