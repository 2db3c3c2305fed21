// The player's store on disk: one SQLite file, one row per key.
//
// Durability: every write is its own autocommit transaction in WAL mode with
// synchronous=NORMAL. A committed write sits in the WAL file before the call
// returns, so killing the process right after a call loses nothing; only a
// power cut may roll back the last writes, and the file stays consistent.
// A busy timeout lets a second copy of the game share the file: it waits for
// the other's write instead of failing.
#include <fmt/format.h>
#include <sqlite3.h>

#include <cstring>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <limits>
#include <system_error>

#include "platform/context.hpp"
#include "platform/prefs.hpp"

namespace Platform {
namespace {

namespace fs = std::filesystem;

constexpr int kBusyTimeoutMs = 5000;
constexpr int kKindInt = 1;
constexpr int kKindString = 2;

enum class OpenResult { Ok, Damaged, Unavailable };

// Errors that say the file itself is bad, as opposed to busy, read-only or
// out of room: only those justify moving the player's file aside.
bool IsDamage(int rc) {
    int primary = rc & 0xff;
    return primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT || primary == SQLITE_CANTOPEN ||
           primary == SQLITE_ERROR;
}

class Statement {
  public:
    Statement() = default;
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;
    ~Statement() { sqlite3_finalize(stmt_); }

    int Prepare(sqlite3* db, const char* sql) {
        return sqlite3_prepare_v2(db, sql, -1, &stmt_, nullptr);
    }
    sqlite3_stmt* get() const { return stmt_; }

  private:
    sqlite3_stmt* stmt_ = nullptr;
};

// Binds, steps and resets one cached statement; the reset runs whatever the outcome.
class Use {
  public:
    explicit Use(const Statement& s) : stmt_(s.get()) {}
    Use(const Use&) = delete;
    Use& operator=(const Use&) = delete;
    ~Use() {
        sqlite3_reset(stmt_);
        sqlite3_clear_bindings(stmt_);
    }
    void Text(int idx, const std::string& v) {
        sqlite3_bind_text(stmt_, idx, v.data(), static_cast<int>(v.size()), SQLITE_TRANSIENT);
    }
    void Int(int idx, int v) { sqlite3_bind_int(stmt_, idx, v); }
    int Step() { return sqlite3_step(stmt_); }
    sqlite3_stmt* get() const { return stmt_; }

  private:
    sqlite3_stmt* stmt_;
};

class SqlitePrefs final : public Prefs {
  public:
    explicit SqlitePrefs(std::string path) : path_(std::move(path)) {}
    ~SqlitePrefs() override {
        // Statements go before the connection they belong to.
        select_.reset();
        upsert_.reset();
        delete_.reset();
        deleteAll_.reset();
        sqlite3_close_v2(db_);
    }
    SqlitePrefs(const SqlitePrefs&) = delete;
    SqlitePrefs& operator=(const SqlitePrefs&) = delete;

    // Opens (or creates) the file and checks it. `why` tells what went wrong.
    OpenResult Open(std::string& why) {
        int rc = sqlite3_open_v2(path_.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE,
                                 nullptr);
        if (rc != SQLITE_OK) return Fail(rc, why);
        sqlite3_extended_result_codes(db_, 1);
        sqlite3_busy_timeout(db_, kBusyTimeoutMs);
        if (sqlite3_db_readonly(db_, "main") == 1) {
            why = "the file is read-only";
            return OpenResult::Unavailable;
        }

        std::string check;
        rc = Pragma("PRAGMA quick_check", check);
        if (rc != SQLITE_OK) return Fail(rc, why);
        if (check != "ok") {
            why = "integrity check failed: " + check;
            return OpenResult::Damaged;
        }
        std::string mode;
        rc = Pragma("PRAGMA journal_mode=WAL", mode);
        if (rc != SQLITE_OK) return Fail(rc, why);
        if (mode != "wal")
            Log(fmt::format("Store: {} runs in journal mode {}, not WAL", path_, mode));
        if ((rc = Exec("PRAGMA synchronous=NORMAL")) != SQLITE_OK) return Fail(rc, why);
        rc = Exec(
            "CREATE TABLE IF NOT EXISTS prefs (key TEXT PRIMARY KEY NOT NULL, kind INTEGER NOT "
            "NULL, "
            "ivalue INTEGER, svalue TEXT)");
        if (rc != SQLITE_OK) return Fail(rc, why);

        // A table of the same name but another shape fails here: not our file.
        if ((rc = select_->Prepare(db_, "SELECT kind, ivalue, svalue FROM prefs WHERE key = ?1")) ||
            (rc = upsert_->Prepare(db_,
                                   "INSERT OR REPLACE INTO prefs (key, kind, ivalue, svalue) "
                                   "VALUES (?1, ?2, ?3, ?4)")) ||
            (rc = delete_->Prepare(db_, "DELETE FROM prefs WHERE key = ?1")) ||
            (rc = deleteAll_->Prepare(db_, "DELETE FROM prefs"))) {
            return Fail(rc, why);
        }
        return OpenResult::Ok;
    }

    bool HasKey(const std::string& key) override {
        Use q(*select_);
        q.Text(1, key);
        int rc = q.Step();
        if (rc != SQLITE_ROW && rc != SQLITE_DONE) Report("read", key);
        return rc == SQLITE_ROW;
    }

    std::optional<std::string> GetString(const std::string& key) override {
        Use q(*select_);
        q.Text(1, key);
        int rc = q.Step();
        if (rc != SQLITE_ROW) {
            if (rc != SQLITE_DONE) Report("read", key);
            return {};
        }
        if (sqlite3_column_int(q.get(), 0) != kKindString ||
            sqlite3_column_type(q.get(), 2) != SQLITE_TEXT) {
            return {};
        }
        const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(q.get(), 2));
        int len = sqlite3_column_bytes(q.get(), 2);
        return std::string(text, static_cast<size_t>(len));
    }

    std::optional<int> GetInt(const std::string& key) override {
        Use q(*select_);
        q.Text(1, key);
        int rc = q.Step();
        if (rc != SQLITE_ROW) {
            if (rc != SQLITE_DONE) Report("read", key);
            return {};
        }
        if (sqlite3_column_int(q.get(), 0) != kKindInt ||
            sqlite3_column_type(q.get(), 1) != SQLITE_INTEGER) {
            return {};
        }
        sqlite3_int64 v = sqlite3_column_int64(q.get(), 1);
        if (v < std::numeric_limits<int>::min() || v > std::numeric_limits<int>::max()) {
            Log(fmt::format("Store: value of key \"{}\" is out of range; ignored", key));
            return {};
        }
        return static_cast<int>(v);
    }

    void SetString(const std::string& key, const std::string& value) override {
        Use q(*upsert_);
        q.Text(1, key);
        q.Int(2, kKindString);
        q.Text(4, value);
        if (q.Step() != SQLITE_DONE) Report("write", key);
    }

    void SetInt(const std::string& key, int value) override {
        Use q(*upsert_);
        q.Text(1, key);
        q.Int(2, kKindInt);
        q.Int(3, value);
        if (q.Step() != SQLITE_DONE) Report("write", key);
    }

    void DeleteKey(const std::string& key) override {
        Use q(*delete_);
        q.Text(1, key);
        if (q.Step() != SQLITE_DONE) Report("delete", key);
    }

    void DeleteAll() override {
        Use q(*deleteAll_);
        if (q.Step() != SQLITE_DONE) Report("delete", "*");
    }

    // Each write is already committed.
    void Save() override {}

  private:
    OpenResult Fail(int rc, std::string& why) {
        why = db_ != nullptr ? sqlite3_errmsg(db_) : sqlite3_errstr(rc);
        return IsDamage(rc) ? OpenResult::Damaged : OpenResult::Unavailable;
    }

    int Exec(const char* sql) { return sqlite3_exec(db_, sql, nullptr, nullptr, nullptr); }

    // Runs a pragma and joins the rows it answers.
    int Pragma(const char* sql, std::string& out) {
        out.clear();
        auto collect = [](void* arg, int n, char** values, char**) -> int {
            auto* s = static_cast<std::string*>(arg);
            if (!s->empty()) *s += "; ";
            *s += (n > 0 && values[0] != nullptr) ? values[0] : "";
            return 0;
        };
        return sqlite3_exec(db_, sql, collect, &out, nullptr);
    }

    void Report(const char* what, const std::string& key) {
        Log(fmt::format("Store: could not {} key \"{}\": {}", what, key, sqlite3_errmsg(db_)));
    }

    std::string path_;
    sqlite3* db_ = nullptr;
    std::unique_ptr<Statement> select_ = std::make_unique<Statement>();
    std::unique_ptr<Statement> upsert_ = std::make_unique<Statement>();
    std::unique_ptr<Statement> delete_ = std::make_unique<Statement>();
    std::unique_ptr<Statement> deleteAll_ = std::make_unique<Statement>();
};

std::string Timestamp() {
    std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char buf[32];
    std::strftime(buf, sizeof buf, "%Y%m%d-%H%M%S", &local);
    return buf;
}

// Renames the damaged file (and its WAL and shared-memory files) out of the
// way, never over an earlier one. Answers the new name, empty on failure.
std::string MoveAside(const fs::path& file) {
    std::string base = file.string() + ".damaged-" + Timestamp();
    std::string target = base;
    std::error_code ec;
    for (int n = 1; fs::exists(target, ec) || fs::exists(target + "-wal", ec); ++n) {
        target = fmt::format("{}-{}", base, n);
    }
    fs::rename(file, target, ec);
    if (ec) {
        Log(fmt::format("Store: could not move {} aside: {}", file.string(), ec.message()));
        return {};
    }
    for (const char* suffix : {"-wal", "-shm"}) {
        fs::path side = file.string() + suffix;
        if (fs::exists(side, ec)) fs::rename(side, target + suffix, ec);
        if (ec) Log(fmt::format("Store: could not move {} aside: {}", side.string(), ec.message()));
    }
    return target;
}

// SQLite, once it has opened a file, drops a WAL it cannot use when the
// connection closes; a file that plainly is no database is therefore
// recognised by its header and moved aside before SQLite touches it. An
// empty file is a new, empty database.
bool HasForeignHeader(const fs::path& file) {
    static constexpr char kMagic[] = "SQLite format 3";  // with its NUL: 16 bytes
    std::error_code ec;
    if (!fs::is_regular_file(file, ec) || fs::file_size(file, ec) == 0 || ec) return false;
    std::ifstream in(file, std::ios::binary);
    char head[sizeof kMagic] = {};
    in.read(head, sizeof head);
    if (!in && in.gcount() == 0) return false;  // unreadable: leave it to SQLite
    return in.gcount() < static_cast<std::streamsize>(sizeof head) ||
           std::memcmp(head, kMagic, sizeof head) != 0;
}

std::unique_ptr<Prefs> MemoryFallback(const std::string& path, const std::string& why) {
    Log(
        fmt::format("Store: cannot use {} ({}); settings and saved games are kept in memory "
                    "for this run only",
                    path, why));
    return MakeMemoryPrefs();
}

}  // namespace

std::unique_ptr<Prefs> OpenSqlitePrefs(const std::string& directory, const std::string& fileName) {
    std::error_code ec;
    fs::create_directories(directory, ec);
    fs::path file = fs::path(directory) / fileName;
    if (ec) return MemoryFallback(file.string(), "cannot create the directory: " + ec.message());

    std::string why;
    std::unique_ptr<SqlitePrefs> store;
    OpenResult result = OpenResult::Damaged;
    if (HasForeignHeader(file)) {
        why = "not a database file";
    } else {
        store = std::make_unique<SqlitePrefs>(file.string());
        result = store->Open(why);
        if (result == OpenResult::Ok) return store;
    }

    // Only a file that is there and is bad gets moved; a missing file that
    // cannot be made means the directory is not writable.
    if (result == OpenResult::Damaged && fs::exists(file, ec)) {
        store.reset();  // close it before renaming
        std::string aside = MoveAside(file);
        if (aside.empty()) return MemoryFallback(file.string(), why);
        Log(fmt::format("Store: {} was damaged ({}); moved aside to {}, starting a fresh store",
                        file.string(), why, aside));
        store = std::make_unique<SqlitePrefs>(file.string());
        result = store->Open(why);
        if (result == OpenResult::Ok) return store;
    }
    return MemoryFallback(file.string(), why);
}

}  // namespace Platform
