// The about page: its version text, the report mail link and the way back.
#include <gtest/gtest.h>

#include <string>

#include "pages/about/page_about.hpp"
#include "pages/msgbox/msgbox.hpp"
#include "platform/app_services.hpp"
#include "platform/headless/headless_app_services.hpp"
#include "start_fixture.hpp"

namespace StartTest {
namespace {

// Walks a launched game to the about page and checks it from outside, by node path: which page is
// active, what its texts say, which address a link opened and what the clipboard holds. SetUp goes
// through the start and setup pages, so each test begins on the about page with setup behind it.
// The headless services behind app() work both ways: a test sets the operating system or makes
// links fail, then reads back what the page did.
class AboutPage : public ::testing::Test {
  protected:
    void SetUp() override {
        run.Launch();
        ASSERT_TRUE(ui().Click("PageStart/btnSetup"));
        ASSERT_TRUE(ui().Click("PageSetup/btnAbout"));
    }
    Platform::TestDriver& ui() { return run.ui(); }
    // The cast is unchecked and relies on the run using the headless services.
    Platform::HeadlessAppServices& app() {
        return static_cast<Platform::HeadlessAppServices&>(run.ctx().app());
    }
    GameRun run;
};

TEST_F(AboutPage, ShowsTheVersionAndGoesBackToSetup) {
    EXPECT_TRUE(ui().IsActive("PageAbout"));
    EXPECT_FALSE(ui().IsActive("PageSetup"));
    // The one version the build sets, as `tandor --version` prints it.
    EXPECT_EQ(ui().TextOf("PageAbout/txtVersion"), std::string("Ver ") + TANDOR_VERSION);
    ASSERT_TRUE(ui().Click("PageAbout/btnBack"));
    EXPECT_TRUE(ui().IsActive("PageSetup"));
    EXPECT_FALSE(ui().IsActive("PageAbout"));
}

TEST_F(AboutPage, ReportLinkCarriesTheSystemInItsSubject) {
    struct Case {
        const char* os;
        const char* subject;
    };
    // Spaces become underscores one for one, so the double space after "Windows 11" gives two.
    // "Windows" shortens to "Win" and "OS " drops out, while other reserved characters and the
    // bytes of é are percent-encoded one by one.
    const Case cases[] = {
        {"Android OS 13 / API-33", "Report_Android_13_%2F_API-33"},
        {"Windows 11  (10.0.22631) 64bit", "Report_Win_11__%2810.0.22631%29_64bit"},
        // Characters that would end the subject or add header fields.
        {"Linux 6.1&cc=x?y#z", "Report_Linux_6.1%26cc%3Dx%3Fy%23z"},
        {"Mac OS X 14\xC3\xA9", "Report_Mac_X_14%C3%A9"},
    };
    for (const Case& c : cases) {
        // The page is already open, so the subject matches only if the system is read at the
        // click.
        app().operatingSystem = c.os;
        ASSERT_TRUE(ui().Click("PageAbout/linkReport"));
        EXPECT_EQ(app().lastOpenedUrl,
                  std::string("mailto:") + TANDOR_SUPPORT_ADDRESS + "?subject=" + c.subject)
            << c.os;
    }
}

TEST_F(AboutPage, ALinkThatCannotOpenShowsItsAddress) {
    app().urlsOpen = false;
    ASSERT_TRUE(ui().Click("PageAbout/linkReport"));
    ASSERT_TRUE(ui().IsActive("MsgBox"));
    const std::string url = app().lastOpenedUrl;
    // The message may sit in either of two text nodes, so both are joined before the search.
    const std::string shown =
        ui().TextOf("MsgBox/body/msgText") + ui().TextOf("MsgBox/body/msgTextBig");
    EXPECT_NE(shown.find(url), std::string::npos);
    EXPECT_EQ(app().clipboard, url);
    ASSERT_TRUE(ui().Click("MsgBox/body/btnOkay"));
    EXPECT_TRUE(ui().IsActive("PageAbout"));
}

// Escape and Backspace go back one page at a time, and cancel the reset
// dialog without resetting.
TEST_F(AboutPage, BackKeysLeaveTheSettingsPagesAndCancelTheResetDialog) {
    for (Platform::Key key : {Platform::Key::Escape, Platform::Key::Backspace}) {
        SCOPED_TRACE(static_cast<int>(key));
        // SetUp has opened the page for the first key; that pass ends on the start page, so the
        // second key has to walk in again.
        if (!ui().IsActive("PageAbout")) {
            ASSERT_TRUE(ui().Click("PageStart/btnSetup"));
            ASSERT_TRUE(ui().Click("PageSetup/btnAbout"));
        }
        ui().PressKey(key);
        ui().Frame(3);
        ASSERT_TRUE(ui().IsActive("PageSetup"));
        ASSERT_TRUE(ui().Click("PageSetup/btnReset"));
        ASSERT_TRUE(ui().IsActive("MsgBox"));
        // The OK that erases the records does not look like Cancel.
        auto colour = [this](const char* path) {
            return ui().Find(path)->Get<Platform::Image>()->color();
        };
        EXPECT_NE(colour("MsgBox/body/btnOkay0"), colour("MsgBox/body/btnCancel"));
        ui().PressKey(key);
        ui().Frame(3);
        EXPECT_FALSE(ui().IsActive("MsgBox"));
        EXPECT_EQ(MsgBox::GetPressedKey(), 0);
        ASSERT_TRUE(ui().IsActive("PageSetup"));
        ui().PressKey(key);
        ui().Frame(3);
        EXPECT_TRUE(ui().IsActive("PageStart"));
        EXPECT_FALSE(ui().IsActive("PageSetup"));
    }
}

}  // namespace
}  // namespace StartTest
