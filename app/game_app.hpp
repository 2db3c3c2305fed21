#pragma once
// The application: the whole scene (every page under "Canvas", with its
// controller), the start page shown first, and the frame loop. The same
// scene runs on the headless engine (tests, `tandor autoplay`) and in the
// desktop window.
#include <memory>
#include <string>

#include "platform/engine.hpp"
#include "platform/instance_lock.hpp"
#include "platform/prefs.hpp"

namespace TandorApp {

struct GlobalOptions;

struct GameSceneOptions {
    // The start page's debug switch: lets the DebugLog lines through.
    bool debug = false;
    // GameApp: our own house adverts (the local ad network) in place of the
    // context's network.
    bool houseAds = true;
};

// Builds "Canvas" and every page below it, in one scene build: the rewarded
// video, the start page, the table page, the score bulletin, the setup, help
// and about pages, then the message box on top.
// The controllers are created in that order, so their Awake() runs in it;
// the start page's shows itself and hides the others.
void BuildGameScene(Platform::Scene& scene, const GameSceneOptions& options = {});

// The player's store: the SQLite store of the data directory (player_store.cpp,
// which the browser build leaves out).
std::unique_ptr<Platform::Prefs> OpenPlayerStore(const GlobalOptions& opts);
std::unique_ptr<Platform::Prefs> OpenPlayerStore(const std::string& dataDir);

// The data directory held for this process, so that no second copy of the
// game plays on the same store (and loses the first one's updates).
struct DirectoryClaim {
    std::unique_ptr<Platform::InstanceLock> lock;
    // Set when another copy holds the directory: the message for the player.
    std::string refusal;
    // Set when no lock can be made there: a line for the log.
    std::string noLock;
};
// Claims `dataDir`. A directory where no lock can be made (read-only, not a
// directory) is not refused: its store is not written either.
DirectoryClaim ClaimDataDirectory(const std::string& dataDir);

// The one line a command prints on standard error when the store stops
// keeping the player's games.
std::string NotSavingLine(const Platform::StoreProblem& problem);

// The game on the current context's engine.
class GameApp {
  public:
    static constexpr int kFramesPerSecond = 30;

    // Builds the scene on the current context's engine. With `fixedClock`
    // the engine steps a fixed 1/30 s per frame (headless). With
    // `options.houseAds` the context gets the local ad network first.
    explicit GameApp(const GameSceneOptions& options = {}, bool fixedClock = true);
    ~GameApp();
    GameApp(const GameApp&) = delete;
    GameApp& operator=(const GameApp&) = delete;

    Platform::Engine& engine() { return engine_; }
    Platform::Scene& scene() { return engine_.scene(); }

    void RunFrame() { engine_.RunFrame(); }
    // The player asked to leave (the exit button, Escape on the start page,
    // the window's close button).
    bool QuitRequested() const;
    // Tells the pages that the application is closing. Runs once.
    void NotifyQuit();
    // Runs frames until a quit is requested or `maxFrames` (0: no limit)
    // have run; then NotifyQuit(). Returns the frames run.
    long long RunHeadless(long long maxFrames = 0);

  private:
    Platform::Engine& engine_;
    bool quitNotified_ = false;
};

}  // namespace TandorApp
