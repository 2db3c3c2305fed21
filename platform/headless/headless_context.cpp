/*
 * Fills a context with in-memory backends, handing each to its setter.
 */
#include "platform/headless/headless_context.hpp"

#include <memory>

#include "platform/headless/fake_ads.hpp"
#include "platform/headless/headless_app_services.hpp"
#include "platform/headless/headless_audio.hpp"
#include "platform/headless/headless_resources.hpp"
#include "platform/prefs.hpp"

namespace Platform {

void InstallHeadlessServices(Context& ctx) {
    ctx.SetPrefs(MakeMemoryPrefs());
    ctx.SetAppServices(std::make_unique<HeadlessAppServices>());
    ctx.SetResources(std::make_unique<HeadlessResources>());
    ctx.SetAudio(std::make_unique<HeadlessAudio>());
    // The network looks up the current context's engine when a load answers, not here, so no
    // engine is needed yet.
    ctx.SetAds(std::make_unique<FakeAdNetwork>());
}

}  // namespace Platform
