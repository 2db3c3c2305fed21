/*
 * Checks the language in use on each update and, when it has changed on an active node, sets the
 * sprite for that language's index.
 */
#include "shell/loc_img.hpp"

#include "shell/config.hpp"

void LocImg::Update(float /*dt*/) {
    if (imgLocs.empty()) return;
    const std::string lang = Config::GetLanguageUsed(false);
    // A forced update skips the active check too; otherwise an inactive node leaves lastlang alone
    // and catches up once active.
    if (!forceupdate && (lang == lastlang || !node().activeInHierarchy())) return;
    lastlang = lang;
    forceupdate = false;
    SetObjectImage();
}

void LocImg::SetObjectImage() {
    Platform::Image* image = node().Get<Platform::Image>();
    if (!image || imgLocs.empty()) return;
    const int idx = Config::GetLanguageUsedIdx();
    const size_t i =
        idx >= 0 && static_cast<size_t>(idx) < imgLocs.size() ? static_cast<size_t>(idx) : 0;
    image->SetSprite(imgLocs[i]);
}
