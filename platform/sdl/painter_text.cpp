// Where texts land: best fit, alignment to whole pixels, the red suits
// layer, the caret and the overlay's labels.
#include <algorithm>
#include <array>
#include <cmath>
#include <string>
#include <tuple>
#include <vector>

#include "platform/overlay.hpp"
#include "platform/scene.hpp"
#include "platform/sdl/artwork.hpp"
#include "platform/sdl/painter.hpp"
#include "platform/sdl/painter_parts.hpp"
#include "platform/suit_look.hpp"

namespace Platform::Sdl {

using namespace PaintKit;

namespace {

// The layer a text's plain glyphs are drawn from in the deck of the texts.
TextLayer BaseLayer(const std::string& text) {
    // These tests must match the ones in SuitLayers: a sign left out of the plain layer but given
    // no layer of its own would vanish. Signs of the remaining suit stay in the text's ink.
    if (TextDeck() == DeckColours::FourColour)
        return HasSuitSign(text, 0) || HasSuitSign(text, 1) || HasSuitSign(text, 2)
                   ? TextLayer::FourPlain
                   : TextLayer::All;
    return HasRedSuit(text) ? TextLayer::Plain : TextLayer::All;
}

// The coloured suit layers of a text, each with the suit whose colour it
// takes: at most three, kept on the stack (texts are drawn every repaint).
struct SuitLayer {
    TextLayer layer;
    int suit;
};
struct SuitLayerList {
    std::array<SuitLayer, 3> items{};
    size_t count = 0;
    // Does not check for room: SuitLayers adds at most one entry for each of its three suits.
    void Add(SuitLayer l) { items[count++] = l; }
    const SuitLayer* begin() const { return items.data(); }
    const SuitLayer* end() const { return items.data() + count; }
};
SuitLayerList SuitLayers(const std::string& text) {
    SuitLayerList out;
    if (TextDeck() == DeckColours::FourColour) {
        // Indexed by suit number, the same number that HasSuitSign and SuitRgb take.
        const TextLayer layers[3] = {TextLayer::Clubs, TextLayer::Diamonds, TextLayer::Hearts};
        for (int suit = 0; suit < 3; ++suit)
            if (HasSuitSign(text, suit)) out.Add({layers[suit], suit});
    } else if (HasRedSuit(text)) {
        // Hearts and diamonds share the red.
        out.Add({TextLayer::RedSuits, 2});
    }
    return out;
}

}  // namespace

// Finds the largest size, up to px, at which the wrapped text fits the rectangle, by halving the
// range, and remembers the answer. Texts without best fit keep px.
int ScenePainter::FittedPixelSize(const Text& text, float width, float height, int px) {
    if (!text.bestFit() || text.text().empty()) return px;
    // Kept at one or more because zero is what the overlay passes for a label with no width to
    // wrap at.
    const int wrap = std::max(1, int(width));
    auto key =
        std::make_tuple(text.text(), px, int(StyleOf(text)), wrap, int(height), text.bestFitMin());
    if (auto it = fitCache_.find(key); it != fitCache_.end()) return it->second;
    // The smallest size is given in the text's own units: a 40 unit font drawn at 20 pixels gives
    // 0.5, so a minimum of 12 becomes 6 pixels.
    const float perUnit = text.fontSize() > 0 ? float(px) / text.fontSize() : 1.f;
    // best starts at the minimum, so a text that fits at no size is drawn at that size and runs
    // past its rectangle.
    int lo = std::max(1, int(std::lround(text.bestFitMin() * perUnit))), hi = px, best = lo;
    auto fits = [&](int size) {
        TextSize m = fonts_.Measure(text.text(), size, StyleOf(text), wrap);
        return m.w <= width + 0.5f && m.h <= height + 0.5f;
    };
    if (fits(hi)) {
        best = hi;
    } else {
        // With sizes 10 to 20 and 16 the largest that fits: 15 fits, 18 does not, 16 fits, 17 does
        // not, and best stays 16. This relies on a text that fits at one size also fitting at the
        // smaller ones.
        while (lo <= hi) {
            int mid = (lo + hi) / 2;
            if (fits(mid)) {
                best = mid;
                lo = mid + 1;
            } else {
                hi = mid - 1;
            }
        }
    }
    // Emptied whole once past 2000 entries; what is still needed is measured again.
    if (fitCache_.size() > 2000) fitCache_.clear();
    fitCache_.emplace(std::move(key), best);
    return best;
}

// Both Measure and DrawText place texts through here, so the patch to repaint and the pixels drawn
// agree.
ScenePainter::TextPlace ScenePainter::PlaceText(const Text& text, SDL_FRect dst, float pxPerUnit) {
    TextPlace p;
    p.x = dst.x;
    p.y = dst.y;
    p.px = int(std::lround(text.fontSize() * pxPerUnit));
    if (p.px < 3 || dst.w < 1) {
        // A size of zero tells DrawText there is nothing to draw, not even a caret.
        p.px = 0;
        return p;
    }
    p.px = FittedPixelSize(text, dst.w, dst.h, p.px);
    const TextAlignX ax = AlignX(text.alignment());
    const int row = AlignRow(text.alignment());
    // A text with suit signs of a colour of their own is drawn in layers:
    // the rest in the text's ink, then each coloured suit.
    p.e = text_.Get(text.text(), p.px, StyleOf(text), std::max(1, int(dst.w)), ax,
                    BaseLayer(text.text()));
    if (p.e.texture) {
        // A texture wider than the area gives a negative offset when centred, so it spills evenly
        // to both sides.
        const float x = ax == TextAlignX::Left     ? dst.x
                        : ax == TextAlignX::Center ? dst.x + (dst.w - p.e.w) / 2
                                                   : dst.x + dst.w - p.e.w;
        const float y = row == 0   ? dst.y
                        : row == 1 ? dst.y + (dst.h - p.e.h) / 2
                                   : dst.y + dst.h - p.e.h;
        // Whole pixels keep glyphs crisp.
        p.x = std::round(x);
        p.y = std::round(y);
    }
    return p;
}

void ScenePainter::DrawText(const Text& text, SDL_FRect dst, float pxPerUnit, bool caret) {
    const TextPlace p = PlaceText(text, dst, pxPerUnit);
    if (p.px == 0) return;
    const int px = p.px;
    const FontStyle style = StyleOf(text);
    const TextAlignX ax = AlignX(text.alignment());
    const int row = AlignRow(text.alignment());
    const int wrap = std::max(1, int(dst.w));
    const TextCache::Entry e = p.e;
    const int lineH = fonts_.LineHeight(px, style);
    const float x = p.x, y = p.y;
    if (e.texture) {
        SDL_FRect d{x, y, float(e.w), float(e.h)};
        const Color c = text.color();
        // The cached texture keeps its colour and alpha after a copy, so they are set before every
        // use.
        SDL_SetTextureColorMod(e.texture, To8(c.r), To8(c.g), To8(c.b));
        SDL_SetTextureAlphaMod(e.texture, To8(c.a));
        // A dry pass stops short of copying, but it has already fetched the texture, and the loop
        // below fetches the suit layers too, so the real pass finds them made.
        if (!dry_) SDL_RenderCopyF(renderer_, e.texture, nullptr, &d);
        for (const SuitLayer& s : SuitLayers(text.text())) {
            // Asked for with the same size, style, wrap and alignment as the base, so that the
            // signs land in the gaps left for them when copied to the same rectangle.
            const TextCache::Entry layer = text_.Get(text.text(), px, style, wrap, ax, s.layer);
            if (!layer.texture || dry_) continue;
            // Light ink means a dark ground.
            const bool dark = 0.2126f * c.r + 0.7152f * c.g + 0.0722f * c.b > 0.5f;
            const uint32_t rgb =
                SuitRgb(s.suit, TextDeck(), dark ? Ground::DarkText : Ground::LightText);
            // The casts keep the low byte of each shift: 0xE9C45A gives E9, C4 and 5A.
            SDL_SetTextureColorMod(layer.texture, uint8_t(rgb >> 16), uint8_t(rgb >> 8),
                                   uint8_t(rgb));
            SDL_SetTextureAlphaMod(layer.texture, To8(c.a));
            SDL_RenderCopyF(renderer_, layer.texture, nullptr, &d);
        }
    }
    if (!caret || dry_) return;
    // The caret after the last character of the last line.
    auto lines = fonts_.WrapLines(text.text(), px, style, wrap);
    // One branch is a temporary, so the result is a copy, which the reference keeps alive.
    const std::string& last = lines.empty() ? std::string() : lines.back();
    const float lastW = float(fonts_.Measure(last, px, style).w);
    float cx, cy;
    // With no texture, as for an empty field, the caret stands where the alignment would put the
    // first character.
    if (!e.texture) {
        cx = ax == TextAlignX::Left     ? dst.x
             : ax == TextAlignX::Center ? dst.x + dst.w / 2
                                        : dst.x + dst.w;
        cy = row == 0 ? dst.y : row == 1 ? dst.y + (dst.h - lineH) / 2 : dst.y + dst.h - lineH;
    } else {
        // Where the last line begins inside the texture: centred, 80 wide in a texture of 200, it
        // starts at 60 and the caret goes to x + 141.
        float lineX = ax == TextAlignX::Left     ? 0
                      : ax == TextAlignX::Center ? (e.w - lastW) / 2
                                                 : e.w - lastW;
        cx = x + lineX + lastW + 1;
        cy = y + float(lineH) * float(lines.size() - 1);
    }
    // The bar covers the middle 80 percent of the line and thickens with the font: 2 pixels at
    // size 28, and at least 1.5.
    FillRect({std::round(cx), cy + lineH * 0.1f, std::max(1.5f, px / 14.f), lineH * 0.8f},
             text.color());
}

// Positions and font sizes are taken as output pixels, with no view scale applied.
void ScenePainter::DrawOverlay(const GuiOverlay& overlay) {
    for (const GuiLabel& l : overlay.labels()) {
        if (l.text.empty()) continue;
        const int px = l.fontSize > 0 ? l.fontSize : 16;
        const int wrap = l.w > 0 ? int(l.w) : 0;
        TextCache::Entry e = text_.Get(l.text, px, FontStyle::Regular, wrap, TextAlignX::Left);
        if (!e.texture) continue;
        // A dark copy underneath keeps the lines readable on any background.
        SDL_FRect shadow{std::round(l.x) + 1, std::round(l.y) + 1, float(e.w), float(e.h)};
        // One texture serves both copies, so it is blackened for the shadow, then tinted again for
        // the text on top.
        SDL_SetTextureColorMod(e.texture, 0, 0, 0);
        SDL_SetTextureAlphaMod(e.texture, To8(l.color.a * 0.8f));
        SDL_RenderCopyF(renderer_, e.texture, nullptr, &shadow);
        SDL_FRect d{std::round(l.x), std::round(l.y), float(e.w), float(e.h)};
        SDL_SetTextureColorMod(e.texture, To8(l.color.r), To8(l.color.g), To8(l.color.b));
        SDL_SetTextureAlphaMod(e.texture, To8(l.color.a));
        SDL_RenderCopyF(renderer_, e.texture, nullptr, &d);
    }
}

// Must skip the same labels and ask for the same textures as DrawOverlay. When the picture is kept
// in the output itself, PaintChanges repaints these rectangles, old and new, to wipe the labels
// off it.
std::vector<SDL_Rect> ScenePainter::LabelRects(const GuiOverlay& overlay) {
    std::vector<SDL_Rect> rects;
    for (const GuiLabel& l : overlay.labels()) {
        if (l.text.empty()) continue;
        const int px = l.fontSize > 0 ? l.fontSize : 16;
        TextCache::Entry e =
            text_.Get(l.text, px, FontStyle::Regular, l.w > 0 ? int(l.w) : 0, TextAlignX::Left);
        if (!e.texture) continue;
        // With the shadow a pixel down and to the right.
        rects.push_back(
            Outer({std::round(l.x), std::round(l.y), float(e.w + 1), float(e.h + 1)}, 1));
    }
    return rects;
}

}  // namespace Platform::Sdl
