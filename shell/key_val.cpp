/*
 * Turns key=value text into the table. LoadResource fetches the asset, LoadBytes decodes it to
 * UTF-8, and LoadFile splits it into lines and adds the pairs, each handing its result back to the
 * caller. A load adds to dict without clearing it, so a second load that repeats a key fails.
 */
#include "shell/key_val.hpp"

#include <fmt/format.h>

#include "platform/context.hpp"
#include "platform/resources.hpp"
#include "shell/text_chars.hpp"

KeyVal::KeyVal(const std::string& resname) {
    LoadResource(resname);
}

bool KeyVal::LoadResource(const std::string& fname) {
    std::optional<std::string> bytes = Platform::Context::Current().resources().LoadText(fname);
    if (!bytes) return false;
    return LoadBytes(*bytes);
}

bool KeyVal::LoadBytes(std::string_view bytes) {
    return LoadFile(TextChars::DecodeTextBytes(bytes));
}

bool KeyVal::LoadFile(std::string_view text) {
    size_t pos = 0;
    int lineNo = 0;
    while (pos < text.size()) {
        // A line ends at LF, CR or CR LF.
        size_t end = text.find_first_of("\r\n", pos);
        if (end == std::string_view::npos) end = text.size();
        std::u32string line = TextChars::DecodeUtf8(text.substr(pos, end - pos));
        pos = end;
        if (pos < text.size()) {
            const bool cr = text[pos] == '\r';
            ++pos;
            // CR LF is taken as one line end, so lineNo does not count such a line twice.
            if (cr && pos < text.size() && text[pos] == '\n') ++pos;
        }
        ++lineNo;

        // The shortest line accepted is three characters, such as "a=b"; "a=" is skipped, and
        // Get("a") then returns "a".
        if (line.size() < 3) continue;
        if (line[0] == U'#') continue;  // only the first column marks a comment
        // The first equals sign splits the line: "a=b=c" gives key "a" and value "b=c".
        size_t eq = line.find(U'=');
        if (eq == std::u32string::npos) continue;
        std::string key =
            TextChars::EncodeUtf8(TextChars::Trim(std::u32string_view(line).substr(0, eq)));
        std::string value =
            TextChars::EncodeUtf8(TextChars::Trim(std::u32string_view(line).substr(eq + 1)));
        auto [it, added] = dict.try_emplace(std::move(key), std::move(value));
        if (!added) {
            Platform::Log(fmt::format("KeyVal LoadFile fail: duplicate key \"{}\" on line {}",
                                      it->first, lineNo));
            return false;
        }
    }
    return true;
}

std::string KeyVal::Get(const std::string& key) const {
    auto it = dict.find(key);
    return it == dict.end() ? key : it->second;
}
