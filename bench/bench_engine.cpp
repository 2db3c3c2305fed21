// Frame-loop cost on a table-sized scene (about 100 nodes, a few
// controllers, a running routine and a repeating call).
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "platform/context.hpp"
#include "platform/engine.hpp"
#include "platform/headless/headless_context.hpp"

using namespace Platform;

namespace {

// The callbacks only bump a counter, so a frame's time goes to calling them rather than to work
// inside them. Loop never finishes: it suspends at each Wait, so once started it stays pending
// across frames.
struct Ticker : Behaviour {
    int n = 0;
    void Update(float) override { ++n; }
    void OnGUI() override { ++n; }
    Routine Loop() {
        while (true) co_await Wait{0.3};
    }
};

// Adds 102 nodes below the root: the canvas, the page, 4 hands and 4 x 24 = 96 cards.
void BuildTable(Scene& s) {
    Node* canvas = s.root().AddChild("Canvas");
    Node* page = canvas->AddChild("PageMain");
    for (int hand = 0; hand < 4; ++hand) {
        Node* h = page->AddChild("Hand" + std::to_string(hand));
        for (int i = 0; i < 24; ++i) {
            Node* card = h->AddChild("card" + std::to_string(i));
            // Columns run from x = -600 (i = 0) to 1700 (i = 23), rows from y = -300 to 300 in
            // steps of 200.
            card->SetLocalPosition({i * 100.f - 600, hand * 200.f - 300});
            card->Add<Image>().SetSprite("Cards/sa");
            card->Add<Button>();
        }
        h->AddBehaviour<Ticker>();
    }
    auto& t = page->AddBehaviour<Ticker>();
    t.StartCoroutine(t.Loop());
    t.InvokeRepeating(
        "tick", [] {}, 1, 1);
}

void BM_RunFrame(benchmark::State& state) {
    HeadlessContext ctx;
    ctx->SetLogSink({});
    BuildTable(ctx->engine().scene());
    // The table is built once before the loop, so its construction stays out of the measured time.
    for (auto _ : state) ctx->engine().RunFrame();
}
BENCHMARK(BM_RunFrame);

void BM_CollectDrawList(benchmark::State& state) {
    HeadlessContext ctx;
    BuildTable(ctx->engine().scene());
    // Declared outside the loop so that storage grown in one pass can serve the next.
    std::vector<DrawItem> items;
    for (auto _ : state) {
        ctx->engine().scene().CollectDrawList(items);
        benchmark::DoNotOptimize(items.data());
    }
}
BENCHMARK(BM_CollectDrawList);

void BM_HitTest(benchmark::State& state) {
    HeadlessContext ctx;
    BuildTable(ctx->engine().scene());
    // DoNotOptimize keeps the compiler from discarding the otherwise unused result.
    for (auto _ : state) benchmark::DoNotOptimize(ctx->engine().scene().HitTest({0, 0}));
}
BENCHMARK(BM_HitTest);

}  // namespace

BENCHMARK_MAIN();
