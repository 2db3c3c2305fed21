/*
 * Checks the settings that Config keeps in the preferences store: the defaults when nothing is
 * stored, the key and kind of value each setter writes, and how damaged or unexpected values read.
 * Each test, and each language case, makes its own game context and so begins with an empty store.
 * Values are set through Config and read raw from the store, or planted raw and read through
 * Config, so both directions are covered.
 */
#include "shell/config.hpp"

#include <gtest/gtest.h>

#include "platform/context.hpp"
#include "platform/headless/headless_app_services.hpp"
#include "shell/game_data.hpp"
#include "shell/scoped_game_context.hpp"

namespace {

// The tests need the headless type to choose the system language. The cast is to a reference, so a
// context with other app services throws std::bad_cast here.
Platform::HeadlessAppServices& Services(Shell::ScopedGameContext& ctx) {
    return dynamic_cast<Platform::HeadlessAppServices&>(ctx->app());
}

}  // namespace

TEST(Config, DefaultsWithNothingStored) {
    Shell::ScopedGameContext ctx;
    EXPECT_EQ(Config::GetSortOrder(), 0);
    EXPECT_EQ(Config::GetLanguage(), "Auto");
    EXPECT_TRUE(Config::GetNoviceTip());
    for (const char* tip : {"B", "E", "P"}) EXPECT_TRUE(Config::GetNoviceTip(tip)) << tip;
    EXPECT_EQ(Config::GetSpeedVal(), 1);
    EXPECT_TRUE(Config::GetSoundOnOff());
    EXPECT_TRUE(Config::GetMusicOnOff());
    EXPECT_EQ(Config::GetDealType(), 0);
    EXPECT_EQ(Config::GetManualSeed(), 1);
    EXPECT_EQ(Config::GetShowBannerStyle(), 1);
    EXPECT_EQ(Config::GetAdRewardCount(), 0);
    EXPECT_FALSE(Config::IsDevelopmentBuild());
    EXPECT_TRUE(Config::IsSupportInterstitial());
    EXPECT_EQ(Config::GetSessionBoard(), 4);
    // Reading never writes a default into the store.
    EXPECT_FALSE(UTool::GameData::Exist("CardSort"));
    EXPECT_FALSE(UTool::GameData::Exist("NoviceTip"));
}

TEST(Config, SettingsGoToTheirKeys) {
    Shell::ScopedGameContext ctx;
    Config::SetSortOrder(1);
    Config::SetSpeedVal(2);
    Config::SetDealType(1);
    Config::SetManualSeed(77);
    Config::SetShowBannerStyle(0);
    Config::SetSound(false);
    Config::SetMusic(false);
    // Read directly, not through Config, so a renamed key or a changed kind of value fails even if
    // getter and setter still agree. Sound and music are stored as words, the others as integers.
    auto& store = ctx->prefs();
    EXPECT_EQ(store.GetInt("CardSort"), 1);
    EXPECT_EQ(store.GetInt("Speed"), 2);
    EXPECT_EQ(store.GetInt("SeedType"), 1);
    EXPECT_EQ(store.GetInt("BoardSeed"), 77);
    EXPECT_EQ(store.GetInt("ShowBanner"), 0);
    EXPECT_EQ(store.GetString("Sound"), "disable");
    EXPECT_EQ(store.GetString("Music"), "disable");
    EXPECT_FALSE(Config::GetSoundOnOff());
    Config::SetMusic(true);
    EXPECT_EQ(store.GetString("Music"), "enable");
    EXPECT_TRUE(Config::GetMusicOnOff());
}

TEST(Config, LanguageInEffect) {
    struct Case {
        const char* stored;  // nullptr: nothing stored
        const char* system;
        const char* name;
        const char* code;
        int idx;
    };
    // A fixed language wins over the system's. "Auto", or nothing stored, follows the system, with
    // plain "Chinese" taken as traditional and a language without a translation, such as Japanese,
    // as English.
    const Case cases[] = {
        {nullptr, "Japanese", "English", "enus", 0},
        {"Auto", "Chinese", "ChineseTraditional", "zhtw", 1},
        {"Auto", "ChineseTraditional", "ChineseTraditional", "zhtw", 1},
        {"Auto", "ChineseSimplified", "ChineseSimplified", "zhcn", 2},
        {"Auto", "English", "English", "enus", 0},
        {"ChineseSimplified", "English", "ChineseSimplified", "zhcn", 2},
        {"English", "Chinese", "English", "enus", 0},
        {"Klingon", "English", "Klingon", "Klingon", 0},  // unknown names pass through
    };
    for (const Case& c : cases) {
        // A new context for each case, so a language stored by one case cannot reach the next,
        // above all those that store nothing.
        Shell::ScopedGameContext ctx;
        Services(ctx).systemLanguage = c.system;
        if (c.stored != nullptr) Config::SetLanguage(c.stored);
        SCOPED_TRACE(std::string(c.stored ? c.stored : "(none)") + " / " + c.system);
        EXPECT_EQ(Config::GetLanguageUsed(false), c.name);
        EXPECT_EQ(Config::GetLanguageUsed(true), c.code);
        EXPECT_EQ(Config::GetLanguageUsedIdx(), c.idx);
    }
}

TEST(Config, NoviceTips) {
    Shell::ScopedGameContext ctx;
    // Nothing is stored yet, so the removal starts from the full default "BEP" and stores what is
    // left, "BP".
    Config::DelNoviceTip("E");
    EXPECT_EQ(UTool::GameData::Read("NoviceTip"), "BP");
    EXPECT_FALSE(Config::GetNoviceTip("E"));
    EXPECT_TRUE(Config::GetNoviceTip("B"));
    EXPECT_TRUE(Config::GetNoviceTip());

    Config::DelNoviceTip("E");  // already gone: no change
    EXPECT_EQ(UTool::GameData::Read("NoviceTip"), "BP");

    Config::SetNoviceTip("0");
    EXPECT_FALSE(Config::GetNoviceTip());
    Config::SetNoviceTip("");
    EXPECT_FALSE(Config::GetNoviceTip());
    // The enable string brings back all three letters. Taking away B and P then leaves "E", and
    // one remaining letter is enough for the general query to be true.
    Config::SetNoviceTip(Config::GetTipEnableStr());
    EXPECT_EQ(UTool::GameData::Read("NoviceTip"), "BEP");
    Config::DelNoviceTip("B");
    Config::DelNoviceTip("P");
    EXPECT_EQ(UTool::GameData::Read("NoviceTip"), "E");
    EXPECT_TRUE(Config::GetNoviceTip());
}

TEST(Config, BannerStyleAndDamagedValues) {
    Shell::ScopedGameContext ctx;
    Config::SetShowBannerStyle(1);
    Config::SetSupportInterstitial(false);
    // Without interstitial support the style reads as 0 whatever is stored. The 1 set before is
    // not overwritten: it returns once support is back on.
    EXPECT_EQ(Config::GetShowBannerStyle(), 0);
    Config::SetSupportInterstitial(true);
    EXPECT_EQ(Config::GetShowBannerStyle(), 1);

    // The comparison is exact, including case: none of these values turns the sound on, although
    // an absent key does.
    for (const char* v : {"enabled", "Enable", "", "1"}) {
        UTool::GameData::Write("Sound", v);
        EXPECT_FALSE(Config::GetSoundOnOff()) << '"' << v << '"';
    }
    // A value of the other kind reads as absent: the default.
    UTool::GameData::Write("Speed", "2");
    EXPECT_EQ(Config::GetSpeedVal(), 1);
}

TEST(Config, DecReward) {
    Shell::ScopedGameContext ctx;
    EXPECT_FALSE(Config::DecReward());
    EXPECT_FALSE(UTool::GameData::Exist("adrewards"));  // nothing stored
    // Two rewards allow two successful calls; the third finds 0, answers false and does not go
    // below it.
    UTool::GameData::Write("adrewards", 2);
    EXPECT_TRUE(Config::DecReward());
    EXPECT_TRUE(Config::DecReward());
    EXPECT_FALSE(Config::DecReward());
    EXPECT_EQ(Config::GetAdRewardCount(), 0);
    UTool::GameData::Write("adrewards", -3);
    EXPECT_FALSE(Config::DecReward());
    // A negative count is refused like 0 and left as stored, neither lowered further nor repaired.
    EXPECT_EQ(Config::GetAdRewardCount(), -3);
}

TEST(Config, FourColourDeckIsStoredAsOneOrZero) {
    Shell::ScopedGameContext ctx;
    EXPECT_FALSE(Config::GetFourColourDeck());
    EXPECT_FALSE(UTool::GameData::Exist("FourColourDeck"));
    Config::SetFourColourDeck(true);
    EXPECT_EQ(UTool::GameData::Read("FourColourDeck"), "1");
    EXPECT_TRUE(Config::GetFourColourDeck());
    Config::SetFourColourDeck(false);
    EXPECT_EQ(UTool::GameData::Read("FourColourDeck"), "0");
    EXPECT_FALSE(Config::GetFourColourDeck());
    // Anything else stored is the standard deck.
    for (const char* odd : {"yes", "2", "", "1 "}) {
        UTool::GameData::Write("FourColourDeck", odd);
        EXPECT_FALSE(Config::GetFourColourDeck()) << odd;
    }
}
