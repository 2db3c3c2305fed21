/*
 * Opens the SQLite store of a data directory, claims that directory with an instance lock, and
 * words the messages for a directory in use or a store that stops saving.
 */
#include "app/commands.hpp"
#include "app/game_app.hpp"
#include "platform/instance_lock.hpp"
#include "platform/prefs.hpp"

namespace TandorApp {

std::unique_ptr<Platform::Prefs> OpenPlayerStore(const GlobalOptions& opts) {
    return OpenPlayerStore(DataDirectory(opts));
}

std::unique_ptr<Platform::Prefs> OpenPlayerStore(const std::string& dataDir) {
    return Platform::OpenSqlitePrefs(dataDir);
}

DirectoryClaim ClaimDataDirectory(const std::string& dataDir) {
    DirectoryClaim claim;
    Platform::InstanceLock::Result result;
    std::string why;
    claim.lock = Platform::InstanceLock::Acquire(dataDir, result, why);
    if (result == Platform::InstanceLock::Result::Held) {
        claim.refusal = "tandor: another copy of the game is using " + dataDir +
                        "; close it first, or give this one another --data-dir";
    } else if (result == Platform::InstanceLock::Result::NoLock) {
        claim.noLock = "Store: no lock on " + dataDir + " (" + why + ")";
    }
    // The lock travels to the caller inside the claim, which must be kept for as long as the store
    // is in use. With NoLock only the log line is set, so an empty refusal means the caller may go
    // on.
    return claim;
}

std::string NotSavingLine(const Platform::StoreProblem& problem) {
    return "tandor: your games are not being saved: " + problem.detail;
}

}  // namespace TandorApp
