#pragma once
// Reading the game's stored strings: fields split at one separator character,
// and whole decimal integers (a leading minus allowed; no plus, no spaces).
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Bridge::Base {

// "a,,b" split at ',' is {"a", "", "b"}; an empty string is one empty field.
std::vector<std::string> SplitFields(std::string_view s, char sep);

// The whole text as a 32-bit decimal integer, or nothing.
std::optional<int32_t> ParseDecimal(std::string_view s);

}  // namespace Bridge::Base
