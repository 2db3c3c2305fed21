// The help page: tabs, the score table of each level with its game-bonus
// cells in bold, the scoring link and the way back.
#include <gtest/gtest.h>

#include <array>
#include <string>

#include "pages/help/page_help.hpp"
#include "platform/app_services.hpp"
#include "platform/headless/headless_app_services.hpp"
#include "shell/loc.hpp"
#include "start_fixture.hpp"

namespace StartTest {
namespace {

// Each strain completes a node name such as "ScoreNT", and its index picks the expected row in the
// score tests, so this order and that of the expected rows must change together.
const std::array<const char*, 5> kStrains{"C", "D", "H", "S", "NT"};
// ShownTab walks this list and kContents with one index, so the same position in both must belong
// to the same tab.
const std::array<const char*, 5> kLists{"listOverview", "listBid", "listExchange", "listPlay",
                                        "listScoring"};
const std::array<const char*, 5> kContents{"TabOverview", "TabBid", "TabExchange", "TabPlay",
                                           "TabScoring"};

// A cell as shown: its text, with a "*" after it when bold.
using Row = std::array<std::string, 7>;

// Every test starts on the help page, reached through the setup page as a player would. The
// helpers turn what is on screen into plain strings and rows, so a test clicks or toggles first
// and then compares whole values.
class HelpPage : public ::testing::Test {
  protected:
    void SetUp() override {
        run.Launch();
        // A failed assertion in SetUp makes GoogleTest skip the test body, so no test runs on the
        // wrong page.
        ASSERT_TRUE(ui().Click("PageStart/btnSetup"));
        ASSERT_TRUE(ui().Click("PageSetup/btnHelp"));
    }
    Platform::TestDriver& ui() { return run.ui(); }
    std::string Cell(const std::string& strain, int col) {
        // For "NT" and column 0 the path ends in "Table/ScoreNT/l0".
        Platform::Node* n =
            ui().Find(std::string(kTable) + "Score" + strain + "/l" + std::to_string(col));
        const Platform::Text* t = n->Get<Platform::Text>();
        // A bold 600 reads "600*", so one comparison checks both the number and its weight.
        return t->text() + (t->bold() ? "*" : "");
    }
    // Columns 0 to 3 hold the contract made with that many overtricks, columns 4 to 6 one to three
    // down.
    Row Cells(const std::string& strain) {
        Row r;
        for (int j = 0; j < 7; ++j) r[static_cast<size_t>(j)] = Cell(strain, j);
        return r;
    }
    // The tab shown: the one content node active, its label bold italic.
    std::string ShownTab() {
        // Active names are joined: two active tabs give a string that matches neither name, and
        // none gives an empty one. Comparing with a single name thus also proves that just one tab
        // is up.
        std::string shown;
        for (size_t i = 0; i < kLists.size(); ++i) {
            const auto* label = ui().Find(std::string("PageHelp/List/") + kLists[i] + "/Text")
                                    ->Get<Platform::Text>();
            const bool active = ui().IsActiveSelf(std::string("PageHelp/Content/") + kContents[i]);
            // A label that is only bold or only italic counts as unmarked. This must be an EXPECT,
            // since ASSERT cannot be used in a function that returns a value.
            EXPECT_EQ(label->bold() && label->italic(), active) << kLists[i];
            if (active) shown += kContents[i];
        }
        return shown;
    }
    static constexpr const char* kScoring = "PageHelp/Content/TabScoring/";
    static constexpr const char* kTable = "PageHelp/Content/TabScoring/Table/";
    GameRun run;
};

TEST_F(HelpPage, ShowsOneTabAndKeepsItAcrossVisits) {
    EXPECT_TRUE(ui().IsActive("PageHelp"));
    EXPECT_FALSE(ui().IsActive("PageSetup"));
    EXPECT_EQ(ShownTab(), "TabOverview");
    ui().Frame();
    EXPECT_EQ(ui().TextOf("PageHelp/Content/TabOverview/Text"),
              UTool::Loc::Get("help.txtoverview"));

    ASSERT_TRUE(ui().Click("PageHelp/List/listScoring"));
    EXPECT_EQ(ShownTab(), "TabScoring");
    ASSERT_TRUE(ui().Click("PageHelp/btnBack"));
    EXPECT_TRUE(ui().IsActive("PageSetup"));
    EXPECT_FALSE(ui().IsActive("PageHelp"));
    ASSERT_TRUE(ui().Click("PageSetup/btnHelp"));
    // The page reopens on the tab last chosen, not on the overview.
    EXPECT_EQ(ShownTab(), "TabScoring");

    // Escape leaves as the back button does.
    ui().PressKey(Platform::Key::Escape);
    EXPECT_TRUE(ui().IsActive("PageSetup"));
    EXPECT_FALSE(ui().IsActive("PageHelp"));
}

// The box for vulnerability is left alone, so undertricks cost 50 each. Seven clubs score 7 x 20 =
// 140 plus 1300 in bonuses, which gives 1440.
TEST_F(HelpPage, ScoreTableAtTheSeventhLevel) {
    ASSERT_TRUE(ui().Click("PageHelp/List/listScoring"));
    ASSERT_TRUE(ui().SetToggle(std::string(kScoring) + "BtnLine/l7", true));
    // Made exactly, three overtricks that cannot be, one to three down.
    const std::array<Row, 5> want{{
        {"1440*", "-", "-", "-", "-50", "-100", "-150"},
        {"1440*", "-", "-", "-", "-50", "-100", "-150"},
        {"1510*", "-", "-", "-", "-50", "-100", "-150"},
        {"1510*", "-", "-", "-", "-50", "-100", "-150"},
        {"1520*", "-", "-", "-", "-50", "-100", "-150"},
    }};
    for (size_t s = 0; s < kStrains.size(); ++s) {
        EXPECT_EQ(Cells(kStrains[s]), want[s]) << kStrains[s];
        EXPECT_EQ(ui().TextOf(std::string(kTable) + "Score" + kStrains[s] + "/line"), "7");
    }
}

// Three hearts make 90 + 50 = 140 and 3NT makes 100 + 500 = 600; each further trick adds its plain
// trick value.
TEST_F(HelpPage, ScoreTableFollowsTheVulnerabilityBox) {
    ASSERT_TRUE(ui().Click("PageHelp/List/listScoring"));
    ASSERT_TRUE(ui().SetToggle(std::string(kScoring) + "BtnLine/l3", true));
    ASSERT_TRUE(ui().SetToggle(std::string(kScoring) + "chkVul", true));
    // Only 3NT is a game at this level; the part-scores get 50 however many
    // overtricks they make.
    const std::array<Row, 5> vulnerable{{
        {"110", "130", "150", "170", "-100", "-200", "-300"},
        {"110", "130", "150", "170", "-100", "-200", "-300"},
        {"140", "170", "200", "230", "-100", "-200", "-300"},
        {"140", "170", "200", "230", "-100", "-200", "-300"},
        {"600*", "630*", "660*", "690*", "-100", "-200", "-300"},
    }};
    for (size_t s = 0; s < kStrains.size(); ++s)
        EXPECT_EQ(Cells(kStrains[s]), vulnerable[s]) << kStrains[s];

    // The level stays at three. Only the game bonus and the penalties change: 3NT drops to 100 +
    // 300 = 400, while three hearts made still score 140.
    ASSERT_TRUE(ui().SetToggle(std::string(kScoring) + "chkVul", false));
    EXPECT_EQ(Cells("NT"), (Row{"400*", "430*", "460*", "490*", "-50", "-100", "-150"}));
    EXPECT_EQ(Cells("H"), (Row{"140", "170", "200", "230", "-50", "-100", "-150"}));
}

TEST_F(HelpPage, LinkOpensTheScoringPageOfTheLanguage) {
    // The cast holds only while the run uses the headless services, which record the address for
    // the test to read.
    auto& app = static_cast<Platform::HeadlessAppServices&>(run.ctx().app());
    ASSERT_TRUE(ui().Click("PageHelp/List/listScoring"));
    ASSERT_TRUE(ui().Click(std::string(kScoring) + "linkScorePage"));
    EXPECT_EQ(app.lastOpenedUrl, UTool::Loc::Get("help.scorelink"));
    // rfind from position 0 can match only at the start, so this is a prefix test that an empty
    // text fails.
    EXPECT_EQ(app.lastOpenedUrl.rfind("https://", 0), 0u);
}

}  // namespace
}  // namespace StartTest

namespace StartTest {
namespace {

// Every tab's text starts the same way below the panel's top edge.
TEST_F(HelpPage, EveryTabsTextKeepsTheSameTopMargin) {
    // The position is taken as the node's centre with y growing upwards, so half the height added
    // gives the top edge.
    auto top = [this](const std::string& path) {
        return ui().WorldPosition(path).y + ui().Find(path)->size().y / 2;
    };
    const float edge = top("PageHelp/Content");
    // No tab is clicked here, so texts of tabs not on show must be laid out too.
    for (const auto& tab : PageHelp::kTabs) {
        EXPECT_FLOAT_EQ(edge - top(std::string("PageHelp/Content/") + tab.content + "/Text"), 40)
            << tab.name;
    }
}

}  // namespace
}  // namespace StartTest
