/*
 * Tests the shared message box in a small headless scene with one page beneath it. The fixture
 * loads its own language text, builds the page and then the box, and records each close with its
 * answer. Tests open the box through its static interface, answer by button or by code, and read
 * back the pressed key, check status and context. That state is shared by all boxes, so each test
 * also depends on what opening a new box resets.
 */
#include "pages/msgbox/msgbox.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "pages/msgbox/layout.hpp"
#include "platform/context.hpp"
#include "platform/headless/headless_resources.hpp"
#include "platform/headless/test_driver.hpp"
#include "shell/config.hpp"
#include "shell/scoped_game_context.hpp"

using Platform::Key;
using Platform::Node;

namespace {

// Zero or a negative count gives an empty string.
std::string Repeat(const std::string& s, int n) {
    std::string out;
    for (int i = 0; i < n; ++i) out += s;
    return out;
}

// The scene is built inside the driver's constructor, so the language text and layout are ready
// before a test starts.
class MsgBoxTest : public ::testing::Test {
  protected:
    MsgBoxTest()
        : ui_([this](Platform::Scene& s) {
              ctx_->SetLogSink({});
              auto& res = static_cast<Platform::HeadlessResources&>(ctx_->resources());
              // The text is stored before the language is chosen and the box is built, so the
              // labels can be looked up. The doubled backslash leaves a backslash and an n in the
              // text, which the box must turn into a line break.
              res.texts["Languages/enus"] =
                  "msgbox.okay=OK\nmsgbox.cancel=Cancel\nmsgbox.hidenexttime=Hide next time\n"
                  "setup.resetdone=All records\\nwere reset\n";
              Config::SetLanguage("English");
              Node* canvas = s.root().AddChild("Canvas");
              Node* page = canvas->AddChild("PageSetup");
              page->AddChild("btnReset")->Add<Platform::Button>();
              // Built after the page under the same canvas, so the box lies over it.
              BuildMsgBoxLayout(*canvas);
          }) {
        // Records true for OK and false for cancel, in the order the boxes close.
        MsgBox::onClose().AddListener([this](bool ok) { closes_.push_back(ok); });
    }
    // Reports the names in this fixed order, which the expected lists must follow.
    std::vector<std::string> Visible() const {
        std::vector<std::string> out;
        for (const char* n : {"btnOkay", "btnOkay0", "btnCancel", "chkHideNext"})
            if (ui_.IsActive(std::string("MsgBox/body/") + n)) out.push_back(n);
        return out;
    }
    // Must be declared before the driver: members are constructed in this order, and the driver's
    // setup already uses the context.
    Shell::ScopedGameContext ctx_;
    Platform::TestDriver ui_;
    std::vector<bool> closes_;
};

TEST_F(MsgBoxTest, StartsClosedWithLocalizedLabels) {
    EXPECT_FALSE(MsgBox::IsShow());
    EXPECT_EQ(ui_.TextOf("MsgBox/body/btnOkay/Text"), "OK");
    EXPECT_EQ(ui_.TextOf("MsgBox/body/btnCancel/Text"), "Cancel");
    EXPECT_EQ(ui_.TextOf("MsgBox/body/chkHideNext/Label"), "Hide next time");
    // Before any answer both values are -1, distinct from 0 for cancelled or unticked and 1 for OK
    // or ticked.
    EXPECT_EQ(MsgBox::GetPressedKey(), -1);
    EXPECT_EQ(MsgBox::GetLastCheckStatus(), -1);
}

TEST_F(MsgBoxTest, ShowTypesChooseButtonsAndCheckBox) {
    struct Case {
        int type;
        std::vector<std::string> visible;
    };
    // Type 0 has an OK button of its own; the others share btnOkay0 and differ in what stands
    // beside it. The unknown type -1 falls back to OK alone.
    const Case cases[] = {
        {0, {"btnOkay"}},
        {1, {"btnOkay0", "chkHideNext"}},
        {2, {"btnOkay0", "btnCancel"}},
        {3, {"btnOkay0"}},
        {-1, {"btnOkay0"}},
    };
    // The box is not closed between cases, so each Show must also hide what the type before it had
    // switched on.
    for (const Case& c : cases) {
        MsgBox::Show("hello", c.type, "ctx" + std::to_string(c.type));
        EXPECT_TRUE(MsgBox::IsShow());
        EXPECT_EQ(Visible(), c.visible) << c.type;
        EXPECT_EQ(MsgBox::GetLastContext(), "ctx" + std::to_string(c.type));
    }
}

TEST_F(MsgBoxTest, TextSizeFollowsDisplayWidthAndKeysAreLookedUp) {
    struct Case {
        std::string text;
        bool big;
    };
    const std::string zhong = "\xe4\xb8\xad";  // one Chinese character counts 2
    // The large text is used below a width of 100. 49 Chinese characters and one letter make 98 +
    // 1 = 99 and stay large, though they take 148 bytes; 50 make exactly 100 and switch to small.
    const Case cases[] = {
        {Repeat("a", 99), true},
        {Repeat("a", 100), false},
        {Repeat(zhong, 49) + "a", true},
        {Repeat(zhong, 50), false},
    };
    for (const Case& c : cases) {
        MsgBox::Show(c.text, 0, "");
        EXPECT_EQ(ui_.IsActive("MsgBox/body/msgTextBig"), c.big) << c.text.size();
        EXPECT_EQ(ui_.IsActive("MsgBox/body/msgText"), !c.big) << c.text.size();
        // Both text nodes get the message; only their visibility depends on the width.
        EXPECT_EQ(ui_.TextOf("MsgBox/body/msgText"), c.text);
        EXPECT_EQ(ui_.TextOf("MsgBox/body/msgTextBig"), c.text);
    }
    MsgBox::Show("setup.resetdone", 0, "");
    EXPECT_EQ(ui_.TextOf("MsgBox/body/msgTextBig"), "All records\nwere reset");
    // Text that is not a known key is shown as it stands, so callers can pass keys or plain
    // messages.
    MsgBox::Show("not.a.key", 0, "");
    EXPECT_EQ(ui_.TextOf("MsgBox/body/msgTextBig"), "not.a.key");
}

// Goes through five boxes in turn and checks that answer and check status belong to the box just
// closed, not to an earlier one.
TEST_F(MsgBoxTest, AnswersByButtonAndByCode) {
    // Tip box, ticked and closed with OK.
    MsgBox::Show("tip", 1, "");
    EXPECT_EQ(ui_.ToggleOf("MsgBox/body/chkHideNext"), false);
    ASSERT_TRUE(ui_.SetToggle("MsgBox/body/chkHideNext", true));
    ASSERT_TRUE(ui_.Click("MsgBox/body/btnOkay0"));
    EXPECT_FALSE(MsgBox::IsShow());
    EXPECT_EQ(MsgBox::GetPressedKey(), 1);
    EXPECT_EQ(MsgBox::GetLastCheckStatus(), 1);

    // The next box starts unticked and with no answer.
    MsgBox::Show("tip", 1, "");
    EXPECT_EQ(ui_.ToggleOf("MsgBox/body/chkHideNext"), false);
    EXPECT_EQ(MsgBox::GetPressedKey(), -1);
    EXPECT_EQ(MsgBox::GetLastCheckStatus(), -1);
    ui_.Click("MsgBox/body/btnOkay0");
    // Closed with OK but unticked gives 0, unlike the -1 of a box that has nothing to report.
    EXPECT_EQ(MsgBox::GetLastCheckStatus(), 0);

    // Ticked but cancelled (the page's back key): no check status.
    MsgBox::Show("tip", 1, "");
    ui_.SetToggle("MsgBox/body/chkHideNext", true);
    MsgBox::SetCancel();
    EXPECT_EQ(MsgBox::GetPressedKey(), 0);
    EXPECT_EQ(MsgBox::GetLastCheckStatus(), -1);

    // A question closed with OK has no check box to report.
    MsgBox::Show("setup.resetrecordconfirm", 2, "");
    ui_.Click("MsgBox/body/btnOkay0");
    EXPECT_EQ(MsgBox::GetPressedKey(), 1);
    EXPECT_EQ(MsgBox::GetLastCheckStatus(), -1);

    MsgBox::Show("q", 2, "reward_prompt");
    ui_.Click("MsgBox/body/btnCancel");
    EXPECT_EQ(MsgBox::GetPressedKey(), 0);
    EXPECT_EQ(MsgBox::GetLastContext(), "reward_prompt");

    // One entry for each of the five boxes: two tips closed with OK, one cancelled by code, one
    // question accepted, one declined. Cancelling by code notifies listeners just as a button
    // does.
    EXPECT_EQ(closes_, (std::vector<bool>{true, true, false, true, false}));
}

TEST_F(MsgBoxTest, OverlayShieldsThePageAndKeepsItsButtonsThroughReplace) {
    MsgBox::Show("hello", 0, "");
    // The page beneath stays shown but cannot be tapped through the shade.
    EXPECT_TRUE(ui_.IsActive("PageSetup"));
    // The button is active, so the refused tap shows that the box's shade takes it first.
    EXPECT_FALSE(ui_.Tap("PageSetup/btnReset"));

    // A caller that replaces the run-time listeners does not unhook OK.
    ui_.Find("MsgBox/body/btnOkay")->Get<Platform::Button>()->onClick.RemoveAllListeners();
    // The box must hang its own handling of OK on something other than the run-time listeners, or
    // this tap would leave it open.
    EXPECT_TRUE(ui_.Tap("MsgBox/body/btnOkay"));
    EXPECT_FALSE(MsgBox::IsShow());
    // Exactly one entry: the refused tap closed nothing, and OK reported once.
    EXPECT_EQ(closes_, (std::vector<bool>{true}));
}

}  // namespace
