// What the statistics panel's chart of 20 rounds costs: building its nodes
// (as the panel does each time it is shown), how many it makes, and painting
// a panel holding it into a 1280 x 720 picture on SDL's software renderer,
// against the same panel without the chart.
#include <SDL.h>
#include <benchmark/benchmark.h>

#include "pages/bulletin/round_chart.hpp"
#include "platform/context.hpp"
#include "platform/engine.hpp"
#include "platform/scene.hpp"
#include "platform/sdl/artwork.hpp"
#include "platform/sdl/fonts.hpp"
#include "platform/sdl/painter.hpp"

using namespace Platform;
using namespace Platform::Sdl;

namespace {

// Twenty rounds that swing both ways, the steepest kind of line.
std::vector<int> Swings() {
    std::vector<int> s;
    for (int i = 0; i < 20; ++i) s.push_back(i % 2 == 0 ? 900 - 40 * i : -700 + 30 * i);
    return s;
}

size_t CountNodes(const Node& n) {
    size_t c = 1;
    for (const auto& child : n.children()) c += CountNodes(*child);
    return c;
}

Node* Panel(Scene& scene) {
    Node* canvas = scene.root().AddChild("Canvas");
    canvas->SetSize(kReferenceCanvas);
    Node* bg = canvas->AddChild("bg");
    bg->SetSize(kReferenceCanvas);
    bg->Add<Image>().SetSprite("Pics/table");
    Node* panel = canvas->AddChild("panel");
    panel->SetSize({1700, 820});
    panel->Add<Image>().SetSprite("UI/panel");
    return panel;
}

void BM_BuildChart(benchmark::State& state) {
    ScopedContext ctx;
    Node* panel = Panel(CurrentScene());
    Node* chart = RoundChart::Build(*panel, {0, -283});
    const RoundChart::Plot plot = RoundChart::Layout(Swings(), 20, RoundChart::kPlotFrame);
    for (auto _ : state) {
        RoundChart::Draw(*chart, plot, RoundChart::kPlotFrame);
        CurrentEngine().RunFrame();  // frees the replaced nodes
    }
    state.counters["nodes"] = double(CountNodes(*chart));
}
BENCHMARK(BM_BuildChart)->Unit(benchmark::kMicrosecond);

void BM_PaintStatistics(benchmark::State& state) {
    const bool withChart = state.range(0) != 0;
    ScopedContext ctx;
    Node* panel = Panel(CurrentScene());
    if (withChart) {
        Node* chart = RoundChart::Build(*panel, {0, -283});
        RoundChart::Draw(*chart, RoundChart::Layout(Swings(), 20, RoundChart::kPlotFrame),
                         RoundChart::kPlotFrame);
    }
    Fonts fonts;
    Artwork art(fonts);
    SDL_Surface* target =
        SDL_CreateRGBSurfaceWithFormat(0, 1280, 720, 32, SDL_PIXELFORMAT_ARGB8888);
    SDL_Renderer* r = SDL_CreateSoftwareRenderer(target);
    {
        ScenePainter painter(r, fonts, art);
        const Viewport view = Viewport::Fit(1280, 720);
        painter.Paint(CurrentScene(), CurrentEngine().overlay(), view, {});  // warm the caches
        for (auto _ : state) painter.Paint(CurrentScene(), CurrentEngine().overlay(), view, {});
    }
    SDL_DestroyRenderer(r);
    SDL_FreeSurface(target);
}
BENCHMARK(BM_PaintStatistics)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
