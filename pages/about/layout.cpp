#include "pages/about/layout.hpp"

#include <string>

#include "shell/loc_txt.hpp"

using Platform::Color;
using Platform::Node;
using Platform::Vec2;

namespace {

constexpr Color kLabel = Color::Rgb(0xFFF6DC);
constexpr Color kTitle = Color::Rgb(0xF6D77A);
constexpr Color kButtonText = Color::Rgb(0x3A2606);

Node* Add(Node& parent, const std::string& name, Vec2 pos, Vec2 size) {
    Node* n = parent.AddChild(name);
    n->SetLocalPosition(pos);
    n->SetSize(size);
    return n;
}

Platform::Text& Label(Node& n, const std::string& key, int size, Color color) {
    auto& t = n.Add<Platform::Text>();
    t.SetFontSize(size);
    t.SetColor(color);
    t.SetBestFit(true, 16);
    if (!key.empty()) n.AddBehaviour<LocTxt>(key);
    return t;
}

Node* TextButton(Node& parent, const std::string& name, Vec2 pos, Vec2 size,
                 const std::string& key) {
    Node* b = Add(parent, name, pos, size);
    b->Add<Platform::Image>().SetSprite("UI/button");
    b->Add<Platform::Button>();
    Label(*Add(*b, "Text", {0, 0}, {size.x - 30, size.y - 16}), key, 40, kButtonText).SetBold(true);
    return b;
}

}  // namespace

Node* BuildPageAboutLayout(Node& canvas) {
    Node* page = Add(canvas, "PageAbout", {0, 0}, Platform::kReferenceCanvas);
    Add(*page, "Background", {0, 0}, Platform::kReferenceCanvas)
        ->Add<Platform::Image>()
        .SetSprite("Pics/table");
    Add(*page, "Panel", {0, 40}, {1100, 800})->Add<Platform::Image>().SetSprite("UI/panel");
    Label(*Add(*page, "txtTitle", {0, 380}, {800, 70}), "about.title", 52, kTitle).SetBold(true);

    Node* logo = Add(*page, "Logo", {0, 190}, {760, 260});
    logo->Add<Platform::Image>().SetSprite("Pics/logo");
    logo->Get<Platform::Image>()->SetPreserveAspect(true);
    logo->Get<Platform::Image>()->raycastTarget = false;

    Label(*Add(*page, "txtTagline", {0, 0}, {1000, 70}), "about.tagline", 38, kLabel);
    Label(*Add(*page, "txtVersion", {0, -80}, {600, 60}), "", 34, kTitle);
    TextButton(*page, "linkReport", {0, -220}, {520, 100}, "about.report");
    TextButton(*page, "btnBack", {0, -460}, {340, 96}, "comm.back");
    page->SetActive(false);
    return page;
}
