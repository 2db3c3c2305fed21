// The player's helpers on positions met in seeded boards: the hint (the
// expert's rules for the player's seat), the claim's judgement (at the first
// lead of the play, the largest position it meets) and a take-back's note
// and restore. Each reports the median and largest time of one call
// (counters median_us, max_us).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <vector>

#include "app/board_driver.hpp"
#include "platform/context.hpp"
#include "shell/builtin_player.hpp"
#include "shell/config.hpp"
#include "shell/scoped_game_context.hpp"
#include "shell/selection.hpp"
#include "shell/table_aids.hpp"
#include "shell/take_back.hpp"
#include "shell/tandor.hpp"
#include "shell/tandor_ai.hpp"

using namespace Bridge::Base;

namespace {

// The sessions as they stood before each of the player's cards of the play
// (`firstLead`: at the first lead of the play only), over seeded boards.
std::vector<TandorGame> PlayerTurns(bool firstLead) {
    std::vector<TandorGame> found;
    Shell::ScopedGameContext ctx;
    ctx->SetLogSink(nullptr);
    Config::SetDealType(1);
    Config::SetManualSeed(500);
    BuiltinPlayer player(5);
    TandorApp::BoardDriver driver(2, player);
    driver.onMyCard = [&](const TandorGame& g, const Card&) {
        if (g.PlayState != TandorGame::PLAY_CARD) return;
        if (firstLead && g.MyHand.size() != 13) return;
        found.push_back(g);
    };
    driver.StartSession();
    TandorApp::BoardRecord b;
    for (int i = 0; i < 40; ++i) driver.PlayDeal(b);
    return found;
}

template <class F>
void Time(benchmark::State& state, const std::vector<TandorGame>& turns, F call) {
    Shell::ScopedGameContext ctx;
    ctx->SetLogSink(nullptr);
    SelectedLevel() = 2;
    TandorAI::SetAILevel(2);
    std::vector<double> us;
    size_t i = 0;
    for (auto _ : state) {
        state.PauseTiming();
        Tandor::GetSelectedSession() = turns[i++ % turns.size()];
        state.ResumeTiming();
        const auto t0 = std::chrono::steady_clock::now();
        call(Tandor::GetSelectedSession());
        us.push_back(
            std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - t0)
                .count());
    }
    std::sort(us.begin(), us.end());
    if (!us.empty()) {
        state.counters["median_us"] = us[us.size() / 2];
        state.counters["max_us"] = us.back();
        state.counters["positions"] = static_cast<double>(turns.size());
    }
}

void Hint(benchmark::State& state) {
    static const std::vector<TandorGame> turns = PlayerTurns(false);
    Time(state, turns,
         [](const TandorGame& g) { benchmark::DoNotOptimize(TableAids::HintCard(g)); });
}

void ClaimAtFirstLead(benchmark::State& state) {
    static const std::vector<TandorGame> turns = PlayerTurns(true);
    Time(state, turns,
         [](const TandorGame& g) { benchmark::DoNotOptimize(TableAids::ClaimCard(g)); });
}

void TakeBackNoteAndUndo(benchmark::State& state) {
    static const std::vector<TandorGame> turns = PlayerTurns(false);
    Time(state, turns, [](const TandorGame&) {
        TakeBack::Before(-1);
        benchmark::DoNotOptimize(TakeBack::Undo(-1));
    });
}

BENCHMARK(Hint)->Unit(benchmark::kMicrosecond);
BENCHMARK(ClaimAtFirstLead)->Unit(benchmark::kMicrosecond);
BENCHMARK(TakeBackNoteAndUndo)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
