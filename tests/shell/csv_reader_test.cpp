/*
 * Checks how CSVReader cuts text into lines and records, including quotes, line breaks inside
 * fields and missing data. Most cases run through ReadAll, which calls ReadCSV until it returns
 * null; the last test reads single lines and tries a resource that does not exist.
 */
#include "shell/csv_reader.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/context.hpp"
#include "shell/scoped_game_context.hpp"

namespace {

using Records = std::vector<std::vector<std::string>>;

// Every record until the reader answers none.
Records ReadAll(const std::string& bytes) {
    CSVReader reader(bytes);
    Records out;
    while (std::vector<std::string>* fields = reader.ReadCSV()) {
        // The fields are copied, so the result does not depend on what the reader does with them
        // at the next call.
        out.push_back(*fields);
        if (out.size() > 20) break;  // a reader that never ends is a fault too
    }
    return out;
}

}  // namespace

TEST(CSVReader, Records) {
    struct Case {
        const char* name;
        std::string bytes;
        Records expected;
    };
    // A break inside quotes comes out as a single LF even when the data has CR LF, and a quoted
    // field that never closes drops its whole record, including the fields before it.
    const Case cases[] = {
        {"quoted comma", "a,\"b,c\",d", {{"a", "b,c", "d"}}},
        {"doubled quotes in a last quoted field", "x,\"say \"\"hi\"\"\"", {{"x", "say \"hi\""}}},
        {"a quoted field closed before a comma keeps its doubled quotes",
         "\"ab\"\"c\",d",
         {{"ab\"\"c", "d"}}},
        {"no trimming, no empty last field", " a , b ,", {{" a ", " b "}}},
        {"empty fields between commas", "a,,b", {{"a", "", "b"}}},
        {"backslash-n is a line break", "t,one\\ntwo", {{"t", "one\ntwo"}}},
        {"empty lines are skipped", "\n\r\n\r\na,b\n\nc\n", {{"a", "b"}, {"c"}}},
        {"a quoted field over two LF lines", "a,\"l1\nl2\",b\nc", {{"a", "l1\nl2", "b"}, {"c"}}},
        {"a quoted field over two CR LF lines",
         "a,\"l1\r\nl2\",b\r\nc\r\n",
         {{"a", "l1\nl2", "b"}, {"c"}}},
        {"an empty line inside a quoted field stays", "\"l1\n\nl3\"", {{"l1\n\nl3"}}},
        {"UTF-8 mark and text", "\xEF\xBB\xBFkey,值", {{"key", "值"}}},
        {"data ending inside quotes gives no record", "a,\"open\nstill open", {}},
        {"no data", "", {}},
    };
    for (const Case& c : cases) {
        Shell::ScopedGameContext ctx;
        EXPECT_EQ(ReadAll(c.bytes), c.expected) << c.name;
    }
}

TEST(CSVReader, ReadLine) {
    Shell::ScopedGameContext ctx;
    // CR LF, and a CR alone, each end one line, so the text holds "one", an empty line, "two" and
    // "three".
    CSVReader reader("one\r\n\r\ntwo\rthree");
    EXPECT_TRUE(reader.canRead());
    EXPECT_EQ(reader.ReadLine(false), "one");
    EXPECT_EQ(reader.ReadLine(false), "");
    EXPECT_EQ(reader.ReadLine(true), "two");
    EXPECT_EQ(reader.ReadLine(true), "three");
    EXPECT_FALSE(reader.canRead());
    EXPECT_EQ(reader.ReadLine(true), std::nullopt);

    // A missing resource gives a reader with nothing to read, so callers see the same null as at
    // the end of data.
    CSVReader missing = CSVReader::FromResource("Languages/xxxx");
    EXPECT_FALSE(missing.canRead());
    EXPECT_EQ(missing.ReadCSV(), nullptr);
}
