#pragma once
// The in-memory backend as a whole: what tests and the screenless commands
// run on, and what the desktop keeps for the services its own backend does
// not bring (sound switched off, the adverts).
#include "platform/context.hpp"

namespace Platform {

// Installs the in-memory services on `ctx`: a memory store, fixed
// application services, names-only resources, recorded audio and the
// scriptable fake ad network. A backend installed afterwards replaces what
// it brings.
void InstallHeadlessServices(Context& ctx);

// A fresh context on the in-memory services, installed for its lifetime.
class HeadlessContext : public ScopedContext {
  public:
    HeadlessContext() { InstallHeadlessServices(get()); }
};

}  // namespace Platform
