/*
 * Runs the help page: it switches between the tabs and works out the score table. Awake ties the
 * buttons and toggles to their handlers, then fills the table and opens the first tab. Nodes are
 * looked up by path at each use, so the names must match those the layout gives; a node that isn't
 * found is skipped. The toggles themselves hold the chosen level and vulnerability, and the page
 * keeps no copy.
 */
#include "pages/help/page_help.hpp"

#include "core/board_result.hpp"
#include "core/btool.hpp"
#include "pages/card_text.hpp"
#include "pages/open_link.hpp"
#include "platform/context.hpp"
#include "platform/engine.hpp"
#include "shell/loc.hpp"
#include "shell/navigation.hpp"
#include "shell/utool.hpp"

using namespace Bridge::Base;

namespace {

const Platform::Color kListIdle = Platform::Color::Rgb(0xA8A090);

// Null when either the node or the component is missing, so callers test a single pointer.
template <class C>
C* ComponentAt(const std::string& path) {
    Platform::Node* n = UTool::Find(path);
    return n ? n->Get<C>() : nullptr;
}

void SetCell(const std::string& path, const std::string& text, bool bold) {
    if (auto* t = ComponentAt<Platform::Text>(path)) {
        t->SetText(text);
        t->SetBold(bold);
    }
}

}  // namespace

void PageHelp::Awake() {
    Answer("PageActive", [this] { PageActive(); });
    InitHelp();
    // Needed once by hand, because the layout sets level 1 without notifying the listeners.
    OnScoreTableLine();
    onButton("Overview");
}

void PageHelp::InitHelp() {
    for (const Tab& tab : kTabs) {
        const std::string name = tab.name;
        if (auto* b = ComponentAt<Platform::Button>(std::string("PageHelp/List/") + tab.list))
            b->onClick.AddListener([this, name] { onButton(name); });
    }
    if (auto* b = ComponentAt<Platform::Button>("PageHelp/btnBack"))
        b->onClick.AddListener([this] { OnBackKey(); });
    if (auto* b = ComponentAt<Platform::Button>(std::string(kScoring) + "linkScorePage"))
        b->onClick.AddListener([this] { OnLinkScoringPage(); });
    // The listeners ignore the new value and have the table read all toggles again, so it doesn't
    // matter how many of them fire for one tap or in what order.
    for (int i = 1; i <= 7; ++i) {
        if (auto* t = ComponentAt<Platform::Toggle>(std::string(kScoring) + "BtnLine/l" +
                                                    std::to_string(i)))
            t->onValueChanged.AddListener([this](bool) { OnScoreTableLine(); });
    }
    if (auto* t = ComponentAt<Platform::Toggle>(std::string(kScoring) + "chkVul"))
        t->onValueChanged.AddListener([this](bool) { OnScoreTableLine(); });
}

void PageHelp::onButton(const std::string& btnname) {
    for (const Tab& tab : kTabs) {
        // A name that matches no tab would leave every content node hidden.
        const bool selected = btnname == tab.name;
        const std::string list = std::string("PageHelp/List/") + tab.list;
        if (auto* label = ComponentAt<Platform::Text>(list + "/Text")) {
            label->SetBold(selected);
            label->SetItalic(selected);
        }
        // Chinese faces have no bold or italic, so the button's plate marks
        // the open tab as well.
        if (auto* plate = ComponentAt<Platform::Image>(list))
            plate->SetColor(selected ? Platform::Color::White() : kListIdle);
        if (Platform::Node* content = UTool::Find(std::string("PageHelp/Content/") + tab.content))
            content->SetActive(selected);
    }
}

void PageHelp::OnScoreTableLine(int /*n*/) {
    int line = 0;
    for (int i = 1; i <= 7; ++i) {
        auto* t =
            ComponentAt<Platform::Toggle>(std::string(kScoring) + "BtnLine/l" + std::to_string(i));
        // The last toggle found on wins; 0 means none is on.
        if (t != nullptr && t->isOn()) line = i;
    }
    auto* vulBox = ComponentAt<Platform::Toggle>(std::string(kScoring) + "chkVul");
    const bool vul = vulBox != nullptr && vulBox->isOn();
    // Without a level the table keeps the figures it has.
    if (line == 0) return;

    for (size_t s = 0; s < kStrainNames.size(); ++s) {
        const std::string row = std::string(kScoring) + "Table/Score" + kStrainNames[s];
        if (auto* t = ComponentAt<Platform::Text>(row + "/line")) t->SetText(std::to_string(line));
        for (size_t j = 0; j < kColumnOffset.size(); ++j) {
            const std::string cell = row + "/l" + std::to_string(j);
            // A contract of level n needs n + 6 tricks: level 4 at +2 gives 12, while level 5 at
            // +3 gives 14, more than the 13 there are, and shows "-". The least is 1 - 3 + 6 = 4.
            const int tricks = line + kColumnOffset[j] + 6;
            if (tricks > 13) {
                SetCell(cell, "-", false);
                continue;
            }
            // Each figure comes from the game's own scoring classes, so the table can't drift from
            // what a board pays. The cast needs the rows in SUIT order.
            BoardResult r(BTool::BidNo(line, static_cast<SUIT>(s)), B_NONE, ME,
                          vul ? V_PLAYER : V_NONE, V_NONE, tricks);
            const BoardScore score(r);
            // Bold marks the results that bring game points.
            SetCell(cell, std::to_string(score.Score), score.GamePoint != 0);
        }
    }
}

void PageHelp::OnLinkScoringPage() {
    // The address is a language entry, so each language can have its own page.
    OpenLink(UTool::Loc::Get("help.scorelink"));
}

void PageHelp::OnBackKey() {
    Navigation::Go("PageHelp", "back");
}

// Repaints at each showing, because the layout set the strain icons once, in the deck chosen then.
void PageHelp::PageActive() {
    // The score table's suits in the deck chosen now.
    RepaintSuits(node());
    node().SetActive(true);
    shown_.Mark();
}

void PageHelp::Update(float /*dt*/) {
    // Keys are left alone while shown_, marked in PageActive, still reports the showing, and when
    // a message box has taken the answer.
    if (shown_.Now() || PageKeys::AnswerMsgBox()) return;
    if (PageKeys::BackPressed()) OnBackKey();
}
