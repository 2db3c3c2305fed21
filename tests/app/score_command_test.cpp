/*
 * Runs the command line in-process on string streams and checks the scoring command: its JSON
 * answers, exit codes and error texts. RunTandor hands a list of words, and for "score -" an input
 * text, to TandorApp::Run and returns both outputs with the code. A bad board is treated in two
 * ways: given as words it ends the run with code 2 and a message on standard error, while read
 * from the input it becomes a JSON object with an "error" key and the run still ends with 0. The
 * test of overlong lines bypasses the command and drives ScoreLineReader directly.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <sstream>

#include "app/commands.hpp"
#include "app/score_lines.hpp"

namespace {

struct Result {
    int code;
    std::string out;
    std::string err;
};

// With no input given, a command that reads meets the end of its stream at once instead of waiting
// on a terminal.
Result RunTandor(const std::vector<std::string>& args, const std::string& input = "") {
    std::istringstream in(input);
    std::ostringstream out, err;
    TandorApp::CommandIO io{in, out, err};
    int code = TandorApp::Run(args, io);
    return {code, out.str(), err.str()};
}

// Empty lines count and a last line needs no newline, so a check for one line also catches a stray
// blank one.
std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

}  // namespace

TEST(ScoreCommand, ScoresOneBoard) {
    struct Case {
        std::vector<std::string> args;
        int score;
        // 1 where the board makes a game or was already vulnerable, even when set (6S V X 0); 0
        // after a part score or a defeat when not vulnerable.
        int next;
    };
    // 1NT XX 7 is 40 * 4 = 160, enough for game, so 160 + 300 + 100 for the redouble = 560. 4S x 6
    // is four down: 100 + 200 + 200 + 300 = 800 lost.
    const Case cases[] = {
        {{"score", "4H", "X", "V", "10"}, 790, 1},
        {{"score", "3nt", "9"}, 400, 1},
        {{"score", "1NT", "XX", "7"}, 560, 1},
        {{"score", "2c", "x", "8"}, 180, 0},
        {{"score", "3C", "12"}, 170, 0},
        {{"score", "4S", "x", "6"}, -800, 0},
        {{"score", "7nt", "v", "13"}, 2220, 1},
        {{"score", "6S", "V", "X", "0"}, -3500, 1},  // X and V in either order
    };
    for (const Case& c : cases) {
        Result r = RunTandor(c.args);
        SCOPED_TRACE(r.out + r.err);
        ASSERT_EQ(r.code, 0);
        EXPECT_EQ(r.err, "");
        ASSERT_EQ(Lines(r.out).size(), 1u);
        auto j = nlohmann::json::parse(r.out);
        EXPECT_EQ(j["Score"], c.score);
        EXPECT_EQ(j["NextBoardVul"], c.next);
    }

    Result r = RunTandor({"score", "4H", "X", "V", "10"});
    // The exact text pins the order of the keys and the final newline, which parsing would lose.
    EXPECT_EQ(r.out,
              "{\"Score\":790,\"ContractPoint\":240,\"OverPoint\":0,\"ParPoint\":0,\"XPoint\":50,"
              "\"GamePoint\":500,\"SlamPoint\":0,\"DownPoint\":0,\"bidGame\":true,"
              "\"bidSlam\":false,\"NextBoardVul\":1}\n");
}

TEST(ScoreCommand, ReadsOneBoardPerLine) {
    // Six lines give five answers, as the blank one gets none. "6S V" fails for want of tricks,
    // and the lines after a bad one are still scored.
    Result r = RunTandor({"score", "-"}, "4H 10\n\n  4Z 10 \n1NT 7\r\n6S V\n2c 8");
    ASSERT_EQ(r.code, 0);
    EXPECT_EQ(r.err, "");
    auto lines = Lines(r.out);
    ASSERT_EQ(lines.size(), 5u) << r.out;
    EXPECT_EQ(nlohmann::json::parse(lines[0])["Score"], 420);
    auto bad = nlohmann::json::parse(lines[1]);
    ASSERT_TRUE(bad.contains("error"));
    EXPECT_NE(bad["error"].get<std::string>().find("\"4Z\""), std::string::npos);
    EXPECT_EQ(nlohmann::json::parse(lines[2])["Score"], 90);
    EXPECT_TRUE(nlohmann::json::parse(lines[3]).contains("error"));
    EXPECT_EQ(nlohmann::json::parse(lines[4])["Score"], 90);
}

// Every line is answered, whatever its bytes: a word that is not UTF-8, a
// line far over the limit, and the three line endings.
TEST(ScoreCommand, EveryLineIsAnsweredWhateverItsBytes) {
    const std::string longLine(5000, 'x');
    // The "\r\r\n" ends the long line and then an empty one, so eight lines give seven answers.
    Result r = RunTandor({"score", "-"}, "4H 10\r\xff\xfe 10\n1NT 7\r\n" + longLine +
                                             "\r\r\n3NT \xc3\x28 9\n\xe2\x82\xac\n6S V 12");
    ASSERT_EQ(r.code, 0);
    EXPECT_EQ(r.err, "");
    auto lines = Lines(r.out);
    ASSERT_EQ(lines.size(), 7u) << r.out;
    auto error = [&](size_t i) {
        auto j = nlohmann::json::parse(lines[i]);
        return j.contains("error") ? j["error"].get<std::string>() : std::string();
    };
    EXPECT_EQ(nlohmann::json::parse(lines[0])["Score"], 420);
    EXPECT_NE(error(1).find("UTF-8"), std::string::npos);
    EXPECT_EQ(nlohmann::json::parse(lines[2])["Score"], 90);
    EXPECT_NE(error(3).find("4096"), std::string::npos);
    EXPECT_LT(lines[3].size(), 100u);  // not echoed
    // The byte c3 opens a two-byte sequence that 28 cannot continue.
    EXPECT_NE(error(4).find("UTF-8"), std::string::npos);
    EXPECT_NE(error(5).find("bad contract"), std::string::npos);  // the euro sign is text
    EXPECT_EQ(nlohmann::json::parse(lines[6])["Score"], 1430);
}

// A stream that yields one endless line of n bytes without holding it.
class EndlessLine : public std::streambuf {
  public:
    explicit EndlessLine(size_t n) : left_(n) {}

  protected:
    // Called when the buffer is used up; each call overwrites it with the next piece, so memory
    // stays at 64 KiB whatever the length.
    int_type underflow() override {
        if (left_ == 0) return traits_type::eof();
        const size_t n = std::min(left_, sizeof buf_);
        std::fill(buf_, buf_ + n, '7');
        left_ -= n;
        setg(buf_, buf_, buf_ + n);
        return traits_type::to_int_type(buf_[0]);
    }

  private:
    size_t left_;
    char buf_[1 << 16];
};

TEST(ScoreCommand, AnOverlongLineIsReadInBoundedPieces) {
    // 32 MiB, which is 512 refills of the buffer.
    EndlessLine source(size_t{32} << 20);
    std::istream in(&source);
    TandorApp::ScoreLineReader reader(in);
    auto line = reader.Next();
    ASSERT_TRUE(line);
    EXPECT_TRUE(line->tooLong);
    EXPECT_EQ(line->text.size(), TandorApp::kMaxScoreLine);
    // The size alone would also fit a line gathered whole and then cut; the capacity shows that
    // the string did not grow that far.
    EXPECT_LE(line->text.capacity(), 2 * TandorApp::kMaxScoreLine);
    // The rest of the long line is dropped, not returned as a line of its own.
    EXPECT_FALSE(reader.Next());
}

TEST(ScoreCommand, BadWordsExitTwoAndAreNamed) {
    struct Case {
        std::vector<std::string> args;
        // What the message must contain: the offending word, or the name of the operand that is
        // absent.
        const char* named;
    };
    const Case cases[] = {
        {{"score", "4Z", "10"}, "\"4Z\""},
        {{"score", "8H", "10"}, "\"8H\""},
        {{"score", "0NT", "10"}, "\"0NT\""},
        {{"score", "4HX", "10"}, "\"4HX\""},
        {{"score", "4H", "14"}, "\"14\""},
        {{"score", "4H", "-1"}, "\"-1\""},
        {{"score", "4H", "ten"}, "\"ten\""},
        {{"score", "4H", "foo", "10"}, "\"foo\""},
        {{"score", "4H", "X", "XX", "10"}, "\"XX\""},
        {{"score", "4H", "V", "V", "10"}, "\"V\""},
        {{"score", "4H", "10", "extra"}, "\"extra\""},
        {{"score", "4H", "X"}, "TRICKS"},
        {{"score", "4H"}, "TRICKS"},
        {{"score"}, "CONTRACT"},
        {{"score", "-", "4H"}, "\"4H\""},
        {{"score", "4H", "10", "--json"}, "--json"},
    };
    for (const Case& c : cases) {
        Result r = RunTandor(c.args);
        SCOPED_TRACE(r.err);
        EXPECT_EQ(r.code, 2);
        EXPECT_EQ(r.out, "");
        EXPECT_EQ(Lines(r.err).size(), 1u);
        EXPECT_NE(r.err.find(c.named), std::string::npos);
    }
}

TEST(CommandLine, HelpAndVersion) {
    Result version = RunTandor({"--version"});
    EXPECT_EQ(version.code, 0);
    EXPECT_EQ(version.out, std::string("tandor ") + TANDOR_VERSION + "\n");

    Result help = RunTandor({"--help"});
    EXPECT_EQ(help.code, 0);
    EXPECT_NE(help.out.find("Usage: tandor"), std::string::npos);
    EXPECT_NE(help.out.find("score"), std::string::npos);
    EXPECT_NE(help.out.find("play"), std::string::npos);

    Result scoreHelp = RunTandor({"score", "--help"});
    EXPECT_EQ(scoreHelp.code, 0);
    EXPECT_NE(scoreHelp.out.find("CONTRACT [X|XX] [V] TRICKS"), std::string::npos);

    Result unknown = RunTandor({"no-such-command"});
    EXPECT_EQ(unknown.code, 2);
    EXPECT_NE(unknown.err.find("no-such-command"), std::string::npos);
}
