#pragma once
// Fonts found through fontconfig and opened with SDL_ttf at the sizes asked
// for. Text is laid out in runs: a character the Latin face lacks (Chinese)
// is drawn with the CJK face, so mixed lines such as "1♠ 莊家" come out whole.
#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <future>
#include <list>
#include <map>
#include <mutex>
#include <string>
#include <string_view>
#include <tuple>
#include <unordered_map>
#include <vector>

#include "platform/art/glyphs.hpp"
#include "platform/sdl/raster.hpp"

namespace Platform::Sdl {

using Art::FontFamily;
using Art::FontStyle;

enum class TextAlignX : int { Left = 0, Center = 1, Right = 2 };

// Which glyphs a rendering keeps: all of them, or, for a text whose hearts
// and diamonds are drawn red, either the rest or only those two suits (the
// two layers line up exactly). In the four-colour deck clubs, diamonds and
// hearts each have a colour: FourPlain keeps the rest, Clubs, Diamonds and
// Hearts one suit each (the four line up as well).
enum class TextLayer : int {
    All = 0,
    Plain = 1,
    RedSuits = 2,
    FourPlain = 3,
    Clubs = 4,
    Diamonds = 5,
    Hearts = 6
};

// The text holds a heart or a diamond sign.
bool HasRedSuit(std::string_view utf8);
// The text holds the sign of the suit (0 clubs, 1 diamonds, 2 hearts, 3 spades).
bool HasSuitSign(std::string_view utf8, int suit);

struct TextSize {
    int w = 0, h = 0;
};

class Fonts : public Art::Glyphs {
  public:
    Fonts();
    ~Fonts() override;
    Fonts(const Fonts&) = delete;
    Fonts& operator=(const Fonts&) = delete;

    // A Latin face was found and opens.
    bool Ok() const {
        Located();
        return ok_;
    }
    // The file (and face index) fontconfig chose; empty when none.
    std::string PathOf(FontFamily family, FontStyle style) const;
    std::string CjkPath() const {
        Located();
        return cjk_.path;
    }

    // The face at a pixel size; null when no file was found for it. It
    // holds until a size not open is asked for (which may close it).
    TTF_Font* Font(FontFamily family, FontStyle style, int px);
    TTF_Font* CjkFont(int px);
    // Closes the least recently used faces beyond `keep` open sizes: best
    // fit and resized windows ask for ever new sizes. Call between drawings:
    // no face handed out before is used after. Opening a size not open
    // closes the least recently used beyond kOpenSizes as well (a call
    // here uses no more than three faces at once). Each open face costs some
    // 200 KB resident (its own copy of the face's tables, hinting data and
    // glyph cache) while opening one again takes a fraction of a
    // millisecond, and text once drawn is kept by the text cache: a board
    // needs some 25 sizes, but only a few of them for long.
    void CloseLeastUsed(size_t keep = kOpenSizes);
    static constexpr size_t kOpenSizes = 8;
    size_t OpenCount() const { return open_.size(); }

    // Line height of the Sans face at px (the distance between wrapped lines).
    int LineHeight(int px, FontStyle style);
    // Width and height of the text as one block (lines split at '\n',
    // and wrapped at wrapWidth when that is above 0).
    TextSize Measure(std::string_view utf8, int px, FontStyle style, int wrapWidth = 0);
    // The text as a white ARGB surface (colour is applied when drawing), its
    // lines aligned inside the block; null for an empty text or no font.
    SurfacePtr Render(std::string_view utf8, int px, FontStyle style, int wrapWidth = 0,
                      TextAlignX align = TextAlignX::Left, FontFamily family = FontFamily::Sans,
                      TextLayer layer = TextLayer::All);
    // The same into the ARGB8888 surface `target` gives for the text's size
    // (a texture's own pixels, say); false, and nothing drawn, when there
    // is nothing to draw or no such surface.
    bool RenderInto(std::string_view utf8, int px, FontStyle style, int wrapWidth, TextAlignX align,
                    FontFamily family, TextLayer layer,
                    const std::function<SDL_Surface*(int w, int h)>& target);
    // Coverage of the text's pixels, for drawing into the artwork.
    Mask RenderMask(std::string_view utf8, int px, FontStyle style,
                    FontFamily family = FontFamily::Sans) override;

    // The lines the text breaks into (exposed for tests of wrapping).
    std::vector<std::string> WrapLines(std::string_view utf8, int px, FontStyle style,
                                       int wrapWidth, FontFamily family = FontFamily::Sans);

  private:
    struct FaceFile {
        std::string path;
        int index = 0;
    };
    // The files fontconfig chose for each face.
    struct FaceFiles {
        bool fontconfig = false;
        FaceFile files[3][4];
        FaceFile cjk;
    };
    static FaceFiles Locate();
    // Fontconfig reads its configuration and cache to find the files (some
    // milliseconds), on a worker thread the constructor starts so the window
    // opens meanwhile; whatever needs the files waits for it here first.
    void Located() const;
    void TakeLocated();
    struct Run {
        TTF_Font* font;
        std::string text;
        int group = 0;  // 0: plain glyphs; else the colour group of a suit sign
    };
    std::vector<Run> Runs(std::string_view line, int px, FontStyle style, FontFamily family);
    int LineWidth(std::string_view line, int px, FontStyle style, FontFamily family);
    SurfacePtr RenderLine(std::string_view line, int px, FontStyle style, FontFamily family,
                          int& ascent, int& height, TextLayer layer = TextLayer::All);
    TTF_Font* Open(const FaceFile& file, int px, int key);

    bool ok_ = false;
    bool ownsTtf_ = false;
    FaceFile files_[3][4];
    FaceFile cjk_;
    mutable std::future<FaceFiles> locating_;
    mutable std::once_flag located_;
    struct OpenFace {
        TTF_Font* font = nullptr;  // null: no file, or it did not open (kept, not retried)
        uint64_t used = 0;
    };
    std::map<std::tuple<int, int>, OpenFace> open_;  // (face key, px)
    uint64_t uses_ = 0;
};

// Text textures for one renderer, most recently used kept, keyed by what
// decides their pixels. Textures are white; the caller applies the colour
// with a colour modulation, so recolouring a label costs no new texture.
class TextCache {
  public:
    struct Entry {
        SDL_Texture* texture = nullptr;
        int w = 0, h = 0;
    };
    TextCache(SDL_Renderer* renderer, Fonts& fonts, size_t capacity = 512);
    ~TextCache();
    TextCache(const TextCache&) = delete;
    TextCache& operator=(const TextCache&) = delete;

    // Null texture for an empty text.
    Entry Get(const std::string& text, int px, FontStyle style, int wrapWidth, TextAlignX align,
              TextLayer layer = TextLayer::All);
    size_t Size() const { return map_.size(); }
    // Pixels of all kept textures; beyond `budget` (0: none) the least
    // recently used go, as beyond the capacity.
    size_t Pixels() const { return pixels_; }
    void SetPixelBudget(size_t budget) { pixelBudget_ = budget; }
    // Starts a frame; DropUnused() then lets go of every text not drawn
    // since (the sizes a window showed before it was resized). Every text
    // on the screen is asked for in each frame painted, so a text not
    // asked for in kIdleFrames is no longer shown (a score or a count that
    // has changed since, a page left): it goes then, not when the budget
    // is full.
    void NextFrame();
    void DropUnused();
    static constexpr uint64_t kIdleFrames = 120;
    bool Has(const std::string& text, int px, FontStyle style, int wrapWidth,
             TextAlignX align) const {
        return map_.count(Key{text, px, int(style), std::max(wrapWidth, 0), int(align), 0}) > 0;
    }
    // Asked before a text not kept yet is made: false leaves it unmade
    // (Get returns no texture), so a paint out of time stops making texts.
    void SetMakeGate(std::function<bool()> mayMake) { mayMake_ = std::move(mayMake); }
    void Clear();

  private:
    struct Key {
        std::string text;
        int px, style, wrap, align, layer;
        bool operator==(const Key&) const = default;
    };
    struct KeyHash {
        size_t operator()(const Key& k) const;
    };
    SDL_Renderer* renderer_;
    Fonts& fonts_;
    size_t capacity_;
    std::list<Key> order_;  // front = most recent
    struct Slot {
        Entry entry;
        std::list<Key>::iterator pos;
        uint64_t used = 0;
    };
    void Drop(std::unordered_map<Key, Slot, KeyHash>::iterator it);
    std::unordered_map<Key, Slot, KeyHash> map_;
    size_t pixels_ = 0, pixelBudget_ = 0;
    bool dropped_ = false;  // a text has gone since the heap was last trimmed
    uint64_t frame_ = 0;
    std::function<bool()> mayMake_;
    bool intoTexture_ = false;
};

// UTF-8 to code points; a malformed byte reads as U+FFFD.
std::vector<char32_t> DecodeUtf8(std::string_view s);
std::string EncodeUtf8(char32_t cp);

}  // namespace Platform::Sdl
