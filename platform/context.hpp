#pragma once
// The application context: the platform's services (store, application
// services, generator, engine, resources, audio, ads, log). The game's own
// state lives in the shell's game, beside it. A command installs one for its
// run, on each thread it plays on; every test installs a fresh one, so no
// test sees another's services.
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/app_services.hpp"
#include "platform/prefs.hpp"
#include "platform/random.hpp"

namespace Platform {

class Engine;
class Resources;
class AudioDevice;
class AdNetwork;

class Context {
  public:
    Context();
    ~Context();
    Context(const Context&) = delete;
    Context& operator=(const Context&) = delete;

    // The context installed on this thread. Each thread that runs the game
    // installs its own; reaching for one where none was installed is a
    // fault of the caller's set-up: it is logged and the program aborts.
    static Context& Current();
    static bool Installed();

    // Each service is installed by whoever sets the context up (a backend,
    // the in-memory one in platform/headless); asking for one that was not
    // is logged and aborts.
    Prefs& prefs() {
        if (!prefs_) Missing("store");
        return *prefs_;
    }
    void SetPrefs(std::unique_ptr<Prefs> prefs) { prefs_ = std::move(prefs); }

    AppServices& app() {
        if (!app_) Missing("application services");
        return *app_;
    }
    void SetAppServices(std::unique_ptr<AppServices> app) { app_ = std::move(app); }

    Random& random() { return random_; }

    // The engine layer. The engine (scene, clock, scheduler) is made on first
    // use; resources, audio and ads come from the backend.
    Engine& engine();
    Resources& resources();
    void SetResources(std::unique_ptr<Resources> r);
    AudioDevice& audio();
    void SetAudio(std::unique_ptr<AudioDevice> a);
    AdNetwork& ads();
    void SetAds(std::unique_ptr<AdNetwork> a);

    // The platform log. Lines go to the sink (standard error by default) and,
    // while capturing, into `captured` for tests.
    void Log(std::string_view line);
    void SetLogSink(std::function<void(std::string_view)> sink) { logSink_ = std::move(sink); }
    // Whether a line logged now goes anywhere: a line costly to build can be skipped.
    bool LogWanted() const { return captureLog || logSink_ != nullptr; }
    bool captureLog = false;

    // How lines of text colour the suit signs: 0 the standard deck, 1 the
    // four-colour one (platform/suit_look.hpp reads and sets it).
    int textDeck = 0;
    std::vector<std::string> captured;

  private:
    friend class ScopedContext;
    [[noreturn]] static void Missing(const char* service);
    std::unique_ptr<Prefs> prefs_;
    std::unique_ptr<AppServices> app_;
    Random random_;
    std::function<void(std::string_view)> logSink_;
    std::unique_ptr<AudioDevice> audio_;
    std::unique_ptr<Resources> resources_;
    std::unique_ptr<AdNetwork> ads_;
    std::unique_ptr<Engine> engine_;
};

// Installs a fresh context for its lifetime, then restores the one before.
class ScopedContext {
  public:
    ScopedContext();
    ~ScopedContext();
    ScopedContext(const ScopedContext&) = delete;
    ScopedContext& operator=(const ScopedContext&) = delete;
    Context& operator*() { return *ctx_; }
    Context* operator->() { return ctx_.get(); }
    Context& get() { return *ctx_; }

  private:
    std::unique_ptr<Context> ctx_;
    Context* previous_;
};

// Shorthand for the platform log of the current context.
inline void Log(std::string_view line) {
    Context::Current().Log(line);
}

}  // namespace Platform
