#pragma once
// Headless resources: a sprite is its name (tests assert on names); text
// assets come from the assets folders, or from what a test put in `texts`.
#include <map>
#include <optional>
#include <string>

#include "platform/resources.hpp"

namespace Platform {

class HeadlessResources : public Resources {
  public:
    // Text assets a test supplies, by resource name; looked at first.
    std::map<std::string, std::string> texts;
    // When set, only these sprite names exist (to test missing sprites).
    std::optional<std::map<std::string, bool>> knownSprites;

    std::string LoadSprite(const std::string& name) override;
    std::optional<std::string> LoadText(const std::string& name) override;
};

}  // namespace Platform
