#include "app/commands.hpp"
#include "app/game_app.hpp"

namespace TandorApp {

std::unique_ptr<Platform::Prefs> OpenPlayerStore(const GlobalOptions& opts) {
    return OpenPlayerStore(DataDirectory(opts));
}

std::unique_ptr<Platform::Prefs> OpenPlayerStore(const std::string& dataDir) {
    return Platform::OpenSqlitePrefs(dataDir);
}

}  // namespace TandorApp
