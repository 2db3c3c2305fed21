#pragma once
// A game with its own application context, as a command or a test sets one up.
#include "platform/headless/headless_context.hpp"
#include "shell/game.hpp"

namespace Shell {

// A fresh game on a fresh application context with the in-memory services
// (a command's backend or store replaces what it brings): what a command or
// a test plays on. Reads like the context it carries.
class ScopedGameContext {
  public:
    ScopedGameContext() = default;
    Platform::Context& operator*() { return ctx_.get(); }
    Platform::Context* operator->() { return &ctx_.get(); }
    Platform::Context& get() { return ctx_.get(); }
    Game& game() { return game_.get(); }

  private:
    // The game outlives the context: the scene goes with the context, and
    // its controllers still read the game as they are taken down.
    ScopedGame game_;
    Platform::HeadlessContext ctx_;
};

}  // namespace Shell
