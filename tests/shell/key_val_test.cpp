/*
 * Feeds byte strings to KeyVal::LoadBytes and compares the resulting table with the expected
 * pairs. The first two tests run lists of cases, covering line parsing and then line endings and
 * encodings. The other two follow one table through a duplicate key and through lookups. Each test
 * or case opens its own game context before making a KeyVal, and the duplicate-key test reads its
 * log through that context.
 */
#include "shell/key_val.hpp"

#include <gtest/gtest.h>

#include <map>
#include <string>

#include "platform/context.hpp"
#include "shell/scoped_game_context.hpp"

namespace {

// Copies the table into an ordered std::map, so a comparison does not depend on how KeyVal stores
// its pairs or in what order.
std::map<std::string, std::string> Pairs(const KeyVal& kv) {
    return {kv.dict.begin(), kv.dict.end()};
}

using Dict = std::map<std::string, std::string>;

}  // namespace

TEST(KeyVal, LineRules) {
    struct Case {
        const char* name;
        std::string text;
        Dict expected;
    };
    // Only a "#" in the very first column makes a comment: " #c=3" starts with a space, so it
    // gives the key "#c". Length is checked on the untrimmed line: "a=" has two characters and is
    // dropped, while " =x" has three and gives an empty key with the value "x".
    const Case cases[] = {
        {"comments, no equals sign, outer spaces trimmed, inner equals kept",
         "a=1\n#b=2\n #c=3\nxy\nd = x = y ",
         {{"a", "1"}, {"#c", "3"}, {"d", "x = y"}}},
        {"lines under three characters are skipped before trimming",
         "a=\nab=\n =\n =x",
         {{"ab", ""}, {"", "x"}}},
        {"characters, not bytes, count towards the length", "中=\n中文=字", {{"中文", "字"}}},
        {"keys are case-sensitive", "Key=1\nkey=2", {{"Key", "1"}, {"key", "2"}}},
        {"ideographic and no-break spaces are white space",
         "k\u3000=\u3000值\u00a0",
         {{"k", "值"}}},
        {"backslash-n is stored as it is", "t=a\\nb", {{"t", "a\\nb"}}},
        {"a damaged byte becomes a replacement character", "k=a\xff", {{"k", "a\uFFFD"}}},
    };
    for (const Case& c : cases) {
        Shell::ScopedGameContext ctx;
        KeyVal kv;
        EXPECT_TRUE(kv.LoadBytes(c.text)) << c.name;
        EXPECT_EQ(Pairs(kv), c.expected) << c.name;
    }
}

TEST(KeyVal, LineEndingsAndByteOrderMarks) {
    const Dict ab{{"a", "1"}, {"b", "2"}};
    struct Case {
        const char* name;
        std::string bytes;
        Dict expected;
    };
    // The lengths are passed explicitly because the texts hold zero bytes, at which a plain C
    // string would end. The literals are split so that an escape cannot swallow the next
    // character, as "\xFE" followed by "a" would. The UTF-32 LE mark begins with the two bytes of
    // the UTF-16 LE mark, so the longer one has to win.
    const Case cases[] = {
        {"LF", "a=1\nb=2\n", ab},
        {"CR LF", "a=1\r\nb=2\r\n", ab},
        {"CR", "a=1\rb=2", ab},
        {"mixed, with blank lines", "a=1\r\n\r\n\rb=2\n\n", ab},
        // The mark is not part of the first line, so "#" there is still a comment.
        {"UTF-8 mark", "\xEF\xBB\xBF#x=9\r\na=1\r\nb=2", ab},
        {"UTF-16 LE mark",
         std::string("\xFF\xFE"
                     "a\0=\0"
                     "1\0\n\0"
                     "b\0=\0"
                     "2\0",
                     16),
         ab},
        {"UTF-16 BE mark",
         std::string("\xFE\xFF"
                     "\0a\0=\0"
                     "1\0\n\0"
                     "b\0=\0"
                     "2",
                     16),
         ab},
        {"UTF-16 LE, a CJK character",
         std::string("\xFF\xFE"
                     "k\0=\0"
                     "\x2d\x4e",
                     8),
         {{"k", "中"}}},
        {"UTF-32 LE mark",
         std::string("\xFF\xFE\0\0"
                     "k\0\0\0"
                     "=\0\0\0"
                     "\x2d\x4e\0\0",
                     16),
         {{"k", "中"}}},
    };
    for (const Case& c : cases) {
        Shell::ScopedGameContext ctx;
        KeyVal kv;
        EXPECT_TRUE(kv.LoadBytes(c.bytes)) << c.name;
        EXPECT_EQ(Pairs(kv), c.expected) << c.name;
    }
}

TEST(KeyVal, DuplicateKeyStopsReadingAndLogs) {
    Shell::ScopedGameContext ctx;
    ctx->captureLog = true;
    KeyVal kv;
    EXPECT_FALSE(kv.LoadBytes("a=1\nb=2\na=3\nc=4\n"));
    EXPECT_EQ(Pairs(kv), (Dict{{"a", "1"}, {"b", "2"}}));
    // Get returns the key itself when it is absent, so this shows that the line after the
    // duplicate was not stored.
    EXPECT_EQ(kv.Get("c"), "c");
    ASSERT_EQ(ctx->captured.size(), 1u);
    // Searching backwards from position 0 can match only at the start, which makes this a prefix
    // test.
    EXPECT_EQ(ctx->captured[0].rfind("KeyVal LoadFile fail: ", 0), 0u) << ctx->captured[0];

    // The same key after trimming is the same key.
    KeyVal spaced;
    EXPECT_FALSE(spaced.LoadBytes("a=1\n a =2\n"));
    EXPECT_EQ(Pairs(spaced), (Dict{{"a", "1"}}));
}

TEST(KeyVal, LookupsAndMissingResource) {
    Shell::ScopedGameContext ctx;
    KeyVal kv;
    EXPECT_TRUE(kv.IsEmpty());
    ASSERT_TRUE(kv.LoadBytes("greet=hello\\nthere"));
    EXPECT_FALSE(kv.IsEmpty());
    EXPECT_TRUE(kv.ExistKey("greet"));
    EXPECT_FALSE(kv.ExistKey("Greet"));
    EXPECT_EQ(kv.Get("greet"), "hello\\nthere");
    EXPECT_EQ(kv.Get("missing.key"), "missing.key");

    // Constructing from a resource that does not exist leaves an empty table; only LoadResource
    // reports the failure.
    KeyVal none("Languages/xxxx");
    EXPECT_TRUE(none.IsEmpty());
    EXPECT_FALSE(none.LoadResource("Languages/xxxx"));
    EXPECT_EQ(none.Get("msgbox.okay"), "msgbox.okay");
}
