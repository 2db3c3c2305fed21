#include "pages/bulletin/layout.hpp"

#include <array>
#include <string>

#include "pages/bulletin/round_chart.hpp"
#include "pages/layout_kit.hpp"
#include "shell/loc_txt.hpp"

using LayoutKit::Add;
using LayoutKit::kButtonText;
using LayoutKit::TextButton;
using Platform::Color;
using Platform::Node;
using Platform::TextAnchor;
using Platform::Vec2;

namespace {

// The sheets' texts are dense: they may shrink further than elsewhere.
Platform::Text& Label(Node& n, const std::string& key, int size, Color color,
                      TextAnchor align = TextAnchor::MiddleCenter) {
    return LayoutKit::Label(n, key, size, color, align, 14);
}

using LayoutKit::Palette::kLabel;
using LayoutKit::Palette::kValue;

// A panel is centred at (0, 40) when full size and scales about its top
// right corner; its children are placed in panel coordinates and shifted.
constexpr Vec2 kPanelSize{1700, 820};
constexpr Vec2 kPanelCentre{0, 40};
constexpr Vec2 kPanelAnchor{kPanelCentre.x + kPanelSize.x / 2, kPanelCentre.y + kPanelSize.y / 2};
constexpr Vec2 kPanelShift{kPanelCentre.x - kPanelAnchor.x, kPanelCentre.y - kPanelAnchor.y};

Node* ImageNode(Node& parent, const std::string& name, Vec2 pos, Vec2 size,
                const std::string& sprite) {
    Node* n = Add(parent, name, pos, size);
    auto& img = n->Add<Platform::Image>();
    img.SetSprite(sprite);
    img.SetPreserveAspect(true);
    img.raycastTarget = false;
    return n;
}

Node* Panel(Node& page, const std::string& name) {
    // The node itself has no area: it is the pivot the panel scales about.
    Node* p = Add(page, name, kPanelAnchor, {0, 0});
    p->Add<Platform::Button>();
    // The frame catches the pointer for the panel's (thumbnail) button.
    Add(*p, "Frame", kPanelShift, kPanelSize)->Add<Platform::Image>().SetSprite("UI/panel");
    return p;
}

// Panel coordinates to the panel node's local ones.
Vec2 P(float x, float y) {
    return Vec2{x, y} + kPanelShift;
}

// Shown on the thumbnail only (drawn over its content, which is too small
// to read there): what a tap does, large enough to read at a quarter size.
void ThumbHint(Node& panel) {
    Node* hint = Add(panel, "Hint", P(0, -280), {1500, 240});
    auto& img = hint->Add<Platform::Image>();
    img.SetSprite("UI/button");
    img.raycastTarget = false;
    LayoutKit::Label(*Add(*hint, "Text", {0, 0}, {1400, 220}), "score.enlarge", 130,
                     LayoutKit::kButtonText, TextAnchor::MiddleCenter, 90)
        .SetBold(true);
    hint->SetActive(false);
}

void BuildRoundPanel(Node& page) {
    Node* panel = Panel(page, "SessionData");
    Label(*Add(*panel, "txtRound", P(-180, 350), {1100, 70}), "", 46, kLabel).SetBold(true);

    // Column heads: the computer's and the player's pictures with their crowns.
    constexpr float kOppoX = 0, kMyX = 300, kContractX = -380, kNoX = -700;
    Node* c0 = Add(*panel, "C0", P(0, 0), kPanelSize);
    Label(*Add(*c0, "lblBoard", {kNoX, 235}, {200, 54}), "score.board", 34, kLabel);
    Label(*Add(*c0, "lblContract", {kContractX, 235}, {420, 54}), "score.contract", 34, kLabel);
    Node* oppoIcon = ImageNode(*c0, "oppoIcon", {kOppoX, 235}, {100, 100}, "Pics/icon_comp0");
    ImageNode(*oppoIcon, "crown", {0, 70}, {80, 56}, "Pics/crown")->SetActive(false);
    Node* myIcon = ImageNode(*c0, "myIcon", {kMyX, 235}, {100, 100}, "Pics/icon_player");
    ImageNode(*myIcon, "crown", {0, 70}, {80, 56}, "Pics/crown")->SetActive(false);

    for (int n = 1; n <= 4; ++n) {
        const float y = 130.f - 92.f * static_cast<float>(n - 1);
        Node* row = Add(*panel, "Board" + std::to_string(n), P(0, y), {1600, 84});
        // A tap opens the board's review; the clear picture keeps the row
        // drawn as the sheet's line, not as a button.
        row->Add<Platform::Image>().SetColor(Color::Rgb(0xFFFFFF, 0.f));
        row->Add<Platform::Button>();
        Node* block = Add(*row, "block", {0, 0}, {1600, 84});
        auto& bg = block->Add<Platform::Image>();
        bg.SetSprite("UI/rounded");
        bg.SetColor(Color::Rgb(0xFFFFFF, 0.14f));
        bg.raycastTarget = false;
        bg.SetEnabled(false);
        Node* focus = Add(*block, "focus", {0, 0}, {1600, 84});
        auto& fimg = focus->Add<Platform::Image>();
        fimg.SetSprite("UI/rounded");
        fimg.SetColor(Color::Rgb(0xC9A54E, 0.35f));
        fimg.raycastTarget = false;
        focus->SetActive(false);
        Label(*Add(*row, "lblNo", {kNoX, 0}, {120, 70}), "", 38, kLabel).SetText(std::to_string(n));
        // Under the number: the board was played with take-backs.
        Node* aid = Add(*row, "aidMark", {kNoX, -29}, {190, 24});
        Label(*aid, "score.takenback", 19, kValue);
        aid->SetActive(false);

        Node* contract = Add(*row, "Contract", {kContractX, 0}, {420, 80});
        ImageNode(*contract, "line", {-150, 0}, {66, 66}, "Pics/num_1");
        ImageNode(*contract, "suit", {-80, 0}, {66, 66}, "Pics/icons_c");
        ImageNode(*contract, "declarerIcon", {10, 0}, {70, 70}, "Pics/icon_player");
        Label(*Add(*contract, "makedown", {130, 0}, {130, 66}), "", 38, kValue);
        contract->SetActive(false);

        Node* score = Add(*row, "Score", {(kOppoX + kMyX) / 2, 0}, {600, 80});
        const float half = (kMyX - kOppoX) / 2;
        Label(*Add(*score, "oppoScore", {-half, 0}, {260, 70}), "", 40, kValue).SetBold(true);
        Label(*Add(*score, "myScore", {half, 0}, {260, 70}), "", 40, kValue).SetBold(true);
        score->SetActive(false);
    }

    Node* summary = Add(*panel, "Summary", P((kOppoX + kMyX) / 2, -250), {700, 80});
    const float half = (kMyX - kOppoX) / 2;
    Label(*Add(*summary, "lblTotal", {kNoX - (kOppoX + kMyX) / 2, 0}, {200, 60}), "score.total", 38,
          kLabel);
    for (const char* side : {"oppoTotal", "myTotal"}) {
        Node* total =
            Add(*summary, side, {std::string(side) == "oppoTotal" ? -half : half, 0}, {260, 70});
        Label(*total, "", 46, kValue).SetBold(true);
        Label(*Add(*total, "lblWin", {0, -62}, {240, 50}), "score.win", 32, Color::Rgb(0xFFD54A))
            .SetBold(true);
        total->Find("lblWin")->SetActive(false);
        total->SetActive(false);
    }
    Node* tie = Add(*summary, "lblTie", {0, -62}, {300, 50});
    Label(*tie, "score.tie", 32, Color::Rgb(0xFFD54A)).SetBold(true);
    tie->SetActive(false);
}

void BuildHistoryPanel(Node& page) {
    Node* panel = Panel(page, "HistoryData");
    Node* left = Add(*panel, "Left", P(0, 0), kPanelSize);
    LayoutKit::Label(*Add(*left, "lblTitle", {-180, 350}, {1100, 70}), "", 46, kLabel,
                     TextAnchor::MiddleCenter, 30)
        .SetBold(true);
    Node* names = Add(*left, "Names", {0, 0}, kPanelSize);
    Node* val = Add(*left, "Val", {0, 0}, kPanelSize);
    Node* pct = Add(*left, "Percent", {0, 0}, kPanelSize);

    struct Row {
        const char* key;
        const char* value;
        const char* percent;  // nullptr: none
    };
    static const std::array<Row, 12> kRows{{
        {"score.rounds", "txtRound", nullptr},
        {"score.wintieloss", "txtWinTieLoss", "pWinTieLoss"},
        {"score.winrow", "txtWinRow", nullptr},
        {"score.lossrow", "txtLossRow", nullptr},
        {"score.roundscore", "txtRoundScore", nullptr},
        {"score.boards", "txtBoard", nullptr},
        {"score.winscore", "txtWinScore", nullptr},
        {"score.lossscore", "txtLossScore", nullptr},
        {"score.makestat", "txtMakeStat", "pMakeStat"},
        {"score.downstat", "txtDownStat", "pDownStat"},
        {"score.gamestat", "txtGameStat", "pGameStat"},
        {"score.slamstat", "txtSlamStat", "pSlamStat"},
    }};
    for (size_t i = 0; i < kRows.size(); ++i) {
        const float colX = i < 6 ? -800.f : 0.f;
        // Below the round thumbnail in the top right corner, above the chart.
        const float y = 150.f - 54.f * static_cast<float>(i % 6);
        const Row& r = kRows[i];
        // Never below 30 on the reference canvas: 20 pixels in a 1280x720 window.
        LayoutKit::Label(
            *Add(*names, std::string("lbl") + (r.value + 3), {colX + 230, y}, {420, 54}), r.key, 32,
            kLabel, TextAnchor::MiddleLeft, 30);
        LayoutKit::Label(*Add(*val, r.value, {colX + 550, y}, {200, 54}), "", 38, kValue,
                         TextAnchor::MiddleRight, 30)
            .SetBold(true);
        if (r.percent != nullptr) {
            LayoutKit::Label(*Add(*pct, r.percent, {colX + 730, y}, {130, 54}), "", 32, kLabel,
                             TextAnchor::MiddleRight, 30);
        }
    }
    // The round scores along the bottom, below a faint rule.
    auto& rule = Add(*left, "Rule", {0, -152}, {1600, 2})->Add<Platform::Image>();
    rule.SetColor(Color::Rgb(0xC9A54E, 0.45f));
    rule.raycastTarget = false;
    RoundChart::Build(*left, {0, -283});
}

}  // namespace

Node* BuildPageBulletinLayout(Node& canvas) {
    Node* page = Add(canvas, "PageBulletin", {0, 0}, Platform::kReferenceCanvas);
    page->Add<Platform::AudioSource>();
    Add(*page, "Background", {0, 0}, Platform::kReferenceCanvas)
        ->Add<Platform::Image>()
        .SetSprite("Pics/table");
    BuildRoundPanel(*page);
    BuildHistoryPanel(*page);
    for (const char* panel : {"SessionData", "HistoryData"}) ThumbHint(*page->Find(panel));
    page->Find("HistoryData")->SetLocalScale(0.24f);
    TextButton(*page, "BackBtn", {-320, -475}, {380, 96}, "comm.home");
    TextButton(*page, "NextBtn", {320, -475}, {380, 96}, "score.next");
    // There is no leaderboard in this game; the button stays hidden.
    TextButton(*page, "btnLeaderboard", {780, -475}, {280, 96}, "")->SetActive(false);
    page->SetActive(false);
    return page;
}
