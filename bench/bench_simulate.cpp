// Whole boards as `tandor simulate` plays them (the built-in player against
// the opponent, saved after every step on the memory store, logging off), at
// the three levels: boards per second, and heap allocations per board split
// between the opponent's decisions and everything else.
//
// The split: at each of the opponent's calls and cards the position is kept
// (session, the opponent's memory, the generator), the opponent is asked
// once more with the count on, and the position is put back, so the board
// plays on exactly as it would have. The "ai" figure is that second asking;
// "rest" is the board's total less it.
#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <new>

#include "app/board_driver.hpp"
#include "app/board_report.hpp"
#include "platform/context.hpp"
#include "shell/builtin_player.hpp"
#include "shell/selection.hpp"
#include "shell/tandor.hpp"
#include "shell/tandor_ai.hpp"

namespace {
// Counted only while `g_counting` is set: the benchmark's own bookkeeping
// stays out of the figures.
std::atomic<long> g_allocs{0};
bool g_counting = false;
long g_aiAllocs = 0;
}  // namespace

void* operator new(std::size_t n) {
    if (g_counting) g_allocs.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(n == 0 ? 1 : n)) return p;
    throw std::bad_alloc();
}
void* operator new[](std::size_t n) {
    return operator new(n);
}
void* operator new(std::size_t n, const std::nothrow_t&) noexcept {
    if (g_counting) g_allocs.fetch_add(1, std::memory_order_relaxed);
    return std::malloc(n == 0 ? 1 : n);
}
void* operator new[](std::size_t n, const std::nothrow_t& t) noexcept {
    return operator new(n, t);
}
// GCC takes the malloc inside the replaced operator new for a mismatch.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void operator delete(void* p) noexcept {
    std::free(p);
}
void operator delete[](void* p) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}
void operator delete[](void* p, std::size_t) noexcept {
    std::free(p);
}

using namespace Bridge::Base;

namespace {

// One level's session, set up as `simulate --level L --seed 1` sets it up.
struct Table {
    Platform::ScopedContext ctx;
    BuiltinPlayer player;
    TandorApp::BoardDriver driver;
    TandorApp::BoardRecord record;
    explicit Table(int level)
        : player((ctx->SetLogSink(nullptr), TandorApp::PrepareDeals(1))), driver(level, player) {
        DebugSwitch() = false;
        driver.StartSession();
    }
    bool Board() { return driver.PlayDeal(record); }
};

void BM_SimulateBoards(benchmark::State& state) {
    Table t(static_cast<int>(state.range(0)));
    // Warm up: the first boards grow the buffers that later boards reuse.
    for (int i = 0; i < 20; ++i) t.Board();
    long boards = 0;
    g_allocs = 0;
    g_counting = true;
    for (auto _ : state) {
        if (!t.Board()) {
            g_counting = false;
            state.SkipWithError(t.driver.error().c_str());
            return;
        }
        ++boards;
    }
    g_counting = false;
    state.counters["boards_per_s"] =
        benchmark::Counter(static_cast<double>(boards), benchmark::Counter::kIsRate);
    state.counters["allocs_per_board"] =
        static_cast<double>(g_allocs.load()) / static_cast<double>(std::max(1L, boards));
}
BENCHMARK(BM_SimulateBoards)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMicrosecond);

// The opponent asked again at the position it has just answered, counted.
template <class Ask>
void CountAgain(Ask ask) {
    const bool outer = g_counting;
    g_counting = false;
    Platform::Context& ctx = Platform::Context::Current();
    const TandorGame keptGame = Tandor::GetSession(-1);
    const GameDataRec keptRec = TandorAI::playDataRec();
    const Platform::Random keptRng = ctx.random();
    const long before = g_allocs.load();
    g_counting = true;
    ask();
    g_counting = false;
    g_aiAllocs += g_allocs.load() - before;
    g_allocs = before;                  // not part of the board
    Tandor::GetSession(-1) = keptGame;  // an assignment keeps the session's own listener
    TandorAI::playDataRec() = keptRec;
    ctx.random() = keptRng;
    g_counting = outer;
}

void BM_SimulateAllocSplit(benchmark::State& state) {
    Table t(static_cast<int>(state.range(0)));
    t.driver.onOppoBid = [](const TandorGame&, BID_NO) {
        CountAgain([] { benchmark::DoNotOptimize(TandorAI::AI_GetNextBid()); });
    };
    t.driver.onOppoCard = [](const TandorGame&, const Card&) {
        CountAgain([] { benchmark::DoNotOptimize(TandorAI::AI_GetNextPlayCard()); });
    };
    for (int i = 0; i < 20; ++i) t.Board();
    long boards = 0, total = 0;
    g_aiAllocs = 0;
    for (auto _ : state) {
        const long before = g_allocs.load();
        g_counting = true;
        const bool ok = t.Board();
        g_counting = false;
        if (!ok) {
            state.SkipWithError(t.driver.error().c_str());
            return;
        }
        total += g_allocs.load() - before;
        ++boards;
    }
    const double n = static_cast<double>(std::max(1L, boards));
    state.counters["allocs_per_board"] = static_cast<double>(total) / n;
    state.counters["ai_allocs_per_board"] = static_cast<double>(g_aiAllocs) / n;
    state.counters["rest_allocs_per_board"] = static_cast<double>(total - g_aiAllocs) / n;
}
BENCHMARK(BM_SimulateAllocSplit)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
