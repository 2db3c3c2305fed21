/*
 * Makes the nodes the page layouts are put together from. Add places a child, Label turns a node
 * into a text, and TextButton joins both with a picture and a button.
 */
#include "pages/layout_kit.hpp"

#include <string_view>

#include "shell/loc_txt.hpp"

namespace LayoutKit {

Platform::Node* Add(Platform::Node& parent, const std::string& name, Platform::Vec2 pos,
                    Platform::Vec2 size) {
    Platform::Node* n = parent.AddChild(name);
    n->SetLocalPosition(pos);
    n->SetSize(size);
    return n;
}

Platform::Text& Label(Platform::Node& n, const std::string& key, int size, Platform::Color color,
                      Platform::TextAnchor align, int minSize) {
    auto& t = n.Add<Platform::Text>();
    t.SetFontSize(size);
    t.SetColor(color);
    t.SetAlignment(align);
    t.SetBestFit(true, minSize);
    // Without a key no LocTxt is attached, and the caller's own SetText stands.
    if (!key.empty()) n.AddBehaviour<LocTxt>(key);
    return t;
}

Platform::Node* TextButton(Platform::Node& parent, const std::string& name, Platform::Vec2 pos,
                           Platform::Vec2 size, const std::string& key, int fontSize,
                           const char* sprite) {
    Platform::Node* b = Add(parent, name, pos, size);
    b->Add<Platform::Image>().SetSprite(sprite);
    b->Add<Platform::Button>();
    // Brown ink reads on gold; the red (warning) buttons take a light one.
    const bool red = std::string_view(sprite) == "UI/button_red";
    // The label is inset by 15 at the sides and 8 above and below. Controllers find it as "Text".
    Label(*Add(*b, "Text", {0, 0}, {size.x - 30, size.y - 16}), key, fontSize,
          red ? kLightButtonText : kButtonText)
        .SetBold(true);
    return b;
}

}  // namespace LayoutKit
