/*
 * Exercises UTool::Loc, which picks a language table from the stored setting or the system
 * language and returns its texts for display. The expected texts come from the same table files
 * read directly through KeyVal, so these tests need no change when a translation is reworded. A
 * table stays loaded until the setting differs from the one remembered in lastLang, so the order
 * of setting changes and Get calls matters throughout.
 */
#include "shell/loc.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/context.hpp"
#include "platform/headless/headless_app_services.hpp"
#include "platform/headless/headless_resources.hpp"
#include "shell/config.hpp"
#include "shell/key_val.hpp"
#include "shell/scoped_game_context.hpp"

namespace {

// The cast is unchecked, so the context must be running on the headless services. With the setting
// on "Auto", the language has to be set before the first lookup, which is when the table gets
// picked.
void SetSystemLanguage(Shell::ScopedGameContext& ctx, const std::string& lang) {
    static_cast<Platform::HeadlessAppServices&>(ctx->app()).systemLanguage = lang;
}

// The text of a key in one language's table, straight from the file.
std::string TableText(const std::string& code, const std::string& key) {
    // Returns the raw text, with backslash-n still as two characters, or the key itself when the
    // table lacks it.
    return KeyVal("Languages/" + code).Get(key);
}

}  // namespace

TEST(Loc, PicksTheTableOfTheSettingOrTheSystemLanguage) {
    struct Case {
        const char* setting;  // nullptr: nothing stored
        const char* system;
        const char* code;
    };
    // An explicit setting wins over the system language. Under "Auto", plain "Chinese" means the
    // traditional table, and a system language without a table of its own gets English.
    const Case cases[] = {
        {nullptr, "Chinese", "zhtw"},
        {"Auto", "Chinese", "zhtw"},
        {"Auto", "ChineseTraditional", "zhtw"},
        {"Auto", "ChineseSimplified", "zhcn"},
        {"Auto", "French", "enus"},
        {"English", "ChineseSimplified", "enus"},
        {"ChineseSimplified", "English", "zhcn"},
        {"ChineseTraditional", "English", "zhtw"},
        {"Klingon", "Chinese", "enus"},  // a damaged setting falls back to English
    };
    for (const Case& c : cases) {
        Shell::ScopedGameContext ctx;
        SetSystemLanguage(ctx, c.system);
        if (c.setting) Config::SetLanguage(c.setting);
        EXPECT_EQ(UTool::Loc::Get("setup.title"), TableText(c.code, "setup.title"))
            << (c.setting ? c.setting : "(none)") << " / " << c.system;
    }
    Shell::ScopedGameContext ctx;
    // If two tables shared this title, the cases above could not tell which one had been loaded.
    EXPECT_NE(TableText("enus", "setup.title"), TableText("zhtw", "setup.title"));
    EXPECT_NE(TableText("zhtw", "setup.title"), TableText("zhcn", "setup.title"));
}

TEST(Loc, ReloadsWhenTheSettingChanges) {
    Shell::ScopedGameContext ctx;
    Config::SetLanguage("English");
    const std::string english = UTool::Loc::Get("setup.title");
    EXPECT_EQ(english, TableText("enus", "setup.title"));
    // What is remembered is the setting's name, not the table code "enus".
    EXPECT_EQ(UTool::Loc::lastLang(), "English");

    Config::SetLanguage("ChineseSimplified");
    EXPECT_EQ(UTool::Loc::Get("setup.title"), TableText("zhcn", "setup.title"));
    EXPECT_EQ(UTool::Loc::lastLang(), "ChineseSimplified");

    Config::SetLanguage("English");
    EXPECT_EQ(UTool::Loc::Get("setup.title"), english);

    // "Auto" is remembered as the setting, so a later change of the system
    // language alone does not reload.
    SetSystemLanguage(ctx, "English");
    Config::SetLanguage("Auto");
    // Loads the table while the system language is still English. Without this call the first Get
    // would come after the change below and load the simplified Chinese table.
    UTool::Loc::Init();
    SetSystemLanguage(ctx, "ChineseSimplified");
    EXPECT_EQ(UTool::Loc::Get("setup.title"), english);
}

TEST(Loc, GetTurnsBackslashNIntoLineBreaksAndReturnsMissingKeys) {
    Shell::ScopedGameContext ctx;
    Config::SetLanguage("English");
    const std::string raw = TableText("enus", "main.roundboard");
    ASSERT_NE(raw.find("\\n"), std::string::npos);
    const std::string shown = UTool::Loc::Get("main.roundboard");
    EXPECT_NE(shown.find('\n'), std::string::npos);
    EXPECT_EQ(shown.find('\\'), std::string::npos);
    // Each backslash-n shrinks from two bytes to one, so a difference of 1 means the text holds
    // exactly one of them.
    EXPECT_EQ(shown.size(), raw.size() - 1);

    EXPECT_EQ(UTool::Loc::Get("no.such.key"), "no.such.key");
    // A text that is not a key passes unchanged (the message box relies on it).
    EXPECT_EQ(UTool::Loc::Get("Already looked up."), "Already looked up.");
}

TEST(Loc, AnEmptyTableIsLoggedAndShowsKeys) {
    Shell::ScopedGameContext ctx;
    ctx->captureLog = true;
    // Replaces the table in the headless resources with one that loads but holds no pairs.
    dynamic_cast<Platform::HeadlessResources&>(ctx->resources()).texts["Languages/zhcn"] =
        "# nothing but a comment\n";
    Config::SetLanguage("ChineseSimplified");
    EXPECT_EQ(UTool::Loc::Get("setup.title"), "setup.title");
    EXPECT_EQ(ctx->captured, std::vector<std::string>{"UTool: Loc.init key fail for zhcn"});
}

TEST(Loc, StrLenCountsNarrowAndWideCharacters) {
    struct Case {
        const char* text;
        int len;
    };
    // Letters, digits and white space count 1, everything else 2. "Ab, 1" is 1+1+2+1+1 = 6, and
    // "#1 $1" is 2+1+1+2+1 = 7.
    const Case cases[] = {
        {"", 0},
        {"Ab 1", 4},
        {"Ab, 1", 6},
        {"中文", 4},
        {"確定！", 6},
        {"\n\t", 2},
        {"\u3000", 1},        // ideographic space is white space
        {"Éé", 2},            // accented letters are letters
        {"\uFF21\uFF11", 2},  // full-width letter and digit
        {"#1 $1", 7},         // "#" and "$" are neither letters nor digits
    };
    for (const Case& c : cases) EXPECT_EQ(UTool::Loc::StrLen(c.text), c.len) << c.text;

    std::string fifty;
    for (int i = 0; i < 50; ++i) fifty += "牌";
    EXPECT_EQ(UTool::Loc::StrLen(fifty), 100);
}
