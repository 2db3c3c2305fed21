#include "platform/context.hpp"

#include <cstdio>
#include <random>

namespace Platform {

namespace {
Context* g_current = nullptr;

int32_t FreshSeed() {
    std::random_device rd;
    return static_cast<int32_t>(rd());
}
}  // namespace

Context::Context()
    : prefs_(MakeMemoryPrefs()),
      app_(std::make_unique<HeadlessAppServices>()),
      random_(FreshSeed()),
      logSink_([](std::string_view line) {
          std::fwrite(line.data(), 1, line.size(), stderr);
          std::fputc('\n', stderr);
      }) {}

Context::~Context() {
    // Later states may refer to earlier ones: drop them newest first.
    for (auto it = order_.rbegin(); it != order_.rend(); ++it) states_.erase(*it);
}

Context& Context::Current() {
    if (g_current == nullptr) {
        static Context fallback;
        return fallback;
    }
    return *g_current;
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
