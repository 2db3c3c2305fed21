// Every page and panel, in every language, shows only texts of that
// language: nothing hard-wired in English reaches a Chinese table, and no
// Chinese text an English one.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "pages/help/page_help.hpp"
#include "start_fixture.hpp"

namespace StartTest {
namespace {

// The texts of every active text node under `n`, but for the setup page's
// language choices, each written in its own language.
void ShownTexts(const Platform::Node& n, std::vector<std::string>& out) {
    if (!n.activeInHierarchy()) return;
    if (n.name() == "txtEng" || n.name() == "txtCht" || n.name() == "txtChs") return;
    if (const auto* t = n.Get<Platform::Text>(); t != nullptr && !t->text().empty())
        out.push_back(t->text());
    for (size_t i = 0; i < n.childCount(); ++i) ShownTexts(*n.child(i), out);
}

bool HasCjk(const std::string& s) {
    // Every CJK character is three UTF-8 bytes led by 0xE3..0xE9 (and the
    // full-width forms by 0xEF).
    for (unsigned char c : s) {
        if (c >= 0xE3 && c <= 0xE9) return true;
    }
    return false;
}

// A run of three or more Latin letters: an English word. The few Latin
// names a Chinese table shows too are allowed.
bool HasEnglishWord(const std::string& s) {
    // "Pass" glosses the call's Chinese name in the help, which also names
    // the keys as they are printed on them.
    static const std::set<std::string> kNames{"NT", "Ver", "Tandor", "OK", "Pass", "Enter", "Esc"};
    std::string word;
    auto ends = [&] {
        const bool english = word.size() >= 3 && kNames.count(word) == 0;
        word.clear();
        return english;
    };
    for (char c : s + " ") {
        if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z')) {
            word += c;
        } else if (ends()) {
            return true;
        }
    }
    return false;
}

struct Language {
    const char* name;
    bool chinese;
};

class Languages : public ::testing::TestWithParam<Language> {
  protected:
    void Check(const std::string& moment) {
        std::vector<std::string> texts;
        ShownTexts(*run.ui().Find(""), texts);
        for (const std::string& t : texts) {
            EXPECT_FALSE(GetParam().chinese ? HasEnglishWord(t) : HasCjk(t))
                << moment << ": \"" << t << "\"";
        }
    }
    bool At(const std::string& path) { return run.ui().IsActive(path); }
    GameRun run;
};

TEST_P(Languages, EveryPageAndPanelSpeaksTheLanguage) {
    Config::SetLanguage(GetParam().name);
    Config::SetNoviceTip("");
    run.Seed(5);
    run.Launch();
    Check("start");
    ASSERT_TRUE(run.ui().Click("PageStart/btnSetup"));
    Check("setup");
    ASSERT_TRUE(run.ui().Click("PageSetup/btnReset"));
    Check("reset dialog");
    ASSERT_TRUE(run.ui().Click("MsgBox/body/btnCancel"));
    ASSERT_TRUE(run.ui().Click("PageSetup/btnHelp"));
    for (const auto& tab : PageHelp::kTabs) {
        ASSERT_TRUE(run.ui().Click(std::string("PageHelp/List/") + tab.list));
        Check(std::string("help ") + tab.name);
    }
    ASSERT_TRUE(run.ui().Click("PageHelp/btnBack"));
    ASSERT_TRUE(run.ui().Click("PageSetup/btnAbout"));
    Check("about");
    ASSERT_TRUE(run.ui().Click("PageAbout/btnBack"));
    ASSERT_TRUE(run.ui().Click("PageSetup/btnHome"));

    const TandorGame& g = GameRun::Session();
    const std::pair<const char*, std::function<bool()>> moments[] = {
        {"auction", [&] { return At("PageMain/BidPanel") && !g.BidHistory.empty(); }},
        {"exchange", [&] { return g.GetCurrentState() == TandorGame::PLAY_TABLECARD; }},
        {"play", [&] { return g.GetCurrentState() == TandorGame::PLAY_CARD; }},
        {"result panel", [&] { return At("PageMain/BoardScore"); }},
        {"bulletin", [&] { return At("PageBulletin"); }},
    };
    for (const auto& [name, reached] : moments) {
        ASSERT_TRUE(run.PlayUntil(reached)) << name;
        Check(name);
    }
}

INSTANTIATE_TEST_SUITE_P(All, Languages,
                         ::testing::Values(Language{"English", false},
                                           Language{"ChineseTraditional", true},
                                           Language{"ChineseSimplified", true}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace StartTest
