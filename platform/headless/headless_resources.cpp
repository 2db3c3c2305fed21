/*
 * Answers sprite requests with the checked name itself and text requests from the test's map
 * before the assets.
 */
#include "platform/headless/headless_resources.hpp"

#include "platform/context.hpp"

namespace Platform {

std::string HeadlessResources::LoadSprite(const std::string& name) {
    if (!IsSafeResourceName(name)) {
        Log("Sprite refused, not a resource name: \"" + name + "\"");
        return {};
    }
    // Presence of the key decides; the mapped bool is not read.
    if (knownSprites && knownSprites->count(name) == 0) return {};
    return name;
}

std::optional<std::string> HeadlessResources::LoadText(const std::string& name) {
    if (auto it = texts.find(name); it != texts.end()) return it->second;
    return ReadTextAsset(name);
}

}  // namespace Platform
