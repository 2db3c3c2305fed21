/*
 * Checks the language tables against each other, against their own line format and against the
 * keys the game's code uses. The first test loads every table through KeyVal and takes English as
 * the reference for keys and placeholders. The second goes through the raw text instead, because
 * KeyVal drops malformed lines without a word. The third searches the source tree for key literals
 * and looks each one up in the English table, which is enough because the first test holds the
 * other tables to the same keys.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <regex>
#include <set>
#include <string>

#include "platform/context.hpp"
#include "platform/resources.hpp"
#include "shell/key_val.hpp"
#include "shell/scoped_game_context.hpp"

namespace {

const char* const kCodes[] = {"enus", "zhtw", "zhcn"};

// Keys the code asks for by name.
const char* const kCodeKeys[] = {
    "msgbox.okay",
    "msgbox.cancel",
    "msgbox.hidenexttime",
    "comm.level0",
    "comm.level1",
    "comm.level2",
    "score.summary",
    "score.boardN",
    "setup.on",
    "setup.off",
    "setup.resetrecordconfirm",
    "setup.resetdone",
    "help.scorelink",
    "main.rewardad",
    "main.declarer",
    "main.defender",
    "tip.bid",
    "tip.exchange",
    "tip.play1",
    "tip.play2",
    "main.statexchange",
    "main.statplay",
    "main.roundboard",
    "main.contractpoint",
    "main.penalty",
    "main.overtrick",
    "main.doublebonus",
    "main.partialbonus",
    "main.gamebonus",
    "main.slambonus",
    "main.total",
    "main.makegame",
    "main.makeslam",
};

std::set<std::string> Keys(const KeyVal& kv) {
    std::set<std::string> keys;
    for (const auto& [k, v] : kv.dict) keys.insert(k);
    return keys;
}

// Records which placeholders occur, not how often or in what order, so a translation may rearrange
// them: "#1 of #2" and "#2: #1" both give {"#1", "#2"}.
std::set<std::string> Placeholders(const std::string& text) {
    std::set<std::string> found;
    for (const char* p : {"#1", "#2", "$1"}) {
        if (text.find(p) != std::string::npos) found.insert(p);
    }
    return found;
}

// Binary mode keeps the bytes as they are on disk, with no line-ending conversion.
std::string ReadFile(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

}  // namespace

TEST(LanguageTables, LoadWholeAndHoldTheSameKeys) {
    Shell::ScopedGameContext ctx;
    ctx->captureLog = true;
    KeyVal english;
    ASSERT_TRUE(english.LoadResource("Languages/enus"));
    const std::set<std::string> keys = Keys(english);
    for (const char* code : kCodes) {
        SCOPED_TRACE(code);
        KeyVal table;
        ASSERT_TRUE(table.LoadResource(std::string("Languages/") + code));
        // Comparing whole sets catches extra keys as well as absent ones. The check against
        // kCodeKeys is still needed, since a key lost from all the tables alike would leave the
        // sets equal.
        EXPECT_EQ(Keys(table), keys);
        for (const char* key : kCodeKeys) EXPECT_TRUE(table.ExistKey(key)) << key;
        for (const auto& [key, value] : table.dict) {
            EXPECT_FALSE(value.empty()) << key;
            // A translation must keep every placeholder the game fills in.
            EXPECT_EQ(Placeholders(value), Placeholders(english.Get(key))) << key;
        }
        EXPECT_EQ(table.Get("help.scorelink").rfind("https://", 0), 0u);
    }
    // Loading the tables must not have logged anything either.
    EXPECT_TRUE(ctx->captured.empty());
}

// Every line is a comment, blank, or a pair: a line the reader would skip
// silently is a typo.
TEST(LanguageTables, EveryLineIsAPairACommentOrBlank) {
    for (const char* code : kCodes) {
        const std::optional<std::string> bytes =
            Platform::ReadTextAsset(std::string("Languages/") + code);
        ASSERT_TRUE(bytes) << code;
        size_t pos = 0;
        int lineNo = 0;
        // The last line may lack a newline, so the loop also runs with pos equal to the size. For
        // "a=1\n" the passes start at 0 and 4, the second sees an empty line, and pos then becomes
        // 5 and ends the loop.
        while (pos <= bytes->size()) {
            size_t end = bytes->find('\n', pos);
            if (end == std::string::npos) end = bytes->size();
            const std::string line = bytes->substr(pos, end - pos);
            ++lineNo;
            pos = end + 1;
            if (line.empty() || line[0] == '#') continue;
            // Lines are cut at "\n" alone, so a CR LF ending would leave its "\r" here and fail.
            EXPECT_EQ(line.find('\r'), std::string::npos) << code << ":" << lineNo;
            const size_t eq = line.find('=');
            EXPECT_TRUE(eq != std::string::npos && eq > 0 && line.size() >= 3)
                << code << ":" << lineNo << ": " << line;
        }
    }
}

// Every key written as a literal in the game's sources is in the tables (a
// literal followed by "+" is the stem of a key built at run time).
TEST(LanguageTables, HoldEveryKeyTheSourcesName) {
    Shell::ScopedGameContext ctx;
    KeyVal english("Languages/enus");
    // The raw string needs the "re" delimiter because the pattern itself contains a parenthesis
    // next to a quote. Group 1 is the key without its quotes. The closing quote must match before
    // the lookahead is tried, so a stem such as "comm.level" followed by + is passed over whole,
    // not matched in a shortened form.
    const std::regex keyLiteral(
        R"re("((?:msgbox|comm|score|setup|help|main|tip|start|about)\.[A-Za-z][A-Za-z0-9_]*)"(?!\s*\+))re");
    const std::filesystem::path root(TANDOR_SOURCE_DIR);
    int scanned = 0;
    for (const char* dir : {"pages", "shell", "ads"}) {
        // Iterating over a directory that does not exist would throw, so such a directory is
        // passed over.
        if (!std::filesystem::is_directory(root / dir)) continue;
        for (const auto& entry : std::filesystem::recursive_directory_iterator(root / dir)) {
            const auto ext = entry.path().extension();
            if (ext != ".cpp" && ext != ".hpp") continue;
            const std::string text = ReadFile(entry.path());
            ++scanned;
            for (std::sregex_iterator it(text.begin(), text.end(), keyLiteral), e; it != e; ++it) {
                EXPECT_TRUE(english.ExistKey((*it)[1])) << (*it)[1] << " in " << entry.path();
            }
        }
    }
    // With a wrong root nothing would be scanned and the test would pass without checking a single
    // key.
    EXPECT_GT(scanned, 0);
}
