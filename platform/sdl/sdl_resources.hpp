#pragma once
// Desktop resources: a sprite exists when the artwork can draw it (it is
// drawn when first shown); text assets come from the assets folders.
#include <map>
#include <string>

#include "platform/resources.hpp"

namespace Platform::Sdl {

class SdlResources : public Resources {
  public:
    std::string LoadSprite(const std::string& name) override;
    std::optional<std::string> LoadText(const std::string& name) override;

  private:
    std::map<std::string, bool> missingLogged_;
};

}  // namespace Platform::Sdl
