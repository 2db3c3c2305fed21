// `tandor boards`: the finished boards each level keeps in the player's
// store, as readable lines or as the JSON lines of `tandor simulate`, so they
// can be kept, shared or fed to `tandor analyze`.
#include <CLI/CLI.hpp>
#include <optional>
#include <ostream>

#include "app/analyze.hpp"
#include "app/board_report.hpp"
#include "app/commands.hpp"
#include "app/game_app.hpp"
#include "platform/context.hpp"
#include "records/board_archive.hpp"
#include "shell/scoped_game_context.hpp"

using namespace Bridge::Base;

namespace TandorApp {

// Gives an archived board the shape BoardReport prints. Each one is marked as played, so Add goes
// on to format its contract and declarer, and both must be set in the archive.
BoardRecord ToBoardRecord(const BoardArchive::Board& a) {
    BoardRecord b;
    b.round = a.round;
    b.board = a.board;
    b.level = a.level;
    b.dealer = a.data.dealer;
    b.vul = a.vul;
    b.passedOut = false;
    b.deck = a.data.deck;
    b.bids = a.data.bids;
    b.history = a.data.history;
    b.cardby = a.data.cardby;
    b.contract = a.data.contract;
    b.extra = a.data.extra;
    b.declarer = a.data.declarer;
    b.tricks = a.data.tricks;
    b.score = a.score;
    b.nextVul = a.nextVul;
    return b;
}

namespace {

int RunBoards(std::optional<int> level, bool json, CommandIO& io, const GlobalOptions& opts) {
    Shell::ScopedGameContext ctx;
    if (opts.verbose) {
        ctx->SetLogSink([&io](std::string_view line) { io.err << line << '\n'; });
    } else {
        ctx->SetLogSink(nullptr);
    }
    // The store goes into the context before the loop, because BoardArchive::Read is given only a
    // level and no store.
    ctx->SetPrefs(OpenPlayerStore(opts));
    for (int l = 0; l < 3; ++l) {
        if (level && *level != l) continue;
        const auto boards = BoardArchive::Read(l);
        if (!json) io.out << "Level " << l << ": " << boards.size() << " boards kept\n";
        // A new report for each level. The result of Add can be ignored here: no record is marked
        // passed out, so its pass counter stays at 0 and it answers true.
        BoardReport report(io.out, json);
        for (const auto& b : boards) report.Add(ToBoardRecord(b));
    }
    return 0;
}

}  // namespace

void RegisterBoardsCommand(CLI::App& app, CommandIO& io, GlobalOptions& opts) {
    // The callback runs during parsing, after this function has returned, so the option values
    // live in shared pointers that it captures by value. io and opts are captured by reference and
    // must outlive the parser.
    auto level = std::make_shared<int>(0);
    auto json = std::make_shared<bool>(false);
    auto* cmd =
        app.add_subcommand("boards", "The last finished boards each level keeps, oldest first");
    auto* levelOpt =
        cmd->add_option("--level", *level, "Only this level: 0, 1 or 2")->check(CLI::Range(0, 2));
    cmd->add_flag("--json", *json,
                  "One JSON object per board on one line, as simulate writes them");
    cmd->callback([level, json, levelOpt, &io, &opts] {
        std::optional<int> only;
        // The default of *level is 0, which is also a valid level; only the option's count tells
        // `--level 0` from no option, which means all three levels.
        if (levelOpt->count() > 0) only = *level;
        io.exitCode = RunBoards(only, *json, io, opts);
    });
}

}  // namespace TandorApp
