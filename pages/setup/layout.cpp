#include "pages/setup/layout.hpp"

#include <array>
#include <string>

#include "pages/card_text.hpp"
#include "pages/layout_kit.hpp"
#include "shell/loc_txt.hpp"

using LayoutKit::Add;
using LayoutKit::kButtonText;
using LayoutKit::Label;
using LayoutKit::TextButton;
using Platform::Color;
using Platform::Node;
using Platform::TextAnchor;
using Platform::Vec2;

namespace {

using LayoutKit::Palette::kInk;
using LayoutKit::Palette::kLabel;
using LayoutKit::Palette::kTitle;

// Rows: a label on the left, the controls from kControlsLeft on.
constexpr float kRowLabelX = -680;
constexpr float kControlsLeft = -470;
constexpr float kOptionHeight = 84;
constexpr float kGap = 20;

Node* Row(Node& page, const std::string& name, float y, const std::string& labelKey) {
    Node* row = Add(page, name, {0, y}, {1800, 100});
    Label(*Add(*row, "Label", {kRowLabelX, 0}, {380, 80}), labelKey, 36, kLabel,
          TextAnchor::MiddleLeft)
        .SetBold(true);
    return row;
}

// The centre of the i-th control of `width` in a row, counted from the left.
float Slot(int i, float width) {
    return kControlsLeft + width / 2 + static_cast<float>(i) * (width + kGap);
}

// An option: a dim plate that takes the tap, a box with its check mark
// "iCheck" on the left, then the label ("Text").
Node* Option(Node& parent, const std::string& name, Vec2 pos, float width, const std::string& key) {
    Node* n = Add(parent, name, pos, {width, kOptionHeight});
    auto& plate = n->Add<Platform::Image>();
    plate.SetSprite("UI/rounded");
    plate.SetColor(Color::Rgb(0x000000, 0.25f));
    const float box = kOptionHeight - 24;
    const Vec2 boxPos{-width / 2 + 12 + box / 2, 0};
    Add(*n, "Box", boxPos, {box, box})->Add<Platform::Image>().SetSprite("UI/toggle_off");
    Node* check = Add(*n, "iCheck", boxPos, {box, box});
    check->Add<Platform::Image>().SetSprite("UI/toggle_on");
    check->Get<Platform::Image>()->raycastTarget = false;
    check->SetActive(false);
    const float textLeft = -width / 2 + 24 + box;
    const float textWidth = width / 2 - textLeft - 12;
    Node* text = Add(*n, "Text", {textLeft + textWidth / 2, 0}, {textWidth, 52});
    // One line: a long label shrinks rather than wraps.
    Label(*text, key, 34, kLabel, TextAnchor::MiddleLeft);
    return n;
}

Node* ButtonOption(Node& parent, const std::string& name, float x, float width,
                   const std::string& key) {
    Node* n = Option(parent, name, {x, 0}, width, key);
    n->Add<Platform::Button>();
    return n;
}

// A sort order shown as its four suits.
Node* SortOption(Node& parent, const std::string& name, float x, const std::array<int, 4>& suits) {
    Node* n = ButtonOption(parent, name, x, 300, "");
    Node* text = n->Find("Text");
    const float icon = 44;
    for (size_t i = 0; i < suits.size(); ++i) {
        const float ix = -text->size().x / 2 + icon / 2 + static_cast<float>(i) * (icon + 6);
        Node* s = Add(*text, std::string("suit") + std::to_string(i), {ix, 0}, {icon, icon});
        s->Add<Platform::Image>().SetSprite(StrainSprite(suits[i]));
        s->Get<Platform::Image>()->SetPreserveAspect(true);
        s->Get<Platform::Image>()->raycastTarget = false;
    }
    return n;
}

// A toggle drawn like the options: its check mark is "iCheck".
Node* ToggleOption(Node& parent, const std::string& name, Vec2 pos, float width,
                   const std::string& key) {
    Node* n = Option(parent, name, pos, width, key);
    n->Add<Platform::Toggle>().SetGraphic("iCheck");
    return n;
}

void BuildSpeed(Node& page, float y) {
    Node* row = Row(page, "Speed", y, "setup.speed");
    constexpr float kWidth = 700;
    const float x = kControlsLeft + kWidth / 2;
    Node* slider = Add(*row, "Slider", {x, 14}, {kWidth, 56});
    auto& s = slider->Add<Platform::Slider>();
    // Whole steps: 0 slow, 1 normal, 2 fast.
    s.SetRange(0, 2);
    s.SetWholeNumbers(true);
    s.SetValueWithoutNotify(1);
    const std::array<std::pair<const char*, const char*>, 3> marks{
        {{"lblSlow", "setup.speedslow"},
         {"lblNormal", "setup.speednormal"},
         {"lblFast", "setup.speedfast"}}};
    for (size_t i = 0; i < marks.size(); ++i) {
        const float mx = kControlsLeft + kWidth * static_cast<float>(i) / 2.f;
        Label(*Add(*row, marks[i].first, {mx, -34}, {220, 40}), marks[i].second, 28, kLabel);
    }
}

void BuildDealCard(Node& page, float y) {
    Node* row = Row(page, "DealCard", y, "setup.dealcard");
    // Wide enough that neither label is shrunk below its neighbours'.
    ButtonOption(*row, "txtRandom", Slot(0, 400), 400, "setup.dealrandom");
    ButtonOption(*row, "txtManual", Slot(1, 400), 400, "setup.dealmanual");
    Node* field = Add(*row, "edManualSeed", {Slot(2, 400) - 60, 0}, {280, kOptionHeight - 4});
    field->Add<Platform::Image>().SetSprite("UI/field");
    auto& input = field->Add<Platform::InputField>();
    input.contentType = Platform::ContentType::IntegerNumber;
    // Room for every 32-bit number with its sign; what is stored is decided
    // when the player leaves the page.
    input.SetCharacterLimit(11);
    Label(*field, "", 38, kInk, TextAnchor::MiddleLeft);
    field->SetActive(false);
}

// The table's helpers share the tips' row: the hint button and take-backs,
// each a tick of its own after the tips' option.
void BuildTableAids(Node& row) {
    constexpr float kWidth = 400;
    const float first = Slot(0, 460) + 460.f / 2 + kGap + kWidth / 2;
    ButtonOption(row, "ChkHint", first, kWidth, "setup.showhint");
    ButtonOption(row, "ChkTakeBack", first + kWidth + kGap, kWidth, "setup.takeback");
}

}  // namespace

Node* BuildPageSetupLayout(Node& canvas) {
    Node* page = Add(canvas, "PageSetup", {0, 0}, Platform::kReferenceCanvas);
    Add(*page, "Background", {0, 0}, Platform::kReferenceCanvas)
        ->Add<Platform::Image>()
        .SetSprite("Pics/table");
    Add(*page, "Panel", {0, 35}, {1800, 850})->Add<Platform::Image>().SetSprite("UI/panel");
    Label(*Add(*page, "txtTitle", {0, 405}, {900, 70}), "setup.title", 52, kTitle).SetBold(true);

    Node* lang = Row(*page, "Language", 305, "setup.language");
    const std::array<std::pair<const char*, const char*>, 4> langs{{{"txtAuto", "setup.langauto"},
                                                                    {"txtEng", "setup.langeng"},
                                                                    {"txtCht", "setup.langcht"},
                                                                    {"txtChs", "setup.langchs"}}};
    for (size_t i = 0; i < langs.size(); ++i)
        ButtonOption(*lang, langs[i].first, Slot(static_cast<int>(i), 320), 320, langs[i].second);

    Node* sort = Row(*page, "SortOrder", 205, "setup.sortorder");
    SortOption(*sort, "iOrdDCHS", Slot(0, 300), {1, 0, 2, 3});
    SortOption(*sort, "iOrdCDHS", Slot(1, 300), {0, 1, 2, 3});
    // The deck's colours share the row of the card order: both are how the
    // cards look, and the order's suits show the colours as they change.
    ButtonOption(*sort, "ChkFourColour", Slot(2, 320) - 160 + 230, 460, "setup.fourcolour");

    Node* tip = Row(*page, "NoviceTip", 105, "setup.novicetip");
    // The tick says on or off; the words say what it turns on.
    ButtonOption(*tip, "ChkNoviceTip", Slot(0, 460), 460, "setup.showtips");
    BuildTableAids(*tip);

    BuildSpeed(*page, 0);
    BuildDealCard(*page, -110);

    Node* banner = Row(*page, "ShowBanner", -210, "setup.showbanner");
    ButtonOption(*banner, "txtPlay", Slot(0, 560), 560, "setup.bannerplay");
    ButtonOption(*banner, "txtBoard", Slot(1, 560), 560, "setup.bannerboard");

    // Sound and music share a row; their toggles sit directly on the page.
    Row(*page, "Sound", -310, "setup.sound");
    ToggleOption(*page, "chkSound", {Slot(0, 560), -310}, 560, "setup.soundoff");
    ToggleOption(*page, "chkMusic", {Slot(1, 560), -310}, 560, "setup.musicoff");

    TextButton(*page, "btnHome", {-600, -470}, {340, 96}, "comm.home");
    TextButton(*page, "btnHelp", {-200, -470}, {340, 96}, "setup.help");
    TextButton(*page, "btnAbout", {200, -470}, {340, 96}, "setup.about");
    TextButton(*page, "btnReset", {600, -470}, {340, 96}, "setup.reset", 40, "UI/button_red");

    Node* pause = Add(*page, "btPauseBanner", {760, 405}, {220, 100});
    pause->Add<Platform::Image>().SetSprite("UI/button");
    pause->Add<Platform::Button>();
    Node* fill = Add(*pause, "Fill", {0, 0}, {200, 80});
    auto& fillImage = fill->Add<Platform::Image>();
    fillImage.SetSprite("UI/rounded");
    fillImage.SetFill(Platform::ImageType::Filled, Platform::FillMethod::Horizontal);
    fillImage.SetColor(Color::Rgb(0xFFFFFF, 0.45f));
    fillImage.raycastTarget = false;
    // What the button is for, above the countdown of the rewarding period,
    // both clear of the button's edges.
    Label(*Add(*pause, "Label", {0, 0}, {190, 34}), "ads.pausebutton", 26, kButtonText)
        .SetBold(true);
    Label(*Add(*pause, "Timer", {0, -21}, {190, 34}), "", 28, kButtonText);
    pause->SetActive(false);

    page->SetActive(false);
    return page;
}
