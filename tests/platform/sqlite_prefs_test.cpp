/*
 * Exercises the SQLite-backed preference store on real files: what it keeps across a reopen, and
 * what it does with damaged, foreign, unwritable or full storage. Each test gets a new temporary
 * directory and a headless context whose captured log lines tell whether the store complained. A
 * test opens a store, writes, lets it go out of scope so that it closes, then opens the same
 * directory again or reads the files directly. Cases that need a kill, another user or a resource
 * limit run in a forked child, so the test process itself stays unaffected. The memory store runs
 * beside the file store where both must answer alike.
 */
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <set>

#include "platform/context.hpp"
#include "platform/headless/headless_context.hpp"
#include "platform/prefs.hpp"

namespace fs = std::filesystem;

namespace {

class SqlitePrefsTest : public ::testing::Test {
  protected:
    void SetUp() override {
        std::string tmpl = (fs::temp_directory_path() / "tandor-prefs-XXXXXX").string();
        // mkdtemp writes the chosen name over the X's in place, so tmpl must be a mutable string
        // and dir_ can be set only after the call.
        ASSERT_NE(mkdtemp(tmpl.data()), nullptr);
        dir_ = tmpl;
        ctx_->captureLog = true;
        ctx_->SetLogSink({});
    }
    void TearDown() override {
        // With an error code, remove_all reports a failure instead of throwing out of TearDown.
        std::error_code ec;
        fs::remove_all(dir_, ec);
    }

    // Substring search over the captured lines. They pile up through a test, so one that opens
    // several stores clears them first to judge a single open.
    bool Logged(const std::string& part) {
        for (const auto& line : ctx_->captured)
            if (line.find(part) != std::string::npos) return true;
        return false;
    }

    // Lists the main files of stores moved aside. rfind with position 0 is a prefix test; the -wal
    // and -shm companions carry the same prefix and are left out, so one damaged store counts
    // once.
    std::vector<fs::path> Aside() const {
        std::vector<fs::path> out;
        for (const auto& e : fs::directory_iterator(dir_)) {
            std::string name = e.path().filename().string();
            if (name.rfind("tandor.db.damaged-", 0) == 0 &&
                name.find("-wal") == std::string::npos && name.find("-shm") == std::string::npos) {
                out.push_back(e.path());
            }
        }
        return out;
    }

    // Reads raw bytes, NULs included. A file that cannot be opened gives an empty string, not an
    // error.
    static std::string Contents(const fs::path& p) {
        std::ifstream in(p, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), {}};
    }

    // Replaces whatever the file held. The temporary stream is destroyed at the end of the
    // statement, so the bytes are flushed before the caller opens a store on them.
    static void WriteFile(const fs::path& p, const std::string& text) {
        std::ofstream(p, std::ios::binary) << text;
    }

    Platform::HeadlessContext ctx_;
    fs::path dir_;
};

}  // namespace

TEST_F(SqlitePrefsTest, KeepsValuesAcrossReopen) {
    const fs::path nested = dir_ / "data" / "tandor";  // made with its parents
    {
        // The inner block closes this store before the next open, so the later reads must come
        // from the file.
        auto store = Platform::OpenSqlitePrefs(nested.string());
        store->SetString("Language", "English");
        store->SetInt("Speed", 2);
        // The smallest int, spelled as a subtraction because 2147483648 does not fit an int before
        // the minus is applied.
        store->SetInt("BoardSeed", -2147483647 - 1);
        store->SetString("gone", "x");
        // One key written as an integer, then as a string: the later write must replace both value
        // and kind, leaving no integer behind.
        store->SetInt("kind", 5);
        store->SetString("kind", "now a string");
        store->DeleteKey("gone");

        EXPECT_EQ(store->GetString("Language"), "English");
        EXPECT_EQ(store->GetInt("Speed"), 2);
        EXPECT_EQ(store->GetInt("Language"), std::nullopt);  // other kind reads as absent
        EXPECT_EQ(store->GetString("Speed"), std::nullopt);
        EXPECT_EQ(store->GetString("kind"), "now a string");
        EXPECT_EQ(store->GetInt("kind"), std::nullopt);
        EXPECT_FALSE(store->HasKey("gone"));
        EXPECT_FALSE(store->HasKey("never"));
    }
    EXPECT_TRUE(fs::exists(nested / "tandor.db"));
    {
        auto store = Platform::OpenSqlitePrefs(nested.string());
        EXPECT_EQ(store->GetString("Language"), "English");
        EXPECT_EQ(store->GetInt("Speed"), 2);
        EXPECT_EQ(store->GetInt("BoardSeed"), -2147483647 - 1);
        EXPECT_FALSE(store->HasKey("gone"));
        store->DeleteAll();
        EXPECT_FALSE(store->HasKey("Language"));
    }
    // A third open shows that DeleteAll reached the file and not just the store that ran it.
    auto store = Platform::OpenSqlitePrefs(nested.string());
    EXPECT_FALSE(store->HasKey("Speed"));
    // An ordinary life of create, reopen and clear must log nothing at all.
    EXPECT_TRUE(ctx_->captured.empty());
}

TEST_F(SqlitePrefsTest, KeysAndValuesAreStoredLiterally) {
    const std::string key = "a'b\"; DROP TABLE prefs; --";
    // The NUL is appended as a char, because a literal converted from const char* would end there
    // and lose the tail. The value thus checks quotes, a newline, a non-ASCII character and an
    // embedded NUL together.
    const std::string value = std::string("x'); DELETE FROM prefs; --\n\u2660 ") + '\0' + "tail";
    {
        auto store = Platform::OpenSqlitePrefs(dir_.string());
        store->SetString("other", "kept");
        store->SetString(key, value);
        // With "%" stored as a key, a lookup of "_" would find this one-character key if keys were
        // compared with LIKE.
        store->SetInt("%", 1);
        EXPECT_EQ(store->GetString(key), value);
        EXPECT_FALSE(store->HasKey("a'b"));
        EXPECT_FALSE(store->HasKey("_"));  // no pattern matching on keys
    }
    auto store = Platform::OpenSqlitePrefs(dir_.string());
    EXPECT_EQ(store->GetString(key), value);
    EXPECT_EQ(store->GetString("other"), "kept");
    EXPECT_EQ(store->GetInt("%"), 1);
}

// Whether a key holds a given string, on the memory store (which answers
// without a copy) and on the file store, alike.
TEST_F(SqlitePrefsTest, HoldsStringAnswersAsGetStringWould) {
    std::unique_ptr<Platform::Prefs> stores[] = {Platform::MakeMemoryPrefs(),
                                                 Platform::OpenSqlitePrefs(dir_.string())};
    for (auto& store : stores) {
        store->SetString("s", std::string("ab") + '\0' + "c");
        store->SetInt("i", 5);
        EXPECT_TRUE(store->HoldsString("s", std::string("ab") + '\0' + "c"));
        // A comparison that stopped at the first NUL would take "ab" for equal to the stored "ab",
        // NUL, "c".
        EXPECT_FALSE(store->HoldsString("s", "ab"));
        EXPECT_FALSE(store->HoldsString("i", "5"));  // an integer is not a string
        EXPECT_FALSE(store->HoldsString("none", ""));
        store->DeleteKey("s");
        EXPECT_FALSE(store->HoldsString("s", std::string("ab") + '\0' + "c"));
    }
}

// A string swapped in is stored as SetString would store it, over no value,
// a string or an integer, on both stores; the buffer handed back serves for
// the next write.
TEST_F(SqlitePrefsTest, SwapInStringStoresAsSetStringWould) {
    std::unique_ptr<Platform::Prefs> stores[] = {Platform::MakeMemoryPrefs(),
                                                 Platform::OpenSqlitePrefs(dir_.string())};
    for (auto& store : stores) {
        store->SetString("s", "old");
        store->SetInt("i", 5);
        for (const char* key : {"none", "s", "i"}) {
            SCOPED_TRACE(key);
            // 300 characters are more than a std::string keeps inline, so a heap buffer is what
            // changes hands.
            std::string line(300, 'x');
            store->SwapInString(key, line);
            EXPECT_EQ(store->GetString(key), std::string(300, 'x'));
            EXPECT_EQ(store->GetInt(key), std::nullopt);
            // After the swap the content of line is not relied on; assign sets all of it. The
            // second write also puts 4 characters over 300, so a leftover tail would show.
            line.assign("next");
            store->SwapInString(key, line);
            EXPECT_EQ(store->GetString(key), "next");
        }
    }
}

TEST_F(SqlitePrefsTest, DamagedFileIsMovedAsideNeverDeleted) {
    const fs::path file = dir_ / "tandor.db";
    std::set<std::string> damaged;
    // Takes one damaged file through an open. Its bytes are recorded first, because opening moves
    // it away; the log is cleared so that the message belongs to this open. The replacement store
    // must work at once, and it closes when the lambda returns, leaving the path free for the next
    // round.
    auto check = [&](const char* what) {
        ctx_->captured.clear();
        damaged.insert(Contents(file));
        auto store = Platform::OpenSqlitePrefs(dir_.string());
        EXPECT_TRUE(Logged("damaged")) << what;
        store->SetString("fresh", what);
        EXPECT_EQ(store->GetString("fresh"), what);
    };

    // Not a database at all, with a WAL beside it; twice in the same second.
    for (const char* round : {"garbage 1", "garbage 2"}) {
        WriteFile(file, std::string(4096, 'G'));
        WriteFile(dir_ / "tandor.db-wal", round);
        check(round);
    }
    // A real store whose pages were overwritten.
    {
        // 50 values of 200 bytes make 10000 bytes, more than a single 4096-byte page. The store
        // must close before the file is read, so that what sits in the WAL is moved into the main
        // file.
        auto store = Platform::OpenSqlitePrefs(dir_.string());
        for (int i = 0; i < 50; ++i)
            store->SetString("k" + std::to_string(i), std::string(200, 'v'));
    }
    std::string bytes = Contents(file);
    ASSERT_GT(bytes.size(), 4096u);
    // The first 100 bytes are SQLite's file header. Keeping them leaves a file that still presents
    // itself as a database, so the damage is found only in what follows.
    std::fill(bytes.begin() + 100, bytes.end(), 'Z');
    WriteFile(file, bytes);
    check("pages");

    std::set<std::string> aside, wals;
    for (const auto& p : Aside()) {
        aside.insert(Contents(p));
        if (fs::exists(p.string() + "-wal")) wals.insert(Contents(p.string() + "-wal"));
    }
    // Both garbage rounds have the same 4096 bytes, so the sets hold two distinct contents while
    // three files lie aside. The count on the next line is what catches one garbage file
    // overwriting the other; the differing WAL texts show that each kept its own companion.
    EXPECT_EQ(aside, damaged);
    EXPECT_EQ(Aside().size(), 3u);
    EXPECT_EQ(wals, (std::set<std::string>{"garbage 1", "garbage 2"}));

    // The store made after the last damage must itself survive a reopen, without being moved aside
    // again.
    auto store = Platform::OpenSqlitePrefs(dir_.string());
    EXPECT_EQ(store->GetString("fresh"), "pages");
}

// The file here is a valid database; only the columns of its prefs table differ from what the
// store needs. It is treated like a damaged one, so its rows are kept in the file moved aside.
TEST_F(SqlitePrefsTest, ATableOfAnotherShapeIsMovedAside) {
    const fs::path file = dir_ / "tandor.db";
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(file.string().c_str(), &db), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(db,
                           "CREATE TABLE prefs (name TEXT, data BLOB); "
                           "INSERT INTO prefs VALUES ('x', 'y');",
                           nullptr, nullptr, nullptr),
              SQLITE_OK);
    sqlite3_close(db);

    auto store = Platform::OpenSqlitePrefs(dir_.string());
    EXPECT_TRUE(Logged("damaged"));
    store->SetInt("Speed", 2);
    EXPECT_EQ(store->GetInt("Speed"), 2);
    // Fatal on failure, because the code below indexes the first entry.
    ASSERT_EQ(Aside().size(), 1u);

    // The file moved aside is intact.
    ASSERT_EQ(sqlite3_open(Aside()[0].string().c_str(), &db), SQLITE_OK);
    // Stays 0 if the query fails or calls back with no row, so the final comparison also covers
    // the unchecked sqlite3_exec result.
    int rows = 0;
    sqlite3_exec(
        db, "SELECT count(*) FROM prefs WHERE name = 'x'",
        [](void* n, int, char** v, char**) {
            *static_cast<int*>(n) = std::atoi(v[0]);
            return 0;
        },
        &rows, nullptr);
    sqlite3_close(db);
    EXPECT_EQ(rows, 1);
}

// Both stores stay open throughout, and each read follows a write made through the other. An
// answer from a private cache filled earlier would be stale: a wrote LastLevel 2, b then wrote 1,
// and a must read 1.
TEST_F(SqlitePrefsTest, TwoCopiesShareTheFile) {
    auto a = Platform::OpenSqlitePrefs(dir_.string());
    auto b = Platform::OpenSqlitePrefs(dir_.string());
    a->SetInt("LastLevel", 2);
    EXPECT_EQ(b->GetInt("LastLevel"), 2);
    b->SetString("playstate.0", "board");
    EXPECT_EQ(a->GetString("playstate.0"), "board");
    b->SetInt("LastLevel", 1);
    a->DeleteKey("playstate.0");
    EXPECT_EQ(a->GetInt("LastLevel"), 1);
    EXPECT_FALSE(b->HasKey("playstate.0"));
    EXPECT_TRUE(ctx_->captured.empty());
}

TEST_F(SqlitePrefsTest, WritesAndGroupsSurviveAKillWholeOrNotAtAll) {
    pid_t child = fork();
    ASSERT_NE(child, -1);
    if (child == 0) {
        // Opened after the fork, since an SQLite connection must not be carried from parent to
        // child.
        auto store = Platform::OpenSqlitePrefs(dir_.string());
        store->SetString("GameRecord.0", "kept");
        store->SetInt("BoardSeed", 9);
        {
            Platform::WriteGroup outer(*store);
            Platform::WriteGroup inner(*store);  // nested: one commit, the outer's
            store->SetString("GameRecord.1", "group");
        }
        // A group cut short by the kill leaves nothing of itself.
        Platform::WriteGroup cut(*store);
        // Overwrites and deletes values already committed, inside a group still open at the kill.
        // The parent must find "kept" and 9 again, not "half" and a missing key.
        store->SetString("GameRecord.0", "half");
        store->DeleteKey("BoardSeed");
        raise(SIGKILL);  // no destructor, no close
        _exit(1);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    // If raise did not end the child, it would leave through _exit and be caught here as a normal
    // exit.
    ASSERT_TRUE(WIFSIGNALED(status));
    auto store = Platform::OpenSqlitePrefs(dir_.string());
    EXPECT_EQ(store->GetString("GameRecord.0"), "kept");
    EXPECT_EQ(store->GetInt("BoardSeed"), 9);
    EXPECT_EQ(store->GetString("GameRecord.1"), "group");
}

// Runs `check` in a child process, as an ordinary user when the tests run as
// root (whom no permission stops); answers what it found wrong, empty if nothing.
std::string InChild(const std::function<std::string()>& check, bool dropRoot) {
    // The verdict travels back as text through this pipe, because a gtest expectation failing in
    // the child would be recorded only in the child's memory.
    int fds[2];
    if (pipe(fds) != 0) return "no pipe";
    pid_t child = fork();
    if (child == 0) {
        close(fds[0]);
        std::string wrong;
        // The group goes first: once the user id is given up, the process may no longer change its
        // group.
        if (dropRoot && geteuid() == 0 && (setgid(65534) != 0 || setuid(65534) != 0))
            wrong = "cannot drop root";
        if (wrong.empty()) wrong = check();
        if (!wrong.empty() && write(fds[1], wrong.data(), wrong.size()) < 0) _exit(2);
        // _exit skips the static destructors and buffered output inherited from the parent, and
        // keeps the child from running on into the remaining tests.
        _exit(0);
    }
    // The parent's copy of the write end must go, or read would never see end of file and the loop
    // would hang.
    close(fds[1]);
    std::string out;
    char buf[256];
    // Drains the pipe before waiting, so a child with a long message cannot block on a full pipe
    // while the parent waits for it.
    for (ssize_t n; (n = read(fds[0], buf, sizeof buf)) > 0;)
        out.append(buf, static_cast<size_t>(n));
    close(fds[0]);
    int status = 0;
    waitpid(child, &status, 0);
    // A child that crashed before writing anything would otherwise pass as having found nothing
    // wrong.
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) out += " (child failed)";
    return out;
}

std::set<std::string> Listing(const fs::path& dir) {
    std::set<std::string> names;
    for (const auto& e : fs::directory_iterator(dir)) names.insert(e.path().filename().string());
    return names;
}

TEST_F(SqlitePrefsTest, AStoreThatCannotBeWrittenIsLeftAlone) {
    const fs::path file = dir_ / "tandor.db";
    struct Case {
        const char* name;
        mode_t dirMode, fileMode;
        // Whether the saved values can still be read: if so the store must open read-only, if not
        // it must report itself unavailable.
        bool readable;
    };
    for (const Case& c : {Case{"no permission on the file", 0755, 0000, false},
                          Case{"a read-only directory", 0555, 0644, true}}) {
        SCOPED_TRACE(c.name);
        // Opens the directory up so it can be emptied, then it is made anew for each case.
        fs::permissions(dir_, fs::perms::all);
        fs::remove_all(dir_);
        fs::create_directory(dir_);
        // The temporary store closes at the end of the statement, so the bytes and names taken
        // next are those of a store at rest.
        Platform::OpenSqlitePrefs(dir_.string())->SetString("playstate.0", "board");
        const std::string bytes = Contents(file);
        const auto names = Listing(dir_);
        chmod(file.c_str(), c.fileMode);
        chmod(dir_.c_str(), c.dirMode);
        const std::string wrong = InChild(
            [&]() -> std::string {
                auto store = Platform::OpenSqlitePrefs(dir_.string());
                const auto kind = store->problem().kind;
                if (c.readable) {
                    if (kind != Platform::StoreProblem::ReadOnly) return "not opened read-only";
                    if (store->GetString("playstate.0") != "board") return "saved game not read";
                } else if (kind != Platform::StoreProblem::Unavailable) {
                    return "not reported unavailable";
                }
                // The run goes on in memory and says that nothing is saved.
                store->SetInt("LastLevel", 2);
                if (store->GetInt("LastLevel") != 2) return "write not kept for the run";
                if (store->failedWrites() == 0) return "write not counted as failed";
                return {};
            },
            true);
        EXPECT_EQ(wrong, "");
        // Gives the owner access again: the file must be readable for the comparison, and TearDown
        // could not empty a read-only directory as an ordinary user.
        chmod(dir_.c_str(), 0700);
        chmod(file.c_str(), 0600);
        EXPECT_EQ(Listing(dir_), names);  // nothing renamed, nothing made
        EXPECT_EQ(Contents(file), bytes);
    }
}

// Places where no directory or file can be made: a plain file, a path below one, a device and two
// kernel file systems. The store must still be usable, hold values for the run, and not mistake
// the place for a damaged store.
TEST_F(SqlitePrefsTest, UnusablePlacesFallBackToMemoryUntouched) {
    WriteFile(dir_ / "plain-file", "not a directory");
    for (const std::string& place :
         {(dir_ / "plain-file").string(), (dir_ / "plain-file" / "tandor").string(),
          std::string("/dev/null"), std::string("/proc"), std::string("/sys")}) {
        SCOPED_TRACE(place);
        ctx_->captured.clear();
        auto store = Platform::OpenSqlitePrefs(place);
        ASSERT_NE(store, nullptr);
        EXPECT_EQ(store->problem().kind, Platform::StoreProblem::Unavailable);
        EXPECT_TRUE(Logged("in memory"));
        EXPECT_FALSE(Logged("damaged"));
        store->SetInt("Speed", 0);
        EXPECT_EQ(store->GetInt("Speed"), 0);
        EXPECT_GT(store->failedWrites(), 0);
        std::error_code ec;
        EXPECT_FALSE(fs::exists(fs::path(place) / "tandor.db", ec));
    }
    EXPECT_EQ(Contents(dir_ / "plain-file"), "not a directory");
    EXPECT_EQ(Listing(dir_), std::set<std::string>{"plain-file"});
}

// A full disk, as a file size limit: the failing write is reported once, the
// game keeps it for the run, and the next write, with room again, saves it too.
TEST_F(SqlitePrefsTest, AFailedWriteIsToldOnceAndTriedAgain) {
    const std::string big(64 * 1024, 'b');
    const std::string wrong = InChild(
        [&]() -> std::string {
            // By default SIGXFSZ kills the process; ignored, the oversized write fails with an
            // error the store can handle.
            signal(SIGXFSZ, SIG_IGN);
            auto store = Platform::OpenSqlitePrefs(dir_.string());
            int told = 0;
            store->SetProblemListener([&](const Platform::StoreProblem&) { ++told; });
            store->SetString("GameRecord.0", "kept");
            const auto wal = fs::file_size(dir_ / "tandor.db-wal");
            // Room for 1024 bytes beyond the present WAL, far less than the 65536 of big. Only the
            // soft limit drops; the hard one stays unlimited so that it can be raised again below.
            // The earlier write ensures there is a WAL to measure.
            rlimit small{static_cast<rlim_t>(wal + 1024), RLIM_INFINITY};
            setrlimit(RLIMIT_FSIZE, &small);
            {
                // The group ends at the brace, so its failure has happened before the next write,
                // which fails too and must raise the count without a second call to the listener.
                Platform::WriteGroup group(*store);
                store->SetString("playstate.0", big);
                store->SetInt("BoardSeed", 7);
            }
            store->SetString("playstate.1", big);
            if (!store->problem() || told != 1) return "failure not told once";
            if (store->failedWrites() < 2) return "failures not counted";
            if (store->GetString("playstate.0") != big) return "failed write not kept for the run";
            rlimit room{RLIM_INFINITY, RLIM_INFINITY};
            setrlimit(RLIMIT_FSIZE, &room);
            store->SetInt("LastLevel", 1);
            if (store->problem()) return "still failing with room again";
            // Closes the store first, so the reads below come from the file and not from what was
            // held for the run.
            store.reset();
            auto again = Platform::OpenSqlitePrefs(dir_.string());
            if (again->GetString("playstate.0") != big || again->GetInt("BoardSeed") != 7 ||
                again->GetString("playstate.1") != big || again->GetInt("LastLevel") != 1 ||
                again->GetString("GameRecord.0") != "kept")
                return "the failed writes were not saved by the next one";
            return {};
        },
        false);
    EXPECT_EQ(wrong, "");
}
