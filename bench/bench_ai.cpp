// The opponent's decisions on positions met in seeded simulated boards, and
// whole boards per level. Each decision benchmark also reports the median,
// 99th percentile and largest time of a single decision (counters median_us,
// p99_us, max_us) and the heap allocations a decision makes (allocs, counted
// by the replaced operator new below).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <map>
#include <new>
#include <string>
#include <vector>

#include "alloc_count.hpp"
#include "app/board_driver.hpp"
#include "platform/context.hpp"
#include "shell/builtin_player.hpp"
#include "shell/config.hpp"
#include "shell/scoped_game_context.hpp"
#include "shell/selection.hpp"
#include "shell/tandor.hpp"
#include "shell/tandor_ai.hpp"

using namespace Bridge::Base;

namespace {

// What a decision reads of the session and the opponent's record.
struct Position {
    // The order here must match the values Capture lists. Neighbouring members share a type (four
    // card lists, three cards, two trick counts), so swapping two on one side alone would still
    // compile and quietly exchange their values.
    TandorGame::PLAY_STATE state;
    BID_NO contract;
    SEAT leadCard;
    CardList myHand, oppoHand, tableCards, playableList;
    Card cardShow, cardHide, playedMy;
    int declarerTricks, defenderTricks;
    std::vector<BID_NO> bids;
    std::string record;
};

// The record comes from TandorAI directly, not from g, so a capture is consistent only while both
// belong to the same moment, as they do inside the driver's callbacks.
Position Capture(const TandorGame& g) {
    return {g.PlayState,         g.Contract,
            g.LeadCard,          g.MyHand,
            g.OppoHand,          g.TableCards,
            g.PlayableList,      g.cardShow,
            g.cardHide,          g.PlayedCard_My,
            g.nDeclarerWinTrick, g.nDefenderWinTrick,
            g.BidHistory,        TandorAI::playDataRec().GetString()};
}

// Writes back each field Capture took, so a decision does not start from what the one before left
// in them. The target is the session selected at the time of the call, so Decide makes its game
// context first.
void Apply(const Position& p) {
    TandorGame& g = Tandor::GetSelectedSession();
    g.PlayState = p.state;
    g.Contract = p.contract;
    g.LeadCard = p.leadCard;
    g.MyHand = p.myHand;
    g.OppoHand = p.oppoHand;
    g.TableCards = p.tableCards;
    g.PlayableList = p.playableList;
    g.cardShow = p.cardShow;
    g.cardHide = p.cardHide;
    g.PlayedCard_My = p.playedMy;
    g.nDeclarerWinTrick = p.declarerTricks;
    g.nDefenderWinTrick = p.defenderTricks;
    g.BidHistory = p.bids;
    TandorAI::playDataRec().FromString(p.record);
}

enum Kind { kBid, kExchangeLead, kExchangeFollow, kPlayLead, kPlayFollow };

// Positions of each kind met by the opponent over seeded boards at a level.
const std::vector<Position>& Positions(int level, Kind kind) {
    // Callers keep references to these lists. Entries of a std::map do not move when others are
    // added, so a reference stays valid while more levels are filled in.
    static std::map<std::pair<int, int>, std::vector<Position>> cache;
    auto key = std::make_pair(level, static_cast<int>(kind));
    if (auto it = cache.find(key); it != cache.end()) return it->second;
    std::map<int, std::vector<Position>> found;
    {
        Shell::ScopedGameContext ctx;
        ctx->SetLogSink(nullptr);
        Config::SetDealType(1);
        Config::SetManualSeed(100 + level);
        BuiltinPlayer player(3);
        TandorApp::BoardDriver driver(level, player);
        driver.onOppoBid = [&](const TandorGame& g, BID_NO) { found[kBid].push_back(Capture(g)); };
        driver.onOppoCard = [&](const TandorGame& g, const Card&) {
            // The leading seat and the play state together pick the kind: OPPO leading in
            // PLAY_TABLECARD gives kExchangeLead, and in another state kPlayLead.
            const bool lead = g.LeadCard == OPPO;
            if (g.OppoHand.size() == 1) return;  // answered without a decision
            const Kind k = g.PlayState == TandorGame::PLAY_TABLECARD
                               ? (lead ? kExchangeLead : kExchangeFollow)
                               : (lead ? kPlayLead : kPlayFollow);
            found[k].push_back(Capture(g));
        };
        driver.StartSession();
        TandorApp::BoardRecord b;
        for (int i = 0; i < 60; ++i) driver.PlayDeal(b);
    }
    // One simulation yields all the kinds met at this level, so their lists are stored together
    // for the level's other benchmarks. A kind that was not met gets an empty list from the lookup
    // below, which Decide reports as an error.
    for (auto& [k, list] : found) cache[std::make_pair(level, k)] = std::move(list);
    return cache[key];
}

void Decide(benchmark::State& state, int level, Kind kind) {
    // Comes before the context below, because Positions may play boards in a context of its own.
    // The library can call Decide repeatedly to settle the iteration count; later calls get the
    // cached list.
    const auto& positions = Positions(level, kind);
    Shell::ScopedGameContext ctx;
    ctx->SetLogSink(nullptr);
    SelectedLevel() = level;
    TandorAI::SetAILevel(level);
    if (positions.empty()) {
        state.SkipWithError("no position of this kind at this level");
        return;
    }
    std::vector<double> us;
    // Room for 1,048,576 samples, doubled while timing is paused, so push_back does not reallocate
    // in the timed part.
    us.reserve(1u << 20);
    size_t i = 0;
    size_t allocations = 0;
    for (auto _ : state) {
        state.PauseTiming();
        // Positions are taken in turn: with 50 of them, i = 50 gives position 0 again. The copying
        // may allocate, so it happens before the counter is read.
        Apply(positions[i++ % positions.size()]);
        if (us.size() == us.capacity()) us.reserve(2 * us.capacity());
        state.ResumeTiming();
        // The allocation counter is read outside the two clock readings and the sample is stored
        // after both, so a sample covers the decision call alone.
        const long a0 = AllocCount::count.load();
        const auto t0 = std::chrono::steady_clock::now();
        if (kind == kBid) {
            benchmark::DoNotOptimize(TandorAI::AI_GetNextBid());
        } else {
            benchmark::DoNotOptimize(TandorAI::AI_GetNextPlayCard());
        }
        const auto t1 = std::chrono::steady_clock::now();
        allocations += AllocCount::count.load() - a0;
        us.push_back(std::chrono::duration<double, std::micro>(t1 - t0).count());
    }
    std::sort(us.begin(), us.end());
    if (!us.empty()) {
        // With 1000 samples the median is index 500, the 99th percentile index 990 and the largest
        // index 999; a single sample gives index 0 for all three.
        state.counters["median_us"] = us[us.size() / 2];
        state.counters["p99_us"] = us[us.size() * 99 / 100];
        state.counters["max_us"] = us.back();
        state.counters["allocs"] =
            static_cast<double>(allocations) / static_cast<double>(us.size());
        state.counters["positions"] = static_cast<double>(positions.size());
    }
}

void WholeBoard(benchmark::State& state) {
    const int level = static_cast<int>(state.range(0));
    Shell::ScopedGameContext ctx;
    ctx->SetLogSink(nullptr);
    Config::SetDealType(1);
    Config::SetManualSeed(1);
    BuiltinPlayer player(1);
    TandorApp::BoardDriver driver(level, player);
    // Started once, outside the loop, so the iterations play successive deals of one session.
    driver.StartSession();
    TandorApp::BoardRecord b;
    int64_t boards = 0;
    for (auto _ : state) {
        driver.PlayDeal(b);
        ++boards;
    }
    state.SetItemsProcessed(boards);
}

}  // namespace

BENCHMARK_CAPTURE(Decide, AI_GetNextBid_L0, 0, kBid);
BENCHMARK_CAPTURE(Decide, AI_GetNextBid_L1, 1, kBid);
BENCHMARK_CAPTURE(Decide, AI_GetNextBid_L2, 2, kBid);
BENCHMARK_CAPTURE(Decide, ExchangeLead_L0, 0, kExchangeLead);
BENCHMARK_CAPTURE(Decide, ExchangeLead_L1, 1, kExchangeLead);
BENCHMARK_CAPTURE(Decide, ExchangeLead_L2, 2, kExchangeLead);
BENCHMARK_CAPTURE(Decide, ExchangeFollow_L0, 0, kExchangeFollow);
BENCHMARK_CAPTURE(Decide, ExchangeFollow_L1, 1, kExchangeFollow);
BENCHMARK_CAPTURE(Decide, ExchangeFollow_L2, 2, kExchangeFollow);
BENCHMARK_CAPTURE(Decide, PlayLead_L0, 0, kPlayLead);
BENCHMARK_CAPTURE(Decide, PlayLead_L1, 1, kPlayLead);
BENCHMARK_CAPTURE(Decide, PlayLead_L2, 2, kPlayLead);
BENCHMARK_CAPTURE(Decide, PlayFollow_L0, 0, kPlayFollow);
BENCHMARK_CAPTURE(Decide, PlayFollow_L1, 1, kPlayFollow);
BENCHMARK_CAPTURE(Decide, PlayFollow_L2, 2, kPlayFollow);
BENCHMARK(WholeBoard)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
