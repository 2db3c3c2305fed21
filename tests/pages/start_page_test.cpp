// The start page: level toggles, the continue box, starting anew or
// continuing, the keys and the logo effect.
#include <gtest/gtest.h>

#include "pages/msgbox/msgbox.hpp"
#include "pages/start/page_start.hpp"
#include "platform/headless/headless_app_services.hpp"
#include "shell/game_data.hpp"
#include "shell/loc.hpp"
#include "shell/tandor_ai.hpp"
#include "start_fixture.hpp"

namespace StartTest {
namespace {

// Board 1 of a round on `level`'s session, dealt and in its auction; with
// `withResult`, board 2 after a first board of 1NT made.
TandorGame& Deal(int level, bool withResult = false) {
    // The session is shared by reference, one for each level, so whatever this helper leaves in it
    // is what a later Launch finds there.
    TandorGame& g = Tandor::GetSession(level);
    // The deal type and seed are set before AssignCard so that they govern the cards it deals.
    Config::SetDealType(1);
    Config::SetManualSeed(5);
    g.PX_ClearState();
    g.P0_SetStart();
    if (withResult) {
        // The result goes in before P0X_NextHand, so the session moves on with one board already
        // in its history and what is dealt below is board 2.
        g.ResultHistory.emplace_back(B_1NT, B_NONE, ME, V_NONE, V_NONE, 7);
        g.P0X_NextHand();
    }
    Tandor::AssignCard(g, 0);
    g.SetNextState(TandorGame::ASSIGN_CARD);
    return g;
}

// Calls in turn from the dealer.
void Calls(TandorGame& g, std::initializer_list<BID_NO> calls) {
    // Two seats alternate. When ME deals, {B_PASS, B_2S, B_PASS} is a pass by ME, 2S by OPPO and a
    // pass by ME, which leaves OPPO the declarer.
    SEAT seat = g.Dealer;
    for (BID_NO c : calls) {
        // A negative return counts as a refused call. The assertion leaves only this helper, so
        // the calling test still runs on after a failure.
        ASSERT_GE(g.P2_Bid(c, seat), 0) << Name(c);
        seat = OtherSeat(seat);
    }
}

// Past the auction: the declarer has led to the first exchange trick.
void LeadExchange(TandorGame& g) {
    // The state is set by hand because no page is running here to move the game from the auction
    // to the exchange.
    g.SetNextState(TandorGame::BID_CARD);
    g.P3_1_GetOpenTableCard();
    // The lead must come from the declarer's own hand. A lead has no suit to follow, so the first
    // card will do.
    const Card lead = g.Declarer == ME ? g.MyHand[0] : g.OppoHand[0];
    ASSERT_TRUE(g.P3_2_PlayCard(lead, g.Declarer));
}

TEST(StartPage, FirstRunShowsLevelZeroWithoutSavedGame) {
    GameRun run;
    run.Launch();
    auto& ui = run.ui();
    EXPECT_EQ(ui.ToggleOf("PageStart/Level/lvl0"), true);
    EXPECT_EQ(ui.ToggleOf("PageStart/Level/lvl1"), false);
    EXPECT_EQ(ui.ToggleOf("PageStart/Level/lvl2"), false);
    EXPECT_FALSE(ui.IsActiveSelf("PageStart/Continue"));
    EXPECT_EQ(PageStart::GetLevelSelect(), 0);
    // Level 0 is selected by the page itself here, and only a change made by the player may sound.
    EXPECT_EQ(run.LevelSounds(), 0);
    EXPECT_TRUE(ui.IsActive("PageStart"));
    EXPECT_FALSE(ui.IsActive("PageMain"));
    EXPECT_FALSE(ui.IsActive("PageBulletin"));
    EXPECT_FALSE(ui.IsActive("PageStart/btPauseBanner"));
    EXPECT_FALSE(ui.IsActive("PageStart/txtDevelopment"));
    EXPECT_EQ(run.ctx().app().TargetFrameRate(), 30);
    EXPECT_TRUE(run.Logged("PageStart"));
}

TEST(StartPage, ChangingLevelPlaysTheSoundAndOffersThatLevelsGame) {
    for (bool saved : {false, true}) {
        SCOPED_TRACE(saved ? "level 2 has a saved game" : "level 2 has none");
        GameRun run;
        // The game is saved before Launch and on level 2, while the page opens on level 0, so the
        // box can only come from the click below.
        if (saved) Calls(Deal(2), {B_1H});
        run.Launch();
        auto& ui = run.ui();
        ASSERT_TRUE(ui.Click("PageStart/Level/lvl2"));
        EXPECT_EQ(run.LevelSounds(), 1);
        // The default of -1 tells a level that was never stored from a stored one.
        EXPECT_EQ(UTool::GameData::ReadInt("LastLevel", -1), 2);
        EXPECT_EQ(PageStart::GetLevelSelect(), 2);
        EXPECT_EQ(TandorAI::GetAILevel(), 2);
        EXPECT_EQ(ui.ToggleOf("PageStart/Level/lvl0"), false);
        EXPECT_EQ(ui.IsActiveSelf("PageStart/Continue"), saved);
        // The box is ticked in both passes, even when it is hidden because there is nothing to
        // continue.
        EXPECT_EQ(ui.ToggleOf("PageStart/Continue"), true);

        // The level already selected: nothing changes.
        ui.Click("PageStart/Level/lvl2");
        EXPECT_EQ(ui.ToggleOf("PageStart/Level/lvl2"), true);
        EXPECT_EQ(run.LevelSounds(), 1);
        EXPECT_EQ(PageStart::GetLevelSelect(), 2);
    }
}

TEST(StartPage, StoredLevelIsRestoredQuietly) {
    struct Case {
        int stored;
        int shown;
    };
    // Levels run from 0 to 2. The values 7 and -1 lie just outside on either side and must fall
    // back to 0.
    for (Case c : {Case{2, 2}, Case{1, 1}, Case{7, 0}, Case{-1, 0}}) {
        SCOPED_TRACE(c.stored);
        GameRun run;
        // Stored before Launch, since the page picks its level as it opens.
        UTool::GameData::Write("LastLevel", c.stored);
        run.Launch();
        for (int i = 0; i < 3; ++i) {
            EXPECT_EQ(run.ui().ToggleOf("PageStart/Level/lvl" + std::to_string(i)), i == c.shown);
        }
        EXPECT_EQ(PageStart::GetLevelSelect(), c.shown);
        EXPECT_EQ(TandorAI::GetAILevel(), c.shown);
        EXPECT_EQ(run.LevelSounds(), 0);
        // The warning is expected exactly when the stored value was replaced: 7 is shown as 0 and
        // logged, while 2 is shown as 2 and must leave no such line.
        EXPECT_EQ(run.Logged("PageStart: stored LastLevel " + std::to_string(c.stored) +
                             " is not a level; using 0"),
                  c.stored != c.shown);
    }
}

// Starting anew with the continue box unticked: a board past its auction is
// recorded as abandoned, and a new round begins.
TEST(StartPage, StartingAnewRecordsAnAbandonedBoard) {
    // `save` leaves a game behind in an earlier run; the four numbers are the record totals
    // expected once a new round has been started over it.
    struct Case {
        const char* name;
        std::function<void()> save;
        int declarer, defend, gameBid, slamBid;
    };
    const std::vector<Case> cases{
        {"auction under way", [] { Calls(Deal(0), {B_1H}); }, 0, 0, 0, 0},
        {"auction just over",
         [] {
             // The auction is complete but no exchange card has been led, so nothing is counted
             // yet. The cases below differ by calling LeadExchange, and that lead is what makes
             // the board count.
             Calls(Deal(0), {B_4H, B_PASS});
         },
         0, 0, 0, 0},
        {"player's game in the exchange",
         [] {
             TandorGame& g = Deal(0);
             Calls(g, {B_4H, B_PASS});
             LeadExchange(g);
         },
         1, 0, 1, 0},
        {"player's slam in the exchange",
         [] {
             TandorGame& g = Deal(0);
             // A slam counts as a slam only: 6C gives one slam bid and no game bid, where 4H above
             // gives the reverse.
             Calls(g, {B_6C, B_PASS});
             LeadExchange(g);
         },
         1, 0, 0, 1},
        {"opponent's part score in the exchange",
         [] {
             // ME passes first, so 2S belongs to OPPO and the abandoned board counts as defended.
             // 2S is below game, so both bid totals stay at 0.
             TandorGame& g = Deal(0);
             Calls(g, {B_PASS, B_2S, B_PASS});
             LeadExchange(g);
         },
         0, 1, 0, 0},
        {"between two boards",
         [] {
             TandorGame& g = Tandor::GetSession(0);
             // One finished result is enough for the continue box to be offered, but there is no
             // board in progress to abandon.
             g.ResultHistory.emplace_back(B_1NT, B_NONE, ME, V_NONE, V_NONE, 7);
             g.P6_WaitStart();
         },
         0, 0, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Declared ahead of both runs so that the directory outlives them. The inner block ends
        // the first run before the second opens the same directory, as a restart would.
        TempDir dir;
        {
            GameRun before(dir.str());
            c.save();
        }
        GameRun run(dir.str());
        run.Launch();
        auto& ui = run.ui();
        ASSERT_TRUE(ui.IsActiveSelf("PageStart/Continue"));
        // The box must be unticked before the start button is pressed, because its state then
        // decides between continuing and starting anew.
        ASSERT_TRUE(ui.SetToggle("PageStart/Continue", false));
        ASSERT_TRUE(ui.Click("PageStart/btnStart"));
        EXPECT_TRUE(ui.IsActive("PageMain"));
        EXPECT_FALSE(ui.IsActive("PageStart"));
        EXPECT_TRUE(run.Logged("StartButton pressed"));
        const auto& r = GameRun::Record();
        EXPECT_EQ(r.TotalDeclarer(), c.declarer);
        EXPECT_EQ(r.TotalDefend(), c.defend);
        EXPECT_EQ(r.TotalGameBid(), c.gameBid);
        EXPECT_EQ(r.TotalSlamBid(), c.slamBid);
        // An abandoned board shows up in the declarer or defend total but never as a board played.
        EXPECT_EQ(r.TotalBoards(), 0);
        EXPECT_TRUE(GameRun::Session().ResultHistory.empty());
        EXPECT_EQ(GameRun::Session().Dealer, ME);
    }
}

TEST(StartPage, ContinuingKeepsTheBoardAndItsRound) {
    TempDir dir;
    CardList deck, played;
    {
        GameRun before(dir.str());
        TandorGame& g = Deal(0, true);
        Calls(g, {B_PASS, B_2S, B_PASS});
        LeadExchange(g);
        // Copied by value, because the run and its session are over at the closing brace and the
        // restored game is compared with these.
        deck = g.CardDeck;
        played = g.PlayHistory;
    }
    GameRun run(dir.str());
    run.Launch();
    auto& ui = run.ui();
    ASSERT_EQ(ui.ToggleOf("PageStart/Continue"), true);
    ASSERT_TRUE(ui.Click("PageStart/btnStart"));
    EXPECT_TRUE(ui.IsActive("PageMain"));
    const TandorGame& g = GameRun::Session();
    EXPECT_EQ(g.CardDeck, deck);
    EXPECT_EQ(g.PlayHistory, played);
    // The result of board 1 is still there; a new round would have emptied the history.
    EXPECT_EQ(g.ResultHistory.size(), 1u);
    EXPECT_EQ(GameRun::Record().TotalDefend(), 0);
}

TEST(StartPage, RoundBetweenBoardsIsOfferedAfterARestart) {
    TempDir dir;
    {
        GameRun before(dir.str());
        before.Seed(3);
        before.Launch();
        ASSERT_TRUE(before.PlayBoards(2));
        ASSERT_EQ(GameRun::Session().ResultHistory.size(), 2u);
    }
    GameRun run(dir.str());
    run.Launch();
    auto& ui = run.ui();
    ASSERT_TRUE(ui.IsActiveSelf("PageStart/Continue"));
    EXPECT_EQ(GameRun::Session().ResultHistory.size(), 2u);
    ASSERT_TRUE(ui.Click("PageStart/btnStart"));
    ui.Frame();
    // Two stored results make the next board number 3, still within round 1.
    EXPECT_EQ(run.Table()->noticeInfoText->text(), "Round 1\nBoard 3");

    // A state between boards without results is no saved game.
    GameRun fresh(dir.str());
    // Nothing is dealt and no result added, so the saved state holds only the start of a round.
    // Storing level 1 below makes the page open on this very session.
    Tandor::GetSession(1).P0_SetStart();
    Tandor::SessionIO(1).SaveState(Tandor::GetSession(1));
    UTool::GameData::Write("LastLevel", 1);
    fresh.Launch();
    EXPECT_FALSE(fresh.ui().IsActiveSelf("PageStart/Continue"));
    EXPECT_TRUE(Tandor::GetSession(1).ResultHistory.empty());
}

TEST(StartPage, Keys) {
    GameRun run;
    Calls(Deal(0), {B_1H});
    run.Launch();
    auto& ui = run.ui();
    ASSERT_EQ(ui.ToggleOf("PageStart/Continue"), true);
    // Space flips the box, so two presses bring it back to ticked, which the Return press further
    // down relies on.
    ui.PressKey(Platform::Key::Space);
    EXPECT_EQ(ui.ToggleOf("PageStart/Continue"), false);
    ui.PressKey(Platform::Key::Space);
    EXPECT_EQ(ui.ToggleOf("PageStart/Continue"), true);
    EXPECT_FALSE(run.ctx().app().QuitRequested());
    // The headless services only note the request to quit, so the page goes on running and can
    // still take Return.
    ui.PressKey(Platform::Key::Escape);
    EXPECT_TRUE(run.ctx().app().QuitRequested());
    ui.PressKey(Platform::Key::Return);
    EXPECT_TRUE(ui.IsActive("PageMain"));
    // The single 1H call is still there, so Return continued the saved board instead of dealing a
    // new one.
    EXPECT_EQ(GameRun::Session().BidHistory.size(), 1u);

    // Back from the table with Escape: the start page takes no key in the
    // frame it is shown, so the same Escape does not quit.
    static_cast<Platform::HeadlessAppServices&>(run.ctx().app()).quitRequested = false;
    ui.AdvanceSeconds(5);
    ui.PressKey(Platform::Key::Escape);
    EXPECT_TRUE(ui.IsActive("PageStart"));
    EXPECT_FALSE(run.ctx().app().QuitRequested());
}

TEST(StartPage, LogoEffectEveryThirtyToSixtySeconds) {
    GameRun run;
    run.Launch();
    auto& ui = run.ui();
    auto* animator = ui.Find("PageStart/Logo")->Get<Platform::Animator>();
    std::vector<double> plays;
    // At 30 frames a second this is 200 seconds. With gaps of at most 60 seconds, plays must fall
    // by 60, 120 and 180, hence at least three.
    for (int frame = 1; frame <= 30 * 200; ++frame) {
        const int before = animator->playCount();
        ui.Frame();
        if (animator->playCount() != before) plays.push_back(frame / 30.0);
    }
    ASSERT_GE(plays.size(), 3u);
    EXPECT_EQ(animator->lastState(), "LogoEffect");
    EXPECT_TRUE(animator->enabled());
    for (size_t i = 0; i < plays.size(); ++i) {
        // The first gap is measured from the launch, so the effect may not play at once either.
        // The tolerance of 0.05 is a little more than one frame, 1/30 of a second.
        const double gap = plays[i] - (i == 0 ? 0.0 : plays[i - 1]);
        EXPECT_GE(gap, 30.0 - 0.05) << i;
        EXPECT_LE(gap, 60.0 + 0.05) << i;
    }
}

// A store that keeps nothing is said on the start page, in the player's
// language, once for each spell of failures.
TEST(StartPage, SaysWhenTheGamesAreNotBeingSaved) {
    for (const char* language : {"English", "ChineseTraditional", "ChineseSimplified"}) {
        SCOPED_TRACE(language);
        GameRun run;
        // The failing store replaces the run's own before Launch, so the page meets it from the
        // start.
        run.ctx().SetPrefs(Platform::MakeUnsavedPrefs({Platform::StoreProblem::Full, "disk full"}));
        Config::SetLanguage(language);
        run.Launch();
        run.ui().Frame();
        auto& ui = run.ui();
        ASSERT_TRUE(MsgBox::IsShow());
        const std::string text = ui.TextOf("MsgBox/body/msgText");
        // Loc::Get answers in the language set above, so the reason must appear in that same
        // language.
        EXPECT_NE(text.find(UTool::Loc::Get("store.why.full")), std::string::npos) << text;
        // A "#1" left in the text would mean that the reason was not filled in.
        EXPECT_EQ(text.find("#1"), std::string::npos) << text;
        ASSERT_TRUE(ui.Click("MsgBox/body/btnOkay"));
        for (int i = 0; i < 5; ++i) ui.Frame();
        EXPECT_FALSE(MsgBox::IsShow());  // told once
    }
    // A store that saves says nothing.
    GameRun fine;
    fine.Launch();
    fine.ui().Frame();
    EXPECT_FALSE(MsgBox::IsShow());
}

}  // namespace
}  // namespace StartTest
