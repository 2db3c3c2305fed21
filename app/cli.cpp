#include <CLI/CLI.hpp>
#include <cstdlib>
#include <exception>
#include <iostream>
#include <memory>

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

namespace {

std::unique_ptr<CLI::App> MakeApp(CommandIO& io, GlobalOptions& opts) {
    auto app = std::make_unique<CLI::App>(
        "Tandor: contract bridge for two hands, you against the computer.", "tandor");
    app->set_version_flag("--version", std::string("tandor ") + TANDOR_VERSION);
    app->add_option("--data-dir", opts.dataDir,
                    "Directory of the saved games and settings (default: "
                    "$XDG_DATA_HOME/tandor, else ~/.local/share/tandor)");
    app->add_flag("--verbose", opts.verbose, "Write the game's log lines to standard error");
    app->require_subcommand(0, 1);
    app->footer(
        "With no command, tandor starts the game.\n"
        "Run `tandor COMMAND --help` for the options of one command.");

    RegisterPlayCommand(*app, io, opts);
    RegisterScoreCommand(*app, io, opts);
    RegisterSimulateCommand(*app, io, opts);
    RegisterAutoplayCommand(*app, io, opts);
    RegisterScreenshotCommand(*app, io, opts);
    RegisterAnalyzeCommand(*app, io, opts);
    RegisterBoardsCommand(*app, io, opts);
    return app;
}

// Parses and runs; answers the exit code. `ran` tells whether a command ran
// or the parser answered by itself (help, version, an error).
int Parse(CLI::App& app, const std::vector<std::string>& args, CommandIO& io, bool& ran) {
    std::vector<std::string> reversed(args.rbegin(), args.rend());
    ran = true;
    try {
        app.parse(reversed);
    } catch (const CLI::CallForHelp&) {
        io.out << app.help();
        return 0;
    } catch (const CLI::CallForAllHelp&) {
        io.out << app.help("", CLI::AppFormatMode::All);
        return 0;
    } catch (const CLI::CallForVersion& e) {
        io.out << e.what() << "\n";
        return 0;
    } catch (const CLI::ParseError& e) {
        io.err << "tandor: " << e.what() << " (see tandor --help)\n";
        return 2;
    } catch (const std::exception& e) {
        io.err << "tandor: " << e.what() << "\n";
        return 1;
    }
    ran = !app.get_subcommands().empty();
    return io.exitCode;
}

}  // namespace

int Run(const std::vector<std::string>& args, CommandIO& io) {
    GlobalOptions opts;
    auto app = MakeApp(io, opts);
    bool ran = false;
    int code = Parse(*app, args, io, ran);
    if (ran) return code;

    // No command (only global options, or nothing at all): start the game.
    // A fresh parser, since CLI11 keeps the first parse's state.
    std::vector<std::string> withPlay = args;
    withPlay.emplace_back("play");
    opts = GlobalOptions{};
    app = MakeApp(io, opts);
    return Parse(*app, withPlay, io, ran);
}

int Main(int argc, char** argv) {
    std::vector<std::string> args;
    for (int i = 1; i < argc; ++i) args.emplace_back(argv[i]);
    CommandIO io{std::cin, std::cout, std::cerr};
    return Run(args, io);
}

}  // namespace TandorApp
