// What the desktop backend costs: drawing the card art on first use,
// painting a full table (background, two hands, the stock, a text panel)
// into a 1280 x 720 and a 1920 x 1080 picture with warm caches and on its
// first showing, repainting it as one card crosses it, on SDL's software
// renderer, and resampling single pictures.
#include <SDL.h>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>

#include "platform/context.hpp"
#include "platform/engine.hpp"
#include "platform/headless/headless_context.hpp"
#include "platform/scene.hpp"
#include "platform/sdl/artwork.hpp"
#include "platform/sdl/audio_synth.hpp"
#include "platform/sdl/fonts.hpp"
#include "platform/sdl/painter.hpp"
#include "platform/sdl/resample.hpp"

using namespace Platform;
using namespace Platform::Sdl;

namespace {

void BuildTable(Scene& scene) {
    Node* canvas = scene.root().AddChild("Canvas");
    canvas->SetSize(kReferenceCanvas);
    auto box = [](Node* parent, Vec2 pos, Vec2 size, const std::string& sprite) {
        Node* n = parent->AddChild("n");
        n->SetLocalPosition(pos);
        n->SetSize(size);
        n->Add<Image>().SetSprite(sprite);
        return n;
    };
    box(canvas, {0, 0}, kReferenceCanvas, "Pics/table");
    for (int i = 0; i < 13; ++i)
        box(canvas, {float(i * 100 - 600), -400}, {110, 160}, Artwork::CardSpriteName(1 + i * 4));
    for (int i = 0; i < 13; ++i)
        box(canvas, {float((6 - i) * 75), 400}, {110, 160}, "Cards/cardback01");
    for (int i = 0; i < 6; ++i)
        box(canvas, {float(-4 * i), float(4 * i)}, {110, 160}, "Cards/cardback01");
    Node* panel = box(canvas, {640, 0}, {460, 420}, "UI/panel");
    for (int i = 0; i < 6; ++i) {
        Node* t = panel->AddChild("t");
        t->SetLocalPosition({0, float(150 - 60 * i)});
        t->SetSize({420, 50});
        Text& text = t->Add<Text>();
        text.SetText("Line " + std::to_string(i) + ": 3NT by the computer, 莊家");
        text.SetColor(Color::White());
    }
}

void BM_DrawAllCardArt(benchmark::State& state) {
    HeadlessContext ctx;
    Fonts fonts;
    for (auto _ : state) {
        Artwork art(fonts);
        for (int id = 1; id <= 52; ++id)
            benchmark::DoNotOptimize(art.Get(Artwork::CardSpriteName(id)));
        benchmark::DoNotOptimize(art.Get("Cards/cardback01"));
    }
    state.counters["s_per_card"] = benchmark::Counter(
        53, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_DrawAllCardArt)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_SynthesizeAllClips(benchmark::State& state) {
    for (auto _ : state)
        for (const auto& name : Synth::ClipNames())
            benchmark::DoNotOptimize(Synth::Make(name, 44100));
}
BENCHMARK(BM_SynthesizeAllClips)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_PaintTable(benchmark::State& state) {
    const int w = int(state.range(0)), h = int(state.range(1));
    HeadlessContext ctx;
    BuildTable(CurrentScene());
    Fonts fonts;
    Artwork art(fonts);
    SDL_Surface* target = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
    SDL_Renderer* r = SDL_CreateSoftwareRenderer(target);
    {
        ScenePainter painter(r, fonts, art);
        const Viewport view = Viewport::Fit(w, h);
        painter.Paint(CurrentScene(), CurrentEngine().overlay(), view, {});  // warm the caches
        for (auto _ : state) painter.Paint(CurrentScene(), CurrentEngine().overlay(), view, {});
    }
    SDL_DestroyRenderer(r);
    SDL_FreeSurface(target);
}
BENCHMARK(BM_PaintTable)->Args({1280, 720})->Args({1920, 1080})->Unit(benchmark::kMillisecond);

// The table's first showing: the pictures are drawn already, but every
// texture is made anew at the size it is shown at.
void BM_PaintTableFirst(benchmark::State& state) {
    const int w = int(state.range(0)), h = int(state.range(1));
    HeadlessContext ctx;
    BuildTable(CurrentScene());
    Fonts fonts;
    Artwork art(fonts);
    SDL_Surface* target = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
    SDL_Renderer* r = SDL_CreateSoftwareRenderer(target);
    const Viewport view = Viewport::Fit(w, h);
    {
        ScenePainter painter(r, fonts, art);
        painter.Paint(CurrentScene(), CurrentEngine().overlay(), view, {});  // draw the pictures
    }
    for (auto _ : state) {
        ScenePainter painter(r, fonts, art);
        painter.Paint(CurrentScene(), CurrentEngine().overlay(), view, {});
    }
    SDL_DestroyRenderer(r);
    SDL_FreeSurface(target);
}
BENCHMARK(BM_PaintTableFirst)->Args({1280, 720})->Args({1920, 1080})->Unit(benchmark::kMillisecond);

// One picture resampled to the size it is shown at, as a page's first
// showing makes its textures: a card face shrunk to two table sizes, and a
// panel nine-sliced to a large dialog.
void BM_ResampleCard(benchmark::State& state) {
    const int w = int(state.range(0)), h = int(state.range(1));
    HeadlessContext ctx;
    Fonts fonts;
    Artwork art(fonts);
    const Sdl::Sprite* card = art.Get(Artwork::CardSpriteName(37));
    if (!card || !card->surface) {
        state.SkipWithError("no card art");
        return;
    }
    SurfacePtr out(SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888));
    for (auto _ : state) {
        ResampleInto(card->surface.get(), out.get(), {0, 0, w, h});
        benchmark::DoNotOptimize(out->pixels);
    }
    state.counters["src_px"] = double(card->surface->w * card->surface->h);
}
BENCHMARK(BM_ResampleCard)->Args({100, 145})->Args({150, 218})->Unit(benchmark::kMicrosecond);

void BM_ResamplePanel(benchmark::State& state) {
    const int w = int(state.range(0)), h = int(state.range(1));
    // A 512 x 512 panel with rounded, soft-edged corners and a gradient
    // inside: borders 64 pixels wide, shown 48 wide.
    SurfacePtr src(SDL_CreateRGBSurfaceWithFormat(0, 512, 512, 32, SDL_PIXELFORMAT_ARGB8888));
    auto* px = static_cast<uint32_t*>(src->pixels);
    for (int y = 0; y < 512; ++y)
        for (int x = 0; x < 512; ++x) {
            const float dx = std::max(0.f, std::abs(x - 255.5f) - 200.f);
            const float dy = std::max(0.f, std::abs(y - 255.5f) - 200.f);
            const float edge = std::clamp(56.f - std::sqrt(dx * dx + dy * dy), 0.f, 1.f);
            const auto a = uint32_t(edge * 230.f);
            px[size_t(y) * size_t(src->pitch / 4) + size_t(x)] =
                (a << 24) | (uint32_t(30 + y / 8) << 16) | (uint32_t(60 + x / 16) << 8) | 40u;
        }
    const int border[4] = {64, 64, 64, 64};
    SurfacePtr out(SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888));
    for (auto _ : state) {
        ResampleSlicedInto(src.get(), border, {48, 48, 48, 48}, out.get());
        benchmark::DoNotOptimize(out->pixels);
    }
}
BENCHMARK(BM_ResamplePanel)->Args({1100, 600})->Unit(benchmark::kMicrosecond);

// The same table with one card crossing it, painted as the window paints a
// frame: only the patches the card left and entered.
void BM_PaintMovingCard(benchmark::State& state) {
    const int w = int(state.range(0)), h = int(state.range(1));
    HeadlessContext ctx;
    BuildTable(CurrentScene());
    Node* card = CurrentScene().root().Find("Canvas")->AddChild("flying");
    card->SetSize({110, 160});
    card->Add<Image>().SetSprite("Cards/sk");
    Fonts fonts;
    Artwork art(fonts);
    SDL_Surface* target = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
    SDL_Renderer* r = SDL_CreateSoftwareRenderer(target);
    {
        ScenePainter painter(r, fonts, art);
        const Viewport view = Viewport::Fit(w, h);
        painter.PaintChanges(CurrentScene(), CurrentEngine().overlay(), view, {});
        double share = 0;
        int step = 0;
        for (auto _ : state) {
            card->SetLocalPosition(
                {float(-600 + (step % 60) * 20), float(-300 + (step % 60) * 10)});
            ++step;
            painter.PaintChanges(CurrentScene(), CurrentEngine().overlay(), view, {});
            share += painter.stats().repaintedShare;
        }
        state.counters["repainted_share"] =
            share / double(std::max<int64_t>(state.iterations(), 1));
    }
    SDL_DestroyRenderer(r);
    SDL_FreeSurface(target);
}
BENCHMARK(BM_PaintMovingCard)->Args({1280, 720})->Args({1920, 1080})->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
