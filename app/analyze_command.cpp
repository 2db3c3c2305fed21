// `tandor analyze`: board lines (from simulate, autoplay or boards) read on
// standard input and written back with the double-dummy judgement of their
// play: what the declarer could make from the first lead, and the tricks
// each side's cards gave away.
#include <fmt/format.h>

#include <CLI/CLI.hpp>
#include <istream>
#include <map>
#include <nlohmann/json.hpp>
#include <ostream>
#include <string>

#include "app/analyze.hpp"
#include "app/commands.hpp"

using namespace Bridge::Base;

namespace TandorApp {

namespace {

struct LevelSums {
    long long boards = 0;
    long long ddTricks = 0;
    long long made = 0;
    long long lostMe = 0;
    long long lostOppo = 0;
};

int RunAnalyze(bool summary, CommandIO& io) {
    DdSolver solver;
    std::map<int, LevelSums> sums;
    long long errors = 0;
    long long passedOut = 0;
    std::string line;
    for (long long lineNo = 1; std::getline(io.in, line); ++lineNo) {
        if (line.empty() || line[0] == '#') {
            // Blank lines and comments (as autoplay runs are annotated) pass through.
            if (!summary) io.out << line << '\n';
            continue;
        }
        AnalyzedLine a = AnalyzeLine(solver, line);
        if (!a.error.empty()) {
            ++errors;
            if (!summary) {
                nlohmann::ordered_json e;
                e["error"] = a.error;
                e["line"] = lineNo;
                io.out << e.dump() << '\n';
            }
            continue;
        }
        if (a.passedOut) {
            ++passedOut;
        } else {
            LevelSums& s = sums[a.level];
            ++s.boards;
            s.ddTricks += a.judgement.ddTricks;
            s.made += a.judgement.made;
            s.lostMe += a.judgement.lost[0];
            s.lostOppo += a.judgement.lost[1];
        }
        if (!summary) io.out << a.line << '\n';
    }
    if (summary) {
        for (const auto& [level, s] : sums) {
            const double n = static_cast<double>(s.boards);
            io.out << fmt::format(
                "level {}: {} boards; dd_tricks {:.3f}, made {:.3f}, dd_lost_me {:.3f}, "
                "dd_lost_oppo {:.3f}\n",
                level, s.boards, s.ddTricks / n, s.made / n, s.lostMe / n, s.lostOppo / n);
        }
        io.out << fmt::format("{} passed out, {} not legal boards\n", passedOut, errors);
    }
    return 0;
}

}  // namespace

void RegisterAnalyzeCommand(CLI::App& app, CommandIO& io, GlobalOptions&) {
    auto summary = std::make_shared<bool>(false);
    auto* cmd = app.add_subcommand(
        "analyze",
        "Read board lines (simulate, autoplay or boards --json) on standard input and write each "
        "back with its double-dummy result: dd_tricks, dd_lost_me, dd_lost_oppo");
    cmd->add_flag("--summary", *summary, "Print only the mean of each figure per level");
    cmd->callback([summary, &io] { io.exitCode = RunAnalyze(*summary, io); });
}

}  // namespace TandorApp
