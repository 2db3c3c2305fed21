#include <CLI/CLI.hpp>

#include "app/commands.hpp"

namespace TandorApp {

void RegisterSimulateCommand(CLI::App& /*app*/, CommandIO& /*io*/, GlobalOptions& /*opts*/) {}

}  // namespace TandorApp
