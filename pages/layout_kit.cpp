#include "pages/layout_kit.hpp"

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
    if (!key.empty()) n.AddBehaviour<LocTxt>(key);
    return t;
}

Platform::Node* TextButton(Platform::Node& parent, const std::string& name, Platform::Vec2 pos,
                           Platform::Vec2 size, const std::string& key, int fontSize,
                           const char* sprite) {
    Platform::Node* b = Add(parent, name, pos, size);
    b->Add<Platform::Image>().SetSprite(sprite);
    b->Add<Platform::Button>();
    Label(*Add(*b, "Text", {0, 0}, {size.x - 30, size.y - 16}), key, fontSize, kButtonText)
        .SetBold(true);
    return b;
}

}  // namespace LayoutKit
