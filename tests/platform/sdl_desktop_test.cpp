// The desktop services: language names as the game expects them, which
// links may be handed to the desktop, GUIDs, and sprites by artwork name.
#include <gtest/gtest.h>

#include <regex>
#include <set>

#include "platform/context.hpp"
#include "platform/headless/headless_context.hpp"
#include "platform/sdl/desktop_services.hpp"
#include "platform/sdl/sdl_resources.hpp"

namespace Platform::Sdl {
namespace {

TEST(SdlDesktop, LocalesGiveTheEnginesLanguageNames) {
    // Case is ignored in both codes ("hk", "EN"). Chinese is split by country, and without one it
    // stays plain "Chinese"; other languages ignore the country, and an unlisted or empty code
    // gives "Unknown".
    const std::tuple<const char*, const char*, const char*> cases[] = {
        {"zh", "TW", "ChineseTraditional"},
        {"zh", "hk", "ChineseTraditional"},
        {"zh", "CN", "ChineseSimplified"},
        {"zh", "SG", "ChineseSimplified"},
        {"zh", "", "Chinese"},
        {"en", "US", "English"},
        {"EN", "", "English"},
        {"ja", "JP", "Japanese"},
        {"fr", "CA", "French"},
        {"xx", "", "Unknown"},
        {"", "", "Unknown"}};
    for (auto [lang, country, want] : cases)
        EXPECT_EQ(LanguageName(lang, country), want) << lang << "_" << country;
}

TEST(SdlDesktop, OnlyWebAndMailLinksAreOpened) {
    const std::pair<const char*, bool> cases[] = {
        {"https://en.wikipedia.org/wiki/Bridge_scoring", true},
        {"HTTP://example.com", true},
        {"mailto:support@tandor.example?subject=Report_Linux_6.1", true},
        {"file:///etc/passwd", false},
        {"javascript:alert(1)", false},
        {"https://example.com/a b", false},  // a space would split the desktop's command line
        {"https://example.com/\n", false},
        {"", false},
        {"/usr/bin/xterm", false},
        {"--help", false},
    };
    // The scheme is matched in either case, and a space or line break anywhere refuses an
    // otherwise good link.
    for (auto [url, ok] : cases) EXPECT_EQ(IsOpenableUrl(url), ok) << url;
    HeadlessContext ctx;
    ctx->captureLog = true;
    DesktopAppServices app;
    // Only a refused link is passed to OpenUrl, so running the test opens nothing on the desktop.
    // The log line leaves the link itself out.
    EXPECT_FALSE(app.OpenUrl("file:///etc/passwd"));
    ASSERT_EQ(ctx->captured.size(), 1u);
    EXPECT_EQ(ctx->captured[0], "OpenUrl refused: not a web or mail link");
}

TEST(SdlDesktop, GuidsAreVersion4AndDistinct) {
    DesktopAppServices app;
    // The third group must begin with 4, the version, and the fourth with 8, 9, a or b, the
    // variant; letters are lower case.
    const std::regex form("[0-9a-f]{8}-[0-9a-f]{4}-4[0-9a-f]{3}-[89ab][0-9a-f]{3}-[0-9a-f]{12}");
    std::set<std::string> seen;
    for (int i = 0; i < 50; ++i) {
        std::string g = app.NewGuid();
        EXPECT_TRUE(std::regex_match(g, form)) << g;
        seen.insert(g);
    }
    EXPECT_EQ(seen.size(), 50u);
    // Unlike NewGuid, this must give the same answer each time it is asked, in 32 characters and
    // not the 36 of a hyphenated GUID.
    EXPECT_EQ(app.DeviceUniqueId(), app.DeviceUniqueId());
    EXPECT_EQ(app.DeviceUniqueId().size(), 32u);
}

TEST(SdlDesktop, SpritesExistWhenTheArtworkDrawsThem) {
    HeadlessContext ctx;
    ctx->captureLog = true;
    SdlResources res;
    EXPECT_EQ(res.LoadSprite("Cards/sa"), "Cards/sa");
    EXPECT_EQ(res.LoadSprite("Cards/cardback01"), "Cards/cardback01");
    EXPECT_EQ(res.LoadSprite("Pics/icon_comp2"), "Pics/icon_comp2");
    // No card has rank 1, so the answer is empty; asking twice still leaves a single log line.
    EXPECT_EQ(res.LoadSprite("Cards/s1"), "");
    EXPECT_EQ(res.LoadSprite("Cards/s1"), "");
    ASSERT_EQ(ctx->captured.size(), 1u);
    EXPECT_EQ(ctx->captured[0], "Resources: no sprite \"Cards/s1\"");
}

}  // namespace
}  // namespace Platform::Sdl
