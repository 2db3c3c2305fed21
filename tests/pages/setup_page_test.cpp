// The setup page: every control writes its setting and redraws from the
// store, the manual seed is kept only when it is a number, the reset asks
// first, and the hidden sequence turns on the development flag.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "pages/msgbox/msgbox.hpp"
#include "platform/suit_look.hpp"
#include "records/round_scores.hpp"
#include "shell/game_data.hpp"
#include "shell/loc.hpp"
#include "shell/poor_mvc.hpp"
#include "start_fixture.hpp"

namespace StartTest {
namespace {

// Drives the setup page inside the whole application on the headless engine and checks a tap on
// both sides: the value that reaches the store and the mark or text the page then shows. A test
// writes its settings first, then calls Open, which launches the game and taps through to the
// page, so the first picture comes from the store. Reopen leaves by the start page and returns,
// for values changed behind the page's back. The run is a member, so its store exists before the
// test body makes its first Config call.
class SetupPage : public ::testing::Test {
  protected:
    // Settings stored before this call are what the page first shows.
    void Open() {
        // Launch creates the driver that ui() dereferences, so a test may touch ui() only after
        // Open.
        run.Launch();
        ASSERT_TRUE(ui().Click("PageStart/btnSetup"));
        ASSERT_TRUE(ui().IsActive("PageSetup"));
    }
    // Leaves for the start page and comes back: the page redraws from the store.
    void Reopen() {
        // Going home is not neutral: with manual deals it also stores the seed field when that
        // holds a number.
        ASSERT_TRUE(ui().Click("PageSetup/btnHome"));
        ASSERT_TRUE(ui().Click("PageStart/btnSetup"));
    }
    Platform::TestDriver& ui() { return run.ui(); }
    // The option is the path below PageSetup with its group, so "Language/txtEng" looks at
    // "PageSetup/Language/txtEng/iCheck".
    bool Checked(const std::string& option) {
        return ui().IsActiveSelf("PageSetup/" + option + "/iCheck");
    }
    // The field's text as the page put it there, bypassing the typing filter
    // (as a paste would).
    void PutSeedText(const std::string& text) {
        ui().Find(kSeed)->Get<Platform::InputField>()->SetText(text);
    }
    static constexpr const char* kSeed = "PageSetup/DealCard/edManualSeed";
    // Its constructor stores English as the language, which the comparisons with literal English
    // labels rely on.
    GameRun run;
};

TEST_F(SetupPage, LanguageMarksFollowTheStoreAndTheChoice) {
    // Replaces the English stored by GameRun, so the mark seen below can come only from this
    // value.
    Config::SetLanguage("ChineseSimplified");
    Open();
    for (const char* option : {"txtAuto", "txtEng", "txtCht"})
        EXPECT_FALSE(Checked(std::string("Language/") + option));
    EXPECT_TRUE(Checked("Language/txtChs"));

    ASSERT_TRUE(ui().Click("PageSetup/Language/txtAuto"));
    // The choice itself is stored, not the language it leads to.
    EXPECT_EQ(Config::GetLanguage(), "Auto");
    EXPECT_TRUE(Checked("Language/txtAuto"));
    EXPECT_FALSE(Checked("Language/txtChs"));

    // The labels follow on the next frame.
    ASSERT_TRUE(ui().Click("PageSetup/Language/txtEng"));
    ui().Frame();
    EXPECT_EQ(Config::GetLanguage(), "English");
    EXPECT_EQ(ui().TextOf("PageSetup/txtTitle"), "Settings");
    EXPECT_TRUE(Checked("Language/txtEng"));
}

TEST_F(SetupPage, OptionsStoreTheirValueAndMoveTheirMark) {
    Open();
    // Only the language has been stored so far, so these three marks show the defaults.
    EXPECT_TRUE(Checked("SortOrder/iOrdDCHS"));
    EXPECT_TRUE(Checked("DealCard/txtRandom"));
    EXPECT_TRUE(Checked("ShowBanner/txtBoard"));
    EXPECT_FALSE(ui().IsActive(kSeed));

    ASSERT_TRUE(ui().Click("PageSetup/SortOrder/iOrdCDHS"));
    EXPECT_EQ(Config::GetSortOrder(), 1);
    EXPECT_TRUE(Checked("SortOrder/iOrdCDHS"));
    EXPECT_FALSE(Checked("SortOrder/iOrdDCHS"));

    // Changed while the page is open and before the tap, so the 77 in the field shows that the tap
    // fetched the seed from the store.
    Config::SetManualSeed(77);
    ASSERT_TRUE(ui().Click("PageSetup/DealCard/txtManual"));
    EXPECT_EQ(Config::GetDealType(), 1);
    EXPECT_TRUE(Checked("DealCard/txtManual"));
    EXPECT_FALSE(Checked("DealCard/txtRandom"));
    EXPECT_TRUE(ui().IsActive(kSeed));
    EXPECT_EQ(ui().TextOf(kSeed), "77");

    ASSERT_TRUE(ui().Click("PageSetup/ShowBanner/txtPlay"));
    EXPECT_EQ(Config::GetShowBannerStyle(), 0);
    EXPECT_TRUE(Checked("ShowBanner/txtPlay"));
    EXPECT_FALSE(Checked("ShowBanner/txtBoard"));

    // Without full-screen adverts there is no choice of banner placement.
    GameRun other;
    // Set between construction and Launch, so the page is built with the setting already in place.
    // A second run is needed because the first has its scene already.
    Config::SetSupportInterstitial(false);
    other.Launch();
    ASSERT_TRUE(other.ui().Click("PageStart/btnSetup"));
    EXPECT_FALSE(other.ui().IsActive("PageSetup/ShowBanner"));
}

TEST_F(SetupPage, TipsSwitchReadsAnyLettersAsOnAndStoresAllOrNone) {
    Open();
    struct Case {
        const char* stored;
        bool on;
        const char* afterClick;
    };
    // Only "0" and the empty string count as off; even the unknown letter "x" is on. A click does
    // not edit the letters: "P" becomes "0", and the next click from "0" gives the full "BEP", so
    // a partial choice does not come back.
    const Case cases[] = {{"BEP", true, "0"},
                          {"P", true, "0"},
                          {"x", true, "0"},
                          {"0", false, "BEP"},
                          {"", false, "BEP"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored);
        Config::SetNoviceTip(c.stored);
        Reopen();
        ui().Frame();
        EXPECT_EQ(Checked("NoviceTip/ChkNoviceTip"), c.on);
        // The words stay; the tick alone says on or off.
        EXPECT_EQ(ui().TextOf("PageSetup/NoviceTip/ChkNoviceTip/Text"), "Show beginner tips");
        ASSERT_TRUE(ui().Click("PageSetup/NoviceTip/ChkNoviceTip"));
        ui().Frame();
        // Read by its raw key, to compare the exact string and not just whether tips are on.
        EXPECT_EQ(UTool::GameData::Read("NoviceTip"), c.afterClick);
        EXPECT_EQ(Checked("NoviceTip/ChkNoviceTip"), !c.on);
        EXPECT_EQ(ui().TextOf("PageSetup/NoviceTip/ChkNoviceTip/Text"), "Show beginner tips");
    }
}

TEST_F(SetupPage, SpeedSliderStoresWholeSteps) {
    Open();
    EXPECT_EQ(ui().SliderOf("PageSetup/Speed/Slider"), 1.f);
    // Whole steps must come out of positions between them: 2.7 is stored as 2 and 0.4 as 0.
    ASSERT_TRUE(ui().SetSlider("PageSetup/Speed/Slider", 2.7f));
    EXPECT_EQ(Config::GetSpeedVal(), 2);
    ASSERT_TRUE(ui().SetSlider("PageSetup/Speed/Slider", 0.4f));
    EXPECT_EQ(Config::GetSpeedVal(), 0);

    // A stored value off the slider plays at the normal speed and shows so;
    // showing it is no change of the setting.
    Config::SetSpeedVal(5);
    Reopen();
    EXPECT_EQ(ui().SliderOf("PageSetup/Speed/Slider"), 1.f);
    // Had the redraw counted as a move of the slider, the 5 would have been overwritten by the 1
    // now shown.
    EXPECT_EQ(Config::GetSpeedVal(), 5);
}

TEST_F(SetupPage, SeedIsStoredOnTheWayHomeOnlyWhenItIsANumber) {
    Config::SetDealType(1);
    Open();
    struct Case {
        const char* text;
        bool kept;
    };
    // The upper limit is the largest 32-bit int: 2147483647 is kept, one more is not. The lower
    // end is not its mirror, as -2147483648 is refused although it fits an int. Leading zeros are
    // allowed, but a plus sign or a space on either side is not.
    const Case cases[] = {
        {"12345", true},        {"-7", true},           {"0043", true},
        {"2147483647", true},   {"-999999999", true},   {"", false},
        {"-", false},           {"12a", false},         {" 5", false},
        {"5 ", false},          {"+5", false},          {"2147483648", false},
        {"-2147483649", false}, {"-2147483648", false}, {"12345678901", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // Set while away: going home stores whatever the field holds.
        ASSERT_TRUE(ui().Click("PageSetup/btnHome"));
        // Must follow the tap on home, which may itself store the seed of the case before and
        // would overwrite the 42.
        Config::SetManualSeed(42);
        ASSERT_TRUE(ui().Click("PageStart/btnSetup"));
        EXPECT_EQ(ui().TextOf(kSeed), "42");
        // Ending a normal edit puts the stored seed back over a text such as "-", so the way home
        // would not meet the bad text. Setting it directly leaves it in the field.
        PutSeedText(c.text);
        ASSERT_TRUE(ui().Click("PageSetup/btnHome"));
        EXPECT_TRUE(ui().IsActive("PageStart"));
        EXPECT_FALSE(ui().IsActive("PageSetup"));
        // No text in the table means 42, so finding 42 proves the text was refused. std::stoi runs
        // only for kept cases; on "" or "12345678901" it would throw.
        EXPECT_EQ(Config::GetManualSeed(), c.kept ? std::stoi(c.text) : 42);
        ASSERT_TRUE(ui().Click("PageStart/btnSetup"));
        // The field shows the stored number, not the text: "0043" comes back as "43".
        EXPECT_EQ(ui().TextOf(kSeed), std::to_string(Config::GetManualSeed()));
    }
}

TEST_F(SetupPage, TypedSeedIsKeptOnlyByGoingHome) {
    Config::SetDealType(1);
    Config::SetManualSeed(42);
    Open();
    ASSERT_TRUE(ui().SetInput(kSeed, "12345"));
    // The help page is the other way out. It stores nothing, so on return the field has lost 12345
    // and shows 42 again.
    ASSERT_TRUE(ui().Click("PageSetup/btnHelp"));
    ASSERT_TRUE(ui().Click("PageHelp/btnBack"));
    EXPECT_EQ(Config::GetManualSeed(), 42);
    EXPECT_EQ(ui().TextOf(kSeed), "42");

    // A text that can be no seed goes back to the stored one when editing ends.
    ASSERT_TRUE(ui().SetInput(kSeed, "-"));
    EXPECT_EQ(ui().TextOf(kSeed), "42");

    ASSERT_TRUE(ui().SetInput(kSeed, "12345"));
    ASSERT_TRUE(ui().Click("PageSetup/btnHome"));
    EXPECT_EQ(Config::GetManualSeed(), 12345);
}

TEST_F(SetupPage, ResetAsksFirstAndClearsAllLevels) {
    // Each level gets a started game and a record, so stored() finds two entries a level, 3 * 2 =
    // 6 in all.
    for (int level = 0; level < 3; ++level) {
        TandorGame& g = Tandor::GetSession(level);
        g.P0_SetStart();
        Tandor::AssignCard(g, 0);
        UTool::GameData::Write("GameRecord." + std::to_string(level), "stored");
    }
    // Counts keys that exist, whatever they hold, so 0 means the entries are gone and not merely
    // blank.
    auto stored = [] {
        int n = 0;
        for (const char* tag : {"0", "1", "2"}) {
            n += UTool::GameData::Exist(std::string("playstate.") + tag) ? 1 : 0;
            n += UTool::GameData::Exist(std::string("GameRecord.") + tag) ? 1 : 0;
        }
        return n;
    };
    Open();

    ASSERT_TRUE(ui().Click("PageSetup/btnReset"));
    EXPECT_TRUE(MsgBox::IsShow());
    EXPECT_TRUE(ui().IsActive("MsgBox/body/btnCancel"));
    ASSERT_TRUE(ui().Click("MsgBox/body/btnCancel"));
    ui().Frame();
    EXPECT_FALSE(MsgBox::IsShow());
    // Cancel must leave all six entries, not only those of the level in use.
    EXPECT_EQ(stored(), 6);

    ASSERT_TRUE(ui().Click("PageSetup/btnReset"));
    // The question has its own confirm button, btnOkay0; the message that follows shows btnOkay
    // alone. The checks below tell the two boxes apart by that.
    ASSERT_TRUE(ui().Click("MsgBox/body/btnOkay0"));
    ui().Frame();
    EXPECT_EQ(stored(), 0);
    // The games in memory must be reset along with their stored states, or a level would go on
    // with its old board.
    for (int level = 0; level < 3; ++level)
        EXPECT_EQ(Tandor::GetSession(level).GetCurrentState(), TandorGame::WAIT_START);
    EXPECT_TRUE(MsgBox::IsShow());
    EXPECT_TRUE(ui().IsActive("MsgBox/body/btnOkay"));
    EXPECT_FALSE(ui().IsActive("MsgBox/body/btnOkay0"));
    EXPECT_FALSE(ui().IsActive("MsgBox/body/btnCancel"));
    EXPECT_EQ(ui().TextOf("MsgBox/body/msgTextBig"), UTool::Loc::Get("setup.resetdone"));
    ASSERT_TRUE(ui().Click("MsgBox/body/btnOkay"));
    ui().Frame(3);
    EXPECT_FALSE(MsgBox::IsShow());

    // The status reply of a deletion request resets too, from the page itself only.
    UTool::GameData::Write("GameRecord.1", "stored");
    // The last argument tells the two calls apart: it names the sender. From PageStart the one
    // entry written above survives, from PageSetup it goes.
    PoorMVC::SendNotification("PageSetup", "SendDeleteIDStatus", "PageStart");
    EXPECT_EQ(stored(), 1);
    PoorMVC::SendNotification("PageSetup", "SendDeleteIDStatus", "PageSetup");
    EXPECT_EQ(stored(), 0);
}

TEST_F(SetupPage, SoundAndMusicTogglesAreOnWhileMuted) {
    Open();
    for (const char* key : {"Sound", "Music"}) {
        SCOPED_TRACE(key);
        const std::string path = std::string("PageSetup/chk") + key;
        UTool::GameData::Write(key, "disable");
        Reopen();
        // The toggle stands for muting, so "disable" shows as on, the reverse of the hint and
        // take-back switches.
        EXPECT_EQ(ui().ToggleOf(path), true);
        ASSERT_TRUE(ui().Click(path));
        EXPECT_EQ(UTool::GameData::Read(key), "enable");
        EXPECT_EQ(ui().ToggleOf(path), false);
        ASSERT_TRUE(ui().Click(path));
        EXPECT_EQ(UTool::GameData::Read(key), "disable");
        EXPECT_EQ(ui().ToggleOf(path), true);
    }
}

TEST_F(SetupPage, HintAndTakeBackSwitchesAreOnUntilTurnedOff) {
    Open();
    // The name of the switch on the page, then its key in the store.
    const std::pair<const char*, const char*> switches[2] = {{"ChkHint", "Hint"},
                                                             {"ChkTakeBack", "TakeBack"}};
    for (const auto& [option, key] : switches) {
        SCOPED_TRACE(key);
        const std::string path = std::string("NoviceTip/") + option;
        // Nothing is stored under the key yet, and a missing value counts as on.
        EXPECT_TRUE(Checked(path));
        ASSERT_TRUE(ui().Click("PageSetup/" + path));
        EXPECT_EQ(UTool::GameData::Read(key), "disable");
        EXPECT_FALSE(Checked(path));
        // The second look, after Reopen, shows that the cleared mark comes from the store and is
        // not just left over from the tap.
        Reopen();
        EXPECT_FALSE(Checked(path));
        ASSERT_TRUE(ui().Click("PageSetup/" + path));
        EXPECT_EQ(UTool::GameData::Read(key), "enable");
        EXPECT_TRUE(Checked(path));
    }
    EXPECT_TRUE(Config::GetShowHint());
    EXPECT_TRUE(Config::GetTakeBack());
}

TEST_F(SetupPage, HiddenSequenceTurnsOnTheDevelopmentFlag) {
    Open();
    const char* order = "PageSetup/SortOrder/";
    const char* deal = "PageSetup/DealCard/";
    auto taps = [&](std::initializer_list<std::string> paths) {
        for (const std::string& p : paths) ASSERT_TRUE(ui().Click(p));
    };
    const std::string cdhs = std::string(order) + "iOrdCDHS",
                      dchs = std::string(order) + "iOrdDCHS";
    const std::string random = std::string(deal) + "txtRandom",
                      manual = std::string(deal) + "txtManual";

    // A wrong fifth tap breaks the sequence.
    taps({cdhs, dchs, cdhs, dchs, manual, random});
    EXPECT_FALSE(Config::IsDevelopmentBuild());

    // Starts straight after the broken attempt, so it also shows that a wrong tap does not block a
    // new try.
    taps({cdhs, dchs, cdhs, dchs, random, random});
    EXPECT_TRUE(Config::IsDevelopmentBuild());
    const auto& lines = Tandor::dbgstr();
    EXPECT_NE(std::find(lines.begin(), lines.end(), "Enable development flag"), lines.end());
    // The gesture ends on the default order and random deals.
    EXPECT_EQ(Config::GetSortOrder(), 0);
    EXPECT_EQ(Config::GetDealType(), 0);
}

TEST_F(SetupPage, FourColourSwitchIsStoredAndRepaintsEverySuitAtOnce) {
    Open();
    // The first two pictures lie on pages this test never opens, so the switch has to reach hidden
    // pages too.
    const std::string bidClubs = "PageMain/BidPanel/bid_suit/bidc/icon";
    const std::string helpDiamonds = "PageHelp/Content/TabScoring/Table/ScoreD/suit";
    const std::string sortDiamonds = "PageSetup/SortOrder/iOrdCDHS/Text/suit1";
    const std::string sortHearts = "PageSetup/SortOrder/iOrdCDHS/Text/suit2";
    EXPECT_FALSE(Checked("SortOrder/ChkFourColour"));
    // The standard deck is the default without a stored value; a "0" appears only once the switch
    // has been turned off.
    EXPECT_FALSE(UTool::GameData::Exist("FourColourDeck"));
    EXPECT_EQ(ui().SpriteOf(bidClubs), "Pics/icons_c");
    EXPECT_EQ(ui().SpriteOf(sortDiamonds), "Pics/icons_d");

    ASSERT_TRUE(ui().Click("PageSetup/SortOrder/ChkFourColour"));
    EXPECT_TRUE(Config::GetFourColourDeck());
    EXPECT_EQ(UTool::GameData::Read("FourColourDeck"), "1");
    EXPECT_TRUE(Checked("SortOrder/ChkFourColour"));
    EXPECT_EQ(Platform::TextDeck(), Platform::DeckColours::FourColour);
    // The pictures the layouts set once, on this page and the others.
    EXPECT_EQ(ui().SpriteOf(bidClubs), "Pics/icons_c_4c");
    EXPECT_EQ(ui().SpriteOf(helpDiamonds), "Pics/icons_d_4c");
    EXPECT_EQ(ui().SpriteOf(sortDiamonds), "Pics/icons_d_4c");
    // Hearts keep their picture in both decks, while clubs and diamonds take the one ending in
    // _4c.
    EXPECT_EQ(ui().SpriteOf(sortHearts), "Pics/icons_h");

    Reopen();
    EXPECT_TRUE(Checked("SortOrder/ChkFourColour"));
    ASSERT_TRUE(ui().Click("PageSetup/SortOrder/ChkFourColour"));
    EXPECT_FALSE(Config::GetFourColourDeck());
    EXPECT_EQ(UTool::GameData::Read("FourColourDeck"), "0");
    EXPECT_EQ(Platform::TextDeck(), Platform::DeckColours::Standard);
    EXPECT_EQ(ui().SpriteOf(bidClubs), "Pics/icons_c");
    EXPECT_EQ(ui().SpriteOf(helpDiamonds), "Pics/icons_d");
}

TEST_F(SetupPage, AStoredFourColourDeckIsShownFromTheStart) {
    // Stored before the scene is built, so no tap on the switch does the repainting; the start
    // itself has to apply the deck.
    Config::SetFourColourDeck(true);
    Open();
    EXPECT_TRUE(Checked("SortOrder/ChkFourColour"));
    EXPECT_EQ(ui().SpriteOf("PageMain/BidPanel/bid_suit/bidd/icon"), "Pics/icons_d_4c");
    EXPECT_EQ(Platform::TextDeck(), Platform::DeckColours::FourColour);
}

TEST_F(SetupPage, ResetEmptiesTheRoundScoresOfAllLevels) {
    // Level 1 is left without scores, so the reset also meets a level that has nothing to clear.
    RoundScores::Keep(0, 500);
    RoundScores::Keep(2, -80);
    Open();
    ASSERT_TRUE(ui().Click("PageSetup/btnReset"));
    ASSERT_TRUE(ui().Click("MsgBox/body/btnOkay0"));
    // No frame runs after the click, so the lists must be emptied by the click itself.
    for (int level = 0; level < 3; ++level)
        EXPECT_EQ(RoundScores::Read(level), std::vector<int>{}) << level;
}

}  // namespace
}  // namespace StartTest
