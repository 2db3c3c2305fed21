// `tandor autoplay --data-dir D` killed with SIGKILL at random moments and
// right after a board's scoring, many times over one store. After every
// kill the store opens and passes SQLite's integrity check, the boards and
// rounds of each level never go back nor count a board twice, and the next
// run carries the round on. TANDOR_KILLS sets the number of kills (default 50).
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "core/text_fields.hpp"

namespace fs = std::filesystem;
using Bridge::Base::ParseDecimal;
using Bridge::Base::SplitFields;

namespace {

using Clock = std::chrono::steady_clock;

struct Child {
    pid_t pid = -1;
    int out = -1;
    std::string pending;  // output not yet split into lines
    int lines = 0;        // board lines read so far
};

Child Spawn(const std::vector<std::string>& args) {
    int fds[2];
    if (pipe(fds) != 0) return {};
    Child c;
    c.pid = fork();
    if (c.pid == 0) {
        // Never outlive the test, whatever ends it.
        prctl(PR_SET_PDEATHSIG, SIGKILL);
        dup2(fds[1], 1);
        int null = open("/dev/null", O_WRONLY);
        dup2(null, 2);
        close(fds[0]);
        close(fds[1]);
        std::vector<char*> argv;
        for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
        argv.push_back(nullptr);
        execv(argv[0], argv.data());
        _exit(127);
    }
    close(fds[1]);
    c.out = fds[0];
    return c;
}

// Reads what the child printed until `until`, or until `lines` board lines
// have come; false when it ended or fell silent first.
bool ReadUntil(Child& c, Clock::time_point until, int lines) {
    while (c.lines < lines) {
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(until - Clock::now());
        if (left.count() <= 0) return lines == 1 << 30;
        pollfd p{c.out, POLLIN, 0};
        if (poll(&p, 1, static_cast<int>(left.count())) <= 0) continue;
        char buf[4096];
        const ssize_t n = read(c.out, buf, sizeof buf);
        if (n <= 0) return false;
        c.pending.append(buf, static_cast<size_t>(n));
        for (size_t at; (at = c.pending.find('\n')) != std::string::npos;) {
            if (c.pending.compare(0, 6, "Round ") == 0) ++c.lines;
            c.pending.erase(0, at + 1);
        }
    }
    return true;
}

struct Level {
    int boards = 0, rounds = 0, results = 0;
};

// The store as a fresh start finds it: integrity and, per level, the
// statistics' boards and rounds and the results of the saved round.
bool ReadStore(const fs::path& dir, std::array<Level, 3>& levels, std::string& wrong) {
    sqlite3* db = nullptr;
    if (sqlite3_open_v2((dir / "tandor.db").c_str(), &db, SQLITE_OPEN_READWRITE, nullptr) !=
        SQLITE_OK) {
        wrong = "the store does not open";
        sqlite3_close(db);
        return false;
    }
    auto text = [&](const std::string& sql) {
        std::string out;
        sqlite3_exec(
            db, sql.c_str(),
            [](void* o, int, char** v, char**) {
                *static_cast<std::string*>(o) = v[0] ? v[0] : "";
                return 0;
            },
            &out, nullptr);
        return out;
    };
    const std::string check = text("PRAGMA integrity_check");
    if (check != "ok") wrong = "integrity check: " + check;
    for (int l = 0; l < 3; ++l) {
        const std::string tag = std::to_string(l);
        const auto rec =
            SplitFields(text("SELECT svalue FROM prefs WHERE key = 'GameRecord." + tag + "'"), ':');
        const auto saved =
            SplitFields(text("SELECT svalue FROM prefs WHERE key = 'playstate." + tag + "'"), ' ');
        levels[l] = Level{};
        if (rec.size() == 21) {
            levels[l].boards = ParseDecimal(rec[10]).value_or(-1);
            levels[l].rounds = ParseDecimal(rec[2]).value_or(-1);
        }
        if (saved.size() > 3) levels[l].results = ParseDecimal(saved[3]).value_or(-1);
    }
    sqlite3_close(db);
    return wrong.empty();
}

int Kills() {
    const char* env = std::getenv("TANDOR_KILLS");
    return env != nullptr && std::atoi(env) > 0 ? std::atoi(env) : 50;
}

TEST(KillTest, KilledAtAnyMomentTheStoreStaysWholeAndTheRoundGoesOn) {
    const fs::path dir = fs::temp_directory_path() / ("tandor-kill-" + std::to_string(getpid()));
    fs::remove_all(dir);
    std::mt19937 rng(20261224);
    std::array<Level, 3> was{};
    const int kills = Kills();
    for (int i = 0; i < kills; ++i) {
        SCOPED_TRACE("kill " + std::to_string(i + 1));
        const int level = i % 3;
        std::vector<std::string> args{TANDOR_BINARY, "autoplay",  "--boards",
                                      "100000000",   "--level",   std::to_string(level),
                                      "--data-dir",  dir.string()};
        if (i < 3) args.insert(args.end(), {"--seed", std::to_string(7 + i)});
        Child c = Spawn(args);
        ASSERT_GT(c.pid, 0);
        // At a random moment, or right after the scoring of a board.
        const auto start = Clock::now();
        const int mode = rng() % 5 < 3 ? 0 : 1;
        if (mode == 0) {
            ReadUntil(c, start + std::chrono::milliseconds(rng() % 150), 1 << 30);
        } else {
            EXPECT_TRUE(ReadUntil(c, start + std::chrono::seconds(30), mode))
                << "no board within 30 s";
        }
        kill(c.pid, SIGKILL);
        int status = 0;
        waitpid(c.pid, &status, 0);
        ReadUntil(c, Clock::now(), 1 << 30);
        close(c.out);
        ASSERT_TRUE(WIFSIGNALED(status)) << "the run ended by itself, status " << status;
        if (!fs::exists(dir / "tandor.db")) continue;  // killed before the store was made

        std::array<Level, 3> now{};
        std::string wrong;
        ASSERT_TRUE(ReadStore(dir, now, wrong)) << wrong;
        for (int l = 0; l < 3; ++l) {
            SCOPED_TRACE("level " + std::to_string(l));
            EXPECT_GE(now[l].boards, was[l].boards);
            EXPECT_GE(now[l].rounds, was[l].rounds);
            // Only the level played moves, by the boards it printed and at
            // most the one being scored at the kill.
            const int most = l == level ? c.lines + 1 : 0;
            EXPECT_LE(now[l].boards - was[l].boards, most);
            // Every board scored is in the round saved with it: none counted
            // twice, none lost from the round.
            EXPECT_EQ(now[l].boards, 4 * now[l].rounds + now[l].results % 4);
        }
        was = now;
    }
    // Undisturbed, the next run plays on from where the kills left it.
    Child c = Spawn({TANDOR_BINARY, "autoplay", "--boards", "2", "--data-dir", dir.string()});
    ASSERT_GT(c.pid, 0);
    ReadUntil(c, Clock::now() + std::chrono::seconds(60), 1 << 30);  // to its end
    kill(c.pid, SIGKILL);                                            // only if it hung
    int status = 0;
    waitpid(c.pid, &status, 0);
    close(c.out);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
    std::array<Level, 3> now{};
    std::string wrong;
    EXPECT_TRUE(ReadStore(dir, now, wrong)) << wrong;
    EXPECT_EQ(now[0].boards, was[0].boards + 2);
    fs::remove_all(dir);
}

}  // namespace
