// The procedural artwork: every sprite the pages name is drawn, card faces
// carry their suit's colour and rounded corners, and a contact sheet of all
// of it is written for a person to look at (set TANDOR_ARTWORK_SHEET to a path
// to keep a copy).
#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <set>

#include "platform/context.hpp"
#include "platform/headless/headless_context.hpp"
#include "platform/sdl/artwork.hpp"
#include "platform/sdl/fonts.hpp"
#include "platform/sdl/png_file.hpp"

namespace Platform::Sdl {
namespace {

// Expects a surface of four bytes a pixel and a point inside it, as neither is checked. The row
// offset uses pitch, which is in bytes and may be more than w * 4, and SDL_GetRGBA decodes by the
// surface's own format, so channel order does not matter.
SDL_Color PixelAt(SDL_Surface* s, int x, int y) {
    SDL_Color c{};
    SDL_LockSurface(s);
    uint32_t p =
        *reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(s->pixels) + y * s->pitch + x * 4);
    SDL_UnlockSurface(s);
    SDL_GetRGBA(p, s->format, &c.r, &c.g, &c.b, &c.a);
    return c;
}

struct InkCount {
    int visible = 0, red = 0;
};

InkCount CountInk(SDL_Surface* s) {
    InkCount n;
    for (int y = 0; y < s->h; ++y)
        for (int x = 0; x < s->w; ++x) {
            SDL_Color c = PixelAt(s, x, y);
            if (c.a > 0) ++n.visible;
            // Nearly opaque pixels only, so faint blended edges stay out of the red count:
            // 200,30,40 at alpha 255 counts, while white fails on green and black on red.
            if (c.a > 200 && c.r > 150 && c.g < 80 && c.b < 90) ++n.red;
        }
    return n;
}

// One artwork for the suite: drawing every picture is the slow part.
class ArtworkTest : public ::testing::Test {
  protected:
    static void SetUpTestSuite() {
        fonts_ = new Fonts;
        art_ = new Artwork(*fonts_);
    }
    // Reverse of the set-up order, so the fonts outlive the artwork built on them.
    static void TearDownTestSuite() {
        delete art_;
        delete fonts_;
    }
    // Googletest builds a new fixture for each test, so the captured log starts afresh while the
    // artwork carries over.
    HeadlessContext ctx;
    Fonts& fonts = *fonts_;
    Artwork& art = *art_;

  private:
    static inline Fonts* fonts_ = nullptr;
    static inline Artwork* art_ = nullptr;
};

// Ids run suit by suit in the order c, d, h, s, with thirteen ranks from 2 up to the ace. For id
// 40, 39 / 13 = 3 gives s and 39 % 13 = 0 gives the 2. Ids 0 and 53 lie just outside the deck and
// give an empty name.
TEST_F(ArtworkTest, CardSpriteNamesFollowTheSuitAndRankLetters) {
    const std::pair<int, const char*> cases[] = {
        {0, ""},          {1, "Cards/c2"},  {9, "Cards/ct"},  {10, "Cards/cj"},
        {13, "Cards/ca"}, {14, "Cards/d2"}, {27, "Cards/h2"}, {39, "Cards/ha"},
        {40, "Cards/s2"}, {52, "Cards/sa"}, {53, ""}};
    for (auto [id, name] : cases) EXPECT_EQ(Artwork::CardSpriteName(id), name) << id;
}

TEST_F(ArtworkTest, EveryListedSpriteIsDrawnOnceAndKept) {
    ASSERT_TRUE(fonts.Ok());
    for (const auto& name : Artwork::Names()) {
        const Sprite* s = art.Get(name);
        ASSERT_NE(s, nullptr) << name;
        ASSERT_NE(s->surface, nullptr) << name;
        EXPECT_GT(CountInk(s->surface.get()).visible, 0) << name;
        EXPECT_EQ(art.Get(name), s) << name << " drawn again";
    }
}

TEST_F(ArtworkTest, FacesAreRoundedAndRedOnlyForHeartsAndDiamonds) {
    for (int id = 1; id <= 52; ++id) {
        SDL_Surface* s = art.Get(Artwork::CardSpriteName(id))->surface.get();
        ASSERT_EQ(s->w, kCardArtW);
        ASSERT_EQ(s->h, kCardArtH);
        EXPECT_EQ(PixelAt(s, 0, 0).a, 0) << id << " corner not rounded";
        EXPECT_EQ(PixelAt(s, s->w - 1, s->h - 1).a, 0) << id;
        // Four rows down in the middle of the top edge must be solid, so the clear part is
        // confined to the corners.
        EXPECT_EQ(PixelAt(s, s->w / 2, 4).a, 255) << id;
        // Ids start at 1, hence the subtraction: 39 gives 38 / 13 = 2, hearts and red, while 40
        // gives 3, spades and black.
        const int suit = (id - 1) / 13;
        const bool redSuit = suit == 1 || suit == 2;
        InkCount ink = CountInk(s);
        if (redSuit)
            EXPECT_GT(ink.red, 400) << id;
        else
            EXPECT_LT(ink.red, 40) << id;
    }
}

// The desktop's icon: square at each size asked, a rounded tile (clear
// corners, solid middle) with the heart showing at the smallest size too.
TEST_F(ArtworkTest, AppIconIsARoundedTileAtEverySize) {
    for (int size : {16, 48, 512}) {
        SurfacePtr icon = Artwork::AppIcon(size);
        ASSERT_TRUE(icon) << size;
        ASSERT_EQ(icon->w, size);
        ASSERT_EQ(icon->h, size);
        EXPECT_EQ(PixelAt(icon.get(), 0, 0).a, 0) << size;
        EXPECT_EQ(PixelAt(icon.get(), size - 1, size - 1).a, 0) << size;
        EXPECT_EQ(PixelAt(icon.get(), size / 2, size / 2).a, 255) << size;
        // The bound grows with the area in whole numbers: 256 / 200 = 1 at size 16, so two red
        // pixels are enough there, and 1310 at size 512.
        EXPECT_GT(CountInk(icon.get()).red, size * size / 200) << size;
    }
    for (int size : {0, 15, 1025}) EXPECT_FALSE(Artwork::AppIcon(size)) << size;
}

TEST_F(ArtworkTest, UnknownNameGivesNothingAndIsLoggedOnce) {
    ctx->captureLog = true;
    EXPECT_EQ(art.Get("Pics/no_such_picture"), nullptr);
    EXPECT_EQ(art.Get("Pics/no_such_picture"), nullptr);
    EXPECT_EQ(art.Get(""), nullptr);
    // Three misses leave one line: the repeated name and the empty one add nothing. The artwork is
    // shared by the suite, so keep this name out of the other tests.
    ASSERT_EQ(ctx->captured.size(), 1u);
    EXPECT_EQ(ctx->captured[0], "Artwork: no picture for sprite \"Pics/no_such_picture\"");
}

// A sheet of every card and icon on the baize, written as a PNG.
TEST_F(ArtworkTest, ContactSheetIsWritten) {
    const int cellW = 120, cellH = 170, cols = 14;
    // Four rows for the suits and four for the rest, which hold 4 * 14 = 56 sprites. Slots past
    // that would fall below the sheet and be clipped away unnoticed.
    const int rows = 4 + 1 + 3;
    SurfacePtr sheet(SDL_CreateRGBSurfaceWithFormat(0, cols * cellW + 20, rows * cellH + 20, 32,
                                                    SDL_PIXELFORMAT_ARGB8888));
    ASSERT_NE(sheet, nullptr);
    SDL_Surface* table = art.Get("Pics/table")->surface.get();
    // The baize has to go down first, as it covers the whole sheet.
    SDL_BlitScaled(table, nullptr, sheet.get(), nullptr);
    int index = 0;
    // A failed ASSERT in here leaves only the lambda, so the remaining sprites are still placed.
    auto place = [&](const std::string& name, int col, int row) {
        const Sprite* s = art.Get(name);
        ASSERT_NE(s, nullptr) << name;
        const bool nine = s->border[0] > 0 || s->border[1] > 0;
        int w = int(s->surface->w / s->scale), h = int(s->surface->h / s->scale);
        if (nine) w = h = 100;
        // Shrinks to fit 110 by 160 but never enlarges: a 220 by 160 sprite gets k = 0.5 and is
        // drawn 110 by 80, centred in its cell.
        float k = std::min({1.f, float(cellW - 10) / w, float(cellH - 10) / h});
        SDL_Rect dst{10 + col * cellW + (cellW - int(w * k)) / 2,
                     10 + row * cellH + (cellH - int(h * k)) / 2, int(w * k), int(h * k)};
        // Blending lets the baize show through clear pixels. The mode stays set on the artwork's
        // own surface.
        SDL_SetSurfaceBlendMode(s->surface.get(), SDL_BLENDMODE_BLEND);
        SDL_BlitScaled(s->surface.get(), nullptr, sheet.get(), &dst);
        ++index;
    };
    for (int id = 1; id <= 52; ++id)
        place(Artwork::CardSpriteName(id), (id - 1) % 13, (id - 1) / 13);
    place("Cards/cardback01", 13, 0);
    place("Pics/noselect", 13, 1);
    place("UI/shadow_card", 13, 2);
    int slot = 0;
    for (const auto& name : Artwork::Names()) {
        if (name.starts_with("Cards/") || name == "Pics/table" || name == "Pics/noselect" ||
            name == "UI/shadow_card")
            continue;
        place(name, slot % cols, 4 + slot / cols);
        ++slot;
    }
    auto dir = std::filesystem::temp_directory_path() / "tandor-artwork-test";
    std::filesystem::create_directories(dir);
    auto path = (dir / "sheet.png").string();
    std::string error;
    ASSERT_TRUE(WritePng(sheet.get(), path, error)) << error;
    SurfacePtr back = ReadPng(path);
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->w, sheet->w);
    EXPECT_EQ(back->h, sheet->h);
    // The rows are compared as raw bytes below, which means something only if both surfaces have
    // the same pixel format.
    ASSERT_EQ(back->format->format, sheet->format->format);
    int rowsDiffering = 0;
    // Row by row, because the two pitches may differ and padding bytes must not count. The smaller
    // height keeps the loop inside both surfaces, since the size checks above do not stop the
    // test.
    for (int y = 0; y < std::min(back->h, sheet->h); ++y)
        rowsDiffering += std::memcmp(static_cast<const uint8_t*>(back->pixels) + y * back->pitch,
                                     static_cast<const uint8_t*>(sheet->pixels) + y * sheet->pitch,
                                     size_t(sheet->w) * 4) != 0;
    EXPECT_EQ(rowsDiffering, 0) << "the sheet read back is not the sheet written";
    if (const char* keep = std::getenv("TANDOR_ARTWORK_SHEET")) WritePng(sheet.get(), keep, error);
}

}  // namespace
}  // namespace Platform::Sdl
