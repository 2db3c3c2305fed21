// `tandor play` (and a bare `tandor`): the game in a desktop window, on the
// player's store in the data directory, with the log in "tandor.log" there.
#include <CLI/CLI.hpp>
#include <ostream>

#include "app/commands.hpp"
#include "app/game_app.hpp"
#include "platform/context.hpp"
#include "platform/log_file.hpp"

#if defined(TANDOR_HAVE_SDL)
#include "platform/sdl/backend.hpp"
#endif

namespace TandorApp {

namespace {

struct PlayOptions {
    bool fullscreen = false;
};

int RunPlay(const PlayOptions& po, CommandIO& io, const GlobalOptions& opts) {
#if defined(TANDOR_HAVE_SDL)
    Platform::ScopedContext ctx;
    const std::string dataDir = DataDirectory(opts);
    Platform::InstallFileLog(ctx.get(), dataDir, opts.verbose);
    ctx->SetPrefs(OpenPlayerStore(dataDir));

    Platform::Sdl::Backend backend;
    backend.InstallServices(ctx.get());
    GameApp game(GameSceneOptions{opts.verbose}, /*fixedClock=*/false);
    Platform::Sdl::WindowOptions window;
    window.fullscreen = po.fullscreen;
    if (!backend.Run(game.engine(), window)) {
        io.err << "tandor: the game window could not be opened (is there a display?); see "
               << dataDir << "/tandor.log\n";
        return 1;
    }
    game.NotifyQuit();
    return 0;
#else
    (void)po;
    (void)opts;
    io.err << "This build has no game window (SDL2 was not found when it was built); try `tandor "
              "autoplay` or "
              "`tandor simulate`.\n";
    return 1;
#endif
}

}  // namespace

void RegisterPlayCommand(CLI::App& app, CommandIO& io, GlobalOptions& opts) {
    auto po = std::make_shared<PlayOptions>();
    auto* cmd = app.add_subcommand("play", "Start the game (the default)");
    cmd->add_flag("--fullscreen", po->fullscreen, "Start in full screen (F11 switches)");
    cmd->callback([po, &io, &opts] { io.exitCode = RunPlay(*po, io, opts); });
}

}  // namespace TandorApp
