/*
 * Cuts text into fields and reads whole decimal integers, answering malformed numbers with
 * nullopt.
 */
#include "core/text_fields.hpp"

#include <charconv>

namespace Bridge::Base {

std::vector<std::string> SplitFields(std::string_view s, char sep) {
    std::vector<std::string> out;
    size_t start = 0;
    for (;;) {
        size_t at = s.find(sep, start);
        out.emplace_back(
            s.substr(start, at == std::string_view::npos ? std::string_view::npos : at - start));
        if (at == std::string_view::npos) break;
        // A separator at the end leaves start equal to s.size(), which find and substr accept:
        // "a," gives "a" and "".
        start = at + 1;
    }
    return out;
}

std::optional<int32_t> ParseDecimal(std::string_view s) {
    int32_t v = 0;
    const char* e = s.data() + s.size();
    auto [ptr, ec] = std::from_chars(s.data(), e, v);
    // ptr != e rejects trailing text such as "12x"; overflow shows in ec.
    if (s.empty() || ec != std::errc() || ptr != e) return std::nullopt;
    return v;
}

}  // namespace Bridge::Base
