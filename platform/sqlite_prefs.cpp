// The player's store on disk: one SQLite file, one row per key.
//
// Durability: WAL mode with synchronous=FULL, so a committed write survives
// a kill and a power cut alike. A write outside a WriteGroup is its own
// transaction; a group's writes share one, so a step of the game is either
// all on disk or not at all. Checkpoints never run inside a write (automatic
// checkpoints are off): a thread of its own copies the WAL back into the
// database once it has grown, with a PASSIVE checkpoint that never makes a
// write wait.
//
// A write that does not reach the disk is kept in memory for the rest of
// the run (reads see it) and tried again with the next write.
#include <fmt/format.h>
#include <sqlite3.h>

#include <condition_variable>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <limits>
#include <map>
#include <mutex>
#include <system_error>
#include <thread>
#include <variant>

#include "platform/context.hpp"
#include "platform/prefs.hpp"

namespace Platform {
namespace {

namespace fs = std::filesystem;

constexpr int kBusyTimeoutMs = 5000;
constexpr int kKindInt = 1;
constexpr int kKindString = 2;
// WAL pages before the checkpoint thread is woken (about 4 MB of 4 KB pages).
constexpr int kCheckpointPages = 1000;
constexpr int kCheckpointPagesAtOnce = 4 * kCheckpointPages;

enum class OpenResult { Ok, Damaged, Unavailable };

// Errors that say the file itself is bad, as opposed to missing permission,
// busy, read-only or out of room: only those justify moving the player's
// file aside.
bool IsDamage(int rc) {
    int primary = rc & 0xff;
    return primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT;
}

StoreProblem::Kind KindOf(int rc) {
    switch (rc & 0xff) {
        case SQLITE_FULL:
            return StoreProblem::Full;
        case SQLITE_READONLY:
        case SQLITE_PERM:
            return StoreProblem::ReadOnly;
        default:
            return StoreProblem::WriteFailed;
    }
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

// Copies the WAL back into the database on its own connection and thread,
// when told the WAL has grown.
class Checkpointer {
  public:
    explicit Checkpointer(std::string path) : path_(std::move(path)) {}
    ~Checkpointer() {
        {
            std::lock_guard<std::mutex> lock(mutex_);
            stop_ = true;
        }
        wake_.notify_one();
        if (thread_.joinable()) thread_.join();
        sqlite3_close_v2(db_);
    }
    void Due() {
        {
            std::lock_guard<std::mutex> lock(mutex_);
            due_ = true;
            if (!thread_.joinable()) thread_ = std::thread([this] { Run(); });
        }
        wake_.notify_one();
    }

  private:
    void Run() {
        std::unique_lock<std::mutex> lock(mutex_);
        for (;;) {
            wake_.wait(lock, [this] { return due_ || stop_; });
            if (stop_) return;
            due_ = false;
            lock.unlock();
            // The connection learns that the file is in WAL mode from its
            // first read; until then a checkpoint does nothing.
            if (db_ == nullptr && (sqlite3_open_v2(path_.c_str(), &db_, SQLITE_OPEN_READWRITE,
                                                   nullptr) != SQLITE_OK ||
                                   sqlite3_exec(db_, "PRAGMA journal_mode", nullptr, nullptr,
                                                nullptr) != SQLITE_OK)) {
                sqlite3_close_v2(db_);
                db_ = nullptr;
            }
            if (db_ != nullptr)
                sqlite3_wal_checkpoint_v2(db_, "main", SQLITE_CHECKPOINT_PASSIVE, nullptr, nullptr);
            lock.lock();
        }
    }

    std::string path_;
    sqlite3* db_ = nullptr;  // used by the thread only
    std::mutex mutex_;
    std::condition_variable wake_;
    bool due_ = false;
    bool stop_ = false;
    std::thread thread_;
};

class SqlitePrefs final : public Prefs {
  public:
    explicit SqlitePrefs(std::string path) : path_(std::move(path)) {}
    ~SqlitePrefs() override {
        checkpointer_.reset();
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
        if ((rc = Check(why)) != SQLITE_OK) return Fail(rc, why);
        if (!why.empty()) return OpenResult::Damaged;
        std::string mode;
        rc = Pragma("PRAGMA journal_mode=WAL", mode);
        if (rc != SQLITE_OK) return Fail(rc, why);
        if (mode != "wal")
            Log(fmt::format("Store: {} runs in journal mode {}, not WAL", path_, mode));
        if ((rc = Exec("PRAGMA synchronous=FULL")) != SQLITE_OK) return Fail(rc, why);
        if ((rc = Exec("PRAGMA wal_autocheckpoint=0")) != SQLITE_OK) return Fail(rc, why);
        // A WAL that grew in a burst is cut back when it starts over.
        if ((rc = Exec("PRAGMA journal_size_limit=8388608")) != SQLITE_OK) return Fail(rc, why);
        rc = Exec(
            "CREATE TABLE IF NOT EXISTS prefs (key TEXT PRIMARY KEY NOT NULL, kind INTEGER NOT "
            "NULL, "
            "ivalue INTEGER, svalue TEXT)");
        if (rc != SQLITE_OK) return Fail(rc, why);
        if ((rc = PrepareAll()) != SQLITE_OK) return Shape(rc, why);
        checkpointer_ = std::make_unique<Checkpointer>(path_);
        sqlite3_wal_hook(
            db_,
            [](void* self, sqlite3* db, const char*, int pages) -> int {
                if (pages >= kCheckpointPages)
                    static_cast<SqlitePrefs*>(self)->checkpointer_->Due();
                // Writes in a tight row (autoplay) never leave the thread a
                // moment with the WAL copied whole, so it never starts over:
                // then this connection copies it, between two of its writes.
                if (pages >= kCheckpointPagesAtOnce)
                    sqlite3_wal_checkpoint_v2(db, nullptr, SQLITE_CHECKPOINT_PASSIVE, nullptr,
                                              nullptr);
                return SQLITE_OK;
            },
            this);
        return OpenResult::Ok;
    }

    // Opens a store that can be read but not written (a read-only file,
    // directory or file system): the saved games can still be played, and
    // what the run writes stays in memory.
    OpenResult OpenReadOnly(std::string& why) {
        sqlite3_close_v2(db_);
        db_ = nullptr;
        int rc = sqlite3_open_v2(path_.c_str(), &db_, SQLITE_OPEN_READONLY, nullptr);
        if (rc == SQLITE_OK) {
            sqlite3_extended_result_codes(db_, 1);
            std::string probe;
            rc = Pragma("SELECT count(*) FROM prefs", probe);
        }
        if (rc != SQLITE_OK) {
            // Without a writable place for its shared-memory file a WAL store
            // is read as it stands on disk; this copy of the game holds the
            // directory's lock, so nothing changes it meanwhile.
            sqlite3_close_v2(db_);
            db_ = nullptr;
            std::string uri = "file:" + UriPath(path_) + "?immutable=1";
            rc =
                sqlite3_open_v2(uri.c_str(), &db_, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, nullptr);
            if (rc != SQLITE_OK) return Fail(rc, why);
            sqlite3_extended_result_codes(db_, 1);
        }
        if ((rc = Check(why)) != SQLITE_OK) return Fail(rc, why);
        if (!why.empty()) return OpenResult::Damaged;
        if ((rc = PrepareAll()) != SQLITE_OK) return Shape(rc, why);
        readOnly_ = true;
        return OpenResult::Ok;
    }

    bool HasKey(const std::string& key) override {
        if (auto it = unsaved_.find(key); it != unsaved_.end()) return it->second.index() != 0;
        if (clearedAll_) return false;
        Use q(*select_);
        q.Text(1, key);
        int rc = q.Step();
        if (rc != SQLITE_ROW && rc != SQLITE_DONE) Report("read", key);
        return rc == SQLITE_ROW;
    }

    std::optional<std::string> GetString(const std::string& key) override {
        if (auto it = unsaved_.find(key); it != unsaved_.end()) {
            if (auto* s = std::get_if<std::string>(&it->second)) return *s;
            return {};
        }
        if (clearedAll_) return {};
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
        if (auto it = unsaved_.find(key); it != unsaved_.end()) {
            if (auto* v = std::get_if<int>(&it->second)) return *v;
            return {};
        }
        if (clearedAll_) return {};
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
        Write(key, Value{value});
    }
    void SetInt(const std::string& key, int value) override { Write(key, Value{value}); }
    void DeleteKey(const std::string& key) override { Write(key, Value{}); }

    void DeleteAll() override {
        WriteGroup group(*this);
        group_.clear();
        unsaved_.clear();
        groupClears_ = true;
        if (!Usable() || groupFailed_) {
            clearedAll_ = true;
            if (!Usable()) Failed("delete", "*", SQLITE_READONLY);
            return;
        }
        Use q(*deleteAll_);
        int rc = q.Step();
        if (rc != SQLITE_DONE) {
            clearedAll_ = true;
            Failed("delete", "*", rc);
        }
    }

    // Each write is committed by the time its call (or its group) ends.
    void Save() override {}

    void BeginWrites() override {
        if (depth_++ > 0) return;
        groupFailed_ = false;
        if (!Usable()) return;
        int rc = Exec("BEGIN IMMEDIATE");
        inTxn_ = rc == SQLITE_OK;
        if (!inTxn_) {
            Failed("begin writing", "", rc);
            groupFailed_ = true;  // the group's writes wait in memory
            return;
        }
        // What earlier writes could not save goes in with this group.
        Retry();
    }

    void EndWrites() override {
        if (depth_ == 0 || --depth_ > 0) return;
        if (inTxn_) {
            inTxn_ = false;
            int rc = groupFailed_ ? SQLITE_ABORT : Exec("COMMIT");
            if (rc == SQLITE_OK) {
                if (groupClears_) clearedAll_ = false;
                for (auto& entry : group_) unsaved_.erase(entry.first);
                Saved();
            } else {
                Exec("ROLLBACK");
                // Nothing of the group is on disk: all of it waits in memory.
                if (groupClears_) clearedAll_ = true;
                for (auto& [key, v] : group_) unsaved_[key] = v;
                if (!groupFailed_) Failed("commit", "", rc);
            }
        }
        group_.clear();
        groupClears_ = false;
        groupFailed_ = false;
    }

  private:
    // Absent (deleted), an integer or a string.
    using Value = std::variant<std::monostate, int, std::string>;

    bool Usable() const { return !readOnly_; }

  public:
    // Says from the start that nothing is being saved.
    void MarkReadOnly(const std::string& why) { WriteFailed(StoreProblem::ReadOnly, why); }

  private:
    void Write(const std::string& key, Value v) {
        WriteGroup group(*this);
        group_[key] = v;
        if (!Usable() || groupFailed_) {
            unsaved_[key] = std::move(v);
            if (!Usable()) Failed("write", key, SQLITE_READONLY);
            return;
        }
        int rc = Step(key, v);
        if (rc != SQLITE_DONE) {
            unsaved_[key] = std::move(v);
            return Failed("write", key, rc);
        }
    }

    int Step(const std::string& key, const Value& v) {
        if (v.index() == 0) {
            Use q(*delete_);
            q.Text(1, key);
            return q.Step();
        }
        Use q(*upsert_);
        q.Text(1, key);
        if (const int* i = std::get_if<int>(&v)) {
            q.Int(2, kKindInt);
            q.Int(3, *i);
        } else {
            q.Int(2, kKindString);
            q.Text(4, std::get<std::string>(v));
        }
        return q.Step();
    }

    // Writes again, inside the open transaction, what earlier writes could
    // not save.
    void Retry() {
        if (clearedAll_) {
            groupClears_ = true;
            Use q(*deleteAll_);
            if (int rc = q.Step(); rc != SQLITE_DONE) return Failed("delete", "*", rc);
        }
        for (auto& [key, v] : unsaved_) {
            group_[key] = v;
            if (int rc = Step(key, v); rc != SQLITE_DONE) return Failed("write", key, rc);
        }
    }

    void Failed(const char* what, const std::string& key, int rc) {
        groupFailed_ = groupFailed_ || inTxn_;
        const char* msg = rc == SQLITE_READONLY ? "the store is read-only" : sqlite3_errmsg(db_);
        // Reported once a spell: the next write tries again, quietly.
        if (!problem())
            Log(fmt::format("Store: could not {} key \"{}\": {}; the game is not being saved", what,
                            key, msg));
        WriteFailed(KindOf(rc), msg);
    }

    void Saved() { WriteSaved(); }

    int PrepareAll() {
        int rc;
        if ((rc = select_->Prepare(db_, "SELECT kind, ivalue, svalue FROM prefs WHERE key = ?1")) ||
            (rc = upsert_->Prepare(db_,
                                   "INSERT INTO prefs (key, kind, ivalue, svalue) "
                                   "VALUES (?1, ?2, ?3, ?4) ON CONFLICT(key) DO UPDATE SET "
                                   "kind = excluded.kind, ivalue = excluded.ivalue, "
                                   "svalue = excluded.svalue")) ||
            (rc = delete_->Prepare(db_, "DELETE FROM prefs WHERE key = ?1")) ||
            (rc = deleteAll_->Prepare(db_, "DELETE FROM prefs"))) {
            return rc;
        }
        return SQLITE_OK;
    }

    // Runs the integrity check: `why` says what failed, empty when the file is sound.
    int Check(std::string& why) {
        why.clear();
        std::string check;
        int rc = Pragma("PRAGMA quick_check", check);
        if (rc == SQLITE_OK && check != "ok") why = "integrity check failed: " + check;
        return rc;
    }

    OpenResult Fail(int rc, std::string& why) {
        why = db_ != nullptr ? sqlite3_errmsg(db_) : sqlite3_errstr(rc);
        return IsDamage(rc) ? OpenResult::Damaged : OpenResult::Unavailable;
    }

    // A table of the same name but another shape fails to prepare: not our
    // file. Any other failure leaves the file alone.
    OpenResult Shape(int rc, std::string& why) {
        why = sqlite3_errmsg(db_);
        return (rc & 0xff) == SQLITE_ERROR || IsDamage(rc) ? OpenResult::Damaged
                                                           : OpenResult::Unavailable;
    }

    static std::string UriPath(const std::string& path) {
        std::string out;
        for (char c : path) {
            if (c == '%' || c == '?' || c == '#')
                out += fmt::format("%{:02X}", static_cast<unsigned char>(c));
            else
                out += c;
        }
        return out;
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
    bool readOnly_ = false;
    int depth_ = 0;
    bool inTxn_ = false;
    bool groupFailed_ = false;
    // The writes of the open group, and those that did not reach the disk.
    std::map<std::string, Value> group_;
    std::map<std::string, Value> unsaved_;
    bool clearedAll_ = false;   // a DeleteAll() not yet on disk
    bool groupClears_ = false;  // the open group holds a DeleteAll()
    std::unique_ptr<Statement> select_ = std::make_unique<Statement>();
    std::unique_ptr<Statement> upsert_ = std::make_unique<Statement>();
    std::unique_ptr<Statement> delete_ = std::make_unique<Statement>();
    std::unique_ptr<Statement> deleteAll_ = std::make_unique<Statement>();
    std::unique_ptr<Checkpointer> checkpointer_;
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
    return MakeUnsavedPrefs(StoreProblem{StoreProblem::Unavailable, why});
}

}  // namespace

std::unique_ptr<Prefs> OpenSqlitePrefs(const std::string& directory, const std::string& fileName) {
    std::error_code ec;
    fs::create_directories(directory, ec);
    fs::path file = fs::path(directory) / fileName;
    if (ec) return MemoryFallback(file.string(), "cannot create the directory: " + ec.message());
    if (!fs::is_directory(directory, ec))
        return MemoryFallback(file.string(), "the data directory is not a directory");
    // A device, a pipe or a directory in the store's place is nobody's store
    // to open or to move.
    const fs::file_status st = fs::status(file, ec);
    if (fs::exists(st) && !fs::is_regular_file(st))
        return MemoryFallback(file.string(), "the store's path is not a regular file");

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

    // A sound store that cannot be written (no permission, a read-only
    // directory or file system, a full disk) is left as it is; when it can
    // still be read, the saved games play on and nothing new is kept.
    if (result == OpenResult::Unavailable) {
        if (!fs::is_regular_file(file, ec)) return MemoryFallback(file.string(), why);
        const std::string writeWhy = why;
        store = std::make_unique<SqlitePrefs>(file.string());
        result = store->OpenReadOnly(why);
        if (result == OpenResult::Ok) {
            Log(
                fmt::format("Store: {} cannot be written ({}); opened read-only, the game is not "
                            "being saved",
                            file.string(), writeWhy));
            store->MarkReadOnly(writeWhy);
            return store;
        }
        if (result == OpenResult::Unavailable) return MemoryFallback(file.string(), writeWhy);
    }

    // Only a file that is there and is bad gets moved.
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
