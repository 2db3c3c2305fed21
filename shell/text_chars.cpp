/*
 * Turns the raw bytes of a text into valid UTF-8 or code points and classifies those code points.
 * DecodeTextBytes picks a decoder from the byte-order mark, and whatever it picks, the result is
 * written through AppendUtf8, the one place where code points become bytes. Damaged input is
 * replaced by U+FFFD instead of being reported, so callers get no error to check. The functions
 * share no state and can be called in any order.
 */
#include "shell/text_chars.hpp"

namespace TextChars {

std::u32string DecodeUtf8(std::string_view bytes) {
    std::u32string out;
    out.reserve(bytes.size());
    size_t i = 0;
    const size_t n = bytes.size();
    while (i < n) {
        const auto b0 = static_cast<unsigned char>(bytes[i]);
        if (b0 < 0x80) {
            out.push_back(b0);
            ++i;
            continue;
        }
        int need = 0;
        // These bounds apply to the first continuation byte only, where overlong forms, surrogates
        // and values past U+10FFFF can be told apart; later bytes use the plain 80 to BF range.
        unsigned char lo = 0x80, hi = 0xBF;
        char32_t cp = 0;
        // C0 and C1 are left out because they could only start overlong forms of ASCII characters.
        if (b0 >= 0xC2 && b0 <= 0xDF) {
            need = 1;
            cp = b0 & 0x1F;
        } else if (b0 >= 0xE0 && b0 <= 0xEF) {
            need = 2;
            cp = b0 & 0x0F;
            // E0 A0 80 is U+0800, the first code point that needs three bytes; a smaller second
            // byte would be an overlong form.
            if (b0 == 0xE0) lo = 0xA0;
            if (b0 == 0xED) hi = 0x9F;  // no surrogate halves
        } else if (b0 >= 0xF0 && b0 <= 0xF4) {
            need = 3;
            cp = b0 & 0x07;
            // F0 90 starts at U+10000 and F4 8F ends at U+10FFFF, the limits of the four-byte
            // form.
            if (b0 == 0xF0) lo = 0x90;
            if (b0 == 0xF4) hi = 0x8F;
        } else {
            // A stray continuation byte or an impossible lead costs one replacement and one byte,
            // so the loop always advances.
            out.push_back(kReplacement);
            ++i;
            continue;
        }
        ++i;
        bool ok = true;
        for (int k = 0; k < need; ++k) {
            if (i >= n) {
                ok = false;
                break;
            }
            const auto b = static_cast<unsigned char>(bytes[i]);
            const unsigned char min = k == 0 ? lo : 0x80;
            const unsigned char max = k == 0 ? hi : 0xBF;
            // The offending byte is not consumed, and the outer loop reads it again as a possible
            // lead: E2 82 41 gives U+FFFD and then "A".
            if (b < min || b > max) {
                ok = false;
                break;
            }
            // Each continuation byte adds six low bits: E2 82 AC goes from 2 to 0x82 to 0x20AC.
            cp = (cp << 6) | (b & 0x3F);
            ++i;
        }
        out.push_back(ok ? cp : kReplacement);
    }
    return out;
}

void AppendUtf8(std::string& out, char32_t cp) {
    // Surrogates and values past U+10FFFF have no UTF-8 form. Replacing them here lets the UTF-16
    // and UTF-32 decoders pass on whatever they read.
    if (cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) cp = kReplacement;
    if (cp < 0x80) {
        out.push_back(static_cast<char>(cp));
    } else if (cp < 0x800) {
        out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else if (cp < 0x10000) {
        out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else {
        out.push_back(static_cast<char>(0xF0 | (cp >> 18)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    }
}

std::string EncodeUtf8(std::u32string_view text) {
    std::string out;
    out.reserve(text.size());
    for (char32_t cp : text) AppendUtf8(out, cp);
    return out;
}

namespace {

unsigned Byte(std::string_view s, size_t i) {
    // Plain char may be signed; without the cast a byte such as FF would turn into a huge unsigned
    // value and spoil the shifts and mark comparisons.
    return static_cast<unsigned char>(s[i]);
}

std::string DecodeUtf16(std::string_view bytes, bool bigEndian) {
    std::string out;
    out.reserve(bytes.size());
    auto unit = [&](size_t i) -> char32_t {
        return bigEndian ? (Byte(bytes, i) << 8) | Byte(bytes, i + 1)
                         : Byte(bytes, i) | (Byte(bytes, i + 1) << 8);
    };
    size_t i = 0;
    while (i + 1 < bytes.size()) {
        char32_t u = unit(i);
        i += 2;
        // The second unit is consumed only when it completes the pair; otherwise the next round
        // decodes it on its own.
        if (u >= 0xD800 && u <= 0xDBFF && i + 1 < bytes.size()) {
            char32_t u2 = unit(i);
            if (u2 >= 0xDC00 && u2 <= 0xDFFF) {
                i += 2;
                // D83D DE00 gives 0x10000 + (0x3D << 10) + 0x200, which is U+1F600.
                AppendUtf8(out, 0x10000 + ((u - 0xD800) << 10) + (u2 - 0xDC00));
                continue;
            }
        }
        AppendUtf8(out, u);  // a lone surrogate becomes U+FFFD
    }
    if (i < bytes.size()) AppendUtf8(out, kReplacement);  // odd trailing byte
    return out;
}

std::string DecodeUtf32(std::string_view bytes, bool bigEndian) {
    std::string out;
    out.reserve(bytes.size());
    size_t i = 0;
    // Reads whole groups of four only; the one to three bytes that may remain become a single
    // replacement after the loop.
    for (; i + 3 < bytes.size(); i += 4) {
        char32_t cp = bigEndian ? (Byte(bytes, i) << 24) | (Byte(bytes, i + 1) << 16) |
                                      (Byte(bytes, i + 2) << 8) | Byte(bytes, i + 3)
                                : Byte(bytes, i) | (Byte(bytes, i + 1) << 8) |
                                      (Byte(bytes, i + 2) << 16) | (Byte(bytes, i + 3) << 24);
        AppendUtf8(out, cp);
    }
    if (i < bytes.size()) AppendUtf8(out, kReplacement);
    return out;
}

bool StartsWith(std::string_view s, std::initializer_list<unsigned> mark) {
    // Keeps the indexing below within bounds when the text is shorter than the mark.
    if (s.size() < mark.size()) return false;
    size_t i = 0;
    for (unsigned b : mark) {
        if (Byte(s, i++) != b) return false;
    }
    return true;
}

}  // namespace

std::string DecodeTextBytes(std::string_view bytes) {
    // UTF-32 LE must be tested before UTF-16 LE: its mark begins with FF FE.
    if (StartsWith(bytes, {0xFF, 0xFE, 0x00, 0x00})) return DecodeUtf32(bytes.substr(4), false);
    if (StartsWith(bytes, {0x00, 0x00, 0xFE, 0xFF})) return DecodeUtf32(bytes.substr(4), true);
    if (StartsWith(bytes, {0xFF, 0xFE})) return DecodeUtf16(bytes.substr(2), false);
    if (StartsWith(bytes, {0xFE, 0xFF})) return DecodeUtf16(bytes.substr(2), true);
    // Only the mark is cut here, and the rest takes the same path as text without a mark.
    if (StartsWith(bytes, {0xEF, 0xBB, 0xBF})) bytes.remove_prefix(3);
    // Re-encoding makes every malformed byte a U+FFFD, so later steps only see valid UTF-8.
    return EncodeUtf8(DecodeUtf8(bytes));
}

bool IsWhiteSpace(char32_t cp) {
    return (cp >= 0x09 && cp <= 0x0D) || cp == 0x20 || cp == 0x85 || cp == 0xA0 || cp == 0x1680 ||
           (cp >= 0x2000 && cp <= 0x200A) || cp == 0x2028 || cp == 0x2029 || cp == 0x202F ||
           cp == 0x205F || cp == 0x3000;
}

bool IsUpperOrLowerLetter(char32_t cp) {
    if (cp < 0x80) return (cp >= 'A' && cp <= 'Z') || (cp >= 'a' && cp <= 'z');
    if (cp == 0xB5) return true;                                    // micro sign
    if (cp >= 0xC0 && cp <= 0xFF) return cp != 0xD7 && cp != 0xF7;  // not x and division signs
    if (cp >= 0x100 && cp <= 0x24F) {
        // Latin Extended-A and -B; the click letters and the title-case digraphs are neither.
        if (cp == 0x1BB || (cp >= 0x1C0 && cp <= 0x1C3)) return false;
        if (cp == 0x1C5 || cp == 0x1C8 || cp == 0x1CB || cp == 0x1F2) return false;
        return true;
    }
    if (cp >= 0x250 && cp <= 0x2AF) return cp != 0x294;  // IPA letters
    // Within the Greek range, U+0387 is a dot, and the other three excluded values are unassigned.
    if (cp >= 0x386 && cp <= 0x3CE) return cp != 0x387 && cp != 0x38B && cp != 0x38D && cp != 0x3A2;
    // The Cyrillic range is split because U+0482 to U+0489 are a sign and combining marks, not
    // letters.
    if (cp >= 0x400 && cp <= 0x481) return true;  // Cyrillic
    if (cp >= 0x48A && cp <= 0x52F) return true;
    if (cp >= 0x1E00 && cp <= 0x1EFF) return true;  // Latin Extended Additional (Vietnamese)
    return (cp >= 0xFF21 && cp <= 0xFF3A) || (cp >= 0xFF41 && cp <= 0xFF5A);  // full-width
}

bool IsDecimalDigit(char32_t cp) {
    return (cp >= '0' && cp <= '9') || (cp >= 0xFF10 && cp <= 0xFF19);
}

std::u32string_view Trim(std::u32string_view text) {
    // The result is a view into the caller's text, which must outlive it. On all-white text the
    // first loop brings b up to e, the second does not run, and the view is empty.
    size_t b = 0, e = text.size();
    while (b < e && IsWhiteSpace(text[b])) ++b;
    while (e > b && IsWhiteSpace(text[e - 1])) --e;
    return text.substr(b, e - b);
}

std::string ExpandLineBreaks(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        // Working on bytes is sound in UTF-8, where the bytes of longer sequences are 0x80 or
        // above and cannot match a backslash or "n". A backslash at the very end is copied; of two
        // backslashes before an "n", the first is copied and the second forms the break.
        if (text[i] == '\\' && i + 1 < text.size() && text[i + 1] == 'n') {
            out.push_back('\n');
            ++i;
        } else {
            out.push_back(text[i]);
        }
    }
    return out;
}

}  // namespace TextChars
