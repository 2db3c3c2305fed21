#include <CLI/CLI.hpp>
#include <cstdlib>
#include <iostream>

#include "app/commands.hpp"

namespace TandorApp {

std::string DataDirectory(const GlobalOptions& opts) {
    if (!opts.dataDir.empty()) return opts.dataDir;
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg != nullptr && *xdg != '\0') {
        return std::string(xdg) + "/tandor";
    }
    if (const char* home = std::getenv("HOME"); home != nullptr && *home != '\0') {
        return std::string(home) + "/.local/share/tandor";
    }
    return ".tandor";
}

int Run(const std::vector<std::string>& args, CommandIO& io) {
    CLI::App app{"Tandor: contract bridge for two hands, you against the computer.", "tandor"};
    app.set_version_flag("--version", std::string("tandor ") + TANDOR_VERSION);
    GlobalOptions opts;
    app.add_option("--data-dir", opts.dataDir, "Directory of the saved games, settings and log");
    app.add_flag("--verbose", opts.verbose, "Write the game's log lines to standard error");
    app.require_subcommand(0, 1);

    RegisterPlayCommand(app, io, opts);
    RegisterScoreCommand(app, io, opts);
    RegisterSimulateCommand(app, io, opts);

    std::vector<std::string> reversed(args.rbegin(), args.rend());
    try {
        app.parse(reversed);
    } catch (const CLI::CallForHelp&) {
        io.out << app.help();
        return 0;
    } catch (const CLI::CallForAllHelp&) {
        io.out << app.help("", CLI::AppFormatMode::All);
        return 0;
    } catch (const CLI::CallForVersion&) {
        io.out << app.version() << "\n";
        return 0;
    } catch (const CLI::ParseError& e) {
        io.err << "tandor: " << e.what() << "\n";
        return 2;
    }
    if (app.get_subcommands().empty()) {
        // A bare `tandor` starts the game.
        for (CLI::App* sub : app.get_subcommands({})) {
            if (sub->get_name() == "play") {
                sub->parse(std::vector<std::string>{});
                break;
            }
        }
    }
    return io.exitCode;
}

int Main(int argc, char** argv) {
    std::vector<std::string> args;
    for (int i = 1; i < argc; ++i) args.emplace_back(argv[i]);
    CommandIO io{std::cin, std::cout, std::cerr};
    return Run(args, io);
}

}  // namespace TandorApp
