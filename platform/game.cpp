#include "platform/game.hpp"

#include <cstdio>
#include <cstdlib>

namespace Platform {

namespace {
// Each thread plays on its own table (simulate runs boards on several).
thread_local Game* g_current = nullptr;
}  // namespace

Game::Game() = default;

Game::~Game() {
    // Teardown code may still reach the game through Current(): make that
    // this one while it runs. Later states may refer to earlier ones: drop
    // them newest first, one at a time.
    Game* saved = g_current;
    g_current = this;
    while (!states_.empty()) {
        std::shared_ptr<void> doomed = std::move(states_.back().second);
        states_.pop_back();
        doomed.reset();
    }
    g_current = saved == this ? nullptr : saved;
}

Game& Game::Current() {
    if (g_current == nullptr) {
        std::fputs("tandor: no game is installed on this thread\n", stderr);
        std::abort();
    }
    return *g_current;
}

ScopedGame::ScopedGame() : game_(std::make_unique<Game>()), previous_(g_current) {
    g_current = game_.get();
}

ScopedGame::~ScopedGame() {
    game_.reset();
    g_current = previous_;
}

}  // namespace Platform
