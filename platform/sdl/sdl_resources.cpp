/*
 * Checks sprite names without drawing anything and passes text requests on; an unknown sprite
 * gives an empty string and is logged once per name.
 */
#include "platform/sdl/sdl_resources.hpp"

#include "platform/context.hpp"
#include "platform/sdl/artwork.hpp"

namespace Platform::Sdl {

std::string SdlResources::LoadSprite(const std::string& name) {
    if (Artwork::Knows(name)) return name;
    if (missingLogged_.emplace(name, true).second) Log("Resources: no sprite \"" + name + "\"");
    return {};
}

std::optional<std::string> SdlResources::LoadText(const std::string& name) {
    return ReadTextAsset(name);
}

}  // namespace Platform::Sdl
