// `tandor score`: the scoring calculator on the command line.
//   tandor score 4H X V 10    one board, one JSON line
//   tandor score -            one board per line of standard input
#include <CLI/CLI.hpp>
#include <algorithm>
#include <cctype>
#include <charconv>
#include <istream>
#include <nlohmann/json.hpp>
#include <optional>
#include <ostream>
#include <sstream>

#include "app/commands.hpp"
#include "app/score_lines.hpp"
#include "core/board_result.hpp"
#include "core/btool.hpp"

using namespace Bridge::Base;

namespace TandorApp {

namespace {

// One board as typed. A tricks value of 0 is a legal result as well as the default, so ParseCase
// tracks separately whether the tricks were given.
struct ScoreCase {
    BID_NO contract = B_NONE;
    BID_NO extraX = B_NONE;
    bool vulnerable = false;
    int tricks = 0;
};

std::string Upper(std::string s) {
    // The lambda takes an unsigned char because toupper is undefined for negative values, which a
    // plain char can hold for non-ASCII bytes.
    std::transform(s.begin(), s.end(), s.begin(),
                   [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    return s;
}

std::optional<BID_NO> ParseContract(const std::string& word) {
    std::string w = Upper(word);
    if (w.size() < 2 || w[0] < '1' || w[0] > '7') return std::nullopt;
    static const std::pair<const char*, SUIT> strains[] = {
        {"C", S_CLUB}, {"D", S_DIAMOND}, {"H", S_HEART}, {"S", S_SPADE}, {"NT", S_NT}};
    for (const auto& [name, suit] : strains) {
        // Compares the whole rest of the word, so "4N" and "4HX" match no strain. For "3NT" the
        // level is '3' - '0' = 3 and the rest matches "NT".
        if (w.compare(1, std::string::npos, name) == 0) return BTool::BidNo(w[0] - '0', suit);
    }
    return std::nullopt;
}

std::optional<int> ParseTricks(const std::string& word) {
    int v = -1;
    auto [end, ec] = std::from_chars(word.data(), word.data() + word.size(), v);
    // The number must fill the whole word: "10x" stops early and fails, "-1" parses but is below
    // 0, and a huge number fails through ec. from_chars also takes no leading '+'.
    if (word.empty() || ec != std::errc() || end != word.data() + word.size() || v < 0 || v > 13) {
        return std::nullopt;
    }
    return v;
}

// Digits, perhaps signed: meant as the tricks, even when out of range.
bool LooksNumeric(const std::string& word) {
    // Skips one sign, and at least one digit must follow it. "14", "-1" and "+5" therefore count
    // as numeric, while a lone "-" does not. This only picks the error message, after ParseTricks
    // has refused the word.
    size_t from = (!word.empty() && (word[0] == '-' || word[0] == '+')) ? 1 : 0;
    return word.size() > from &&
           std::all_of(word.begin() + static_cast<std::ptrdiff_t>(from), word.end(),
                       [](unsigned char c) { return std::isdigit(c) != 0; });
}

// Reads CONTRACT [X|XX] [V] TRICKS; on failure answers a message naming the bad word.
std::optional<std::string> ParseCase(const std::vector<std::string>& words, ScoreCase& out) {
    if (words.empty()) return "missing CONTRACT (for example: 4H X V 10)";
    auto contract = ParseContract(words.front());
    if (!contract) {
        return "bad contract \"" + words.front() + "\": a level 1-7 followed by C, D, H, S or NT";
    }
    // Clears whatever an earlier case left in `out`. A bad contract returns before this and leaves
    // `out` untouched.
    out = ScoreCase{};
    out.contract = *contract;
    bool doublingSeen = false;
    bool tricksSeen = false;
    for (size_t i = 1; i < words.size(); ++i) {
        const std::string& word = words[i];
        std::string w = Upper(word);
        // The tricks must be the last word, while doubling and V may come in either order before
        // them: "4H V X 10" reads the same as "4H X V 10".
        if (tricksSeen) return "unexpected word \"" + word + "\" after the tricks";
        if (w == "X" || w == "XX") {
            if (doublingSeen) return "unexpected word \"" + word + "\": X or XX given twice";
            out.extraX = w == "X" ? B_DOUBLE : B_REDOUBLE;
            doublingSeen = true;
        } else if (w == "V") {
            if (out.vulnerable) return "unexpected word \"" + word + "\": V given twice";
            out.vulnerable = true;
        } else if (auto tricks = ParseTricks(word)) {
            out.tricks = *tricks;
            tricksSeen = true;
        } else if (LooksNumeric(word)) {
            return "bad TRICKS \"" + word + "\": the declarer's tricks, 0-13";
        } else {
            return "unexpected word \"" + word + "\": expected X, XX, V or the tricks 0-13";
        }
    }
    // back() is valid here because an empty list was turned away at the top.
    if (!tricksSeen) return "missing TRICKS after \"" + words.back() + "\"";
    return std::nullopt;
}

// The board as declared by ME, so V means V_PLAYER.
nlohmann::ordered_json ScoreJson(const ScoreCase& c) {
    BoardResult r(c.contract, c.extraX, ME, c.vulnerable ? V_PLAYER : V_NONE, V_NONE, c.tricks);
    BoardScore s(r);
    // ordered_json writes the keys in the order they are added, so reordering these lines changes
    // the output.
    nlohmann::ordered_json j;
    j["Score"] = s.Score;
    j["ContractPoint"] = s.ContractPoint;
    j["OverPoint"] = s.OverPoint;
    j["ParPoint"] = s.ParPoint;
    j["XPoint"] = s.XPoint;
    j["GamePoint"] = s.GamePoint;
    j["SlamPoint"] = s.SlamPoint;
    j["DownPoint"] = s.DownPoint;
    j["bidGame"] = s.bidGame;
    j["bidSlam"] = s.bidSlam;
    j["NextBoardVul"] = static_cast<int>(r.NextBoardVul);
    return j;
}

std::vector<std::string> SplitWords(const std::string& line) {
    std::istringstream in(line);
    std::vector<std::string> words;
    for (std::string w; in >> w;) words.push_back(w);
    return words;
}

// Whether the bytes are well-formed UTF-8 (no overlong forms, no surrogates,
// nothing above U+10FFFF).
bool IsUtf8(std::string_view s) {
    size_t i = 0;
    while (i < s.size()) {
        const auto b = static_cast<unsigned char>(s[i]);
        size_t len = 0;
        uint32_t cp = 0;
        if (b < 0x80) {
            ++i;
            continue;
        } else if (b >= 0xC2 && b <= 0xDF) {
            len = 2;
            cp = b & 0x1Fu;
        } else if (b >= 0xE0 && b <= 0xEF) {
            len = 3;
            cp = b & 0x0Fu;
        } else if (b >= 0xF0 && b <= 0xF4) {
            len = 4;
            cp = b & 0x07u;
        } else {
            return false;
        }
        // A sequence cut off by the end of the text is refused before its missing bytes are read.
        if (i + len > s.size()) return false;
        for (size_t k = 1; k < len; ++k) {
            const auto c = static_cast<unsigned char>(s[i + k]);
            if ((c & 0xC0u) != 0x80u) return false;
            // Each continuation byte adds six bits: E2 82 AC starts with 0x2, becomes 0x82, then
            // 0x20AC.
            cp = (cp << 6) | (c & 0x3Fu);
        }
        // The lead byte alone cannot rule these out: E0 80 80 decodes to 0 (overlong), ED A0 80 to
        // the surrogate D800, and F4 90 80 80 to 0x110000. Two-byte forms need no check, since a
        // lead of C2 already gives at least 0x80.
        if ((len == 3 && (cp < 0x800 || (cp >= 0xD800 && cp <= 0xDFFF))) ||
            (len == 4 && (cp < 0x10000 || cp > 0x10FFFF)))
            return false;
        i += len;
    }
    return true;
}

// Indent -1 keeps the object on one line, and non-ASCII text is written as it is. Words from the
// command line do not pass IsUtf8, so invalid bytes are replaced here instead of raising an
// exception.
std::string Dump(const nlohmann::ordered_json& j) {
    // Words are echoed in messages; never let a stray byte throw.
    return j.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
}

}  // namespace

// Lines are read a byte at a time from the stream's buffer, so a line never
// costs more than the limit however long it is, and an answer comes as soon
// as its line is complete.
std::optional<ScoreLine> ScoreLineReader::Next() {
    std::streambuf* sb = in_.rdbuf();
    if (sb == nullptr || done_) return std::nullopt;
    ScoreLine line;
    bool any = false;
    for (;;) {
        const int c = sb->sbumpc();
        // Compared as an int before the cast to char, so that a 0xFF byte is not taken for the end
        // of the input.
        if (c == std::char_traits<char>::eof()) {
            done_ = true;
            // A last line without a line end is still answered, but the end right after a line end
            // does not make one more empty line.
            if (!any) return std::nullopt;
            return line;
        }
        const char ch = static_cast<char>(c);
        // A line ending in CR is returned at once, without waiting to see whether an LF follows.
        // The flag is kept between calls: for "4H 10\r\n" the first call returns at the CR and the
        // next one drops the LF.
        if (afterCR_) {
            afterCR_ = false;
            if (ch == '\n') continue;  // the LF of a CR LF
        }
        if (ch == '\n' || ch == '\r') {
            afterCR_ = ch == '\r';
            return line;
        }
        any = true;
        // Bytes beyond the limit are read and dropped, so the next call starts on a fresh line. A
        // line of exactly kMaxScoreLine bytes is still accepted.
        if (line.text.size() < kMaxScoreLine)
            line.text.push_back(ch);
        else
            line.tooLong = true;
    }
}

// One answer per non-blank line; a bad line answers an error object and the
// rest go on.
void ScoreLines(std::istream& in, std::ostream& out) {
    ScoreLineReader reader(in);
    while (auto line = reader.Next()) {
        std::string answer;
        // Tested before the UTF-8 check, because the cut may fall inside a character and would
        // then give the wrong message.
        if (line->tooLong) {
            answer =
                Dump({{"error", "line longer than " + std::to_string(kMaxScoreLine) + " bytes"}});
        } else if (!IsUtf8(line->text)) {
            answer = Dump({{"error", "line is not UTF-8 text"}});
        } else {
            auto words = SplitWords(line->text);
            if (words.empty()) continue;
            ScoreCase c;
            if (auto error = ParseCase(words, c))
                answer = Dump({{"error", *error}});
            else
                answer = Dump(ScoreJson(c));
        }
        out << answer << "\n";
        // Flushed after each answer, so a program that writes one board and waits for its result
        // gets it without closing the input.
        out.flush();
    }
    out.flush();
}

void RegisterScoreCommand(CLI::App& app, CommandIO& io, GlobalOptions& /*opts*/) {
    auto* cmd = app.add_subcommand("score", "Score one board, as the scoring calculator does");
    // Shared with the callback, which runs after this function has returned.
    auto words = std::make_shared<std::vector<std::string>>();
    cmd->add_option("board", *words,
                    "CONTRACT [X|XX] [V] TRICKS: level 1-7 and C, D, H, S or NT; X doubled, XX "
                    "redoubled; V vulnerable; the declarer's tricks 0-13. Or - to read one "
                    "board per line from standard input");
    cmd->footer(
        "Examples:\n"
        "  tandor score 4H 10        4 hearts made: {\"Score\":420,...}\n"
        "  tandor score 3nt x v 7    3NT doubled, vulnerable, two down\n"
        "  printf '1NT 7\\n6S V 12\\n' | tandor score -\n"
        "Prints one JSON object per board on one line.");
    cmd->callback([&io, words] {
        if (words->size() == 1 && words->front() == "-") {
            // Bad lines show up only as error objects in the output; the exit code is left as it
            // was.
            ScoreLines(io.in, io.out);
            return;
        }
        if (!words->empty() && words->front() == "-") {
            // The second word exists: a lone "-" has already returned above, so at least two words
            // are left here.
            io.err << "tandor score: unexpected word \"" << (*words)[1]
                   << "\": with - the boards come from standard input\n";
            io.exitCode = 2;
            return;
        }
        ScoreCase c;
        // No words at all also end up here, and ParseCase answers that the contract is missing.
        if (auto error = ParseCase(*words, c)) {
            io.err << "tandor score: " << *error << "\n";
            io.exitCode = 2;
            return;
        }
        io.out << Dump(ScoreJson(c)) << "\n";
    });
}

}  // namespace TandorApp
