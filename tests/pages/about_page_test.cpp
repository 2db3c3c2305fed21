// The about page: its version text, the report mail link and the way back.
#include <gtest/gtest.h>

#include <string>

#include "pages/about/page_about.hpp"
#include "platform/app_services.hpp"
#include "start_fixture.hpp"

namespace StartTest {
namespace {

class AboutPage : public ::testing::Test {
  protected:
    void SetUp() override {
        run.Launch();
        ASSERT_TRUE(ui().Click("PageStart/btnSetup"));
        ASSERT_TRUE(ui().Click("PageSetup/btnAbout"));
    }
    Platform::TestDriver& ui() { return run.ui(); }
    Platform::HeadlessAppServices& app() {
        return static_cast<Platform::HeadlessAppServices&>(run.ctx().app());
    }
    GameRun run;
};

TEST_F(AboutPage, ShowsTheVersionAndGoesBackToSetup) {
    EXPECT_TRUE(ui().IsActive("PageAbout"));
    EXPECT_FALSE(ui().IsActive("PageSetup"));
    EXPECT_EQ(ui().TextOf("PageAbout/txtVersion"), "Ver 1.01");
    ASSERT_TRUE(ui().Click("PageAbout/btnBack"));
    EXPECT_TRUE(ui().IsActive("PageSetup"));
    EXPECT_FALSE(ui().IsActive("PageAbout"));
}

TEST_F(AboutPage, ReportLinkCarriesTheSystemInItsSubject) {
    struct Case {
        const char* os;
        const char* subject;
    };
    const Case cases[] = {
        {"Android OS 13 / API-33", "Report_Android_13_%2F_API-33"},
        {"Windows 11  (10.0.22631) 64bit", "Report_Win_11__%2810.0.22631%29_64bit"},
        // Characters that would end the subject or add header fields.
        {"Linux 6.1&cc=x?y#z", "Report_Linux_6.1%26cc%3Dx%3Fy%23z"},
        {"Mac OS X 14\xC3\xA9", "Report_Mac_X_14%C3%A9"},
    };
    for (const Case& c : cases) {
        app().operatingSystem = c.os;
        ASSERT_TRUE(ui().Click("PageAbout/linkReport"));
        EXPECT_EQ(app().lastOpenedUrl,
                  std::string("mailto:") + TANDOR_SUPPORT_ADDRESS + "?subject=" + c.subject)
            << c.os;
    }
}

}  // namespace
}  // namespace StartTest
