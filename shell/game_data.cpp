/*
 * Forwards each read, write, delete and existence test to the preferences of the current
 * application context, which is looked up anew on every call, so switching the context switches
 * the store.
 */
#include "shell/game_data.hpp"

#include "platform/context.hpp"

namespace UTool::GameData {

namespace {
Platform::Prefs& Store() {
    return Platform::Context::Current().prefs();
}
}  // namespace

// A missing key reads as an empty string, just like a stored empty one; Exist tells the two apart.
std::string Read(const std::string& key) {
    return Store().GetString(key).value_or("");
}

std::string Read(const std::string& key, const std::string& defstr) {
    return Store().GetString(key).value_or(defstr);
}

int ReadInt(const std::string& key, int defval) {
    return Store().GetInt(key).value_or(defval);
}

void Write(const std::string& key, const std::string& val) {
    Store().StoreString(key, val);
}

void Write(const std::string& key, int val) {
    Store().SetInt(key, val);
    Store().Save();
}

void Delete(const std::string& key) {
    Store().DeleteKey(key);
}

bool Exist(const std::string& key) {
    return Store().HasKey(key);
}

}  // namespace UTool::GameData
