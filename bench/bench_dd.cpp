// The double-dummy solver on boards met in seeded simulated play: the
// declarer's tricks from the first lead of a full 13-trick position, and
// every card of a whole board judged, each from an empty table. Counters
// median_us, p99_us and max_us are the figures of one solve.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <vector>

#include "app/board_driver.hpp"
#include "core/board_replay.hpp"
#include "core/btool.hpp"
#include "core/dd_solver.hpp"
#include "platform/context.hpp"
#include "shell/builtin_player.hpp"
#include "shell/config.hpp"
#include "shell/scoped_game_context.hpp"

using namespace Bridge::Base;

namespace {

// Boards played to the end at each level, replayed to the first lead.
const std::vector<BoardReplay>& Boards() {
    static std::vector<BoardReplay> boards;
    // Gathered on the first call and kept, so the three benchmarks share one set: at most 100
    // boards from each of three levels, 300 in all.
    if (!boards.empty()) return boards;
    for (int level = 0; level < 3; ++level) {
        Shell::ScopedGameContext ctx;
        ctx->SetLogSink(nullptr);
        Config::SetDealType(1);
        Config::SetManualSeed(500 + level);
        BuiltinPlayer player(7 + level);
        TandorApp::BoardDriver driver(level, player);
        driver.StartSession();
        TandorApp::BoardRecord b;
        // A deal that is passed out or does not replay counts towards the 1000 dealt but not the
        // 100 played, so the loop ends even when few boards are usable.
        for (int played = 0, dealt = 0; played < 100 && dealt < 1000; ++dealt) {
            if (!driver.PlayDeal(b)) break;
            if (b.passedOut) continue;
            BoardRecordData rec{b.dealer,   b.deck,  b.bids,     b.history, b.cardby,
                                b.contract, b.extra, b.declarer, b.tricks};
            BoardReplay r;
            // An empty result is taken as a successful replay; otherwise r is dropped and another
            // deal is tried.
            if (ReplayBoard(rec, r).empty()) {
                boards.push_back(std::move(r));
                ++played;
            }
        }
    }
    return boards;
}

// Sorts the caller's samples in place, so their order of solving is lost. With 3000 samples the
// median is index 1500 and the 99th percentile index 2970.
void Report(benchmark::State& state, std::vector<double>& us, size_t positions) {
    std::sort(us.begin(), us.end());
    if (us.empty()) return;
    state.counters["median_us"] = us[us.size() / 2];
    state.counters["p99_us"] = us[us.size() * 99 / 100];
    state.counters["max_us"] = us.back();
    state.counters["positions"] = static_cast<double>(positions);
}

void FullPosition(benchmark::State& state) {
    const auto& boards = Boards();
    DdSolver solver;
    std::vector<double> us;
    size_t i = 0;
    for (auto _ : state) {
        const BoardReplay& b = boards[i++ % boards.size()];
        // Clearing the solver and building the position come before t0, so the counters leave them
        // out, though the benchmark's own time includes them.
        solver.Clear();
        // The declarer's opponent leads first, and the empty Card stands for nothing led yet.
        const DdPosition p{{b.playHands[0], b.playHands[1]},
                           BTool::BidSuit(b.contract),
                           HandIndex(OtherSeat(b.declarer)),
                           Card()};
        const auto t0 = std::chrono::steady_clock::now();
        benchmark::DoNotOptimize(solver.Tricks(p, HandIndex(b.declarer)));
        us.push_back(
            std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - t0)
                .count());
    }
    Report(state, us, boards.size());
}

void JudgeWholeBoard(benchmark::State& state) {
    const auto& boards = Boards();
    DdSolver solver;
    std::vector<double> us;
    size_t i = 0;
    for (auto _ : state) {
        const BoardReplay& b = boards[i++ % boards.size()];
        // Cleared once per board, not per card, so the steps of one board share the solver.
        solver.Clear();
        const auto t0 = std::chrono::steady_clock::now();
        benchmark::DoNotOptimize(JudgeBoard(solver, b).ddTricks);
        us.push_back(
            std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - t0)
                .count());
    }
    Report(state, us, boards.size());
}

// Every legal card valued at every step of a board: what a player asking
// "what else could I have played" at each card costs.
void ValueEveryCard(benchmark::State& state) {
    const auto& boards = Boards();
    DdSolver solver;
    std::vector<double> us;
    size_t i = 0;
    for (auto _ : state) {
        const BoardReplay& b = boards[i++ % boards.size()];
        solver.Clear();
        const auto t0 = std::chrono::steady_clock::now();
        // Works on a copy of the hands, since the loop below removes cards and the cached boards
        // are used again.
        DdPosition p{{b.playHands[0], b.playHands[1]},
                     BTool::BidSuit(b.contract),
                     HandIndex(OtherSeat(b.declarer)),
                     Card()};
        for (const ReplayTrick& t : b.play) {
            // Each trick asks twice: here for the leader with nothing led, then for the follower
            // facing t.led. Thirteen tricks make 26 calls.
            benchmark::DoNotOptimize(solver.CardValues(p).size());
            CardList& lh = p.hands[HandIndex(t.leader)];
            // The card must be in the hand: for a missing one find gives end(), which erase does
            // not accept.
            lh.erase(std::find(lh.begin(), lh.end(), t.led));
            p.led = t.led;
            benchmark::DoNotOptimize(solver.CardValues(p).size());
            CardList& fh = p.hands[1 - HandIndex(t.leader)];
            fh.erase(std::find(fh.begin(), fh.end(), t.followed));
            // The table is emptied and the trick's winner leads next; without both, the next
            // CardValues call would judge the wrong position.
            p.led = Card();
            p.leader = HandIndex(t.winner);
        }
        us.push_back(
            std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - t0)
                .count());
    }
    Report(state, us, boards.size());
}

}  // namespace

// With a full set of 300 boards the fixed counts make whole passes: ten here, three for
// JudgeWholeBoard and one for ValueEveryCard, so the boards weigh equally.
BENCHMARK(FullPosition)->Unit(benchmark::kMicrosecond)->Iterations(3000);
BENCHMARK(JudgeWholeBoard)->Unit(benchmark::kMicrosecond)->Iterations(900);
BENCHMARK(ValueEveryCard)->Unit(benchmark::kMicrosecond)->Iterations(300);

BENCHMARK_MAIN();
