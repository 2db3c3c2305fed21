/*
 * Keeps preferences in a map that lives only as long as the object, each key holding an int or a
 * string. One class serves both factories: each change to the map ends in Wrote(), which does
 * nothing for the plain store but reports a failed write to the Prefs base when a StoreProblem was
 * given. The value changes in memory either way.
 */
#include <map>
#include <variant>

#include "platform/prefs.hpp"

namespace Platform {
namespace {

class MemoryPrefs final : public Prefs {
  public:
    MemoryPrefs() = default;
    // Standing in for a store that could not be used: nothing reaches a disk.
    explicit MemoryPrefs(StoreProblem why) : why_(std::move(why)) { Wrote(); }

    bool HasKey(const std::string& key) override { return values_.count(key) != 0; }

    std::optional<std::string> GetString(const std::string& key) override {
        auto it = values_.find(key);
        // Asking for the kind first keeps std::get from throwing on a key that holds an int.
        if (it == values_.end() || !std::holds_alternative<std::string>(it->second)) return {};
        return std::get<std::string>(it->second);
    }

    std::optional<int> GetInt(const std::string& key) override {
        auto it = values_.find(key);
        if (it == values_.end() || !std::holds_alternative<int>(it->second)) return {};
        return std::get<int>(it->second);
    }

    bool HoldsString(const std::string& key, std::string_view value) override {
        auto it = values_.find(key);
        if (it == values_.end()) return false;
        // get_if looks at the value in place, so the comparison copies no string.
        const std::string* s = std::get_if<std::string>(&it->second);
        return s != nullptr && *s == value;
    }

    void SetString(const std::string& key, const std::string& value) override {
        // Assignment replaces the kind as well: a key that held an int holds a string afterwards.
        values_[key] = value;
        Wrote();
    }
    void SwapInString(const std::string& key, std::string& value) override {
        auto it = values_.find(key);
        if (it == values_.end()) {
            values_.emplace(key, std::move(value));
        } else if (std::string* held = std::get_if<std::string>(&it->second)) {
            held->swap(value);
        } else {
            // The key held an int, so there is no string storage to hand back.
            it->second = std::move(value);
        }
        Wrote();
    }
    void SetInt(const std::string& key, int value) override {
        values_[key] = value;
        Wrote();
    }
    void DeleteKey(const std::string& key) override {
        values_.erase(key);
        Wrote();
    }
    void DeleteAll() override {
        values_.clear();
        Wrote();
    }
    void Save() override {}

  private:
    void Wrote() {
        if (why_) WriteFailed(why_.kind, why_.detail);
    }

    // Stays None in the plain store, and Wrote() then reports nothing.
    StoreProblem why_;
    std::map<std::string, std::variant<int, std::string>> values_;
};

}  // namespace

std::unique_ptr<Prefs> MakeMemoryPrefs() {
    return std::make_unique<MemoryPrefs>();
}

std::unique_ptr<Prefs> MakeUnsavedPrefs(StoreProblem why) {
    return std::make_unique<MemoryPrefs>(std::move(why));
}

}  // namespace Platform
