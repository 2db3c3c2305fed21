// `tandor play` (and a bare `tandor`): the game in a desktop window, on the
// player's store in the data directory, with the log in "tandor.log" there.
#include <CLI/CLI.hpp>
#include <ostream>
#include <string>

#include "app/commands.hpp"
#include "app/game_app.hpp"
#include "platform/context.hpp"
#include "platform/log_file.hpp"

#if defined(TANDOR_HAVE_SDL)
#include <SDL.h>

#include "platform/sdl/backend.hpp"
#include "platform/sdl/sdl_audio.hpp"
#include "shell/scoped_game_context.hpp"
#endif

namespace TandorApp {

namespace {

struct PlayOptions {
    bool fullscreen = false;
    std::string size = "1280x720";
};

#if defined(TANDOR_HAVE_SDL)
// What to do instead, for a machine without a screen.
void NoDisplayHelp(CommandIO& io, const std::string& why) {
    io.err << "tandor: cannot open the game window: " << why << ".\n"
           << "The game needs a graphical desktop: run `tandor play` (or `make play`) in a "
              "terminal of your desktop session, or log in with `ssh -X` from one.\n"
           << "Without a display, `tandor screenshot --out table.png` draws the game into a "
              "picture and `tandor autoplay` plays boards through the game's pages.\n";
}
#endif

int RunPlay(const PlayOptions& po, CommandIO& io, const GlobalOptions& opts) {
    int w = 0, h = 0;
    if (!ParseWindowSize(po.size, w, h)) {
        io.err << "tandor play: --size must be WIDTHxHEIGHT, each 16 to 8192, not \"" << po.size
               << "\"\n";
        return 2;
    }
#if defined(TANDOR_HAVE_SDL)
    DirectoryClaim claim;  // outlives the store it guards
    Shell::ScopedGameContext ctx;
    // The fonts are looked for and the start page's largest pictures drawn
    // on worker threads while the display opens; nothing is written yet.
    Platform::Sdl::Backend backend;
    // Before anything is written: without a screen there is no game. The
    // display found stays open for the window (it is opened once).
    std::string why;
    Platform::Sdl::HeldDisplay display;
    if (!display.Open(TANDOR_APP_ID, why)) {
        NoDisplayHelp(io, why);
        return 1;
    }
    const std::string dataDir = DataDirectory(opts);
    claim = ClaimDataDirectory(dataDir);
    if (!claim.refusal.empty()) {
        // Said before any window opens; a player who started the game from
        // a desktop menu has no terminal to read it in.
        io.err << claim.refusal << "\n";
        SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, "Tandor", claim.refusal.c_str(), nullptr);
        return 1;
    }
    // Not before the claim: the log of a copy that is refused stays out of
    // the other's file.
    Platform::InstallFileLog(ctx.get(), dataDir, opts.verbose);
    if (!claim.noLock.empty()) Platform::Log(claim.noLock);
    ctx->SetPrefs(OpenPlayerStore(dataDir));
    ctx->prefs().SetProblemListener([&io](const Platform::StoreProblem& p) {
        io.err << NotSavingLine(p) << "\n" << std::flush;
    });

    backend.InstallServices(ctx.get());
    GameApp game(GameSceneOptions{opts.verbose}, /*fixedClock=*/false);
    Platform::Sdl::WindowOptions window;
    window.fullscreen = po.fullscreen;
    window.width = w;
    window.height = h;
    window.appId = TANDOR_APP_ID;
    // The one line a player without a sound device sees (with --verbose the
    // log's own line says it already), once the window shows its first
    // picture: the device is opened meanwhile on the sound's own thread, and
    // the start does not wait for it. Asked before each frame until then;
    // the sleeping window has nothing to ask.
    auto* audio = dynamic_cast<Platform::Sdl::SdlAudio*>(&ctx->audio());
    bool soundTold = audio == nullptr || opts.verbose;
    window.stopPollSeconds = 3600;
    auto tellSound = [&] {
        if (!soundTold && backend.firstPictureShown()) {
            soundTold = true;
            if (!audio->available())
                io.err << "tandor: no sound device found; the game plays without sound\n";
        }
        return false;
    };
    if (!backend.Run(game.engine(), window, tellSound)) {
        io.err << "tandor: the game window could not be opened; see " << dataDir << "/tandor.log\n";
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
    cmd->add_option("--size", po->size,
                    "The window's size in screen points, WIDTHxHEIGHT (at least 320x180)")
        ->capture_default_str();
    cmd->callback([po, &io, &opts] { io.exitCode = RunPlay(*po, io, opts); });
}

}  // namespace TandorApp
