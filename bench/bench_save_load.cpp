// One SaveState and one LoadState of a board in mid-exchange with three
// results of the round, on the memory store and on the SQLite store.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "shell/tandor_ai.hpp"
#include "shell/tandor.hpp"
#include "platform/context.hpp"
#include "shell/config.hpp"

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
    Platform::ScopedContext ctx;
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

void BM_LoadState(benchmark::State& state) {
    Store store(state.range(0) != 0);
    TandorGame& g = Tandor::GetSession(0);
    Tandor::SessionIO(0).SaveState(g);
    TandorGame other;
    for (auto _ : state) benchmark::DoNotOptimize(Tandor::SessionIO(0).LoadState(other));
    state.SetLabel(state.range(0) ? "sqlite" : "memory");
}

BENCHMARK(BM_SaveState)->Arg(0)->Arg(1);
BENCHMARK(BM_LoadState)->Arg(0)->Arg(1);

}  // namespace

BENCHMARK_MAIN();
