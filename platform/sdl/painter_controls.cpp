// How one node is drawn: its picture, and the looks of buttons, toggles,
// sliders and fields (hovered, pressed, disabled, focused).
#include <algorithm>
#include <cmath>

#include "platform/overlay.hpp"
#include "platform/scene.hpp"
#include "platform/sdl/artwork.hpp"
#include "platform/sdl/painter.hpp"
#include "platform/sdl/painter_parts.hpp"

namespace Platform::Sdl {

using namespace PaintKit;

// Paints one node from back to front: card shadow and picture or a plain button, then the toggle,
// slider and field parts, and the text last. LookOf boils the node's control and the frame's
// PaintState down to a few flags, which DrawItem turns into tints and highlights. Measure, in the
// damage pass, calls the same LookOf and repeats the sizes used here, so whatever newly changes
// the pixels or reaches past the node's rectangle must be added there too, or stale pixels stay on
// the screen.
ControlLook PaintKit::LookOf(const Node& node, const Button* button, const Toggle* toggle,
                             const Slider* slider, const InputField* field,
                             const PaintState& state) {
    // A node with several controls takes its look from the first found in this order. With none,
    // the last branch casts a null field and the look keeps its all-false flags.
    const Selectable* control = button   ? static_cast<const Selectable*>(button)
                                : toggle ? static_cast<const Selectable*>(toggle)
                                : slider ? static_cast<const Selectable*>(slider)
                                         : static_cast<const Selectable*>(field);
    ControlLook look;
    look.live = control && control->enabled();
    look.disabled = look.live && !control->interactable();
    look.hovered = look.live && !look.disabled && state.hovered == &node;
    // Built on hovered, so a control loses its pressed look while the pointer is off it, and a
    // disabled one cannot get it.
    look.pressed = look.hovered && state.pressed == &node;
    return look;
}

void ScenePainter::DrawItem(const Platform::DrawItem& item, const Viewport& view,
                            const PaintState& state) {
    if (held_) return;
    const Node& node = *item.node;
    SDL_FRect dst = view.ToScreen(item.rect);
    // A node mirrored by a negative scale still needs positive sizes for its text and borders.
    const float pxPerUnit = view.scale * std::abs(item.scale.y);
    // Measure has the same cut-off, so a node skipped here leaves no footprint there either.
    if (dst.w < 0.5f || dst.h < 0.5f) return;

    const Button* button = node.Get<Button>();
    const Toggle* toggle = node.Get<Toggle>();
    const Slider* slider = node.Get<Slider>();
    const InputField* field = node.Get<InputField>();
    const ControlLook look = LookOf(node, button, toggle, slider, field, state);
    const bool disabled = look.disabled, hovered = look.hovered, pressed = look.pressed;
    auto stateTint = [&](Color c) {
        if (disabled) return Scaled(c, 0.62f, 0.6f);
        if (pressed) return Scaled(c, 0.8f);
        return c;
    };

    const Image* image = node.Get<Image>();
    if (image && image->enabled()) {
        Color tint = (button || toggle) ? stateTint(image->color()) : image->color();
        if (IsCard(image->sprite()) && image->color().a > 0.5f) {
            // A soft shadow lifts cards off the table.
            DrawSprite("UI/shadow_card", ShadowRect(dst, pxPerUnit), {1, 1, 1, image->color().a},
                       false);
        }
        DrawImage(*image, dst, tint, pxPerUnit);
        // The highlight brings its own alpha, so without the last test an almost transparent
        // picture would light up under the pointer.
        if (hovered && !pressed && (button || toggle) && image->color().a > 0.05f) {
            // Hover: the same picture added on top, faintly.
            DrawImage(*image, dst, {1, 1, 1, image->sprite().empty() ? 0.12f : 0.16f}, pxPerUnit,
                      SDL_BLENDMODE_ADD);
        }
    } else if (button && button->enabled()) {
        // A button without a picture of its own still looks like one.
        DrawSprite("UI/button", dst, stateTint(Color::White()), true, pxPerUnit);
        if (hovered && !pressed)
            DrawSprite("UI/button", dst, {1, 1, 1, 0.16f}, true, pxPerUnit, SDL_BLENDMODE_ADD);
    }

    // The Image only has to exist: even a disabled one replaces the box.
    if (toggle && toggle->enabled() && !image) {
        const float side = std::min(dst.w, dst.h);
        SDL_FRect box{dst.x, dst.y + (dst.h - side) / 2, side, side};
        const bool showOn = toggle->isOn() && !toggle->graphic();
        DrawSprite(showOn ? "UI/toggle_on" : "UI/toggle_off", box, stateTint(Color::White()),
                   false);
        if (hovered && !pressed)
            DrawSprite(showOn ? "UI/toggle_on" : "UI/toggle_off", box, {1, 1, 1, 0.16f}, false, 1,
                       SDL_BLENDMODE_ADD);
    }

    if (slider && slider->enabled()) {
        const float t = std::clamp(slider->normalizedValue(), 0.f, 1.f);
        const float trackH = std::min(dst.h, 22.f * pxPerUnit);
        SDL_FRect track{dst.x, dst.y + (dst.h - trackH) / 2, dst.w, trackH};
        Color tint = stateTint(Color::White());
        DrawSprite("UI/slider_track", track, tint, true, pxPerUnit);
        SDL_FRect fill = track;
        // At least as wide as the track is high: a 300 by 22 track shows 22 pixels of fill at zero
        // and 150 at half.
        fill.w = std::max(track.h, track.w * t);
        DrawSprite("UI/slider_fill", fill, tint, true, pxPerUnit);
        const float knob = std::min(dst.h, 52.f * pxPerUnit);
        // The knob is centred on the value and so hangs half its width over either end. Measure
        // widens the bounds by knob / 2 + 6 to cover that and the halo below.
        SDL_FRect k{dst.x + dst.w * t - knob / 2, dst.y + (dst.h - knob) / 2, knob, knob};
        DrawSprite("UI/slider_knob", k, tint, false);
        if (hovered || pressed)
            DrawSprite("UI/circle", {k.x - 3, k.y - 3, k.w + 6, k.h + 6}, {1, 1, 1, 0.18f}, false);
    }

    const bool focused = field && field->isFocused();
    if (field && field->enabled()) {
        if (!image) DrawSprite("UI/field", dst, stateTint(Color::White()), true, pxPerUnit);
        if (focused) {
            // A gold ring round the field being typed into.
            const float r = std::max(1.5f, 3.f * pxPerUnit);
            Color ring = Color::Rgb(0xE9C45A);
            // The strips lie outside the field, and the top and bottom ones take the corners, so
            // no two overlap.
            FillRect({dst.x - r, dst.y - r, dst.w + 2 * r, r}, ring);
            FillRect({dst.x - r, dst.y + dst.h, dst.w + 2 * r, r}, ring);
            FillRect({dst.x - r, dst.y, r, dst.h}, ring);
            FillRect({dst.x + dst.w, dst.y, r, dst.h}, ring);
        }
    }

    const Text* text = node.Get<Text>();
    if (text && text->enabled()) {
        SDL_FRect area = dst;
        if (field) {
            // Keep typed text off the field's rounded edge.
            const float pad = std::min(area.w / 4, 14.f * pxPerUnit);
            // Measure insets by the same amount, or its text would wrap differently. The cap of a
            // quarter leaves a narrow field half its width: 40 pixels at scale 1 lose 10 on each
            // side.
            area.x += pad;
            area.w -= 2 * pad;
        }
        DrawText(*text, area, pxPerUnit, focused && state.caretVisible);
    }
}

}  // namespace Platform::Sdl
