#pragma once
// Character-level helpers shared by the language tables, the CSV reader and
// the display-width count. Texts are UTF-8 in std::string throughout; these
// decode them into code points and classify the characters.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace TextChars {

inline constexpr char32_t kReplacement = 0xFFFD;

// Decodes UTF-8; every malformed or truncated sequence becomes U+FFFD, so a
// damaged byte never swallows the characters after it.
std::u32string DecodeUtf8(std::string_view bytes);
void AppendUtf8(std::string& out, char32_t cp);
std::string EncodeUtf8(std::u32string_view text);

// Bytes of a text asset as UTF-8 text: UTF-8 unless a byte-order mark names
// UTF-16 or UTF-32 (either byte order); the mark itself is dropped.
std::string DecodeTextBytes(std::string_view bytes);

// The Unicode White_Space characters (tab, line breaks, space, no-break and
// ideographic spaces...), the set that trimming and the width count use.
bool IsWhiteSpace(char32_t cp);

// Upper- or lower-case letters and decimal digits of the scripts the game's
// texts can hold (Latin, Greek, Cyrillic and the full-width forms).
bool IsUpperOrLowerLetter(char32_t cp);
bool IsDecimalDigit(char32_t cp);

// Removes white space at both ends.
std::u32string_view Trim(std::u32string_view text);

// Every "\" "n" pair becomes a line break; no other escape exists.
std::string ExpandLineBreaks(std::string_view text);

}  // namespace TextChars
