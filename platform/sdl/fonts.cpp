/*
 * Finds font files with fontconfig and turns UTF-8 text into pixels that are white throughout,
 * with the letter shapes held in alpha alone. The lookup starts on a second thread when Fonts is
 * built, and the first call that needs a font file waits for it. Text then passes through
 * WrapLines, which cuts it into lines, Runs, which cuts a line into stretches of one font,
 * RenderLine, which draws those side by side, and RenderInto, which stacks the lines on a surface
 * its caller supplies. TextCache sits on top and keeps the finished textures, dropping them by
 * age, count and pixel total; it owns the textures it hands out. Apart from the lookup thread, the
 * objects are meant for use from one thread.
 */
#include "platform/sdl/fonts.hpp"

#include <fontconfig/fontconfig.h>
#if defined(__GLIBC__)
#include <malloc.h>
#endif

#include <algorithm>
#include <functional>
#include <iterator>

#include "platform/context.hpp"

namespace Platform::Sdl {

namespace {

// WrapLines may break on either side of these characters without a space. The ranges take in kana
// and Hangul syllables as well as ideographs, and the full-width forms.
bool IsCjk(char32_t c) {
    return (c >= 0x2E80 && c <= 0x9FFF) || (c >= 0xAC00 && c <= 0xD7AF) ||
           (c >= 0xF900 && c <= 0xFAFF) || (c >= 0xFE30 && c <= 0xFE4F) ||
           (c >= 0xFF00 && c <= 0xFFEF) || (c >= 0x20000 && c <= 0x2FFFF);
}

// Punctuation that must not begin a line.
bool NoBreakBefore(char32_t c) {
    // WrapLines asks this before it looks at spaces or CJK neighbours, so a refusal here wins: in
    // "中文。" the break before the full stop is denied and the line backs off to between the two
    // ideographs.
    switch (c) {
        case U'，':
        case U'。':
        case U'、':
        case U'；':
        case U'：':
        case U'？':
        case U'！':
        case U'）':
        case U'」':
        case U'』':
        case U'》':
        case U',':
        case U'.':
        case U'!':
        case U'?':
        case U';':
        case U':':
        case U')':
            return true;
        default:
            return false;
    }
}

// An empty path means that nothing matched; the other fields then keep their defaults.
struct MatchResult {
    std::string path;
    int index = 0;
    std::string family;
    bool hasHan = false;
};

// Asks fontconfig for the closest font to a pattern. The answer may be a different family from the
// one named, so a caller that needs particular glyphs has to check the result, as Locate does with
// hasHan.
MatchResult FcMatch(const std::string& pattern) {
    MatchResult out;
    FcPattern* pat = FcNameParse(reinterpret_cast<const FcChar8*>(pattern.c_str()));
    if (!pat) return out;
    // Both substitutions have to come before FcFontMatch: the first applies the user's configured
    // aliases, the second fills in what the pattern leaves open.
    FcConfigSubstitute(nullptr, pat, FcMatchPattern);
    FcDefaultSubstitute(pat);
    FcResult res;
    FcPattern* m = FcFontMatch(nullptr, pat, &res);
    FcPatternDestroy(pat);
    if (!m) return out;
    FcChar8* file = nullptr;
    FcChar8* family = nullptr;
    int index = 0;
    FcCharSet* cs = nullptr;
    if (FcPatternGetString(m, FC_FILE, 0, &file) == FcResultMatch && file) {
        out.path = reinterpret_cast<const char*>(file);
        if (FcPatternGetInteger(m, FC_INDEX, 0, &index) == FcResultMatch) out.index = index;
        if (FcPatternGetString(m, FC_FAMILY, 0, &family) == FcResultMatch && family)
            out.family = reinterpret_cast<const char*>(family);
        // Two sample characters, U+4E2D and the traditional form U+570B, must both be present for
        // the font to count as one for Chinese text.
        if (FcPatternGetCharSet(m, FC_CHARSET, 0, &cs) == FcResultMatch && cs)
            out.hasHan = FcCharSetHasChar(cs, 0x4E2D) && FcCharSetHasChar(cs, 0x570B);
    }
    // file, family and cs point into this pattern, so it can be released only after they have been
    // copied or examined.
    FcPatternDestroy(m);
    return out;
}

// The number is also the second index of the file table, which PathOf and Font read with
// int(FontStyle); the cases have to keep the order of that enum.
const char* StyleSuffix(int style) {
    switch (style) {
        case 1:
            return ":bold";
        case 2:
            return ":italic";
        case 3:
            return ":bold:italic";
        default:
            return "";
    }
}

}  // namespace

// Decodes byte by byte without ever failing: a byte that starts no valid sequence becomes U+FFFD
// and the scan moves on by one. E4 B8 AD gives U+4E2D, while a text cut off after E4 B8 gives two
// replacement characters.
std::vector<char32_t> DecodeUtf8(std::string_view s) {
    std::vector<char32_t> out;
    out.reserve(s.size());
    size_t i = 0;
    while (i < s.size()) {
        auto b = static_cast<unsigned char>(s[i]);
        // The lead byte's high bits give the length; 0 marks a stray continuation byte or an
        // impossible lead byte.
        int len = b < 0x80 ? 1 : (b >> 5) == 6 ? 2 : (b >> 4) == 14 ? 3 : (b >> 3) == 30 ? 4 : 0;
        char32_t cp = len == 1 ? b : len == 2 ? (b & 0x1F) : len == 3 ? (b & 0x0F) : (b & 0x07);
        // Checking the length against the end first keeps the loop below from reading past the
        // text.
        bool ok = len > 0 && i + len <= s.size();
        for (int k = 1; ok && k < len; ++k) {
            auto c = static_cast<unsigned char>(s[i + k]);
            if ((c >> 6) != 2) ok = false;
            cp = (cp << 6) | (c & 0x3F);
        }
        // Surrogates and values above U+10FFFF are not characters. F4 90 80 80 would be 0x110000,
        // so it is refused, and its four bytes come out as four replacement characters.
        if (ok && (cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF))) ok = false;
        if (!ok) {
            out.push_back(0xFFFD);
            ++i;
            continue;
        }
        out.push_back(cp);
        i += len;
    }
    return out;
}

// The reverse of DecodeUtf8 for one code point: U+2665 becomes E2 99 A5. The range is not checked
// here; callers pass values that DecodeUtf8 has produced.
std::string EncodeUtf8(char32_t cp) {
    std::string s;
    if (cp < 0x80) {
        s += char(cp);
    } else if (cp < 0x800) {
        s += char(0xC0 | (cp >> 6));
        s += char(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        s += char(0xE0 | (cp >> 12));
        s += char(0x80 | ((cp >> 6) & 0x3F));
        s += char(0x80 | (cp & 0x3F));
    } else {
        s += char(0xF0 | (cp >> 18));
        s += char(0x80 | ((cp >> 12) & 0x3F));
        s += char(0x80 | ((cp >> 6) & 0x3F));
        s += char(0x80 | (cp & 0x3F));
    }
    return s;
}

namespace {
// Takes the half-open range [from, to), cut short at the end of the text.
std::string Encode(const std::vector<char32_t>& cps, size_t from, size_t to) {
    std::string s;
    for (size_t i = from; i < to && i < cps.size(); ++i) s += EncodeUtf8(cps[i]);
    return s;
}
// Lays white text over white text: only the coverage adds up, so no blend
// rounding can tint the edges.
void BlitWhite(SDL_Surface* src, SDL_Surface* dst, int dx, int dy) {
    // Both surfaces must be ARGB8888, since the loop reads whole 32-bit pixels and takes alpha
    // from the top byte. Rows and columns that fall outside dst are skipped, so an offset may be
    // negative or too large.
    SDL_LockSurface(src);
    SDL_LockSurface(dst);
    for (int y = 0; y < src->h; ++y) {
        int ty = y + dy;
        if (ty < 0 || ty >= dst->h) continue;
        // pitch counts bytes and may include padding, so the row is found through a byte pointer
        // before the cast to pixels.
        const auto* in = reinterpret_cast<const uint32_t*>(
            static_cast<const uint8_t*>(src->pixels) + ptrdiff_t(y) * src->pitch);
        auto* out = reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(dst->pixels) +
                                                ptrdiff_t(ty) * dst->pitch);
        for (int x = 0; x < src->w; ++x) {
            int tx = x + dx;
            if (tx < 0 || tx >= dst->w) continue;
            uint32_t sa = in[x] >> 24, da = out[tx] >> 24;
            // Coverage of one layer over another: 128 over 128 gives 128 + 128 * 127 / 255 = 191.
            // The second term is at most 255 - sa, so the sum cannot spill out of the alpha byte.
            uint32_t a = sa + da * (255 - sa) / 255;
            out[tx] = (a << 24) | 0xFFFFFF;
        }
    }
    SDL_UnlockSurface(dst);
    SDL_UnlockSurface(src);
}

}  // namespace

Fonts::Fonts() {
    if (TTF_Init() != 0) {
        Log(std::string("Fonts: SDL_ttf failed to start: ") + TTF_GetError());
        return;
    }
    // Remembered so that the destructor balances only a TTF_Init that succeeded, and so that Font
    // and CjkFont can answer null without it.
    ownsTtf_ = true;
    locating_ = std::async(std::launch::async, &Fonts::Locate);
}

// Runs on the lookup thread and therefore touches no member: all it finds travels back through the
// future. The order of the families must match FontFamily, whose value is the first index of the
// table.
Fonts::FaceFiles Fonts::Locate() {
    FaceFiles out;
    out.fontconfig = FcInit();
    if (!out.fontconfig) return out;
    const char* families[3] = {"DejaVu Sans", "DejaVu Sans Condensed", "DejaVu Serif"};
    for (int f = 0; f < 3; ++f) {
        for (int s = 0; s < 4; ++s) {
            MatchResult m = FcMatch(std::string(families[f]) + StyleSuffix(s));
            out.files[f][s] = {m.path, m.index};
        }
    }
    // Tried in order of preference, named fonts first and then whatever serves the language. Since
    // fontconfig offers a substitute for a font that is not installed, the glyph check decides,
    // not the name.
    for (const char* name : {"WenQuanYi Micro Hei", "Noto Sans CJK TC", "Noto Sans CJK SC",
                             "Source Han Sans", ":lang=zh-tw", ":lang=zh-cn"}) {
        MatchResult m = FcMatch(name);
        if (!m.path.empty() && m.hasHan) {
            out.cjk = {m.path, m.index};
            break;
        }
    }
    return out;
}

// PathOf, Font and CjkFont call this before they read files_ or cjk_. The first call blocks until
// the lookup thread is done; later ones cost next to nothing.
void Fonts::Located() const {
    // Only the files and faces are set here, once, before anything reads
    // them; the object is otherwise used from one thread.
    std::call_once(located_, [this] { const_cast<Fonts*>(this)->TakeLocated(); });
}

void Fonts::TakeLocated() {
    if (!locating_.valid()) return;  // SDL_ttf did not start: no faces
    // get() empties the future, so the result can be taken only once; call_once in Located sees to
    // that.
    const FaceFiles found = locating_.get();
    // The table is 3 families by 4 styles, copied as 12 entries in a row.
    std::copy(&found.files[0][0], &found.files[0][0] + 12, &files_[0][0]);
    cjk_ = found.cjk;
    // The text face falls back to anything fontconfig offers; DejaVu is what
    // the artwork was drawn for, so say when it is missing.
    if (found.fontconfig && files_[0][0].path.find("DejaVuSans") == std::string::npos)
        Log("Fonts: DejaVu Sans not found; using " +
            (files_[0][0].path.empty() ? std::string("no font") : files_[0][0].path));
    if (cjk_.path.empty()) Log("Fonts: no CJK font found; Chinese text will not show");
    // Calls Open directly because Font would go through Located and enter the same call_once
    // again, which would deadlock. Key 0 is the one Font computes for family 0, style 0, so this
    // face is found again when that size is asked for.
    ok_ = Open(files_[0][0], 16, 0) != nullptr;
    if (!ok_) Log("Fonts: no usable text font; texts are not drawn");
}

// Faces have to be closed before TTF_Quit. If no font was ever asked for, the lookup may still be
// running; the future from std::async then waits for it as the members are destroyed.
Fonts::~Fonts() {
    for (auto& [key, face] : open_)
        if (face.font) TTF_CloseFont(face.font);
    open_.clear();
    if (ownsTtf_) TTF_Quit();
}

std::string Fonts::PathOf(FontFamily family, FontStyle style) const {
    Located();
    return files_[int(family)][int(style)].path;
}

// Gives the face for a file at a size, opening it on first use. `key` stands for the file: 0 to 11
// for family * 4 + style, 100 for the CJK font. open_ owns the face, and the pointer is good only
// until later calls push it out as the least used one, so it should not be kept across other work.
TTF_Font* Fonts::Open(const FaceFile& file, int px, int key) {
    px = std::clamp(px, 1, 1024);
    auto k = std::make_tuple(key, px);
    auto it = open_.find(k);
    if (it != open_.end()) {
        it->second.used = ++uses_;
        return it->second.font;
    }
    TTF_Font* font = nullptr;
    if (!file.path.empty()) {
        // A paint after a resize asks for every size anew: the faces open
        // stay within their bound then too.
        CloseLeastUsed(kOpenSizes - 1);
        font = TTF_OpenFontIndex(file.path.c_str(), px, file.index);
        if (!font)
            Log("Fonts: cannot open " + file.path + ": " + TTF_GetError());
        else
            TTF_SetFontHinting(font, TTF_HINTING_LIGHT);
    }
    // A failure is stored as a null font, so a missing or broken file is neither tried nor logged
    // again for that size.
    open_.emplace(k, OpenFace{font, ++uses_});
    return font;
}

// Closes the longest unused faces until at most `keep` are open. Entries with a null font hold no
// open file, so they are neither counted nor removed.
void Fonts::CloseLeastUsed(size_t keep) {
    size_t live = 0;
    for (const auto& [key, face] : open_) live += face.font != nullptr;
    // live above keep means at least one open face remains, so the search below always finds an
    // `oldest`.
    while (live > keep) {
        auto oldest = open_.end();
        for (auto it = open_.begin(); it != open_.end(); ++it)
            if (it->second.font && (oldest == open_.end() || it->second.used < oldest->second.used))
                oldest = it;
        TTF_CloseFont(oldest->second.font);
        open_.erase(oldest);
        --live;
    }
}

// Falls back first on the family and then on the style: a bold face missing outside Sans is looked
// for as Sans bold, then as Sans regular. Each step moves closer to Sans regular, where the
// recursion ends with null.
TTF_Font* Fonts::Font(FontFamily family, FontStyle style, int px) {
    if (!ownsTtf_) return nullptr;
    Located();
    const FaceFile& f = files_[int(family)][int(style)];
    TTF_Font* font = Open(f, px, int(family) * 4 + int(style));
    // A family without that style (or missing) falls back to the text face.
    if (!font && family != FontFamily::Sans) return Font(FontFamily::Sans, style, px);
    if (!font && style != FontStyle::Regular) return Font(family, FontStyle::Regular, px);
    return font;
}

TTF_Font* Fonts::CjkFont(int px) {
    if (!ownsTtf_) return nullptr;
    Located();
    if (cjk_.path.empty()) return nullptr;
    // Key 100 lies clear of the 0 to 11 used by Font. There is a single CJK face, so bold or
    // italic text shows its Chinese characters in the same one.
    return Open(cjk_, px, 100);
}

// Cuts a line into the longest stretches that one font can draw. If the text face lacks 中, "A中B"
// makes three runs: text, CJK, text. A character neither font has stays with the text face. No
// runs come back when there is no text face.
std::vector<Fonts::Run> Fonts::Runs(std::string_view line, int px, FontStyle style,
                                    FontFamily family) {
    std::vector<Run> runs;
    TTF_Font* latin = Font(family, style, px);
    if (!latin) return runs;
    TTF_Font* cjk = nullptr;
    bool cjkLooked = false;
    for (char32_t cp : DecodeUtf8(line)) {
        TTF_Font* use = latin;
        // ASCII is taken as present in the text face, which saves a glyph lookup for each such
        // character.
        if (cp > 0x7F && !TTF_GlyphIsProvided32(latin, cp)) {
            // The CJK face is opened only when a character needs it, and asked for once per line
            // even if there is none.
            if (!cjkLooked) {
                cjk = CjkFont(px);
                cjkLooked = true;
            }
            if (cjk && TTF_GlyphIsProvided32(cjk, cp)) use = cjk;
        }
        if (runs.empty() || runs.back().font != use) runs.push_back({use, {}});
        runs.back().text += EncodeUtf8(cp);
    }
    return runs;
}

// Adds up the runs one by one, just as RenderLine places them; a run that cannot be measured adds
// nothing.
int Fonts::LineWidth(std::string_view line, int px, FontStyle style, FontFamily family) {
    int total = 0;
    for (const Run& r : Runs(line, px, style, family)) {
        int w = 0, h = 0;
        if (TTF_SizeUTF8(r.font, r.text.c_str(), &w, &h) == 0) total += w;
    }
    return total;
}

// The distance from one baseline to the next in the Sans face, or px itself when no font is open.
int Fonts::LineHeight(int px, FontStyle style) {
    TTF_Font* f = Font(FontFamily::Sans, style, px);
    return f ? TTF_FontLineSkip(f) : px;
}

// Splits at newlines, then wraps each paragraph to wrapWidth pixels; 0 or less means no wrapping.
// At least one line always comes back: an empty text gives one empty line, and "a\n" gives "a" and
// an empty one.
std::vector<std::string> Fonts::WrapLines(std::string_view utf8, int px, FontStyle style,
                                          int wrapWidth, FontFamily family) {
    std::vector<std::string> lines;
    size_t start = 0;
    while (true) {
        size_t nl = utf8.find('\n', start);
        std::string_view para = utf8.substr(start, nl == std::string_view::npos ? nl : nl - start);
        // Drops the carriage return of a CRLF line end, which would otherwise be measured and
        // drawn.
        if (!para.empty() && para.back() == '\r') para.remove_suffix(1);
        if (wrapWidth <= 0 || LineWidth(para, px, style, family) <= wrapWidth) {
            lines.emplace_back(para);
        } else {
            std::vector<char32_t> cps = DecodeUtf8(para);
            auto canBreakAt = [&](size_t p) {  // between cps[p-1] and cps[p]
                if (p == 0 || p >= cps.size() || NoBreakBefore(cps[p])) return false;
                return cps[p] == U' ' || cps[p - 1] == U' ' || IsCjk(cps[p - 1]) || IsCjk(cps[p]);
            };
            // Each line starts with one character whether it fits or not, so the loop moves on
            // even when wrapWidth is narrower than a glyph.
            size_t lineStart = 0;
            while (lineStart < cps.size()) {
                // Longest prefix that fits, then back off to a break point.
                size_t end = lineStart + 1;
                while (end < cps.size() &&
                       LineWidth(Encode(cps, lineStart, end + 1), px, style, family) <= wrapWidth)
                    ++end;
                if (end < cps.size()) {
                    // With room for five characters, "ab cdefgh" first fits "ab cd" and backs off
                    // to just after the space, giving "ab". The rest, "cdefgh", has no break
                    // point, so it keeps its full length and is cut inside the word as "cdefg" and
                    // "h".
                    size_t brk = end;
                    while (brk > lineStart + 1 && !canBreakAt(brk)) --brk;
                    if (brk > lineStart + 1 || canBreakAt(brk)) end = brk;
                }
                // Spaces around a break vanish from both lines; those at the start of a paragraph
                // stay, since nothing is skipped before its first line.
                size_t trimEnd = end;
                while (trimEnd > lineStart && cps[trimEnd - 1] == U' ') --trimEnd;
                lines.push_back(Encode(cps, lineStart, trimEnd));
                lineStart = end;
                while (lineStart < cps.size() && cps[lineStart] == U' ') ++lineStart;
            }
        }
        if (nl == std::string_view::npos) break;
        start = nl + 1;
    }
    return lines;
}

// Gives the size of wrapped text in the Sans face without drawing it. The height comes from that
// face's own metrics, while RenderInto goes by the rendered lines, so a drawn text with taller CJK
// glyphs can exceed it.
TextSize Fonts::Measure(std::string_view utf8, int px, FontStyle style, int wrapWidth) {
    TextSize out;
    if (!Ok() || utf8.empty()) return out;
    auto lines = WrapLines(utf8, px, style, wrapWidth);
    const int skip = LineHeight(px, style);
    for (const auto& l : lines) out.w = std::max(out.w, LineWidth(l, px, style, FontFamily::Sans));
    TTF_Font* f = Font(FontFamily::Sans, style, px);
    int one = f ? TTF_FontHeight(f) : px;
    // The last line counts with its font height, not the line skip: three lines with skip 20 and
    // height 18 make 2 * 20 + 18 = 58.
    out.h = lines.empty() ? 0 : skip * int(lines.size() - 1) + one;
    return out;
}

bool HasRedSuit(std::string_view utf8) {
    return utf8.find("\u2665") != std::string_view::npos ||
           utf8.find("\u2666") != std::string_view::npos;
}

// Suits are numbered clubs 0, diamonds 1, hearts 2, spades 3, which is not the numbering of
// GroupOf below. Any other number gives false.
bool HasSuitSign(std::string_view utf8, int suit) {
    static const char* const kSigns[] = {"\u2663", "\u2666", "\u2665", "\u2660"};
    return suit >= 0 && suit < 4 && utf8.find(kSigns[suit]) != std::string_view::npos;
}

namespace {
bool IsFourColourLayer(TextLayer layer) {
    // Relies on the order of TextLayer: the layers of the four-colour set must stand at FourPlain
    // or after it, those of the standard set before it.
    return static_cast<int>(layer) >= static_cast<int>(TextLayer::FourPlain);
}
// The colour group of a glyph as the layer's set cuts the line: 0 for the
// plain glyphs; hearts and diamonds together in the standard set, clubs 1,
// diamonds 2 and hearts 3 in the four-colour one.
int GroupOf(char32_t cp, TextLayer layer) {
    // Spades belong to the plain glyphs in both sets, so they fall through to 0.
    const bool four = IsFourColourLayer(layer);
    if (cp == 0x2665) return 3;
    if (cp == 0x2666) return four ? 2 : 3;
    if (cp == 0x2663 && four) return 1;
    return 0;
}
// Decides whether a layer draws a group. RedSuits can accept any group but 0, because the standard
// set yields only 0 and 3.
bool Keeps(TextLayer layer, int group) {
    switch (layer) {
        case TextLayer::All:
            return true;
        case TextLayer::Plain:
        case TextLayer::FourPlain:
            return group == 0;
        case TextLayer::RedSuits:
            return group != 0;
        case TextLayer::Clubs:
            return group == 1;
        case TextLayer::Diamonds:
            return group == 2;
        case TextLayer::Hearts:
            return group == 3;
    }
    return true;
}
}  // namespace

// Draws one line on a surface just wide enough for it, or returns null if nothing has any width.
// ascent and height are set in either case, so the caller can still allow for a blank line.
SurfacePtr Fonts::RenderLine(std::string_view line, int px, FontStyle style, FontFamily family,
                             int& ascent, int& height, TextLayer layer) {
    auto runs = Runs(line, px, style, family);
    if (layer != TextLayer::All) {
        // Both layers cut the line at the same places, so they line up.
        std::vector<Run> cut;
        for (const Run& r : runs) {
            for (char32_t cp : DecodeUtf8(r.text)) {
                const int group = GroupOf(cp, layer);
                if (cut.empty() || cut.back().font != r.font || cut.back().group != group)
                    cut.push_back({r.font, {}, group});
                cut.back().text += EncodeUtf8(cp);
            }
        }
        runs = std::move(cut);
    }
    TTF_Font* primary = Font(family, style, px);
    ascent = primary ? TTF_FontAscent(primary) : px;
    // SDL_ttf reports the descent as a negative number, hence the sign change.
    int descent = primary ? -TTF_FontDescent(primary) : 0;
    std::vector<SurfacePtr> parts;
    std::vector<int> asc;
    std::vector<int> kept;  // the part's colour group
    int width = 0;
    for (const Run& r : runs) {
        // BlitWhite needs ARGB8888, so a surface in another format is converted first.
        SurfacePtr s(TTF_RenderUTF8_Blended(r.font, r.text.c_str(), SDL_Color{255, 255, 255, 255}));
        if (s && s->format->format != SDL_PIXELFORMAT_ARGB8888)
            s.reset(SDL_ConvertSurfaceFormat(s.get(), SDL_PIXELFORMAT_ARGB8888, 0));
        // A run that failed is skipped before anything is recorded, which keeps asc, kept and
        // parts in step by index.
        if (!s) continue;
        ascent = std::max(ascent, TTF_FontAscent(r.font));
        descent = std::max(descent, -TTF_FontDescent(r.font));
        asc.push_back(TTF_FontAscent(r.font));
        kept.push_back(r.group);
        width += s->w;
        parts.push_back(std::move(s));
    }
    // Glyphs may reach below the font's stated descent (an underscore does
    // at small sizes): the line is as tall as its rendered runs.
    height = ascent + descent;
    // A run with ascent 15 and a surface 20 high, on a line with ascent 15 and descent 4, raises
    // the height from 19 to 20.
    for (size_t i = 0; i < parts.size(); ++i)
        height = std::max(height, ascent - asc[i] + parts[i]->h);
    if (width == 0) return nullptr;
    SurfacePtr out(SDL_CreateRGBSurfaceWithFormat(0, width, std::max(height, 1), 32,
                                                  SDL_PIXELFORMAT_ARGB8888));
    if (!out) return nullptr;
    // White with no alpha underneath, so blending white glyphs keeps them white.
    SDL_FillRect(out.get(), nullptr, 0x00FFFFFF);
    int x = 0;
    for (size_t i = 0; i < parts.size(); ++i) {
        // A part the layer leaves out still moves x on and was counted in the width. The layers of
        // one set therefore have the same size and can be laid exactly over one another.
        const bool keep = Keeps(layer, kept[i]);
        if (keep) BlitWhite(parts[i].get(), out.get(), x, ascent - asc[i]);
        x += parts[i]->w;
    }
    return out;
}

// Draws into a new surface that the caller owns; null when the text is empty or has no width, or
// when no surface could be made.
SurfacePtr Fonts::Render(std::string_view utf8, int px, FontStyle style, int wrapWidth,
                         TextAlignX align, FontFamily family, TextLayer layer) {
    SurfacePtr out;
    RenderInto(utf8, px, style, wrapWidth, align, family, layer, [&](int w, int h) {
        out.reset(SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888));
        return out.get();
    });
    return out;
}

// Lays the text out first and calls `target` at most once, with the final size. The surface stays
// the property of whoever supplied it, and its old contents are overwritten. False means nothing
// was drawn.
bool Fonts::RenderInto(std::string_view utf8, int px, FontStyle style, int wrapWidth,
                       TextAlignX align, FontFamily family, TextLayer layer,
                       const std::function<SDL_Surface*(int w, int h)>& target) {
    if (!Ok() || utf8.empty()) return false;
    auto lines = WrapLines(utf8, px, style, wrapWidth, family);
    TTF_Font* primary = Font(family, style, px);
    const int skip = primary ? TTF_FontLineSkip(primary) : px;
    std::vector<SurfacePtr> rendered;
    std::vector<int> ascents;
    int width = 0, height = 0, maxAscent = 0;
    for (const auto& l : lines) {
        int a = 0, h = 0;
        rendered.push_back(RenderLine(l, px, style, family, a, h, layer));
        ascents.push_back(a);
        maxAscent = std::max(maxAscent, a);
        if (rendered.back()) width = std::max(width, rendered.back()->w);
        height = std::max(height, h);
    }
    if (width == 0) return false;
    // The tallest line sets the height after the last skip: three lines with skip 20 and a tallest
    // line of 24 need 64 rows. WrapLines never returns an empty list, so size() - 1 cannot wrap
    // round.
    const int total = skip * int(lines.size() - 1) + height;
    SDL_Surface* out = target(width, std::max(total, 1));
    // The fill value and BlitWhite both assume this pixel layout, so a surface of another format
    // is turned down.
    if (!out || out->format->format != SDL_PIXELFORMAT_ARGB8888) return false;
    SDL_FillRect(out, nullptr, 0x00FFFFFF);
    for (size_t i = 0; i < rendered.size(); ++i) {
        if (!rendered[i]) continue;
        int w = rendered[i]->w;
        // Lines are aligned within the widest line, not within wrapWidth.
        int x = align == TextAlignX::Left    ? 0
                : align == TextAlignX::Right ? width - w
                                             : (width - w) / 2;
        // Puts the baseline of line i at i * skip + maxAscent. With a greatest ascent of 18, a
        // line whose own ascent is 15 starts 3 pixels lower, so lines with and without CJK glyphs
        // stay evenly spaced.
        BlitWhite(rendered[i].get(), out, x, int(i) * skip + (maxAscent - ascents[i]));
    }
    return true;
}

// Turns the text's alpha into coverage from 0 to 1, stored row by row without padding. Nothing is
// wrapped, though newlines still start new lines; a default Mask comes back if there is nothing to
// draw.
Mask Fonts::RenderMask(std::string_view utf8, int px, FontStyle style, FontFamily family) {
    Mask m;
    SurfacePtr s = Render(utf8, px, style, 0, TextAlignX::Left, family);
    if (!s) return m;
    m.w = s->w;
    m.h = s->h;
    m.a.resize(static_cast<size_t>(m.w) * m.h);
    SDL_LockSurface(s.get());
    for (int y = 0; y < m.h; ++y) {
        auto* row = reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(s->pixels) +
                                                      ptrdiff_t(y) * s->pitch);
        for (int x = 0; x < m.w; ++x)
            m.a[static_cast<size_t>(y) * m.w + x] = (row[x] >> 24) / 255.f;
    }
    SDL_UnlockSurface(s.get());
    return m;
}

size_t TextCache::KeyHash::operator()(const Key& k) const {
    size_t h = std::hash<std::string>{}(k.text);
    for (int v : {k.px, k.style, k.wrap, k.align, k.layer}) h = h * 1000003u ^ std::hash<int>{}(v);
    return h;
}

TextCache::TextCache(SDL_Renderer* renderer, Fonts& fonts, size_t capacity)
    : renderer_(renderer), fonts_(fonts), capacity_(std::max<size_t>(capacity, 8)) {
    // SDL's software renderer draws from a texture's own pixels: a text is
    // rendered right there, not also into a surface of its size first.
    SDL_RendererInfo info{};
    // If there is no renderer or it cannot be queried, this stays false and Get goes by way of a
    // surface.
    intoTexture_ = renderer_ && SDL_GetRendererInfo(renderer_, &info) == 0 && info.name &&
                   std::string_view(info.name) == "software";
}

// Must run while the renderer still exists: SDL_DestroyRenderer frees its textures itself, and
// destroying them again afterwards would be invalid.
TextCache::~TextCache() {
    Clear();
}

void TextCache::Clear() {
    for (auto& [k, slot] : map_)
        if (slot.entry.texture) SDL_DestroyTexture(slot.entry.texture);
    map_.clear();
    order_.clear();
    pixels_ = 0;
}

// Removes one entry from the map, the order list and the pixel count together. The iterator is
// dead afterwards, so loops fetch the next one beforehand; erasing from an unordered_map leaves
// the others valid.
void TextCache::Drop(std::unordered_map<Key, Slot, KeyHash>::iterator it) {
    if (it->second.entry.texture) SDL_DestroyTexture(it->second.entry.texture);
    pixels_ -= size_t(it->second.entry.w) * size_t(it->second.entry.h);
    dropped_ = true;
    // The list position is stored in the map's slot, so it has to be used before the slot is
    // erased.
    order_.erase(it->second.pos);
    map_.erase(it);
}

void TextCache::NextFrame() {
    ++frame_;
    // Looked over now and then: a text kept a few frames longer costs nothing.
    if (frame_ % 16 != 0 || frame_ < kIdleFrames) return;
    for (auto it = map_.begin(); it != map_.end();) {
        auto next = std::next(it);
        if (it->second.used + kIdleFrames < frame_) Drop(it);
        it = next;
    }
#if defined(__GLIBC__)
    // Most texts are small blocks on the heap, among everything else the
    // window makes and frees; glibc keeps the pages of freed blocks between
    // live ones. Handing them back takes a quarter of a millisecond, so it
    // is done now and then, once texts have gone.
    if (dropped_ && frame_ % 32 == 0) {
        // Cleared until Drop sets it again, so the heap is not trimmed when no text has gone since
        // the last time.
        dropped_ = false;
        malloc_trim(0);
    }
#endif
}

// Keeps only the texts asked for since the last NextFrame, so it belongs after a frame's drawing;
// earlier it would throw out texts that are still wanted.
void TextCache::DropUnused() {
    for (auto it = map_.begin(); it != map_.end();) {
        auto next = std::next(it);
        if (it->second.used != frame_) Drop(it);
        it = next;
    }
}

// Returns the cached texture for a text and its layout, making it on a miss. The cache keeps
// ownership, and a later Get, NextFrame, DropUnused or Clear may destroy the texture, so an entry
// is for immediate use.
TextCache::Entry TextCache::Get(const std::string& text, int px, FontStyle style, int wrapWidth,
                                TextAlignX align, TextLayer layer) {
    if (text.empty() || px <= 0) return {};
    // Wrap widths below 0 are stored as 0, since WrapLines treats them alike and they should share
    // an entry.
    Key key{text, px, int(style), std::max(wrapWidth, 0), int(align), int(layer)};
    auto it = map_.find(key);
    if (it != map_.end()) {
        // splice moves the list node without invalidating it, so the stored position remains
        // right.
        order_.splice(order_.begin(), order_, it->second.pos);
        it->second.used = frame_;
        return it->second.entry;
    }
    // A refusal is not stored, so the same text is asked about again next time. A text that failed
    // to render is stored, with a null texture, and is not tried again until it is dropped.
    if (mayMake_ && !mayMake_()) return {};
    Entry e;
    if (intoTexture_) {
        bool locked = false;
        const bool drawn = fonts_.RenderInto(
            text, px, style, wrapWidth, align, FontFamily::Sans, layer,
            [&](int w, int h) -> SDL_Surface* {
                // Only a streaming texture can be locked and drawn into directly.
                e.texture = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888,
                                              SDL_TEXTUREACCESS_STREAMING, w, h);
                SDL_Surface* pixels = nullptr;
                if (!e.texture || SDL_LockTextureToSurface(e.texture, nullptr, &pixels) != 0)
                    return nullptr;
                locked = true;
                // The size is set only once the lock has succeeded, so a failed attempt adds
                // nothing to pixels_.
                e.w = w;
                e.h = h;
                return pixels;
            });
        // Unlocking also releases the surface SDL lent for the pixels, and comes before the
        // texture may be destroyed below.
        if (locked) SDL_UnlockTexture(e.texture);
        if (!drawn && e.texture) {
            SDL_DestroyTexture(e.texture);
            e = Entry{};
        }
    } else if (SurfacePtr s =
                   fonts_.Render(text, px, style, wrapWidth, align, FontFamily::Sans, layer)) {
        e.texture = SDL_CreateTextureFromSurface(renderer_, s.get());
        if (e.texture) {
            e.w = s->w;
            e.h = s->h;
        }
    }
    if (e.texture) SDL_SetTextureBlendMode(e.texture, SDL_BLENDMODE_BLEND);
    // The list takes its copy before the key is moved into the map; the other way round it would
    // store an emptied text.
    order_.push_front(key);
    map_.emplace(std::move(key), Slot{e, order_.begin(), frame_});
    pixels_ += size_t(e.w) * size_t(e.h);
    // Evicts from the back, the longest unused. Stopping at one entry protects the text just added
    // at the front, so the returned texture is alive even if it alone exceeds the budget. A
    // pixelBudget_ of 0 means no pixel limit.
    while (map_.size() > 1 &&
           (map_.size() > capacity_ || (pixelBudget_ > 0 && pixels_ > pixelBudget_)))
        Drop(map_.find(order_.back()));
    return e;
}

}  // namespace Platform::Sdl
