// Board and round numbers, the contract panel and the board result panel.
#include "main_fixture.hpp"
#include "records/history_data.hpp"
#include "shell/loc.hpp"

namespace MainTest {
namespace {

using UTool::Loc;

// Puts a board straight into its scored state, so a test can choose contract, declarer and tricks
// without playing the cards.
class ScoreTest : public MainPageTest {
  protected:
    // Deals first and then overwrites, because the values must be in place when the page is
    // entered and draws them.
    void Scored(BID_NO contract, SEAT declarer, int tricks, VULNERABLE vul = V_NONE) {
        DealTo(TandorGame::SCORE_DETAIL);
        TandorGame& g = G();
        g.Contract = contract;
        g.Declarer = declarer;
        g.VulStat = vul;
        g.nDeclarerWinTrick = tricks;
        // A board has 13 tricks, so 10 for the declarer leaves 3 for the defence.
        g.nDefenderWinTrick = 13 - tricks;
        // The result is stored with the same contract, declarer and tricks as the live fields
        // above; the two must agree for the panel to be consistent.
        g.ResultHistory.emplace_back(contract, B_NONE, declarer, vul, vul, tricks);
        g.bWaitNextState = true;
        Enter();
    }
    std::string Txt(const std::string& path) const {
        return ui->TextOf("PageMain/BoardScore/" + path);
    }
};

// Runs each case through a fresh entry of the page and compares every label of the result panel
// with the expected row.
TEST_F(ScoreTest, ResultPanelShowsEveryLine) {
    struct Line {
        const char* key;
        int points;
    };
    // One scored board and what the panel should show. The result number is tricks above six when
    // made and tricks short when down: 4H with 10 tricks gives 4, 2S with 6 tricks gives 2.
    struct Case {
        BID_NO contract;
        SEAT declarer;
        int tricks;
        VULNERABLE vul;
        const char* makeDown;
        int result;
        const char* line0;
        int points0;
        const char* formula0;
        std::vector<Line> bonuses;
        // Formula of the first bonus line only; it has text when that line is overtricks and is
        // empty otherwise.
        const char* formula1;
        const char* note;  // nullptr: no note
        // Sum of the first line and all bonuses, seen from the declarer's side. The opponent's
        // made slam is therefore positive and its failed contract negative.
        int total;
        // The value the page should leave in its skip-the-banner flag. In these rows it is true
        // for our made games and for the opponent's vulnerable 4S going down, and false for the
        // rest.
        bool skipAd;
    };
    // 3NT with 10 tricks: 40+30x2 = 100, one overtrick 30 and game 300 make 430. 2H with 10
    // tricks: 60, two overtricks 60 and part score 50 make 170. With the declarer vulnerable each
    // missing trick costs 100 instead of 50, so 4S down two is -200.
    const Case cases[] = {
        {B_4H,
         ME,
         10,
         V_NONE,
         "Made",
         4,
         "main.contractpoint",
         120,
         "30x4",
         {{"main.gamebonus", 300}},
         "",
         "main.makegame",
         420,
         true},
        {B_3NT,
         ME,
         10,
         V_NONE,
         "Made",
         4,
         "main.contractpoint",
         100,
         "40+30x2",
         {{"main.overtrick", 30}, {"main.gamebonus", 300}},
         "30",
         "main.makegame",
         430,
         true},
        {B_1C,
         ME,
         7,
         V_NONE,
         "Made",
         1,
         "main.contractpoint",
         20,
         "20",
         {{"main.partialbonus", 50}},
         "",
         nullptr,
         70,
         false},
        {B_2S,
         OPPO,
         6,
         V_NONE,
         "Down",
         2,
         "main.penalty",
         -100,
         "-50x2",
         {},
         "",
         nullptr,
         -100,
         false},
        {B_6D,
         OPPO,
         12,
         V_NONE,
         "Made",
         6,
         "main.contractpoint",
         120,
         "20x6",
         {{"main.gamebonus", 300}, {"main.slambonus", 500}},
         "",
         nullptr,
         920,
         false},
        {B_4S,
         OPPO,
         8,
         V_AI,
         "Down",
         2,
         "main.penalty",
         -200,
         "-100x2",
         {},
         "",
         nullptr,
         -200,
         true},
        {B_2H,
         ME,
         10,
         V_NONE,
         "Made",
         4,
         "main.contractpoint",
         60,
         "30x2",
         {{"main.overtrick", 60}, {"main.partialbonus", 50}},
         "30x2",
         nullptr,
         170,
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << Name(c.contract) << " by " << Name(c.declarer) << " " << c.tricks);
        // The flag would otherwise carry over from the case before, and a true left there could
        // hide that the page did not set it.
        PageMainStage::SkipAdBannerOnce(*page) = false;
        Scored(c.contract, c.declarer, c.tricks, c.vul);
        ASSERT_TRUE(Active("PageMain/BoardScore"));
        EXPECT_FALSE(Active("PageMain/BackBtn"));
        EXPECT_EQ(Txt("contract/lblMakeDown"), c.makeDown);
        EXPECT_EQ(Txt("contract/lblResult"), std::to_string(c.result));
        EXPECT_EQ(Active("PageMain/BoardScore/contract/lightMeU"), c.declarer == ME);
        EXPECT_EQ(Active("PageMain/BoardScore/contract/lightOppoU"), c.declarer == OPPO);
        EXPECT_EQ(Txt("Info0/lbl"), Loc::Get(c.line0));
        EXPECT_EQ(Txt("Info0/score"), std::to_string(c.points0));
        EXPECT_EQ(Txt("Info0/formula"), c.formula0);
        // Bonus k - 1 goes to line k, and lines beyond the last bonus must be empty. This catches
        // text left over from an earlier case with more bonuses.
        for (size_t k = 1; k <= 4; ++k) {
            std::string line = "Info" + std::to_string(k) + "/";
            bool has = k <= c.bonuses.size();
            EXPECT_EQ(Txt(line + "lbl"), has ? Loc::Get(c.bonuses[k - 1].key) : "") << k;
            EXPECT_EQ(Txt(line + "score"), has ? std::to_string(c.bonuses[k - 1].points) : "") << k;
        }
        EXPECT_EQ(Txt("Info1/formula"), c.formula1);
        EXPECT_EQ(Active("PageMain/BoardScore/GameSlamNote"), c.note != nullptr);
        if (c.note) {
            EXPECT_EQ(Txt("GameSlamNote"), Loc::Get(c.note));
        }
        EXPECT_EQ(Txt("lblTotalScore"), Loc::Get("main.total"));
        EXPECT_EQ(Txt("numTotal"), std::to_string(c.total));
        EXPECT_EQ(PageMainStage::SkipAdBannerOnce(*page), c.skipAd);
        // The next case needs a new entry, since that is when the panel is filled.
        Leave();
    }
}

TEST_F(ScoreTest, NextButtonHandsOverToTheBulletin) {
    Scored(B_4H, ME, 10);
    ASSERT_TRUE(ui->Click("PageMain/BoardScore/NextBtn"));
    EXPECT_FALSE(Active("PageMain"));
    // The page itself is hidden now, so the button's own flag is checked: the result panel had
    // switched it off, and leaving must switch it on again.
    EXPECT_TRUE(ui->IsActiveSelf("PageMain/BackBtn"));
    EXPECT_TRUE(Active("PageBulletin"));
    // Order matters: the bulletin is activated before it is told to show its data.
    EXPECT_EQ(bulletin->calls, (std::vector<std::string>{"PageActive", "ShowFinalData:false"}));
}

// The result panel hides the back button, and Escape leaves without the next button's path. The
// button must still be there on the next board.
TEST_F(ScoreTest, BackButtonReturnsAfterThePanelIsLeftWithTheBackKey) {
    Scored(B_4H, ME, 10);
    ASSERT_FALSE(Active("PageMain/BackBtn"));
    ui->PressKey(Platform::Key::Escape);
    ASSERT_FALSE(Active("PageMain"));
    // A new game from the start page: the next board has its back button.
    G().PX_ClearState();
    G().P0_SetStart();
    Enter();
    EXPECT_TRUE(Active("PageMain/BackBtn"));
}

// Checks the numbering at three moments of a round of four boards: during play, while a board is
// scored, and after the last board.
TEST_F(ScoreTest, BoardAndRoundNumbersAndTheContractPanel) {
    // Two completed rounds, so the round in progress is shown as #3.
    Tandor::GetRecord().nTotalRounds = 2;
    DealTo(TandorGame::PLAY_CARD);
    TandorGame& g = G();
    // One finished board makes the current one number 2 of 4.
    g.ResultHistory.emplace_back(B_1C, B_NONE, ME, V_NONE, V_NONE, 7);
    g.Contract = B_4H;
    // With the opponent as declarer, its side shows the declarer's 3 tricks and ours the
    // defender's 1. V_AI makes that declarer vulnerable, so the mark is lit.
    g.Declarer = OPPO;
    g.VulStat = V_AI;
    g.nDeclarerWinTrick = 3;
    g.nDefenderWinTrick = 1;
    g.PlayTurn = ME;
    Enter();
    EXPECT_EQ(ui->TextOf("PageMain/BoardInfo/BoardNo"), "2/4");
    EXPECT_EQ(ui->TextOf("PageMain/BoardInfo/RoundNo"), "#3");
    EXPECT_EQ(ui->SpriteOf("PageMain/ContractInfo/line"), "Pics/num_4");
    EXPECT_EQ(ui->SpriteOf("PageMain/ContractInfo/suit"), "Pics/icons_h");
    EXPECT_EQ(ui->SpriteOf("PageMain/ContractInfo/declarer"), "Pics/icon_comp0");
    EXPECT_TRUE(Active("PageMain/ContractInfo/declarer/vul"));
    EXPECT_EQ(ui->TextOf("PageMain/ContractInfo/btnOppo/role"), Loc::Get("main.declarer"));
    EXPECT_EQ(ui->TextOf("PageMain/ContractInfo/btnMy/role"), Loc::Get("main.defender"));
    EXPECT_EQ(ui->TextOf("PageMain/ContractInfo/btnOppo/trick"), "3");
    EXPECT_EQ(ui->TextOf("PageMain/ContractInfo/btnMy/trick"), "1");
    Leave();

    // The score display of the same board counts its own result.
    Scored(B_4H, OPPO, 10, V_AI);
    InFrame([this] {
        // Inserted at the front so that the scored board's result stays last. There are now two
        // results, and the display must say 2/4, not 3/4, because the current board is already
        // among them.
        G().ResultHistory.insert(G().ResultHistory.begin(),
                                 BoardResult(B_1C, B_NONE, ME, V_NONE, V_NONE, 7));
        page->SetDisplay();
    });
    EXPECT_EQ(ui->TextOf("PageMain/BoardInfo/BoardNo"), "2/4");
    EXPECT_EQ(ui->TextOf("PageMain/BoardInfo/RoundNo"), "#3");
    EXPECT_EQ(ui->TextOf("PageMain/ContractInfo/btnOppo/trick"), "10");

    // The round's last board, scored: the record has counted the round, but
    // the board still belongs to it.
    InFrame([this] {
        // Fills the list up to four results with copies of the last one, which stands for a full
        // round.
        G().ResultHistory.resize(4, G().ResultHistory.back());
        // The count has already moved on to 3; adding one as during play would wrongly give #4.
        Tandor::GetRecord().nTotalRounds = 3;
        page->SetDisplay();
    });
    EXPECT_EQ(ui->TextOf("PageMain/BoardInfo/BoardNo"), "4/4");
    EXPECT_EQ(ui->TextOf("PageMain/BoardInfo/RoundNo"), "#3");
}

}  // namespace
}  // namespace MainTest
