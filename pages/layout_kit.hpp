#pragma once
// The small builders the pages' layouts share: a placed node, a localized
// label, a text button in the house style.
#include <string>

#include "platform/scene.hpp"

namespace LayoutKit {

// Brown ink of the gold buttons' labels.
constexpr Platform::Color kButtonText = Platform::Color::Rgb(0x3A2606);
// Cream ink of the red buttons' labels.
constexpr Platform::Color kLightButtonText = Platform::Color::Rgb(0xFFF3E0);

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
