#include <CLI/CLI.hpp>
#include <cstdlib>
#include <exception>
#include <iostream>
#include <memory>
#include <regex>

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

bool ParseWindowSize(const std::string& text, int& w, int& h) {
    static const std::regex form("([0-9]{1,5})[xX]([0-9]{1,5})");
    std::smatch m;
    if (!std::regex_match(text, m, form)) return false;
    w = std::stoi(m[1]);
    h = std::stoi(m[2]);
    return w >= 16 && h >= 16 && w <= 8192 && h <= 8192;
}

namespace {

// Every command answers with one of these; the man page says the same.
constexpr const char* kExitStatus =
    "Exit status:\n"
    "  0  done\n"
    "  1  failed: no display for the game window, a file or the saved games could not be\n"
    "     written, or another copy of Tandor is using the data directory\n"
    "  2  bad usage: an unknown command or option, or a value out of range\n"
    "  3  autoplay: the boards were played but a write to the saved games failed";

// --data-dir and --verbose, on the program and on each command, so they may
// stand before or after the command's name. A command with an option of the
// same name keeps its own.
void AddCommonOptions(CLI::App& app, GlobalOptions& opts) {
    const std::string group = app.get_parent() != nullptr ? "Options of every command" : "Options";
    if (app.get_option_no_throw("--data-dir") == nullptr)
        app.add_option("--data-dir", opts.dataDir,
                       "Directory of the saved games, settings and log (default: "
                       "$XDG_DATA_HOME/tandor, else ~/.local/share/tandor)")
            ->type_name("DIR")
            ->group(group);
    if (app.get_option_no_throw("--verbose") == nullptr)
        app.add_flag("--verbose", opts.verbose, "Write the game's log lines to standard error")
            ->group(group);
}

std::unique_ptr<CLI::App> MakeApp(CommandIO& io, GlobalOptions& opts) {
    auto app = std::make_unique<CLI::App>(
        "Tandor: contract bridge for two hands, you against the computer.", "tandor");
    app->set_version_flag("--version", std::string("tandor ") + TANDOR_VERSION);
    AddCommonOptions(*app, opts);
    app->require_subcommand(0, 1);

    RegisterPlayCommand(*app, io, opts);
    RegisterScoreCommand(*app, io, opts);
    RegisterSimulateCommand(*app, io, opts);
    RegisterAutoplayCommand(*app, io, opts);
    RegisterScreenshotCommand(*app, io, opts);
    RegisterAnalyzeCommand(*app, io, opts);
    RegisterBoardsCommand(*app, io, opts);
    for (CLI::App* sub : app->get_subcommands([](CLI::App*) { return true; })) {
        AddCommonOptions(*sub, opts);
        const std::string own = sub->get_footer();
        sub->footer(own.empty() ? kExitStatus : own + "\n\n" + kExitStatus);
    }
    // After the commands, which would otherwise take it over as their own.
    app->footer(std::string("With no command, tandor starts the game.\n"
                            "Run `tandor COMMAND --help` for the options of one command.\n\n") +
                kExitStatus);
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
        // Points at the help of the command whose words were wrong.
        std::string where = "tandor";
        for (const CLI::App* sub : app.get_subcommands()) where += " " + sub->get_name();
        io.err << "tandor: " << e.what() << " (see " << where << " --help)\n";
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
