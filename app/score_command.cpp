#include <CLI/CLI.hpp>

#include "app/commands.hpp"

namespace TandorApp {

void RegisterScoreCommand(CLI::App& /*app*/, CommandIO& /*io*/, GlobalOptions& /*opts*/) {}

}  // namespace TandorApp
