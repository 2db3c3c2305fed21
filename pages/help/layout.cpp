/*
 * Builds the node tree of the help page: the tab list, one content node per tab and the back
 * button. Names come from PageHelp's tables, because the controller later finds the nodes by path;
 * a renamed node here loses its behaviour without an error. Texts with a key are filled by the
 * language table, while the score cells stay empty until PageHelp::OnScoreTableLine writes them.
 * The builder leaves all five contents active, and PageHelp::onButton then picks the one to show.
 */
#include "pages/help/layout.hpp"

#include <array>
#include <string>

#include "pages/card_text.hpp"
#include "pages/help/page_help.hpp"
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
using LayoutKit::Palette::kLink;
using LayoutKit::Palette::kTitle;
using LayoutKit::Palette::kValue;

// The text area is 80 smaller each way than the panel, which leaves a margin of 40 on every side.
constexpr Vec2 kContentSize{1460, 900};
constexpr Vec2 kTextSize{1380, 820};

// The score table's columns: the contract, then the seven results.
constexpr float kContractX = -590;
// Seven columns of 160 run from -370 to 590, so the last one mirrors the contract column at -590.
// The 150 wide cells then end at 665, inside the table's half width of 690.
constexpr float kFirstColumnX = -370;
constexpr float kColumnStep = 160;
constexpr float kRowStep = 66;

float ColumnX(size_t j) {
    return kFirstColumnX + kColumnStep * static_cast<float>(j);
}

// The level toggles 1 to 7: one of them is on at a time.
void BuildLevelLine(Node& tab) {
    // With allowSwitchOff false, a tap on the chosen level does not clear it, so the table keeps a
    // level to show.
    Node* line = Add(tab, "BtnLine", {-120, 135}, {1100, 84});
    line->Add<Platform::ToggleGroup>().allowSwitchOff = false;
    Label(*Add(*line, "lblLevel", {-400, 0}, {300, 70}), "help.level", 32, kLabel,
          TextAnchor::MiddleRight);
    for (int i = 1; i <= 7; ++i) {
        // The toggles stand at x -180 to 420, 100 apart and 84 wide, which leaves gaps of 16.
        // PageHelp looks them up as "l1" to "l7", so the number in the name is the level.
        Node* t = Add(*line, "l" + std::to_string(i),
                      {-180.f + 100.f * static_cast<float>(i - 1), 0}, {84, 72});
        auto& plate = t->Add<Platform::Image>();
        plate.SetSprite("UI/rounded");
        plate.SetColor(Color::Rgb(0xFFFFFF, 0.85f));
        auto& toggle = t->Add<Platform::Toggle>();
        Node* mark = Add(*t, "Checkmark", {0, 0}, {84, 72});
        mark->Add<Platform::Image>().SetSprite("UI/rounded");
        mark->Get<Platform::Image>()->SetColor(kTitle);
        // The mark covers the whole plate; without this it would take the taps meant for the
        // toggle.
        mark->Get<Platform::Image>()->raycastTarget = false;
        toggle.SetGraphic("Checkmark");
        toggle.SetGroup(line->Get<Platform::ToggleGroup>());
        // Added after the mark, so the dark figure is drawn over the gold.
        Label(*Add(*t, "Text", {0, 0}, {70, 60}), "", 38, kInk).SetText(std::to_string(i));
        t->Find("Text")->Get<Platform::Text>()->SetBold(true);
    }
    // Level 1 is set without calling listeners; PageHelp::Awake fills the table itself from this
    // state.
    line->Find("l1")->Get<Platform::Toggle>()->SetIsOnWithoutNotify(true);
}

void BuildVulBox(Node& tab) {
    Node* n = Add(tab, "chkVul", {540, 135}, {320, 84});
    auto& plate = n->Add<Platform::Image>();
    plate.SetSprite("UI/rounded");
    plate.SetColor(Color::Rgb(0x000000, 0.25f));
    auto& toggle = n->Add<Platform::Toggle>();
    const float box = 60;
    // Puts the box's left edge 12 inside the 320 wide plate: its centre is at -160 + 12 + 30 =
    // -118.
    Node* bg = Add(*n, "Background", {-160 + 12 + box / 2, 0}, {box, box});
    bg->Add<Platform::Image>().SetSprite("UI/toggle_off");
    Add(*bg, "Checkmark", {0, 0}, {box, box})->Add<Platform::Image>().SetSprite("UI/toggle_on");
    // The graphic is given by its path below the toggle's node, here a grandchild.
    toggle.SetGraphic("Background/Checkmark");
    Label(*Add(*n, "Label", {45, 0}, {200, 70}), "help.vul", 32, kLabel, TextAnchor::MiddleLeft);
}

void BuildTable(Node& tab) {
    Node* table = Add(tab, "Table", {0, -150}, {1380, 440});
    // Each heading is centred on the middle one of its three columns: 1 to 3 for overtricks, 4 to
    // 6 for tricks down. A change in the order of kColumnOffset would leave these headings over
    // the wrong figures.
    Label(*Add(*table, "lblOver", {ColumnX(2), 185}, {3 * kColumnStep - 20, 44}), "help.over", 28,
          kTitle);
    Label(*Add(*table, "lblDown", {ColumnX(5), 185}, {3 * kColumnStep - 20, 44}), "help.down", 28,
          kTitle);
    Node* head = Add(*table, "Head", {0, 140}, {1380, 50});
    Label(*Add(*head, "lblContract", {kContractX, 0}, {200, 44}), "main.contract", 28, kTitle);
    Label(*Add(*head, "h0", {ColumnX(0), 0}, {kColumnStep - 10, 44}), "help.made", 28, kTitle);
    // Starts at 1, since column 0 has the word for a contract just made. The plus sign is added by
    // hand and the minus comes from to_string: 2 gives "+2", -3 gives "-3".
    for (size_t j = 1; j < PageHelp::kColumnOffset.size(); ++j) {
        const int off = PageHelp::kColumnOffset[j];
        Label(*Add(*head, "h" + std::to_string(j), {ColumnX(j), 0}, {kColumnStep - 10, 44}), "", 30,
              kTitle)
            .SetText((off > 0 ? "+" : "") + std::to_string(off));
    }
    for (size_t s = 0; s < PageHelp::kStrainNames.size(); ++s) {
        // Rows go down from y 80 to 80 - 4 * 66 = -184; each is 60 high, so 6 stays free between
        // the bands.
        const float y = 80.f - kRowStep * static_cast<float>(s);
        Node* row = Add(*table, std::string("Score") + PageHelp::kStrainNames[s], {0, y},
                        {1380, kRowStep - 6});
        auto& band = row->Add<Platform::Image>();
        band.SetSprite("UI/rounded");
        band.SetColor(Color::Rgb(0xFFFFFF, s % 2 == 0 ? 0.10f : 0.04f));
        band.raycastTarget = false;
        Label(*Add(*row, "line", {kContractX - 30, 0}, {50, 54}), "", 38, kValue).SetBold(true);
        Node* icon = Add(*row, "suit", {kContractX + 25, 0}, {50, 50});
        // The row index serves as the strain number, so kStrainNames has to stay in the order
        // clubs to no trump.
        icon->Add<Platform::Image>().SetSprite(StrainSprite(static_cast<int>(s)));
        icon->Get<Platform::Image>()->SetPreserveAspect(true);
        icon->Get<Platform::Image>()->raycastTarget = false;
        // The cells "l0" to "l6" are made empty, one per entry of kColumnOffset, under the names
        // OnScoreTableLine writes to.
        for (size_t j = 0; j < PageHelp::kColumnOffset.size(); ++j)
            Label(*Add(*row, "l" + std::to_string(j), {ColumnX(j), 0}, {kColumnStep - 10, 54}), "",
                  34, kLabel);
    }
}

void BuildScoringTab(Node& content) {
    Node* tab = Add(content, "TabScoring", {0, 0}, kContentSize);
    // Its top margin is the other tabs': 40 below the panel's edge.
    Label(*Add(*tab, "Text", {0, 300}, {1380, 220}), "help.txtscoring", 28, kLabel,
          TextAnchor::UpperLeft, 14);
    // The parts stack without overlap: text down to y 190, toggles 177 to 93, table 70 to -370,
    // link -377 to -433.
    BuildLevelLine(*tab);
    BuildVulBox(*tab);
    BuildTable(*tab);
    // A text link: the plate is there only to take the tap.
    Node* link = Add(*tab, "linkScorePage", {0, -405}, {700, 56});
    auto& plate = link->Add<Platform::Image>();
    plate.SetColor(Color::Clear());
    link->Add<Platform::Button>();
    Label(*Add(*link, "Text", {0, 0}, {700, 50}), "help.scorelinktext", 30, kLink).SetItalic(true);
}

}  // namespace

Node* BuildPageHelpLayout(Node& canvas) {
    Node* page = Add(canvas, "PageHelp", {0, 0}, Platform::kReferenceCanvas);
    Add(*page, "Background", {0, 0}, Platform::kReferenceCanvas)
        ->Add<Platform::Image>()
        .SetSprite("Pics/table");
    Label(*Add(*page, "txtTitle", {-760, 420}, {340, 70}), "help.title", 52, kTitle).SetBold(true);

    static constexpr std::array<const char*, 5> kListKeys{"help.listoverview", "help.listbid",
                                                          "help.listexchange", "help.listplay",
                                                          "help.listscoring"};
    Node* list = Add(*page, "List", {-760, 40}, {340, 620});
    // Button i stands at 240 - 120 * i, so the five run from 240 to -240 with gaps of 20.
    for (size_t i = 0; i < PageHelp::kTabs.size(); ++i)
        TextButton(*list, PageHelp::kTabs[i].list, {0, 240.f - 120.f * static_cast<float>(i)},
                   {320, 100}, kListKeys[i], 38);

    // The four text tabs; the scoring tab has its calculator below its text.
    static constexpr std::array<const char*, 4> kTextKeys{"help.txtoverview", "help.txtbid",
                                                          "help.txtexchange", "help.txtplay"};
    Node* content = Add(*page, "Content", {170, 30}, kContentSize);
    content->Add<Platform::Image>().SetSprite("UI/panel");
    // Text key i belongs to tab i, so kTextKeys must follow the order of kTabs, with the scoring
    // tab last.
    for (size_t i = 0; i < kTextKeys.size(); ++i) {
        Node* tab = Add(*content, PageHelp::kTabs[i].content, {0, 0}, kContentSize);
        Label(*Add(*tab, "Text", {0, 0}, kTextSize), kTextKeys[i], 32, kLabel,
              TextAnchor::UpperLeft, 14);
    }
    BuildScoringTab(*content);

    TextButton(*page, "btnBack", {-760, -460}, {320, 96}, "comm.back", 38);
    // The page stays hidden until PageHelp::PageActive shows it.
    page->SetActive(false);
    return page;
}
