// Recorded outputs that pin whole boards: the simulated boards at each level,
// an autoplay run on one data directory across a restart, and the saved-game
// line after every step of a few boards. A change of behaviour shows here
// first. TANDOR_UPDATE_GOLDEN=1 rewrites the files (only when a change of
// behaviour is meant).
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "app/board_driver.hpp"
#include "app/board_report.hpp"
#include "app/commands.hpp"
#include "core/btool.hpp"
#include "platform/context.hpp"
#include "shell/builtin_player.hpp"
#include "shell/config.hpp"
#include "shell/scoped_game_context.hpp"

namespace fs = std::filesystem;
using namespace Bridge::Base;

namespace {

const fs::path kGolden = fs::path(TANDOR_SOURCE_DIR) / "tests" / "golden";

std::string Slurp(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// Compares `actual` with the recorded file, or records it when asked.
void ExpectGolden(const std::string& name, const std::string& actual) {
    const fs::path p = kGolden / name;
    const char* update = std::getenv("TANDOR_UPDATE_GOLDEN");
    if (update && std::string(update) == "1") {
        std::ofstream(p, std::ios::binary) << actual;
        return;
    }
    ASSERT_TRUE(fs::exists(p)) << p;
    const std::string expected = Slurp(p);
    if (expected == actual) return;
    // Name the first line that differs rather than dumping both.
    std::istringstream e(expected), a(actual);
    std::string le, la;
    for (int n = 1;; ++n) {
        const bool me = static_cast<bool>(std::getline(e, le));
        const bool ma = static_cast<bool>(std::getline(a, la));
        if (!me && !ma) break;
        if (le != la || me != ma) {
            ADD_FAILURE() << name << " differs at line " << n << "\n  recorded: " << le
                          << "\n  now:      " << la;
            return;
        }
    }
    ADD_FAILURE() << name << " differs (line endings or trailing bytes)";
}

struct Out {
    int code;
    std::string out, err;
};

Out Tandor(std::vector<std::string> args) {
    std::istringstream in;
    std::ostringstream out, err;
    TandorApp::CommandIO io{in, out, err};
    const int code = TandorApp::Run(args, io);
    return {code, out.str(), err.str()};
}

TEST(Golden, SimulatedBoardsAtEachLevel) {
    const char* seeds[] = {"11", "2024", "777"};
    for (int level = 0; level < 3; ++level) {
        SCOPED_TRACE(level);
        const Out r = Tandor({"simulate", "--boards", "100", "--level", std::to_string(level),
                              "--seed", seeds[level], "--json"});
        ASSERT_EQ(r.code, 0) << r.err;
        ExpectGolden("simulate_level" + std::to_string(level) + ".jsonl", r.out);
    }
}

TEST(Golden, AutoplayAcrossARestart) {
    const fs::path dir = fs::temp_directory_path() / ("tandor-golden-" + std::to_string(getpid()));
    fs::remove_all(dir);
    std::string all;
    for (int level = 0; level < 3; ++level) {
        // Two runs on one store: the second continues the first's round.
        for (int run = 0; run < 2; ++run) {
            const Out r = Tandor({"--data-dir", dir.string(), "autoplay", "--boards", "3",
                                  "--level", std::to_string(level), "--seed", "99", "--json"});
            ASSERT_EQ(r.code, 0) << r.err;
            all += "# level " + std::to_string(level) + " run " + std::to_string(run + 1) + "\n";
            all += r.out;
            // What the store holds for the three levels after the run.
            auto store = Platform::OpenSqlitePrefs(dir.string());
            for (const char* key : {"playstate.0", "playstate.1", "playstate.2", "GameRecord.0",
                                    "GameRecord.1", "GameRecord.2"}) {
                const auto v = store->GetString(key);
                all += std::string("# ") + key + " = " + (v ? *v : "(none)") + "\n";
            }
        }
    }
    fs::remove_all(dir);
    ExpectGolden("autoplay_restart.jsonl", all);
}

// The stored line of the session just before every decision of either seat
// (so just after the step before it was saved), over the first boards of a
// seeded run at each level.
TEST(Golden, SavedLinesAfterEverySteps) {
    std::string all;
    for (int level = 0; level < 3; ++level) {
        Shell::ScopedGameContext ctx;
        ctx->SetLogSink(nullptr);
        BuiltinPlayer player(TandorApp::PrepareDeals(4242 + level));
        TandorApp::BoardDriver driver(level, player);
        driver.StartSession();
        auto record = [&](const TandorGame&) {
            const auto line = Platform::Context::Current().prefs().GetString("playstate." +
                                                                             std::to_string(level));
            all += line ? *line : std::string("(none)");
            all += '\n';
        };
        driver.onOppoBid = driver.onMyBid = [&](const TandorGame& g, BID_NO) { record(g); };
        driver.onOppoCard = driver.onMyCard = [&](const TandorGame& g, const Card&) { record(g); };
        TandorApp::BoardRecord b;
        for (int i = 0; i < 2; ++i) {
            all += "# level " + std::to_string(level) + " deal " + std::to_string(i + 1) + "\n";
            ASSERT_TRUE(driver.PlayDeal(b)) << driver.error();
        }
    }
    ExpectGolden("saved_lines.txt", all);
}

}  // namespace
