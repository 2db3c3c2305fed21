#include "platform/context.hpp"

#include <cstdio>
#include <cstdlib>
#include <random>

#include "platform/ads.hpp"
#include "platform/audio.hpp"
#include "platform/engine.hpp"
#include "platform/resources.hpp"

namespace Platform {

namespace {
// Each thread plays on its own context (simulate runs boards on several).
thread_local Context* g_current = nullptr;

int32_t FreshSeed() {
    std::random_device rd;
    return static_cast<int32_t>(rd());
}
}  // namespace

Context::Context()
    : random_(FreshSeed()), logSink_([](std::string_view line) {
          std::fwrite(line.data(), 1, line.size(), stderr);
          std::fputc('\n', stderr);
      }) {}

Context::~Context() {
    // Teardown code (controllers' destructors, sound sources) reaches its
    // context through Current(): make that this one while it runs.
    Context* saved = g_current;
    g_current = this;
    // The scene first: its controllers may still read the services.
    engine_.reset();
    ads_.reset();
    resources_.reset();
    audio_.reset();
    g_current = saved == this ? nullptr : saved;
}

void Context::Missing(const char* service) {
    // A service nobody installed is a fault of the set-up, not something to
    // stand in for quietly: say which, and stop.
    std::fprintf(stderr, "tandor: no %s is installed in the application context\n", service);
    std::abort();
}

Engine& Context::engine() {
    if (!engine_) engine_ = std::make_unique<Engine>();
    return *engine_;
}

Resources& Context::resources() {
    if (!resources_) Missing("resources");
    return *resources_;
}
void Context::SetResources(std::unique_ptr<Resources> r) {
    resources_ = std::move(r);
}

AudioDevice& Context::audio() {
    if (!audio_) Missing("audio device");
    return *audio_;
}
void Context::SetAudio(std::unique_ptr<AudioDevice> a) {
    audio_ = std::move(a);
}

AdNetwork& Context::ads() {
    if (!ads_) Missing("ad network");
    return *ads_;
}
void Context::SetAds(std::unique_ptr<AdNetwork> a) {
    ads_ = std::move(a);
}

Context& Context::Current() {
    if (g_current == nullptr) {
        std::fputs("tandor: no application context is installed on this thread\n", stderr);
        std::abort();
    }
    return *g_current;
}

bool Context::Installed() {
    return g_current != nullptr;
}

void Context::Log(std::string_view line) {
    if (captureLog) captured.emplace_back(line);
    if (logSink_) logSink_(line);
}

ScopedContext::ScopedContext() : ctx_(std::make_unique<Context>()), previous_(g_current) {
    g_current = ctx_.get();
}

ScopedContext::~ScopedContext() {
    g_current = previous_;
}

}  // namespace Platform
