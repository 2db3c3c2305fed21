// Fonts and text: UTF-8 decoding of untrusted strings, line wrapping for
// Latin and Chinese, the CJK fallback inside one line, and the text cache.
#include <SDL.h>
#include <gtest/gtest.h>

#include "platform/context.hpp"
#include "platform/headless/headless_context.hpp"
#include "platform/sdl/fonts.hpp"

namespace Platform::Sdl {
namespace {

TEST(SdlUtf8, MalformedBytesBecomeReplacementCharacters) {
    const std::pair<std::string, std::u32string> cases[] = {
        {"A\xE2\x99\xA0", U"A♠"},
        {"\xE8\x8E\x8A\xE5\xAE\xB6", U"莊家"},
        {"\xFF"
         "b",
         U"\uFFFDb"},                             // not a lead byte
        {"\xE2\x99", U"\uFFFD\uFFFD"},            // cut short
        {"\xED\xA0\x80", U"\uFFFD\uFFFD\uFFFD"},  // a surrogate half
        {"\xC3\x28", U"\uFFFD("},
    };
    for (const auto& [in, want] : cases) {
        auto got = DecodeUtf8(in);
        EXPECT_EQ(std::u32string(got.begin(), got.end()), want) << in;
    }
    std::string round;
    for (char32_t c : DecodeUtf8("1♠ 莊家")) round += EncodeUtf8(c);
    EXPECT_EQ(round, "1♠ 莊家");
}

class FontsTest : public ::testing::Test {
  protected:
    void SetUp() override { ASSERT_TRUE(fonts.Ok()) << "no text font installed"; }
    int Width(const std::string& s) { return fonts.Measure(s, 30, FontStyle::Regular).w; }
    HeadlessContext ctx;
    Fonts fonts;
};

TEST_F(FontsTest, WrapsAtSpacesAndBreaksLongWords) {
    const int two = Width("one two") + 2;
    struct Case {
        std::string text;
        int wrap;
        std::vector<std::string> lines;
    } cases[] = {
        {"one two three", two, {"one two", "three"}},
        {"one two three", 0, {"one two three"}},
        {"one\ntwo", 0, {"one", "two"}},
        {"one\r\n\ntwo", 0, {"one", "", "two"}},
        {"", 100, {""}},
        {"one two    three", two, {"one two", "three"}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(fonts.WrapLines(c.text, 30, FontStyle::Regular, c.wrap), c.lines) << c.text;

    // A word wider than the line is cut where it must be, never lost.
    auto lines =
        fonts.WrapLines("abcdefghijklmnopqrstuvwxyz", 30, FontStyle::Regular, Width("abcdefgh"));
    ASSERT_GT(lines.size(), 2u);
    std::string joined;
    for (const auto& l : lines) {
        EXPECT_LE(Width(l), Width("abcdefgh")) << l;
        joined += l;
    }
    EXPECT_EQ(joined, "abcdefghijklmnopqrstuvwxyz");
}

TEST_F(FontsTest, ChineseUsesTheCjkFaceAndBreaksBetweenCharacters) {
    if (fonts.CjkPath().empty()) GTEST_SKIP() << "no CJK font installed";
    // Without the fallback the Chinese glyphs would be missing boxes or nothing.
    EXPECT_GT(Width("1♠ 莊家"), Width("1♠ ") + 40);
    const std::string text = "叫牌結束，由莊家首攻。";
    auto lines = fonts.WrapLines(text, 30, FontStyle::Regular, Width("叫牌結束") + 2);
    ASSERT_GE(lines.size(), 2u);
    std::string joined;
    for (const auto& l : lines) {
        EXPECT_FALSE(l.starts_with("，") || l.starts_with("。"))
            << "punctuation opens a line: " << l;
        joined += l;
    }
    EXPECT_EQ(joined, text);
}

TEST_F(FontsTest, RenderedTextIsWhiteAndAlignedWithinItsBlock) {
    SurfacePtr s = fonts.Render("Wide line\nx", 30, FontStyle::Bold, 0, TextAlignX::Right);
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->w, fonts.Measure("Wide line", 30, FontStyle::Bold).w);
    // The short second line sits at the right: its ink is in the right half.
    int leftInk = 0, rightInk = 0, nonWhite = 0;
    const int lineH = fonts.LineHeight(30, FontStyle::Bold);
    SDL_LockSurface(s.get());
    for (int y = 0; y < s->h; ++y)
        for (int x = 0; x < s->w; ++x) {
            uint32_t p = static_cast<uint32_t*>(s->pixels)[y * s->pitch / 4 + x];
            if ((p >> 24) > 0 && (p & 0xFFFFFF) != 0xFFFFFF) ++nonWhite;
            if (y > lineH && (p >> 24) > 128) (x < s->w / 2 ? leftInk : rightInk)++;
        }
    SDL_UnlockSurface(s.get());
    EXPECT_EQ(nonWhite, 0);
    EXPECT_EQ(leftInk, 0);
    EXPECT_GT(rightInk, 0);
    EXPECT_EQ(fonts.Render("", 30, FontStyle::Regular), nullptr);
    // Small sizes put an underscore below the font's stated descent.
    for (int px : {12, 16, 20})
        EXPECT_GT(fonts.RenderMask("A_", px, FontStyle::Regular).Trimmed().h,
                  fonts.RenderMask("A", px, FontStyle::Regular).Trimmed().h)
            << px;
}

// Best fit and resized windows ask for ever new sizes, a resized window's
// first paint all of them at once: the faces open stay within their bound
// while they are asked for, and a size closed measures the same once reopened.
TEST_F(FontsTest, FacesOpenStayWithinTheirBound) {
    const TextSize before = fonts.Measure("Contract 3NT", 30, FontStyle::Bold);
    for (int px = 8; px < 8 + 3 * int(Fonts::kOpenSizes); ++px) {
        fonts.Measure("Contract 3NT", px, FontStyle::Regular);
        ASSERT_LE(fonts.OpenCount(), Fonts::kOpenSizes) << px;
    }
    fonts.CloseLeastUsed(2);
    EXPECT_LE(fonts.OpenCount(), 2u);
    const TextSize after = fonts.Measure("Contract 3NT", 30, FontStyle::Bold);
    EXPECT_EQ(after.w, before.w);
    EXPECT_EQ(after.h, before.h);
}

TEST_F(FontsTest, TextCacheKeepsTheMostRecentlyUsed) {
    SurfacePtr target(SDL_CreateRGBSurfaceWithFormat(0, 64, 64, 32, SDL_PIXELFORMAT_ARGB8888));
    SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(target.get());
    ASSERT_NE(renderer, nullptr) << SDL_GetError();
    {
        TextCache cache(renderer, fonts, 8);
        auto get = [&](const std::string& t) {
            return cache.Get(t, 24, FontStyle::Regular, 0, TextAlignX::Left);
        };
        for (int i = 0; i < 8; ++i) EXPECT_NE(get("t" + std::to_string(i)).texture, nullptr);
        auto first = get("t0");  // now the most recent
        get("t8");               // pushes out the least recent: t1
        EXPECT_EQ(cache.Size(), 8u);
        EXPECT_TRUE(cache.Has("t0", 24, FontStyle::Regular, 0, TextAlignX::Left));
        EXPECT_FALSE(cache.Has("t1", 24, FontStyle::Regular, 0, TextAlignX::Left));
        EXPECT_EQ(get("t0").texture, first.texture);
        EXPECT_EQ(get("").texture, nullptr);
        EXPECT_EQ(cache.Size(), 8u);
    }
    SDL_DestroyRenderer(renderer);
}

// A text drawn in every frame stays however long it is shown; one no longer
// drawn goes a little after kIdleFrames, budget or not.
TEST_F(FontsTest, TextCacheLetsGoOfTextsNoLongerDrawn) {
    SurfacePtr target(SDL_CreateRGBSurfaceWithFormat(0, 64, 64, 32, SDL_PIXELFORMAT_ARGB8888));
    SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(target.get());
    ASSERT_NE(renderer, nullptr) << SDL_GetError();
    {
        TextCache cache(renderer, fonts);
        auto has = [&](const std::string& t) {
            return cache.Has(t, 24, FontStyle::Regular, 0, TextAlignX::Left);
        };
        auto get = [&](const std::string& t) {
            return cache.Get(t, 24, FontStyle::Regular, 0, TextAlignX::Left);
        };
        const auto shown = get("Tricks 3");
        get("Tricks 2");
        for (uint64_t f = 0; f < TextCache::kIdleFrames; ++f) {
            cache.NextFrame();
            get("Tricks 3");
        }
        EXPECT_TRUE(has("Tricks 2")) << "gone before its time";
        for (int f = 0; f < 32; ++f) {
            cache.NextFrame();
            get("Tricks 3");
        }
        EXPECT_FALSE(has("Tricks 2"));
        EXPECT_TRUE(has("Tricks 3"));
        EXPECT_EQ(get("Tricks 3").texture, shown.texture);
        EXPECT_EQ(cache.Size(), 1u);
    }
    SDL_DestroyRenderer(renderer);
}

}  // namespace
}  // namespace Platform::Sdl
