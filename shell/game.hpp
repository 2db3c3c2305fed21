#pragma once
// The shell's name for the game's state at one table (see platform/game.hpp).
#include "platform/game.hpp"

namespace Shell {
using Game = Platform::Game;
using ScopedGame = Platform::ScopedGame;
}  // namespace Shell
