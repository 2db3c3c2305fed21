#pragma once
// Texts for code: the table of the current language, reloaded when the
// "Language" setting changes.
#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "shell/key_val.hpp"

namespace UTool {

// Language codes and names, by language index.
inline constexpr std::array<const char*, 3> g_langs{"enus", "zhtw", "zhcn"};
inline constexpr std::array<const char*, 3> g_sysla{"English", "ChineseTraditional",
                                                    "ChineseSimplified"};
// The table of the current language; none before the first load.
std::unique_ptr<KeyVal>& g_keys();

class Loc {
  public:
    // Loads the table of the language the setting names ("Auto" follows the
    // system language) unless it is already loaded for that setting.
    static void Init();
    // The text of a key with its "\n" pairs as line breaks; the key itself
    // when the table lacks it.
    static std::string Get(const std::string& key);
    // Display width: 1 for white space, cased letters and digits, 2 for
    // everything else (Chinese characters, punctuation).
    static int32_t StrLen(std::string_view str);

    static bool& init();
    static std::string& lastLang();
};

}  // namespace UTool
