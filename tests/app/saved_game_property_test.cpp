// Whatever saved line the game accepts, the board goes on to its end: real
// saved lines, and the same lines with tokens dropped, doubled or swapped and
// cards dropped from a hand or the stock, each continued by autoplay (whose
// own bound, an hour of play per board, fails a board that stalls).
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "app/commands.hpp"
#include "core/tandor_game.hpp"
#include "core/text_fields.hpp"
#include "platform/context.hpp"
#include "platform/prefs.hpp"
#include "shell/scoped_game_context.hpp"
#include "shell/tand_io.hpp"
#include "shell/tandor.hpp"

namespace fs = std::filesystem;
using namespace Bridge::Base;

namespace {

struct Saved {
    int level;
    std::string line;
};

std::vector<Saved> RecordedLines() {
    std::ifstream in(fs::path(TANDOR_SOURCE_DIR) / "tests" / "golden" / "saved_lines.txt");
    std::vector<Saved> out;
    int level = 0;
    for (std::string line; std::getline(in, line);) {
        if (line.rfind("# level ", 0) == 0)
            level = line[8] - '0';
        else if (!line.empty() && line[0] != '#')
            out.push_back({level, line});
    }
    return out;
}

std::string Join(const std::vector<std::string>& t) {
    std::string s;
    for (size_t i = 0; i < t.size(); ++i) s += (i ? " " : "") + t[i];
    return s;
}

// The indexes of the four compact card lists (stock, hands, played cards)
// of a well-formed line; empty when the line is not one.
std::vector<size_t> CardListTokens(const std::vector<std::string>& t) {
    auto num = [&](size_t i) { return i < t.size() ? ParseDecimal(t[i]).value_or(-1) : -1; };
    size_t i = 3;
    const int results = num(i);
    if (results < 0) return {};
    i += 1 + static_cast<size_t>(results) + 15;
    for (int list = 0; list < 4; ++list) {
        const int k = num(i);
        if (k < 0) return {};
        i += 1 + static_cast<size_t>(k);
    }
    std::vector<size_t> at;
    for (int list = 0; list < 4; ++list) {
        const int k = num(i);
        if (k < 0) return {};
        if (k > 0) at.push_back(i + 1);
        i += k > 0 ? 2 : 1;
    }
    return at;
}

// Mutations of one line: each token dropped, doubled and swapped with the
// next, and each card list one card short (its count following).
std::vector<std::string> Mutations(const std::string& line) {
    const auto t = SplitFields(line, ' ');
    std::vector<std::string> out;
    for (size_t i = 1; i < t.size(); ++i) {
        auto dropped = t, doubled = t;
        dropped.erase(dropped.begin() + static_cast<std::ptrdiff_t>(i));
        doubled.insert(doubled.begin() + static_cast<std::ptrdiff_t>(i), t[i]);
        out.push_back(Join(dropped));
        out.push_back(Join(doubled));
        if (i + 1 < t.size() && t[i] != t[i + 1]) {
            auto swapped = t;
            std::swap(swapped[i], swapped[i + 1]);
            out.push_back(Join(swapped));
        }
    }
    for (size_t at : CardListTokens(t)) {
        for (size_t card = 0; card + 2 <= t[at].size(); card += 2) {
            auto shorter = t;
            shorter[at].erase(card, 2);
            shorter[at - 1] = std::to_string(shorter[at].size() / 2);
            if (shorter[at].empty())
                shorter.erase(shorter.begin() + static_cast<std::ptrdiff_t>(at));
            out.push_back(Join(shorter));
        }
    }
    return out;
}

bool Accepted(int level, const std::string& line) {
    Shell::ScopedGameContext ctx;
    ctx->SetLogSink(nullptr);
    const std::string tag = std::to_string(level);
    ctx->prefs().SetString("playstate." + tag, line);
    TandorGame g;
    // Between boards a line is continued only with a round under way.
    g.ResultHistory.resize(1);
    return Tandor::SessionIO(level).LoadState(g);
}

// Continues the line with autoplay on a store of its own; its output.
std::string PlayOn(int level, const std::string& line, int& code) {
    static int counter = 0;
    const fs::path dir =
        fs::temp_directory_path() /
        ("tandor-property-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
    fs::remove_all(dir);
    {
        auto store = Platform::OpenSqlitePrefs(dir.string());
        store->SetString("playstate." + std::to_string(level), line);
        store->Save();
    }
    std::istringstream in;
    std::ostringstream out, err;
    TandorApp::CommandIO io{in, out, err};
    code = TandorApp::Run(
        {"--data-dir", dir.string(), "autoplay", "--boards", "1", "--level", std::to_string(level)},
        io);
    fs::remove_all(dir);
    return out.str() + err.str();
}

TEST(SavedGameProperty, EveryAcceptedLineIsPlayedToTheEndOfItsBoard) {
    const auto recorded = RecordedLines();
    ASSERT_GT(recorded.size(), 300u);
    // A spread of positions: auction, every stage of the exchange, the play.
    std::vector<Saved> sample;
    for (size_t i = 0; i < recorded.size(); i += 23) sample.push_back(recorded[i]);

    size_t tried = 0, accepted = 0;
    for (const Saved& s : sample) {
        std::vector<std::string> lines = Mutations(s.line);
        lines.insert(lines.begin(), s.line);
        for (const std::string& line : lines) {
            ++tried;
            if (!Accepted(s.level, line)) continue;
            ++accepted;
            int code = -1;
            const std::string out = PlayOn(s.level, line, code);
            EXPECT_EQ(code, 0) << line << "\n" << out;
        }
    }
    // The originals at least; a mutation accepted is one the rules reach too.
    EXPECT_GE(accepted, sample.size());
    RecordProperty("tried", static_cast<int>(tried));
    RecordProperty("accepted", static_cast<int>(accepted));
}

}  // namespace
