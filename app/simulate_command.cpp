// `tandor simulate`: boards played without a screen against the opponent,
// with the built-in player in seat ME, on a memory store of their own (the
// player's saved games and statistics are never touched).
#include <CLI/CLI.hpp>
#include <chrono>
#include <nlohmann/json.hpp>
#include <optional>
#include <ostream>
#include <random>

#include "ai/builtin_player.hpp"
#include "app/board_driver.hpp"
#include "app/commands.hpp"
#include "core/btool.hpp"
#include "core/selection.hpp"
#include "platform/context.hpp"
#include "shell/config.hpp"

using namespace Bridge::Base;

namespace TandorApp {

namespace {

struct SimulateOptions {
    int boards = 4;
    int level = 0;
    std::optional<int32_t> seed;
    bool json = false;
};

// The built-in player's seed from the deal seed: a fixed odd multiplier
// keeps its draws out of step with the deals of seeds S and S + 1.
int32_t PlayerSeed(int32_t dealSeed) {
    return static_cast<int32_t>(static_cast<uint32_t>(dealSeed) * 2654435761u + 12345u);
}

std::string ContractText(const BoardRecord& b) {
    static const char* const kStrain[] = {"C", "D", "H", "S", "NT"};
    std::string text =
        std::to_string(BTool::BidLine(b.contract)) + kStrain[BTool::BidSuit(b.contract)];
    if (b.extra == B_DOUBLE) text += "X";
    if (b.extra == B_REDOUBLE) text += "XX";
    return text;
}

nlohmann::ordered_json ToJson(const BoardRecord& b) {
    nlohmann::ordered_json j;
    j["round"] = b.round;
    j["board"] = b.board;
    j["level"] = b.level;
    j["dealer"] = static_cast<int>(b.dealer);
    j["vul"] = static_cast<int>(b.vul);
    j["passed_out"] = b.passedOut;
    j["deck"] = b.deck;
    j["bids"] = b.bids;
    j["history"] = b.history;
    j["cardby"] = b.cardby;
    j["contract"] = static_cast<int>(b.contract);
    j["extra"] = static_cast<int>(b.extra);
    j["declarer"] = static_cast<int>(b.declarer);
    j["tricks"] = b.tricks;
    j["score"] = b.score;
    j["next_vul"] = static_cast<int>(b.nextVul);
    return j;
}

int RunSimulation(const SimulateOptions& so, CommandIO& io, const GlobalOptions& opts) {
    Platform::ScopedContext ctx;
    if (opts.verbose) {
        ctx->SetLogSink([&io](std::string_view line) { io.err << line << '\n'; });
    } else {
        ctx->SetLogSink(nullptr);
    }
    DebugSwitch() = opts.verbose;

    int32_t playerSeed;
    if (so.seed) {
        Config::SetDealType(1);
        Config::SetManualSeed(*so.seed);
        playerSeed = PlayerSeed(*so.seed);
    } else {
        Config::SetDealType(0);
        std::random_device rd;
        playerSeed = static_cast<int32_t>(rd());
    }
    BuiltinPlayer player(playerSeed);
    BoardDriver driver(so.level, player);
    driver.StartSession();

    int played = 0;
    int passedOut = 0;
    int passedInRow = 0;
    long long totalMe = 0;
    long long totalOppo = 0;
    const auto t0 = std::chrono::steady_clock::now();
    BoardRecord b;
    while (played < so.boards) {
        if (!driver.PlayDeal(b)) {
            io.err << "tandor simulate: " << driver.error() << "\n";
            return 1;
        }
        if (b.passedOut) {
            ++passedOut;
            if (++passedInRow > 1000) {
                io.err << "tandor simulate: more than 1000 boards in a row were passed out\n";
                return 1;
            }
        } else {
            ++played;
            passedInRow = 0;
            // A made contract scores for the declarer's side, a failed one
            // for the defenders.
            const bool meDeclares = b.declarer == ME;
            const int forDeclarer = b.score > 0 ? b.score : 0;
            const int forDefender = b.score < 0 ? -b.score : 0;
            totalMe += meDeclares ? forDeclarer : forDefender;
            totalOppo += meDeclares ? forDefender : forDeclarer;
        }

        if (so.json) {
            io.out << ToJson(b).dump() << '\n';
            continue;
        }
        io.out << "Round " << b.round << " board " << b.board << ": dealer " << Name(b.dealer)
               << ", " << Name(b.vul) << ", ";
        if (b.passedOut) {
            io.out << "passed out\n";
            continue;
        }
        const bool meDeclares = b.declarer == ME;
        const int forDeclarer = b.score > 0 ? b.score : 0;
        const int forDefender = b.score < 0 ? -b.score : 0;
        io.out << ContractText(b) << " by " << Name(b.declarer) << ", " << b.tricks
               << " tricks; ME " << (meDeclares ? forDeclarer : forDefender) << ", OPPO "
               << (meDeclares ? forDefender : forDeclarer) << "\n";
    }
    const double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    if (!so.json) {
        const double rate = seconds > 0 ? played / seconds : 0.0;
        io.out << played << " boards (" << passedOut << " passed out) at level " << so.level
               << ": ME " << totalMe << ", OPPO " << totalOppo << "; "
               << static_cast<long long>(rate) << " boards/s\n";
    }
    return 0;
}

}  // namespace

void RegisterSimulateCommand(CLI::App& app, CommandIO& io, GlobalOptions& opts) {
    auto so = std::make_shared<SimulateOptions>();
    auto seed = std::make_shared<int64_t>(0);
    auto* cmd = app.add_subcommand("simulate",
                                   "Play boards without a screen: the built-in player against the "
                                   "opponent, on a store of their own");
    cmd->add_option("--boards", so->boards,
                    "Boards to play to the end (passed-out boards come on top)")
        ->check(CLI::Range(1, 100000000));
    cmd->add_option("--level", so->level, "The opponent's level: 0 beginner, 1 advanced, 2 expert")
        ->check(CLI::Range(0, 2));
    auto* seedOpt = cmd->add_option("--seed", *seed,
                                    "Deal from this manual seed (counts up per deal): reproducible")
                        ->check(CLI::Range(int64_t{0}, int64_t{2147483646}));
    cmd->add_flag("--json", so->json, "One JSON object per board on one line");
    cmd->callback([so, seed, seedOpt, &io, &opts] {
        so->seed.reset();
        if (seedOpt->count() > 0) so->seed = static_cast<int32_t>(*seed);
        io.exitCode = RunSimulation(*so, io, opts);
    });
}

}  // namespace TandorApp
