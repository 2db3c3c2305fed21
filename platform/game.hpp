#pragma once
// The game's own state at one table: the three level sessions with their
// saving, the opponent and its memory, the selected level and the switches,
// the statistics, the settings' and the text tables' caches, and what the
// pages keep between calls. The application owns one and installs it on the
// thread that plays on it (a command or a test makes its own); the platform's
// services stay in the application context. Nothing of the game lives
// anywhere else, so tables on several threads share nothing.
#include <memory>
#include <utility>
#include <vector>

namespace Platform {

class Game {
  public:
    Game();
    ~Game();
    Game(const Game&) = delete;
    Game& operator=(const Game&) = delete;

    // The game installed on this thread. Reaching for one where none was
    // installed is a fault of the caller's set-up: it is logged and the
    // program aborts.
    static Game& Current();

    // The state of type T, made on first use. A type is known by the address
    // of its own key; the list is short, so a lookup is a few compares.
    template <class T>
    T& State() {
        const void* key = &StateKey<T>;
        for (auto& [k, p] : states_) {
            if (k == key) return *static_cast<T*>(p.get());
        }
        states_.emplace_back(key, std::make_shared<T>());
        return *static_cast<T*>(states_.back().second.get());
    }

  private:
    template <class T>
    static constexpr char StateKey = 0;
    std::vector<std::pair<const void*, std::shared_ptr<void>>> states_;  // in the order made
};

// Installs a fresh game for its lifetime, then restores the one before.
class ScopedGame {
  public:
    ScopedGame();
    ~ScopedGame();
    ScopedGame(const ScopedGame&) = delete;
    ScopedGame& operator=(const ScopedGame&) = delete;
    Game& get() { return *game_; }

  private:
    std::unique_ptr<Game> game_;
    Game* previous_;
};

}  // namespace Platform
