#pragma once
// The command line: `tandor [play]`, `tandor score`, `tandor simulate`, ...
// Each subcommand lives in its own file and adds itself to the parser
// through one Register function; `Main` wires them together.
#include <iosfwd>
#include <string>
#include <vector>

namespace CLI {
class App;
}

namespace TandorApp {

// Streams and the exit code a subcommand works with, so tests can run one
// in-process.
struct CommandIO {
    std::istream& in;
    std::ostream& out;
    std::ostream& err;
    int exitCode = 0;
};

// Options every subcommand may read.
struct GlobalOptions {
    std::string dataDir;  // empty: the player's data directory
    bool verbose = false;
};

int Main(int argc, char** argv);
// Runs the command line on the given arguments (without the program name).
int Run(const std::vector<std::string>& args, CommandIO& io);

void RegisterScoreCommand(CLI::App& app, CommandIO& io, GlobalOptions& opts);
void RegisterSimulateCommand(CLI::App& app, CommandIO& io, GlobalOptions& opts);
void RegisterPlayCommand(CLI::App& app, CommandIO& io, GlobalOptions& opts);
void RegisterAutoplayCommand(CLI::App& app, CommandIO& io, GlobalOptions& opts);
void RegisterScreenshotCommand(CLI::App& app, CommandIO& io, GlobalOptions& opts);
void RegisterAnalyzeCommand(CLI::App& app, CommandIO& io, GlobalOptions& opts);
void RegisterBoardsCommand(CLI::App& app, CommandIO& io, GlobalOptions& opts);

// "WIDTHxHEIGHT" in pixels, each 16 to 8192 (a window's or a picture's size).
bool ParseWindowSize(const std::string& text, int& w, int& h);

// The directory of the player's store and log: --data-dir, else
// $XDG_DATA_HOME/tandor, else ~/.local/share/tandor.
std::string DataDirectory(const GlobalOptions& opts);

}  // namespace TandorApp
