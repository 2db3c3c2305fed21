#pragma once
// Resources by name: sprites ("Cards/sa", "Pics/icon_eye") and text assets
// ("Languages/enus" -> assets/Languages/enus.txt).
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Platform {

class Resources {
  public:
    virtual ~Resources() = default;
    // The sprite of that name, or "" when there is none.
    virtual std::string LoadSprite(const std::string& name) = 0;
    // The text asset's contents, or nothing when it cannot be read.
    virtual std::optional<std::string> LoadText(const std::string& name) = 0;
};

// A resource name is a relative path of plain segments: letters, digits,
// "_", "-", "." within a segment, "/" between, no "." or ".." segment. Names
// are built from stored settings (the language code), so anything else is
// refused rather than let out of the assets folder.
bool IsSafeResourceName(std::string_view name);

// Where text assets are looked for, in order: <exe dir>/assets (a build
// tree), <exe dir>/../share/tandor (installed).
std::vector<std::string> AssetSearchDirs();
// Reads assets/<name>.txt from the first folder that has it; logs and
// returns nothing for an unsafe name or when no folder has it.
std::optional<std::string> ReadTextAsset(const std::string& name);

}  // namespace Platform
