#include <CLI/CLI.hpp>
#include <ostream>

#include "app/commands.hpp"

namespace TandorApp {

void RegisterPlayCommand(CLI::App& app, CommandIO& io, GlobalOptions& /*opts*/) {
    auto* cmd = app.add_subcommand("play", "Start the game (the default)");
    cmd->callback([&io] {
        io.err << "The game window is not built yet; try `tandor score` or `tandor simulate`.\n";
        io.exitCode = 1;
    });
}

}  // namespace TandorApp
