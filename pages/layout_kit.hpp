#pragma once
// The small builders the pages' layouts share: a placed node, a localized
// label, a text button in the house style.
#include <string>

#include "platform/scene.hpp"

namespace LayoutKit {

// The inks the pages share. The suits' colours are not here: they follow
// the chosen deck (SuitInk in pages/card_text.hpp).
namespace Palette {
// Cream text on the green panels.
constexpr Platform::Color kLabel = Platform::Color::Rgb(0xFFF6DC);
// Gold titles and heads.
constexpr Platform::Color kTitle = Platform::Color::Rgb(0xF6D77A);
// Light gold figures.
constexpr Platform::Color kValue = Platform::Color::Rgb(0xFFE28A);
// Dark text on light fields.
constexpr Platform::Color kInk = Platform::Color::Rgb(0x202020);
// Light paper: the message box and the table's light labels.
constexpr Platform::Color kPaper = Platform::Color::Rgb(0xF4F1E8);
// A text link on the green panels.
constexpr Platform::Color kLink = Platform::Color::Rgb(0x9AD4FF);
// Brown ink of the gold buttons' labels.
constexpr Platform::Color kButtonText = Platform::Color::Rgb(0x3A2606);
// Cream ink of the red buttons' labels.
constexpr Platform::Color kLightButtonText = Platform::Color::Rgb(0xFFF3E0);
}  // namespace Palette

using Palette::kButtonText;
using Palette::kLightButtonText;

// A child at a local position (y up, from the parent's centre) with a size.
Platform::Node* Add(Platform::Node& parent, const std::string& name, Platform::Vec2 pos,
                    Platform::Vec2 size);

// A best-fit text on the node; a non-empty key makes it follow the language.
Platform::Text& Label(Platform::Node& n, const std::string& key, int size, Platform::Color color,
                      Platform::TextAnchor align = Platform::TextAnchor::MiddleCenter,
                      int minSize = 16);

// A button (gold unless another sprite is given) with a bold localized label.
Platform::Node* TextButton(Platform::Node& parent, const std::string& name, Platform::Vec2 pos,
                           Platform::Vec2 size, const std::string& key, int fontSize = 40,
                           const char* sprite = "UI/button");

}  // namespace LayoutKit
