// Whole boards as `tandor simulate` plays them (the built-in player against
// the opponent, saved after every step on the memory store, logging off), at
// the three levels: boards per second, and heap allocations per board split
// between the opponent's decisions and everything else.
//
// The split: the board driver reads the sort order setting just before it
// asks whoever is on turn, and tells its observer the opponent's answer
// right after; the allocations in between, with the opponent on turn, are
// the opponent's ("ai"), the others the rest of the game's ("rest").
#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <functional>
#include <memory>
#include <new>
#include <optional>
#include <string>
#include <string_view>

#include "alloc_count.hpp"
#include "app/board_driver.hpp"
#include "app/board_report.hpp"
#include "platform/context.hpp"
#include "platform/prefs.hpp"
#include "shell/builtin_player.hpp"
#include "shell/scoped_game_context.hpp"
#include "shell/selection.hpp"
#include "shell/tandor.hpp"
#include "shell/tandor_ai.hpp"

namespace {
// The opponent's share of the allocations counted.
long g_aiAllocs = 0;
}  // namespace

using namespace Bridge::Base;

namespace {

// One level's session, set up as `simulate --level L --seed 1` sets it up.
struct Table {
    Shell::ScopedGameContext ctx;
    BuiltinPlayer player;
    TandorApp::BoardDriver driver;
    TandorApp::BoardRecord record;
    explicit Table(int level, std::unique_ptr<Platform::Prefs> prefs = nullptr)
        : player(Prepare(*ctx, std::move(prefs))), driver(level, player) {
        driver.StartSession();
    }
    // The context's store and log as `simulate` sets them; the player's seed.
    static int32_t Prepare(Platform::Context& c, std::unique_ptr<Platform::Prefs> prefs) {
        if (prefs) c.SetPrefs(std::move(prefs));
        c.SetLogSink(nullptr);
        DebugSwitch() = false;
        return TandorApp::PrepareDeals(1);
    }
    bool Board() { return driver.PlayDeal(record); }
};

void BM_SimulateBoards(benchmark::State& state) {
    // Only the boards below are counted.
    AllocCount::counting = false;
    Table t(static_cast<int>(state.range(0)));
    // Warm up: the first boards grow the buffers that later boards reuse.
    for (int i = 0; i < 20; ++i) t.Board();
    long boards = 0;
    AllocCount::count = 0;
    AllocCount::counting = true;
    for (auto _ : state) {
        if (!t.Board()) {
            AllocCount::counting = false;
            state.SkipWithError(t.driver.error().c_str());
            return;
        }
        ++boards;
    }
    AllocCount::counting = false;
    state.counters["boards_per_s"] =
        benchmark::Counter(static_cast<double>(boards), benchmark::Counter::kIsRate);
    state.counters["allocs_per_board"] =
        static_cast<double>(AllocCount::count.load()) / static_cast<double>(std::max(1L, boards));
}
BENCHMARK(BM_SimulateBoards)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMicrosecond);

// The memory store, watching for the sort order being read.
class WatchedPrefs final : public Platform::Prefs {
  public:
    std::function<void()> onSortOrder;

    bool HasKey(const std::string& k) override { return p_->HasKey(k); }
    std::optional<std::string> GetString(const std::string& k) override { return p_->GetString(k); }
    std::optional<int> GetInt(const std::string& k) override {
        if (onSortOrder && k == "CardSort") onSortOrder();
        return p_->GetInt(k);
    }
    bool HoldsString(const std::string& k, std::string_view v) override {
        return p_->HoldsString(k, v);
    }
    void SetString(const std::string& k, const std::string& v) override { p_->SetString(k, v); }
    void SetInt(const std::string& k, int v) override { p_->SetInt(k, v); }
    void DeleteKey(const std::string& k) override { p_->DeleteKey(k); }
    void DeleteAll() override { p_->DeleteAll(); }
    void Save() override { p_->Save(); }
    void BeginWrites() override { p_->BeginWrites(); }
    void EndWrites() override { p_->EndWrites(); }

  private:
    std::unique_ptr<Platform::Prefs> p_ = Platform::MakeMemoryPrefs();
};

void BM_SimulateAllocSplit(benchmark::State& state) {
    // Only the boards below are counted.
    AllocCount::counting = false;
    auto owned = std::make_unique<WatchedPrefs>();
    WatchedPrefs& prefs = *owned;
    Table t(static_cast<int>(state.range(0)), std::move(owned));
    long windowStart = -1, aiWindows = 0, answers = 0;
    prefs.onSortOrder = [&] {
        const TandorGame& g = Tandor::GetSelectedSession();
        if (AllocCount::counting && g.GetTurn() == OPPO) windowStart = AllocCount::count.load();
    };
    const auto answered = [&] {
        ++answers;
        if (windowStart < 0) return;
        g_aiAllocs += AllocCount::count.load() - windowStart;
        windowStart = -1;
        ++aiWindows;
    };
    t.driver.onOppoBid = [&](const TandorGame&, BID_NO) { answered(); };
    t.driver.onOppoCard = [&](const TandorGame&, const Card&) { answered(); };
    for (int i = 0; i < 20; ++i) t.Board();
    long boards = 0, total = 0;
    g_aiAllocs = 0;
    answers = aiWindows = 0;
    for (auto _ : state) {
        const long before = AllocCount::count.load();
        AllocCount::counting = true;
        const bool ok = t.Board();
        AllocCount::counting = false;
        windowStart = -1;
        if (!ok) {
            state.SkipWithError(t.driver.error().c_str());
            return;
        }
        total += AllocCount::count.load() - before;
        ++boards;
    }
    if (aiWindows != answers) {
        state.SkipWithError("the board driver no longer reads the sort order before each answer");
        return;
    }
    const double n = static_cast<double>(std::max(1L, boards));
    state.counters["allocs_per_board"] = static_cast<double>(total) / n;
    state.counters["ai_allocs_per_board"] = static_cast<double>(g_aiAllocs) / n;
    state.counters["rest_allocs_per_board"] = static_cast<double>(total - g_aiAllocs) / n;
}
BENCHMARK(BM_SimulateAllocSplit)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
