#include "pages/msgbox/layout.hpp"

#include "pages/layout_kit.hpp"
#include "pages/msgbox/msgbox.hpp"

using Platform::Color;
using Platform::Node;
using Platform::Vec2;

namespace {
const Color kShade{0, 0, 0, 0.55f};
constexpr Color kPanel = LayoutKit::Palette::kPaper;
const Color kFrame = Color::Rgb(0x1E5631);
using LayoutKit::Palette::kInk;

Node* Panel(Node& parent, const char* name, Vec2 pos, Vec2 size, Color c) {
    Node* n = parent.AddChild(name);
    n->SetLocalPosition(pos);
    n->SetSize(size);
    n->Add<Platform::Image>().SetColor(c);
    return n;
}

Node* Label(Node& parent, const char* name, Vec2 pos, Vec2 size, int fontSize, Color c,
            Platform::TextAnchor align = Platform::TextAnchor::MiddleCenter) {
    Node* n = parent.AddChild(name);
    n->SetLocalPosition(pos);
    n->SetSize(size);
    auto& t = n->Add<Platform::Text>();
    t.SetFontSize(fontSize);
    t.SetColor(c);
    t.SetAlignment(align);
    t.SetBestFit(true, fontSize / 2);
    return n;
}

Node* ButtonNode(Node& parent, const char* name, Vec2 pos, Color c = MsgBoxLook::kButton) {
    Node* b = Panel(parent, name, pos, {320, 110}, c);
    b->Add<Platform::Button>();
    auto* text = Label(*b, "Text", {0, 0}, {300, 100}, 44, Color::White());
    text->Get<Platform::Text>()->SetBold(true);
    return b;
}
}  // namespace

Node* BuildMsgBoxLayout(Node& canvas) {
    // Full-canvas shade: it dims the page beneath and catches its taps.
    Node* box = Panel(canvas, "MsgBox", {0, 0}, Platform::kReferenceCanvas, kShade);

    Node* frame = Panel(*box, "frame", {0, 0}, {1130, 650}, kFrame);
    (void)frame;
    Node* body = Panel(*box, "body", {0, 0}, {1110, 630}, kPanel);

    // Long messages: a smaller, top-left text over most of the panel.
    Label(*body, "msgText", {0, 70}, {1010, 400}, 38, kInk, Platform::TextAnchor::UpperLeft);
    // Short messages: large and centred.
    Label(*body, "msgTextBig", {0, 70}, {1010, 400}, 56, kInk);

    // Bottom row: centred OK alone; otherwise OK on the right and Cancel or
    // the check box on the left (never both).
    ButtonNode(*body, "btnOkay", {0, -225});
    ButtonNode(*body, "btnOkay0", {260, -225});
    ButtonNode(*body, "btnCancel", {-260, -225}, MsgBoxLook::kCancel);

    Node* chk = body->AddChild("chkHideNext");
    chk->SetLocalPosition({-230, -225});
    chk->SetSize({500, 110});
    chk->Add<Platform::Toggle>();
    Node* bg = Panel(*chk, "Background", {-200, 0}, {70, 70}, Color::White());
    Panel(*bg, "Checkmark", {0, 0}, {50, 50}, MsgBoxLook::kButton);
    chk->Get<Platform::Toggle>()->SetGraphic("Background/Checkmark");
    Label(*chk, "Label", {50, 0}, {380, 100}, 34, kInk, Platform::TextAnchor::MiddleLeft);

    box->AddBehaviour<MsgBox>();
    box->SetActive(false);
    return box;
}
