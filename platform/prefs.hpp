#pragma once
// The player's preferences store: strings and integers by key.
#include <memory>
#include <optional>
#include <string>

namespace Platform {

class Prefs {
public:
    virtual ~Prefs() = default;

    virtual bool HasKey(const std::string& key) = 0;
    // A key holds either a string or an integer; reading it as the other kind
    // answers "absent", as the original engine's store did.
    virtual std::optional<std::string> GetString(const std::string& key) = 0;
    virtual std::optional<int> GetInt(const std::string& key) = 0;
    virtual void SetString(const std::string& key, const std::string& value) = 0;
    virtual void SetInt(const std::string& key, int value) = 0;
    virtual void DeleteKey(const std::string& key) = 0;
    virtual void DeleteAll() = 0;
    // Makes every write so far durable. Backends that commit each write at
    // once treat it as a no-op.
    virtual void Save() = 0;
};

// In-memory store for tests and simulation.
std::unique_ptr<Prefs> MakeMemoryPrefs();

// The player's store: one SQLite database file in `directory` (made when
// missing), WAL journal, each write committed at once. A file that cannot be
// opened or is damaged is moved aside (renamed with a timestamp) and a fresh
// store is made; the log says so.
std::unique_ptr<Prefs> OpenSqlitePrefs(const std::string& directory,
                                       const std::string& fileName = "tandor.db");

}  // namespace Platform
