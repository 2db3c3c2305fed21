// Drawing the scene: where canvas rectangles land in the window, letterbox
// bars, fills, hidden nodes, control looks, and the window loop feeding
// clicks and the close button to the engine. A sample table is written as a
// PNG (set TANDOR_RENDER_SHEET to keep a copy).
#include <SDL.h>
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
#include <memory>

#include "platform/context.hpp"
#include "platform/engine.hpp"
#include "platform/headless/headless_context.hpp"
#include "platform/overlay.hpp"
#include "platform/scene.hpp"
#include "platform/sdl/artwork.hpp"
#include "platform/sdl/backend.hpp"
#include "platform/sdl/painter.hpp"
#include "platform/sdl/png_file.hpp"

namespace Platform::Sdl {
namespace {

namespace fs = std::filesystem;

// The folder is shared by the tests and stays the same from run to run, so each test needs a file
// name of its own.
std::string TempPng(const std::string& name) {
    auto dir = fs::temp_directory_path() / "tandor-render-test";
    fs::create_directories(dir);
    return (dir / name).string();
}

// Works for any pixel size up to four bytes: the bytes are copied into a zeroed value and SDL
// takes it apart by the surface's format. There is no range check, so x and y must lie inside the
// surface.
SDL_Color PixelAt(SDL_Surface* s, int x, int y) {
    SDL_Color c{};
    uint32_t p = 0;
    SDL_LockSurface(s);
    const auto* row = static_cast<const uint8_t*>(s->pixels) + y * s->pitch;
    std::memcpy(&p, row + x * s->format->BytesPerPixel, s->format->BytesPerPixel);
    SDL_UnlockSurface(s);
    SDL_GetRGBA(p, s->format, &c.r, &c.g, &c.b, &c.a);
    return c;
}

// The position is that of the box's centre, relative to the parent's centre with y up. The node
// belongs to the scene tree; the pointer returned is for further set-up and must not be freed.
Node* Box(Node* parent, const std::string& name, Vec2 pos, Vec2 size,
          const std::string& sprite = {}, Color color = Color::White()) {
    Node* n = parent->AddChild(name);
    n->SetLocalPosition(pos);
    n->SetSize(size);
    Image& img = n->Add<Image>();
    img.SetSprite(sprite);
    img.SetColor(color);
    return n;
}

// Returns the node and not its Text, so callers can go on to add a control to it or reach the Text
// through Get.
Node* Label(Node* parent, const std::string& name, Vec2 pos, Vec2 size, const std::string& text,
            int fontSize, Color color = Color::White(),
            TextAnchor anchor = TextAnchor::MiddleCenter) {
    Node* n = parent->AddChild(name);
    n->SetLocalPosition(pos);
    n->SetSize(size);
    Text& t = n->Add<Text>();
    t.SetText(text);
    t.SetFontSize(fontSize);
    t.SetColor(color);
    t.SetAlignment(anchor);
    return n;
}

// A table in the middle of a board, with one of each control.
Node* BuildSampleTable(Scene& scene) {
    Node* canvas = scene.root().AddChild("Canvas");
    // Children are placed from the canvas's centre, so with the reference size x runs from -960 to
    // 960 and y from -540 to 540.
    canvas->SetSize(kReferenceCanvas);
    Box(canvas, "bg", {0, 0}, kReferenceCanvas, "Pics/table");
    const int mine[] = {1, 5, 9, 12, 14, 20, 24, 27, 33, 37, 39, 44, 52};
    // Thirteen cards 100 apart from x = -600 to 600, each 110 wide, so neighbours overlap by 10
    // and their drawing order shows. Cards 1, 5 and 9 also get a child laid exactly over them.
    for (int i = 0; i < 13; ++i) {
        Node* c = Box(canvas, "my" + std::to_string(i), {float(i * 100 - 600), -400}, {110, 160},
                      Artwork::CardSpriteName(mine[i]));
        if (i % 4 == 1) Box(c, "noselect", {0, 0}, {110, 160}, "Pics/noselect");
    }
    // Runs from x = 300 down to -300, so each later card lies to the left of the one before and
    // over its edge.
    for (int i = 0; i < 9; ++i)
        Box(canvas, "op" + std::to_string(i), {float((4 - i) * 75), 400}, {110, 160},
            "Cards/cardback01");
    // Each card is 4 further left and 4 higher than the last, from (-500, 0) to (-520, 20). The
    // open card below, at (-524, 24), is the next step of the same pile.
    for (int i = 0; i < 6; ++i)
        Box(canvas, "deck" + std::to_string(i), {float(-500 - 4 * i), float(4 * i)}, {110, 160},
            "Cards/cardback01");
    Box(canvas, "open", {-524, 24}, {110, 160}, "Cards/hk");
    Label(canvas, "left", {-520, -90}, {140, 40}, "26", 30, Color::White());
    // The scale enlarges 110 x 160 to 132 x 192 around the centre. The repaint test finds this
    // node by name and moves it, so the name must stay.
    Box(canvas, "dropMy", {0, -120}, {110, 160}, "Cards/sq")->SetLocalScale(1.2f);
    Box(canvas, "dropOp", {0, 120}, {110, 160}, "Cards/h9");

    // What follows is placed from the panel's centre: btnOk at (-110, -120) lands at (530, -100)
    // on the canvas. Moving the panel moves all of its children, which the repaint test relies on.
    Node* panel = Box(canvas, "panel", {640, 20}, {460, 420}, "UI/panel");
    Label(panel, "title", {0, 170}, {420, 50}, "Contract 3NT", 34, Color::Rgb(0xF2D27A),
          TextAnchor::MiddleCenter)
        ->Get<Text>()
        ->SetBold(true);
    Label(panel, "zh", {0, 115}, {420, 44}, "莊家：電腦 ♠♥♦♣", 30, Color::White());
    // The line is far too long for a box 200 wide at size 30, so best fit has to shrink it, down
    // to 8 at the least.
    Node* fit = Label(panel, "fit", {0, 60}, {200, 40}, "Best fit shrinks this long line to fit",
                      30, Color::Rgb(0xDDE6DD), TextAnchor::MiddleLeft);
    fit->Get<Text>()->SetBestFit(true, 8);
    Label(panel, "wrap", {0, -10}, {420, 90},
          "A longer text wraps inside its box, line after line.", 24, Color::White(),
          TextAnchor::UpperLeft)
        ->Get<Text>()
        ->SetItalic(true);
    // This button has no Image of its own. The repaint test uses it as the control under the
    // pointer and pressed.
    Node* b1 = panel->AddChild("btnOk");
    b1->SetLocalPosition({-110, -120});
    b1->SetSize({180, 64});
    b1->Add<Button>();
    Label(b1, "t", {0, 0}, {180, 64}, "OK", 30, Color::Rgb(0x3A2A05));
    Node* b2 = Box(panel, "btnOff", {110, -120}, {180, 64}, "UI/button_red");
    // A disabled button beside a working one puts both looks into the sample picture.
    b2->Add<Button>().SetInteractable(false);
    Label(b2, "t", {0, 0}, {180, 64}, "Off", 30, Color::White());
    Node* tog = panel->AddChild("toggle");
    tog->SetLocalPosition({-170, -180});
    tog->SetSize({44, 44});
    tog->Add<Toggle>().SetIsOn(true);
    Node* sl = panel->AddChild("slider");
    sl->SetLocalPosition({60, -180});
    sl->SetSize({280, 44});
    // With whole numbers the range 0 to 2 has three stops, and 1 puts the handle in the middle.
    Slider& s = sl->Add<Slider>();
    s.SetRange(0, 2);
    s.SetWholeNumbers(true);
    s.SetValue(1);

    // The Text and the InputField sit on the same node, and both are given the same string.
    Node* field = Label(canvas, "seed", {640, -300}, {300, 60}, "12345", 30, Color::Rgb(0x1E2733),
                        TextAnchor::MiddleLeft);
    field->Add<InputField>().SetText("12345");
    Box(canvas, "eye", {-860, 300}, {96, 96}, "Pics/icon_eye");
    Box(canvas, "me", {-860, -300}, {110, 110}, "Pics/icon_player");
    Box(canvas, "ai", {-860, 460}, {110, 110}, "Pics/icon_comp1");
    Box(canvas, "light", {-760, -300}, {60, 60}, "Pics/light_turn");
    Box(canvas, "n3", {-640, 300}, {48, 64}, "Pics/num_3");
    Box(canvas, "sN", {-590, 300}, {64, 64}, "Pics/icons_n");
    // The bar spans x = -480 to -180; at half it is gold up to -330. The sample table test reads
    // one point on each side of that middle, so moving the bar means moving those points.
    Node* fill = Box(canvas, "fill", {-330, 300}, {300, 30}, "", Color::Rgb(0xE9C45A));
    fill->Get<Image>()->SetFill(ImageType::Filled, FillMethod::Horizontal);
    fill->Get<Image>()->SetFillAmount(0.5f);
    Node* dial = Box(canvas, "dial", {-100, 300}, {80, 80}, "UI/circle", Color::Rgb(0x7FD1FF));
    dial->Get<Image>()->SetFill(ImageType::Filled, FillMethod::Radial360);
    dial->Get<Image>()->SetFillAmount(0.7f);
    // A colour found nowhere else on the table, so that a hidden node drawn by mistake can be told
    // from the background.
    Box(canvas, "hidden", {300, 300}, {100, 100}, "", Color::Rgb(0xFF00FF))->SetActive(false);
    return canvas;
}

TEST(SdlViewport, CanvasIsScaledWithItsAspectAndCentred) {
    struct Case {
        int w, h;
        float scale, x, y;
    } cases[] = {{1920, 1080, 1.f, 0, 0},
                 {1280, 720, 2 / 3.f, 0, 0},
                 {1000, 1000, 1000 / 1920.f, 0, 218.75f},
                 {2560, 1080, 1.f, 320, 0}};
    // The scale is the smaller of w / 1920 and h / 1080, and the space left over is split evenly.
    // For 1000 x 1000 that is 1000 / 1920, a canvas 562.5 high and (1000 - 562.5) / 2 = 218.75
    // above it. For 2560 x 1080 the scale is 1, with (2560 - 1920) / 2 = 320 at each side.
    for (const auto& c : cases) {
        Viewport v = Viewport::Fit(c.w, c.h);
        EXPECT_NEAR(v.scale, c.scale, 1e-4) << c.w << "x" << c.h;
        EXPECT_NEAR(v.x, c.x, 0.01) << c.w << "x" << c.h;
        EXPECT_NEAR(v.y, c.y, 0.01) << c.w << "x" << c.h;
        // Canvas (0, 0) is the centre, y up: the top-left corner of a box
        // centred at (-910, 490) of 100 x 100 is the output's canvas corner.
        SDL_FRect r = v.ToScreen(Rect{{-910, 490}, {100, 100}});
        // The box's left edge is -910 - 50 = -960 and its top 490 + 50 = 540, the canvas's own
        // corner, so it must land on the viewport's offset whatever the scale.
        EXPECT_NEAR(r.x, c.x, 0.01);
        EXPECT_NEAR(r.y, c.y, 0.01);
        // Taking the middle of the screen rectangle back must give the box's centre; this is the
        // way a click finds its node.
        Vec2 back = v.ToCanvas(r.x + r.w / 2, r.y + r.h / 2);
        EXPECT_NEAR(back.x, -910, 0.01);
        EXPECT_NEAR(back.y, 490, 0.01);
    }
}

TEST(SdlKeys, GameKeysAreMappedAndOthersIgnored) {
    // Keypad digits give the same keys as the digit row, and the back key counts as Escape, but
    // the keypad's Enter stays distinct from Return. Modifier keys give None.
    const std::pair<SDL_Keycode, Key> cases[] = {
        {SDLK_a, Key::A},           {SDLK_z, Key::Z},
        {SDLK_0, Key::Digit0},      {SDLK_7, Key::Digit7},
        {SDLK_KP_3, Key::Digit3},   {SDLK_KP_0, Key::Digit0},
        {SDLK_ESCAPE, Key::Escape}, {SDLK_AC_BACK, Key::Escape},
        {SDLK_RETURN, Key::Return}, {SDLK_KP_ENTER, Key::KeypadEnter},
        {SDLK_SPACE, Key::Space},   {SDLK_BACKSPACE, Key::Backspace},
        {SDLK_LEFT, Key::Left},     {SDLK_F11, Key::F11},
        {SDLK_F1, Key::F1},         {SDLK_LSHIFT, Key::None},
        {SDLK_CAPSLOCK, Key::None}};
    for (auto [sdl, key] : cases) EXPECT_EQ(KeyFromSdl(sdl), key) << SDL_GetKeyName(sdl);
}

class SdlRenderTest : public ::testing::Test {
  protected:
    HeadlessContext ctx;
    // Declared after the context, so it is built once a context is in place and destroyed before
    // that context goes. Its fonts and artwork are shared by the painters a test makes.
    Backend backend;
};

TEST_F(SdlRenderTest, SampleTableLandsWhereTheCanvasPutsIt) {
    Scene& scene = CurrentScene();
    BuildSampleTable(scene);
    CurrentEngine().RunFrame();
    GuiOverlay& overlay = CurrentEngine().overlay();
    // The overlay's lines are recorded between BeginPass and EndPass, so this must be done before
    // the picture is rendered.
    overlay.BeginPass();
    overlay.Label(8, 8, 600, 24, "dbg: PLAY_CARD turn=ME tricks 3/2", 16, Color::Rgb(0xFFFF80));
    overlay.EndPass();
    const std::string path = TempPng("table.png");
    ASSERT_TRUE(backend.RenderToPng(scene, CurrentEngine().overlay(), path, 1280, 720));
    // The extra copy is for looking at; its result is not checked, so a bad path does not fail the
    // test.
    if (const char* keep = std::getenv("TANDOR_RENDER_SHEET"))
        backend.RenderToPng(scene, CurrentEngine().overlay(), keep, 1280, 720);
    SurfacePtr png = ReadPng(path);
    ASSERT_NE(png, nullptr);
    ASSERT_EQ(png->w, 1280);
    ASSERT_EQ(png->h, 720);
    // A finished picture must not leave its partly written file behind.
    EXPECT_FALSE(fs::exists(path + ".part"));
    const float k = 720.f / 1080.f;
    // Turns canvas coordinates into pixels of the 1280 x 720 picture: moves the origin to the top
    // left, flips y and scales by 2/3. The point (-430, 300) becomes (353, 160).
    auto at = [&](float cx, float cy) {
        return PixelAt(png.get(), int((cx + 960) * k), int((540 - cy) * k));
    };
    // The half-filled bar: gold on its left half, the table on its right.
    SDL_Color left = at(-330 - 100, 300), right = at(-330 + 100, 300);
    // The gold has a red of 0xE9 = 233 and the table under the empty half is much darker, so the
    // two limits leave room for shading.
    EXPECT_GT(left.r, 200);
    EXPECT_LT(right.r, 120);
    // The hidden magenta box is not drawn.
    SDL_Color hidden = at(300, 300);
    // All three channels are tested together: a bright red or blue alone would not mean that the
    // magenta box was drawn.
    EXPECT_FALSE(hidden.r > 200 && hidden.b > 200 && hidden.g < 80);
    // A card face is white in its middle.
    SDL_Color face = at(-600, -400 - 40);
    // The sum of 600 asks for an average above 200 a channel, so a slightly tinted card face still
    // passes.
    EXPECT_GT(face.r + face.g + face.b, 3 * 200);
}

TEST_F(SdlRenderTest, BarsFillWhatTheCanvasDoesNotCover) {
    Scene& scene = CurrentScene();
    Node* canvas = scene.root().AddChild("Canvas");
    Box(canvas, "white", {0, 0}, kReferenceCanvas, "", Color::White());
    const std::string path = TempPng("bars.png");
    // At 400 x 400 the scale is 400 / 1920, so the canvas is 225 high with a bar of 87.5 above and
    // below. Row 10 is in the upper bar and row 200 in the white canvas.
    ASSERT_TRUE(backend.RenderToPng(scene, CurrentEngine().overlay(), path, 400, 400));
    SurfacePtr png = ReadPng(path);
    ASSERT_NE(png, nullptr);
    SDL_Color bar = PixelAt(png.get(), 200, 10), middle = PixelAt(png.get(), 200, 200);
    EXPECT_LT(bar.r + bar.g + bar.b, 60);
    EXPECT_EQ(middle.r + middle.g + middle.b, 3 * 255);
    // An output with no width and a folder that does not exist must both be reported as failure.
    EXPECT_FALSE(backend.RenderToPng(scene, CurrentEngine().overlay(), path, 0, 400));
    EXPECT_FALSE(
        backend.RenderToPng(scene, CurrentEngine().overlay(), "/nonexistent-dir/x.png", 10, 10));
}

TEST_F(SdlRenderTest, ControlsShowHoverPressAndDisabled) {
    Scene& scene = CurrentScene();
    Node* canvas = scene.root().AddChild("Canvas");
    // A middle grey leaves room to become lighter under the pointer and darker when pressed; white
    // could not show the first, nor black the second.
    Node* b = Box(canvas, "b", {0, 0}, {400, 200}, "", Color::Rgb(0x808080));
    Button& button = b->Add<Button>();
    SurfacePtr target(SDL_CreateRGBSurfaceWithFormat(0, 192, 108, 32, SDL_PIXELFORMAT_ARGB8888));
    SDL_Renderer* r = SDL_CreateSoftwareRenderer(target.get());
    ASSERT_NE(r, nullptr);
    // Paints the scene in the given state and returns the red, green and blue of the button's
    // centre added up. The target is a tenth of the canvas, so the button covers 40 x 20 pixels
    // around (96, 54).
    auto brightness = [&](PaintState st) {
        {
            // A new painter for each call keeps no picture from the state before, and it is gone
            // before the renderer is destroyed.
            ScenePainter painter(r, backend.fonts(), backend.artwork());
            painter.Paint(scene, CurrentEngine().overlay(), Viewport::Fit(192, 108), st);
        }
        SDL_Color c = PixelAt(target.get(), 96, 54);
        return c.r + c.g + c.b;
    };
    const int normal = brightness({});
    // PaintState takes the node under the pointer first and the one held down second, so {b,
    // nullptr} is hovering and {b, b} is pressing.
    EXPECT_GT(brightness({b, nullptr}), normal);
    EXPECT_LT(brightness({b, b}), normal);
    button.SetInteractable(false);
    EXPECT_LT(brightness({}), normal);
    EXPECT_EQ(brightness({b, nullptr}), brightness({}))
        << "a disabled button lit up under the pointer";
    SDL_DestroyRenderer(r);
}

// In a black text, hearts and diamonds come out red and the rest stays black.
TEST_F(SdlRenderTest, HeartsAndDiamondsInATextAreRed) {
    Scene& scene = CurrentScene();
    Node* canvas = scene.root().AddChild("Canvas");
    canvas->SetSize(kReferenceCanvas);
    Box(canvas, "bg", {0, 0}, kReferenceCanvas, "", Color::White());
    // The escapes are a heart, a diamond and a spade. At 480 x 270 the scale is a quarter, so size
    // 300 gives letters about 75 pixels tall, with enough solid ink to count.
    Label(canvas, "t", {0, 0}, {1800, 400}, "K\u2665 Q\u2666 J\u2660", 300, Color::Black());
    SurfacePtr target(SDL_CreateRGBSurfaceWithFormat(0, 480, 270, 32, SDL_PIXELFORMAT_ARGB8888));
    SDL_Renderer* r = SDL_CreateSoftwareRenderer(target.get());
    ASSERT_NE(r, nullptr);
    {
        ScenePainter painter(r, backend.fonts(), backend.artwork());
        painter.Paint(scene, CurrentEngine().overlay(), Viewport::Fit(480, 270), {});
    }
    int red = 0, dark = 0;
    for (int y = 0; y < 270; ++y) {
        for (int x = 0; x < 480; ++x) {
            SDL_Color c = PixelAt(target.get(), x, y);
            // The limits take solid ink and pass over the blended edges: grey edges of black
            // letters are never red, and pale edges of the red suits count as neither.
            if (c.r > 150 && c.g < 80 && c.b < 90) ++red;
            if (c.r < 60 && c.g < 60 && c.b < 60) ++dark;
        }
    }
    // The red must come from the heart and the diamond; the dark limit is higher because the two
    // letters, the J and the spade all stay black.
    EXPECT_GT(red, 200);
    EXPECT_GT(dark, 400);
    SDL_DestroyRenderer(r);
}

TEST_F(SdlRenderTest, BestFitShrinksUntilTheTextFits) {
    Scene& scene = CurrentScene();
    Node* n = Label(scene.root().AddChild("Canvas"), "t", {0, 0}, {200, 40},
                    "Best fit shrinks this long line", 30);
    Text& t = *n->Get<Text>();
    // Nothing is painted here; the painter just needs a renderer, so a tiny target will do.
    SurfacePtr target(SDL_CreateRGBSurfaceWithFormat(0, 8, 8, 32, SDL_PIXELFORMAT_ARGB8888));
    SDL_Renderer* r = SDL_CreateSoftwareRenderer(target.get());
    ScenePainter painter(r, backend.fonts(), backend.artwork());
    EXPECT_EQ(painter.FittedPixelSize(t, 200, 40, 30), 30) << "best fit off: the size is kept";
    t.SetBestFit(true, 8);
    const int fitted = painter.FittedPixelSize(t, 200, 40, 30);
    EXPECT_LT(fitted, 30);
    EXPECT_GE(fitted, 8);
    // Measured with the same wrapping width as the box: the text may take several lines as long as
    // their height stays within 40.
    TextSize m = backend.fonts().Measure(t.text(), fitted, FontStyle::Regular, 200);
    EXPECT_LE(m.h, 40);
    // One size larger must fail in height or width, which shows that the search stopped at the
    // largest size that fits and not merely at one that does.
    TextSize bigger = backend.fonts().Measure(t.text(), fitted + 1, FontStyle::Regular, 200);
    EXPECT_TRUE(bigger.h > 40 || bigger.w > 200) << "a larger size would also have fitted";
    t.SetBestFit(true, 20);
    // A box 10 high cannot hold text of size 20, so here the minimum wins over the fit.
    EXPECT_EQ(painter.FittedPixelSize(t, 200, 10, 30), 20) << "never below the minimum";
    SDL_DestroyRenderer(r);
}

// The window keeps its picture and repaints only where something changed:
// after each change the kept picture must be the one a full repaint draws,
// whether it is kept in the output itself or in a texture, and whether each
// paint makes everything it needs at once or runs out of time after the
// first texture it makes (held, and finished by the paints that follow,
// moving pictures stretched from a size made before until they rest).
TEST_F(SdlRenderTest, RepaintedPatchesMatchAFullRepaint) {
    // One way of running the painter. A negative budget sets no limit, while 0 is used up at once,
    // so painting stops after the first texture made.
    struct Way {
        ScenePainter::Keep keep;
        double budgetMs;
        const char* what;
    };
    for (const Way& way : {Way{ScenePainter::Keep::Auto, -1, "kept in the output"},
                           Way{ScenePainter::Keep::Texture, -1, "kept in a texture"},
                           Way{ScenePainter::Keep::Auto, 0, "in the output, out of time"},
                           Way{ScenePainter::Keep::Texture, 0, "in a texture, out of time"}}) {
        SCOPED_TRACE(way.what);
        const ScenePainter::Keep keep = way.keep;
        // Every way starts from a context and a scene of its own; otherwise the changes made in
        // one round would carry over into the next. It must come before CurrentScene is called.
        HeadlessContext fresh;
        Scene& scene = CurrentScene();
        Node* canvas = BuildSampleTable(scene);
        const int w = 640, h = 360;
        SurfacePtr keptPixels(
            SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888));
        SurfacePtr fullPixels(
            SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888));
        SDL_Renderer* rk = SDL_CreateSoftwareRenderer(keptPixels.get());
        SDL_Renderer* rf = SDL_CreateSoftwareRenderer(fullPixels.get());
        ASSERT_NE(rk, nullptr);
        ASSERT_NE(rf, nullptr);
        {
            // This one painter lives through all the changes, so mistakes in what it keeps add up
            // and show in a later comparison. It is inside a scope so that it goes before its
            // renderer.
            ScenePainter patches(rk, backend.fonts(), backend.artwork(), keep);
            patches.SetTimeBudget(way.budgetMs);
            const Viewport view = Viewport::Fit(w, h);
            GuiOverlay& overlay = CurrentEngine().overlay();
            int held = 0, unfinished = 0;
            // Brings the kept picture up to date, draws the same scene in full with a new painter,
            // and returns how many pixels differ in colour. Alpha is not compared.
            auto differing = [&](PaintState st) {
                patches.PaintChanges(scene, overlay, view, st);
                // Painted again until the picture is finished, as the
                // window does frame after frame.
                for (int more = 0; patches.Unfinished() && more < 400; ++more) {
                    // Counted over the whole round: the checks at the end use these to prove that
                    // the limited budget really interrupted paints and that the unlimited one did
                    // not.
                    ++unfinished;
                    held += patches.Held() ? 1 : 0;
                    patches.PaintChanges(scene, overlay, view, st);
                }
                // The loop gives up after 400 paints, so a painter that never finishes fails here
                // and does not hang the test.
                EXPECT_FALSE(patches.Unfinished());
                SDL_RenderPresent(rk);
                // Built anew for each comparison, so its picture owes nothing to earlier paints;
                // the fonts and artwork are shared with the other painter.
                ScenePainter full(rf, backend.fonts(), backend.artwork());
                full.Paint(scene, overlay, view, st);
                SDL_RenderPresent(rf);
                int count = 0;
                for (int y = 0; y < h; ++y)
                    for (int x = 0; x < w; ++x) {
                        SDL_Color a = PixelAt(keptPixels.get(), x, y);
                        SDL_Color b = PixelAt(fullPixels.get(), x, y);
                        count += (a.r != b.r || a.g != b.g || a.b != b.b) ? 1 : 0;
                    }
                return count;
            };
            // The overlay is refilled by each frame's GUI pass: the line is
            // put back after every frame.
            std::string line;
            // Just remembers the text. The loop below hands it to the overlay inside each pass, so
            // an empty text leaves the pass empty and the old line must vanish.
            auto label = [&](const std::string& text) { line = text; };
            // These pointers are used in later steps too, so no change in the list may destroy one
            // of these nodes.
            Node* drop = canvas->Find("dropMy");
            Node* panel = canvas->Find("panel");
            Node* ok = panel->Find("btnOk");
            // The changes build on each other: each starts from the scene the one before left, so
            // their order matters. The first repaints everything and the second nothing.
            const std::pair<const char*, std::function<void()>> changes[] = {
                {"first picture", [] {}},
                {"nothing changed", [] {}},
                {"a card moves across others",
                 [&] {
                     // At scale 1.2 the card now reaches down to y = -396 and overlaps the tops of
                     // the hand cards at x = -400 and -300, so the patch must redraw several nodes
                     // in order.
                     drop->SetLocalPosition({-380, -300});
                 }},
                {"the card grows in flight", [&] { drop->SetLocalScale(1.35f); }},
                {"a card is brought to the front",
                 [&] { canvas->Find("my3")->SetAsLastSibling(); }},
                {"a text changes",
                 [&] { panel->Find("title")->Get<Text>()->SetText("Contract 4♠ X"); }},
                {"a picture changes and fades",
                 [&] {
                     // The sprite and the alpha change together. At half alpha the pile below
                     // shows through, so whatever lies under the card must be redrawn before it.
                     Image* img = canvas->Find("open")->Get<Image>();
                     img->SetSprite("Cards/c2");
                     img->SetColor({1, 1, 1, 0.5f});
                 }},
                {"a node is hidden", [&] { canvas->Find("eye")->SetActive(false); }},
                {"a node is destroyed", [&] { canvas->Find("my0")->Destroy(); }},
                {"a panel with its children moves",
                 [&] {
                     panel->SetLocalPosition({600, 60});
                 }},
                {"a fill runs down",
                 [&] { canvas->Find("fill")->Get<Image>()->SetFillAmount(0.2f); }},
                {"a diagnostic line shows", [&] { label("dbg: PLAY_CARD turn=ME"); }},
                {"the line changes", [&] { label("dbg: PLAY_CARD turn=OPPO tricks 3/2"); }},
                {"the line goes", [&] { label(""); }},
            };
            for (const auto& [what, change] : changes) {
                // The change comes first, then the engine's frame, then the overlay's pass, and
                // the comparison last, so both painters see the same finished state.
                change();
                CurrentEngine().RunFrame();
                overlay.BeginPass();
                if (!line.empty()) overlay.Label(20, 20, 300, 20, line, 14, Color::Rgb(0xFFFF80));
                overlay.EndPass();
                EXPECT_EQ(differing({}), 0) << what;
            }
            // The scene moves on while a paint is held some way through.
            for (int paints = 1; paints <= 6; ++paints) {
                // The card's height runs from -240 to 60 over the six rounds, and the title
                // changes too, so each round has new work to leave half done.
                drop->SetLocalPosition({200, 60.f * float(paints) - 300});
                panel->Find("title")->Get<Text>()->SetText("Contract " + std::to_string(paints));
                // Up to six paints with no wait for the picture to be finished, so a limited
                // painter is stopped at a different point in each round.
                for (int p = 0; p < paints; ++p) patches.PaintChanges(scene, overlay, view, {});
                // The card leaves before its picture may have been completed; anything of it left
                // at x = 200 would be counted as a difference.
                drop->SetLocalPosition({-200, 100});
                EXPECT_EQ(differing({}), 0) << "the scene moved on after " << paints << " paints";
            }
            EXPECT_EQ(differing({ok, nullptr}), 0) << "the pointer over a button";
            EXPECT_EQ(differing({ok, ok}), 0) << "the button held down";
            EXPECT_EQ(differing({}), 0) << "the pointer gone";
            // The figures are those of the last paint, the one that put the button back. At 180 x
            // 64 on the canvas it is under one percent of the picture, so a share below 0.1 leaves
            // ample room for edges.
            EXPECT_EQ(patches.stats().regions, 1);
            EXPECT_LT(patches.stats().repaintedShare, 0.1) << "one button repainted everything";
            // Called for the figures alone: a second paint of the same scene must find no region
            // to repaint.
            differing({});
            EXPECT_EQ(patches.stats().regions, 0) << "an unchanged scene was repainted";
            // Keeps the budgets honest: without these checks the limited rounds could pass by
            // never having been interrupted.
            if (way.budgetMs < 0) {
                EXPECT_EQ(unfinished, 0) << "a paint with time for everything left work behind";
            } else {
                EXPECT_GT(held, 0) << "no paint ran out of time";
            }
        }
        // SDL textures belong to their renderer, so the renderers go after the painters that made
        // textures with them.
        SDL_DestroyRenderer(rk);
        SDL_DestroyRenderer(rf);
    }
}

// A panel across the screen, its middle one colour all across, keeps a
// texture a few dozen columns wide, and is drawn all the same: every row of
// its middle one colour, and its sides the panel's own.
TEST_F(SdlRenderTest, AWidePanelKeepsANarrowTexture) {
    // A new context gives an empty scene, so the pixels counted below belong to this panel alone.
    ScopedContext fresh;
    Scene& scene = CurrentScene();
    Node* canvas = scene.root().AddChild("Canvas");
    canvas->SetSize(kReferenceCanvas);
    // The output is canvas size, so the scale is 1 and the panel covers x = 60 to 1860 and y = 390
    // to 690.
    Box(canvas, "wide", {0, 0}, {1800, 300}, "UI/panel");
    GuiOverlay& overlay = CurrentEngine().overlay();
    SurfacePtr target(SDL_CreateRGBSurfaceWithFormat(0, 1920, 1080, 32, SDL_PIXELFORMAT_ARGB8888));
    SDL_Renderer* r = SDL_CreateSoftwareRenderer(target.get());
    ASSERT_NE(r, nullptr);
    {
        ScenePainter painter(r, backend.fonts(), backend.artwork());
        painter.Paint(scene, overlay, Viewport::Fit(1920, 1080), PaintState{});
        SDL_RenderPresent(r);
        // A tenth of the panel's 540,000 pixels is 54,000, or 180 columns at its full height; a
        // texture of the whole width would be far over that.
        EXPECT_LT(painter.CachedPixels(), size_t(1800) * 300 / 10);
        for (int y : {450, 540, 620}) {
            const SDL_Color first = PixelAt(target.get(), 200, y);
            // Columns 200 to 1720 stay 140 clear of both sides, so the corners and the rim are
            // left out. Steps of 7 are close enough to catch a seam or a stretched band.
            for (int x = 200; x < 1720; x += 7) {
                const SDL_Color c = PixelAt(target.get(), x, y);
                ASSERT_TRUE(c.r == first.r && c.g == first.g && c.b == first.b)
                    << "row " << y << " changes at " << x;
            }
        }
        // The sides keep their thin rim, not stretched out of shape: along
        // a row, only a few pixels are neither the ground nor the middle.
        auto near = [](SDL_Color a, SDL_Color b) {
            // A difference of up to 8 in each channel still counts as the same colour, so slight
            // shading is not taken for the rim.
            return std::abs(a.r - b.r) <= 8 && std::abs(a.g - b.g) <= 8 && std::abs(a.b - b.b) <= 8;
        };
        // Column 20 is outside the panel, which starts at 60, and column 960 is its centre.
        const SDL_Color ground = PixelAt(target.get(), 20, 540);
        const SDL_Color middle = PixelAt(target.get(), 960, 540);
        // Each strip holds one side of the panel, at 60 and at 1860, with ground on one side of it
        // and middle on the other.
        for (auto [from, to] : {std::pair{0, 300}, std::pair{1620, 1920}}) {
            int rim = 0;
            for (int x = from; x < to; ++x) {
                const SDL_Color c = PixelAt(target.get(), x, 540);
                rim += !near(c, ground) && !near(c, middle) ? 1 : 0;
            }
            EXPECT_LE(rim, 8) << "the side from " << from;
            // The lower limit matters as well: with no rim pixel at all, the side would have been
            // lost and the upper limit would still pass.
            EXPECT_GE(rim, 1) << "no rim from " << from;
        }
    }
    SDL_DestroyRenderer(r);
}

// A window made smaller keeps only what the new size shows, and the drawings
// the textures came from stay within their budget.
TEST_F(SdlRenderTest, ResizedWindowKeepsOnlyTheSizesItShows) {
    HeadlessContext fresh;
    Scene& scene = CurrentScene();
    BuildSampleTable(scene);
    GuiOverlay& overlay = CurrentEngine().overlay();
    SurfacePtr target(SDL_CreateRGBSurfaceWithFormat(0, 1280, 720, 32, SDL_PIXELFORMAT_ARGB8888));
    SDL_Renderer* r = SDL_CreateSoftwareRenderer(target.get());
    ASSERT_NE(r, nullptr);
    {
        // The same painter draws the large view and then the small one, as when a window shrinks,
        // so it has every chance to hold on to old sizes.
        ScenePainter resized(r, backend.fonts(), backend.artwork());
        resized.Paint(scene, overlay, Viewport::Fit(1280, 720), PaintState{});
        const size_t large = resized.CachedPixels();
        resized.Paint(scene, overlay, Viewport::Fit(640, 360), PaintState{});
        // A painter that never saw the large view gives the exact number of pixels the small one
        // needs.
        ScenePainter small(r, backend.fonts(), backend.artwork());
        small.Paint(scene, overlay, Viewport::Fit(640, 360), PaintState{});
        EXPECT_EQ(resized.CachedPixels(), small.CachedPixels());
        // Half the width and half the height leave about a quarter of the pixels, so half is a
        // loose limit that still shows the large sizes are gone.
        EXPECT_LT(resized.CachedPixels(), large / 2);
        // The drawings are kept by the shared artwork and not by a painter, so their budget is
        // checked there, after both painters have asked for theirs.
        EXPECT_LE(backend.artwork().CachedBytes(), Artwork::kSourceBudget);
    }
    SDL_DestroyRenderer(r);
}

// A card flown across the table through a new size every frame leaves no
// trail of textures: beyond what the table shows, one more size of it. In
// flight it is drawn stretched from a size already made, and made at its
// own size once it rests.
TEST_F(SdlRenderTest, AFlyingCardKeepsNoTrailOfSizes) {
    ScopedContext fresh;
    Scene& scene = CurrentScene();
    Node* canvas = scene.root().AddChild("Canvas");
    canvas->SetSize(kReferenceCanvas);
    Node* card = Box(canvas, "flying", {0, 0}, {110, 160}, "Cards/h9");
    GuiOverlay& overlay = CurrentEngine().overlay();
    SurfacePtr target(SDL_CreateRGBSurfaceWithFormat(0, 1280, 720, 32, SDL_PIXELFORMAT_ARGB8888));
    SDL_Renderer* r = SDL_CreateSoftwareRenderer(target.get());
    ASSERT_NE(r, nullptr);
    {
        const Viewport view = Viewport::Fit(1280, 720);
        ScenePainter flown(r, backend.fonts(), backend.artwork());
        // Time for everything, so that no paint is held on a busy machine.
        flown.SetTimeBudget(1e9);
        int unfinished = 0;
        for (int frame = 0; frame < 40; ++frame) {
            // The scale climbs from 1.00 to 1.78 in forty steps, so no two frames ask for the same
            // size.
            card->SetLocalScale(1.f + 0.02f * float(frame));
            flown.PaintChanges(scene, overlay, view, PaintState{});
            unfinished += flown.Unfinished() ? 1 : 0;
        }
        EXPECT_GT(unfinished, 30) << "the flying card was made at each size";
        // At rest: made at its size in the next paint, then finished.
        flown.PaintChanges(scene, overlay, view, PaintState{});
        EXPECT_FALSE(flown.Unfinished());
        // This painter sees the card only at rest, so it gives the pixels the table needs without
        // any flight.
        ScenePainter landed(r, backend.fonts(), backend.artwork());
        landed.PaintChanges(scene, overlay, view, PaintState{});
        // The card and its shadow at the largest size flown, twice over;
        // a trail of the forty sizes would be twenty times that.
        const float most = view.scale * 1.8f;
        // The scale is 2/3 x 1.8 = 1.2, so a face is about 134 x 194 pixels with the extra 2 for
        // the edges, some 26,000.
        const size_t face = size_t(110 * most + 2) * size_t(160 * most + 2);
        // The shadow is allowed 1.14 x 1.1 = 1.254 times the face, about 32,600 more, and the
        // doubled sum comes to roughly 117,000 pixels.
        const size_t bound = 2 * (face + size_t(double(face) * 1.14 * 1.1));
        EXPECT_LE(flown.CachedPixels(), landed.CachedPixels() + bound);
        // The flown painter must also hold the size at rest; fewer pixels than this would mean
        // that it still shows a stretched one.
        EXPECT_GE(flown.CachedPixels(), landed.CachedPixels());
    }
    SDL_DestroyRenderer(r);
}

// The window loop on SDL's offscreen video driver: a click on a button runs
// its handler, the close button asks the application to quit.
TEST_F(SdlRenderTest, WindowLoopClicksAndClosesOnOffscreenDriver) {
    // Must be set before Run, because SDL picks its video driver when video is started.
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    Scene& scene = CurrentScene();
    Node* canvas = scene.root().AddChild("Canvas");
    Node* b = Box(canvas, "b", {-400, 200}, {200, 100}, "UI/button");
    int clicks = 0;
    b->Add<Button>().onClick.AddListener([&] { ++clicks; });
    int frames = 0;
    // The callback runs once a frame, and returning true ends the loop. It drives the test from
    // inside, since Run does not return until the window closes.
    const bool ran = backend.Run(CurrentEngine(), WindowOptions{640, 360}, [&] {
        ++frames;
        if (frames == 2) {
            // Canvas (-400, 200) in a 640 x 360 window: scale 1/3.
            SDL_Event e{};
            e.type = SDL_MOUSEBUTTONDOWN;
            e.button.button = SDL_BUTTON_LEFT;
            // (-400 + 960) / 3 gives 186 and (540 - 200) / 3 gives 113, well inside the button,
            // which covers x = 153 to 220 and y = 97 to 130.
            e.button.x = int((-400 + 960) / 3.f);
            e.button.y = int((540 - 200) / 3.f);
            SDL_PushEvent(&e);
            // The same event with another type, so the button is released exactly where it was
            // pressed and the pair counts as one click.
            e.type = SDL_MOUSEBUTTONUP;
            SDL_PushEvent(&e);
        }
        // Some frames after the click, so that the click is handled before the loop is asked to
        // end.
        if (frames == 5) {
            SDL_Event q{};
            q.type = SDL_QUIT;
            SDL_PushEvent(&q);
        }
        // A way out if the close request is ignored: the loop still ends, and the last check then
        // fails in place of a hanging test.
        return frames > 50;
    });
    // Put back before the first assertion, which may leave the test early, so that later tests do
    // not inherit the driver.
    unsetenv("SDL_VIDEODRIVER");
    ASSERT_TRUE(ran) << "no window on the offscreen driver";
    EXPECT_EQ(clicks, 1);
    EXPECT_TRUE(Context::Current().app().QuitRequested());
    EXPECT_LT(frames, 50) << "the close button did not end the loop";
}

// The display found before the window is the one the window opens on: it
// is opened once and stays up while either of the two holds it; the window
// says when its first picture was shown.
TEST_F(SdlRenderTest, TheWindowOpensOnTheDisplayHeldForIt) {
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    // The fixture's Backend already exists here, so this also shows that building one does not
    // start video. Without this starting point the final check for 0 would prove nothing.
    ASSERT_EQ(SDL_WasInit(SDL_INIT_VIDEO), 0u);
    Node* canvas = CurrentScene().root().AddChild("Canvas");
    Box(canvas, "b", {0, 0}, {200, 100}, "UI/button");
    // Held by pointer so that the window can be destroyed while the display is still held, which a
    // local object in this scope could not do.
    auto window = std::make_unique<Backend>();
    {
        HeldDisplay held;
        std::string why;
        ASSERT_TRUE(held.Open("", why)) << why;
        // Opening a display that is already open must succeed again, and must not add a hold that
        // would keep video up at the end.
        EXPECT_TRUE(held.Open("", why));
        EXPECT_NE(SDL_WasInit(SDL_INIT_VIDEO), 0u);
        EXPECT_FALSE(window->firstPictureShown().has_value());
        // Taken just before Run, so a time from any earlier moment would fail the comparison; the
        // steady clock does not jump backwards.
        const auto before = std::chrono::steady_clock::now();
        int frames = 0;
        ASSERT_TRUE(
            window->Run(CurrentEngine(), WindowOptions{640, 360}, [&] { return ++frames > 3; }));
        ASSERT_TRUE(window->firstPictureShown().has_value());
        EXPECT_GE(*window->firstPictureShown(), before);
        // The window goes first, with the display still held. Video must survive this, and end
        // once `held` leaves its scope.
        window.reset();
        EXPECT_NE(SDL_WasInit(SDL_INIT_VIDEO), 0u) << "the window took the held display down";
    }
    EXPECT_EQ(SDL_WasInit(SDL_INIT_VIDEO), 0u) << "the display outlived both";
    unsetenv("SDL_VIDEODRIVER");
}

}  // namespace
}  // namespace Platform::Sdl
