/*
 * Builds the start page's node tree in code: nodes are added under their parents, placed, sized
 * and given their sprites and labels. Positions are measured from the parent's centre with y
 * growing upwards. No click handler is set here: the page's controller finds the nodes later by
 * name and path, such as "Level/lvl1" or "btnStart", so a renamed node loses its behaviour without
 * an error. The parts that depend on the player's state start hidden.
 */
#include "pages/start/layout.hpp"

#include <string>

#include "pages/layout_kit.hpp"
#include "shell/loc_txt.hpp"

using LayoutKit::Add;
using LayoutKit::kButtonText;
using LayoutKit::Label;
using LayoutKit::TextButton;
using Platform::Color;
using Platform::Node;
using Platform::Vec2;

namespace {

using LayoutKit::Palette::kLabel;

// A check box: a box with a check mark on the left, its label to the right.
Node* CheckBox(Node& parent, const std::string& name, Vec2 pos, Vec2 size, const std::string& key) {
    Node* n = Add(parent, name, pos, size);
    n->Add<Platform::Image>().SetSprite("UI/rounded");
    n->Get<Platform::Image>()->SetColor(Color::Rgb(0x000000, 0.25f));
    auto& toggle = n->Add<Platform::Toggle>();
    const float box = size.y - 20;
    // The box is a square 10 units in from the row's left, top and bottom edges. A 380 by 96 row
    // gets a 76 unit box centred at x = -190 + 10 + 38 = -142.
    Node* bg = Add(*n, "Background", {-size.x / 2 + 10 + box / 2, 0}, {box, box});
    bg->Add<Platform::Image>().SetSprite("UI/toggle_off");
    Node* mark = Add(*bg, "Checkmark", {0, 0}, {box, box});
    mark->Add<Platform::Image>().SetSprite("UI/toggle_on");
    // The path must match the two node names given above.
    toggle.SetGraphic("Background/Checkmark");
    // The text starts 20 units past the box and ends 10 before the row's right edge: in a 380 by
    // 96 row it runs from -84 to 180, 264 wide and centred at 48.
    const float textLeft = -size.x / 2 + 30 + box;
    const float textWidth = size.x / 2 - textLeft - 10;
    Node* text = Add(*n, "Label", {textLeft + textWidth / 2, 0}, {textWidth, size.y - 10});
    Label(*text, key, 36, kLabel).SetAlignment(Platform::TextAnchor::MiddleLeft);
    return n;
}

}  // namespace

Node* BuildPageStartLayout(Node& canvas) {
    Node* page = Add(canvas, "PageStart", {0, 0}, Platform::kReferenceCanvas);
    page->Add<Platform::AudioSource>();
    Add(*page, "Background", {0, 0}, Platform::kReferenceCanvas)
        ->Add<Platform::Image>()
        .SetSprite("Pics/table");

    Node* logo = Add(*page, "Logo", {0, 290}, {900, 300});
    logo->Add<Platform::Image>().SetSprite("Pics/logo");
    logo->Get<Platform::Image>()->SetPreserveAspect(true);
    logo->Add<Platform::Animator>();

    Node* dev = Add(*page, "txtDevelopment", {0, 495}, {900, 60});
    Label(*dev, "start.development", 34, Color::Rgb(0xFF7B6B)).SetBold(true);
    dev->SetActive(false);

    Node* levels = Add(*page, "Level", {0, 60}, {1300, 200});
    // With switching off disallowed, a tap on the ticked level leaves it ticked, so the player
    // cannot end up with no level.
    levels->Add<Platform::ToggleGroup>().allowSwitchOff = false;
    Label(*Add(*levels, "lblLevel", {0, 60}, {900, 56}), "start.level", 38, kLabel);
    for (int i = 0; i < 3; ++i) {
        Node* t = CheckBox(*levels, "lvl" + std::to_string(i),
                           {-420.f + 420.f * static_cast<float>(i), -30}, {380, 96},
                           "comm.level" + std::to_string(i));
        t->Get<Platform::Toggle>()->SetGroup(levels->Get<Platform::ToggleGroup>());
    }
    // A starting state only, set without raising onValueChanged: InitPageStart later ticks the
    // stored level.
    levels->Find("lvl0")->Get<Platform::Toggle>()->SetIsOnWithoutNotify(true);

    Node* cont = CheckBox(*page, "Continue", {0, -110}, {760, 84}, "start.continue");
    cont->SetActive(false);

    TextButton(*page, "btnStart", {0, -250}, {460, 120}, "start.play", 56);
    TextButton(*page, "btnSetup", {-440, -410}, {340, 96}, "start.setup", 40);
    TextButton(*page, "btnScore", {0, -410}, {340, 96}, "start.score", 40);
    TextButton(*page, "btnExit", {440, -410}, {340, 96}, "start.exit", 40, "UI/button_red");

    Node* pause = Add(*page, "btPauseBanner", {800, -470}, {220, 100});
    pause->Add<Platform::Image>().SetSprite("UI/button");
    pause->Add<Platform::Button>();
    Node* fill = Add(*pause, "Fill", {0, 0}, {200, 80});
    fill->Add<Platform::Image>().SetSprite("UI/rounded");
    fill->Get<Platform::Image>()->SetFill(Platform::ImageType::Filled,
                                          Platform::FillMethod::Horizontal);
    fill->Get<Platform::Image>()->SetColor(Color::Rgb(0xFFFFFF, 0.45f));
    // The fill lies over the button, so it must let taps through to it.
    fill->Get<Platform::Image>()->raycastTarget = false;
    // What the button is for, above the countdown of the rewarding period,
    // both clear of the button's edges.
    Label(*Add(*pause, "Label", {0, 0}, {190, 34}), "ads.pausebutton", 26, kButtonText)
        .SetBold(true);
    Label(*Add(*pause, "Timer", {0, -21}, {190, 34}), "", 28, kButtonText);
    pause->SetActive(false);
    return page;
}
