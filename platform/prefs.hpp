#pragma once
// The player's preferences store: strings and integers by key.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace Platform {

// Why the store is not keeping the player's games, in a few kinds the pages
// can name in the player's language; `detail` is the system's own words.
struct StoreProblem {
    enum Kind { None, Unavailable, ReadOnly, Full, WriteFailed };
    Kind kind = None;
    std::string detail;
    explicit operator bool() const { return kind != None; }
};

class Prefs {
  public:
    virtual ~Prefs() = default;

    virtual bool HasKey(const std::string& key) = 0;
    // A key holds either a string or an integer; reading it as the other kind
    // answers "absent", as the original engine's store did.
    virtual std::optional<std::string> GetString(const std::string& key) = 0;
    virtual std::optional<int> GetInt(const std::string& key) = 0;
    // Whether `key` holds the string `value`: a store that keeps its values in
    // memory answers without copying one out.
    virtual bool HoldsString(const std::string& key, std::string_view value) {
        const std::optional<std::string> v = GetString(key);
        return v && *v == value;
    }
    virtual void SetString(const std::string& key, const std::string& value) = 0;
    // Stores `value` under `key` as SetString does, and leaves `value`
    // holding anything: a store that keeps its values in memory swaps in the
    // storage of the value it replaces, so that a caller writing one key
    // again and again (the saved game, after every card) copies and
    // allocates nothing.
    virtual void SwapInString(const std::string& key, std::string& value) { SetString(key, value); }
    virtual void SetInt(const std::string& key, int value) = 0;
    virtual void DeleteKey(const std::string& key) = 0;
    virtual void DeleteAll() = 0;
    // Makes every write so far durable. Backends that commit each write at
    // once treat it as a no-op; inside a write group it waits for the group.
    virtual void Save() = 0;
    // A string written and saved at once, as the records and the settings write.
    void StoreString(const std::string& key, const std::string& value) {
        SetString(key, value);
        Save();
    }

    // Writes between BeginWrites() and the matching EndWrites() land
    // together or not at all; groups nest and the outermost one commits.
    // Use WriteGroup rather than calling these.
    virtual void BeginWrites() {}
    virtual void EndWrites() {}

    // Whether the writes reach the disk: empty while they do. A store that
    // fell back to memory, or whose last write failed, says why.
    const StoreProblem& problem() const { return problem_; }
    // Writes that did not reach the disk over the store's life.
    long failedWrites() const { return failedWrites_; }
    // Told once when writes stop reaching the disk; again only after a write
    // got through in between. Called at once when a problem is already there.
    void SetProblemListener(std::function<void(const StoreProblem&)> listener);

  protected:
    // A write did not reach the disk.
    void WriteFailed(StoreProblem::Kind kind, const std::string& detail);
    // A write reached the disk: the spell of failures, if any, is over.
    void WriteSaved();

  private:
    StoreProblem problem_;
    long failedWrites_ = 0;
    std::function<void(const StoreProblem&)> listener_;
};

// Groups the writes of one step of the game (a card, a call, a board's
// scoring with its records, a new game, a reset) so that they land together.
class WriteGroup {
  public:
    explicit WriteGroup(Prefs& prefs) : prefs_(prefs) { prefs_.BeginWrites(); }
    // On the context's store.
    WriteGroup();
    ~WriteGroup() { prefs_.EndWrites(); }
    WriteGroup(const WriteGroup&) = delete;
    WriteGroup& operator=(const WriteGroup&) = delete;

  private:
    Prefs& prefs_;
};

// In-memory store for tests and simulation.
std::unique_ptr<Prefs> MakeMemoryPrefs();
// In-memory store standing in for the player's store that could not be
// used: every write counts as one that did not reach the disk.
std::unique_ptr<Prefs> MakeUnsavedPrefs(StoreProblem why);

// The player's store: one SQLite database file in `directory` (made when
// missing), WAL journal. Only a file that is not a database, fails its
// integrity check or holds a table of another shape is moved aside (renamed
// with a timestamp) for a fresh store; a store that is only readable is
// opened read-only; for any other failure nothing is touched and the game
// runs on memory. The log and problem() say so.
std::unique_ptr<Prefs> OpenSqlitePrefs(const std::string& directory,
                                       const std::string& fileName = "tandor.db");

}  // namespace Platform
