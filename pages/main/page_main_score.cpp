// Board and round numbers, the contract panel and the board result panel.
#include <algorithm>
#include <string>
#include <utility>

#include "core/board_result.hpp"
#include "core/btool.hpp"
#include "pages/card_text.hpp"
#include "pages/main/page_main.hpp"
#include "pages/review/page_review.hpp"
#include "platform/context.hpp"
#include "shell/config.hpp"
#include "shell/loc.hpp"
#include "shell/tandor.hpp"
#include "shell/tandor_ai.hpp"
#include "shell/utool.hpp"

using namespace Bridge::Base;

namespace {
// Writes the session's numbers into the page. The panel methods read the current phase themselves
// and show, hide or blank their parts by it. The two-slot arrays hold the opponent's side at 0 and
// the player's at 1, and the roles are swapped by who declares. ShowHideBoardScore does the
// largest part: it scores the contract, fills the rows, adds formulas to the first two and ends
// with the aids used. BoardScoreNext and ShowSummary serve the way out of that panel.
std::string StrainSprite(SUIT s) {
    // The leading :: calls the function of the same name outside this namespace, with the index
    // held to 0 to 4.
    return ::StrainSprite(std::clamp(static_cast<int>(s), 0, 4));
}
std::string LevelSprite(int level) {
    return "Pics/num_" + std::to_string(level);
}
// For notrump this is the first trick only; the formula below counts 30 for each later one.
int TrickValue(SUIT s) {
    if (s == S_CLUB || s == S_DIAMOND) return 20;
    if (s == S_NT) return 40;
    return 30;
}
int AILevelIndex() {
    // The result indexes AI_ICON, so a level outside 0 to 2 must not get through.
    return std::clamp(TandorAI::GetAILevel(), 0, 2);
}
}  // namespace

void PageMain::ShowHideContractInfo() {
    TandorGame& g = Session();
    PLAY_STATE p = g.GetCurrentState();
    // This range test and the one for the contract lean on the order of the phases in PLAY_STATE;
    // moving a phase changes what is shown.
    bool board = p >= TandorGame::BID_CARD && p <= TandorGame::SCORE_DETAIL;
    SetActive(BoardInfo, board);
    if (board) {
        // In the score display the board's own result is already counted.
        int b = static_cast<int>(g.ResultHistory.size()) + (p == TandorGame::SCORE_DETAIL ? 0 : 1);
        if (BoardNo)
            BoardNo->SetText(std::to_string(b) + "/" + std::to_string(Config::GetSessionBoard()));
        // The round's last board, scored, still belongs to its round, though
        // the record has already counted that round as finished.
        bool roundScored = p == TandorGame::SCORE_DETAIL && b == Config::GetSessionBoard();
        // With 5 rounds finished, the boards of the next show #6; its last score finds the record
        // at 6 and adds 0, so it still shows #6.
        int round = Tandor::GetRecord().TotalRound() + (roundScored ? 0 : 1);
        if (RoundNo) RoundNo->SetText("#" + std::to_string(round));
    }
    bool contract = p >= TandorGame::PLAY_TABLECARD && p <= TandorGame::SCORE_DETAIL;
    SetActive(ContractInfo, contract);
    if (!contract) return;
    if (contractLine) contractLine->SetSprite(LevelSprite(BTool::BidLine(g.Contract)));
    if (contractSuit) contractSuit->SetSprite(StrainSprite(BTool::BidSuit(g.Contract)));
    bool meDeclares = g.Declarer == ME;
    if (contractRole[0]) contractRole[0]->SetText(meDeclares ? str_defender : str_declarer);
    if (contractRole[1]) contractRole[1]->SetText(meDeclares ? str_declarer : str_defender);
    if (contractDeclarer)
        contractDeclarer->SetSprite(meDeclares ? PL_ICON
                                               : AI_ICON[static_cast<size_t>(AILevelIndex())]);
    bool vul = meDeclares ? (g.VulStat == V_PLAYER || g.VulStat == V_BOTH)
                          : (g.VulStat == V_AI || g.VulStat == V_BOTH);
    SetActive(declarerVul, vul);
}

void PageMain::SetExchangeInfo() {
    const TandorGame& g = Session();
    const bool exchange = g.GetCurrentState() == TandorGame::PLAY_TABLECARD;
    SetActive(PageNode("ContractInfo/Exchange"), exchange);
    if (!exchange) return;
    // Stock cards are handed out in pairs after each trick: the face-up one
    // is marked 2 (to the player) or 3 (to the opponent).
    std::string mine, theirs;
    const size_t n = std::min(g.PlayHistory.size(), g.CardBy.size());
    for (size_t i = 0; i < n && i < 52; ++i) {
        // In each group of four the first two records are the played cards, so only the last two
        // can be stock cards. The groups of four end at 52.
        if (i % 4 < 2 || !IsShownCard(g.CardBy[i])) continue;
        std::string& to = g.CardBy[i] == CardByCode::ME_SHOWN ? mine : theirs;
        to += (to.empty() ? "" : " ") + CardText(g.PlayHistory[i]);
    }
    // Complete groups plus the one in progress: 9 records give trick 3. The cap holds the number
    // at 13 when all 52 are in.
    const int trick = std::min(13, static_cast<int>(n / 4) + 1);
    std::string no = UTool::Loc::Get("main.exchangetrick");
    if (auto at = no.find("#1"); at != std::string::npos) no.replace(at, 2, std::to_string(trick));
    SetText("ContractInfo/Exchange/trickNo", no);
    SetText("ContractInfo/Exchange/Taken/me", mine);
    SetText("ContractInfo/Exchange/Taken/oppo", theirs);
    SetSprite("ContractInfo/Exchange/Taken/oppoIcon", AI_ICON[static_cast<size_t>(AILevelIndex())]);
}

// Refreshes the exchange panel as well. Outside the play and the score both counts stay empty
// strings, which blanks them rather than showing 0.
void PageMain::SetContractTrick() {
    SetExchangeInfo();
    const TandorGame& g = Session();
    PLAY_STATE p = g.GetCurrentState();
    std::string D, F;
    if (p == TandorGame::PLAY_CARD || p == TandorGame::SCORE_DETAIL) {
        D = std::to_string(g.nDeclarerWinTrick);
        F = std::to_string(g.nDefenderWinTrick);
    }
    bool meDeclares = g.Declarer == ME;
    if (contractTrick[0]) contractTrick[0]->SetText(meDeclares ? F : D);
    if (contractTrick[1]) contractTrick[1]->SetText(meDeclares ? D : F);
}

void PageMain::ShowHideBoardScore() {
    TandorGame& g = Session();
    bool score = g.GetCurrentState() == TandorGame::SCORE_DETAIL;
    SetActive(BoardScore, score);
    // The back button is hidden only while the panel is up: a player who
    // left the panel with the back key must find it again on the next board.
    SetActive(PageNode("BackBtn"), !score);
    if (!score) return;

    PlayMusic(false);
    if (audioScore) audioScore->volume = Config::GetSoundOnOff() ? 1.f : 0.f;

    BoardResult result(g.Contract, g.ExtraX, g.Declarer, g.VulStat, g.VulStat, g.nDeclarerWinTrick);
    Bridge::Base::BoardScore bs(result);
    int L = BTool::BidLine(g.Contract);
    SUIT s = BTool::BidSuit(g.Contract);
    int t = g.nDeclarerWinTrick;
    bool made = t >= L + 6;
    bool meDeclares = g.Declarer == ME;

    SetSprite("BoardScore/contract/line", LevelSprite(L));
    SetSprite("BoardScore/contract/suit", StrainSprite(s));
    SetActive(PageNode("BoardScore/contract/lightOppoU"), g.Declarer == OPPO);
    SetActive(PageNode("BoardScore/contract/lightMeU"), meDeclares);
    if (!meDeclares)
        SetSprite("BoardScore/contract/lightOppoU", AI_ICON[static_cast<size_t>(AILevelIndex())]);

    SetText("BoardScore/contract/lblMakeDown", UTool::Loc::Get(made ? "main.made" : "main.down"));
    // At level 4, eleven tricks show 5, the tricks above six, and eight tricks show 2, the number
    // missing from ten.
    SetText("BoardScore/contract/lblResult", std::to_string(made ? t - 6 : L + 6 - t));

    SetText("BoardScore/Info0/lbl", UTool::Loc::Get(made ? "main.contractpoint" : "main.penalty"));
    SetText("BoardScore/Info0/score", std::to_string(made ? bs.ContractPoint : bs.DownPoint));
    SetText("BoardScore/lblTotalScore", UTool::Loc::Get("main.total"));

    // The rows may still hold an earlier board's text, and the bonus loop fills only as many as
    // there are bonuses.
    for (int k = 1; k <= 4; ++k) {
        SetText("BoardScore/Info" + std::to_string(k) + "/lbl", "");
        SetText("BoardScore/Info" + std::to_string(k) + "/score", "");
    }
    const std::pair<int, const char*> bonuses[5] = {{bs.OverPoint, "main.overtrick"},
                                                    {bs.XPoint, "main.doublebonus"},
                                                    {bs.ParPoint, "main.partialbonus"},
                                                    {bs.GamePoint, "main.gamebonus"},
                                                    {bs.SlamPoint, "main.slambonus"}};
    // Zero bonuses are skipped and the rest close up from Info1. The overtricks come first in the
    // list, so when they score they stand in Info1, where their formula is written later.
    int k = 1;
    for (const auto& [points, key] : bonuses) {
        if (points == 0 || k > 4) continue;
        SetText("BoardScore/Info" + std::to_string(k) + "/lbl", UTool::Loc::Get(key));
        SetText("BoardScore/Info" + std::to_string(k) + "/score", std::to_string(points));
        ++k;
    }

    SetText("BoardScore/Info0/formula", "");
    SetText("BoardScore/Info1/formula", "");
    SetActive(BoardGameSlamNote ? &BoardGameSlamNote->node() : nullptr, false);

    std::string formula;
    if (!made) {
        // At least 1 here, because the contract failed, so the division below cannot be by zero. A
        // penalty of 200 for two down reads 100x2.
        int u = L + 6 - t;
        formula = std::to_string(bs.DownPoint / u);
        if (u > 1) formula += "x" + std::to_string(u);
    } else if (L == 1) {
        formula = std::to_string(TrickValue(s));
    } else if (s == S_NT) {
        // The first trick counts 40 and the others 30, so three notrump reads 40+30x2.
        formula = "40+30x" + std::to_string(L - 1);
    } else {
        formula = std::to_string(TrickValue(s)) + "x" + std::to_string(L);
    }
    SetText("BoardScore/Info0/formula", formula);

    if (made && meDeclares && BoardGameSlamNote) {
        // These are the contracts worth at least 100 in tricks undoubled: 3 notrump 100, 4 hearts
        // 120, 5 clubs 100, while 4 diamonds give only 80. Level 6 and up is taken by the slam
        // branch.
        bool game = L == 5 || (L == 4 && (s == S_HEART || s == S_SPADE || s == S_NT)) ||
                    (L == 3 && s == S_NT);
        if (L >= 6) {
            BoardGameSlamNote->SetText(UTool::Loc::Get("main.makeslam"));
            BoardGameSlamNote->node().SetActive(true);
        } else if (game) {
            BoardGameSlamNote->SetText(UTool::Loc::Get("main.makegame"));
            BoardGameSlamNote->node().SetActive(true);
        }
    }

    if (bs.OverPoint > 0) {
        // Two spades with ten tricks gives 10 - 2 - 6 = 2, shown as 30x2; a single overtrick shows
        // the value alone.
        int o = t - L - 6;
        std::string over = std::to_string(s == S_CLUB || s == S_DIAMOND ? 20 : 30);
        if (o > 1) over += "x" + std::to_string(o);
        SetText("BoardScore/Info1/formula", over);
    }

    SetText("BoardScore/numTotal", std::to_string(bs.Score));
    if (Node* next = PageNode("BoardScore/NextBtn")) {
        next->Add<Platform::Button>().onClick.Replace([this] { BoardScoreNext(); });
    }
    if (Node* review = PageNode("BoardScore/ReviewBtn")) {
        review->Add<Platform::Button>().onClick.Replace([] { ReviewLastBoard("PageMain"); });
    }
    if ((g.Declarer == OPPO && bs.Score <= -200) || (meDeclares && bs.Score >= 200))
        skipAdBannerOnce = true;
    ShowBoardAids();
}

void PageMain::BoardScoreNext() {
    Platform::Log("BoardScorelNext() next button pressed");
    ShowInterstitialAD();
    // Brings back the button that ShowHideBoardScore hid when the panel came up.
    SetActive(PageNode("BackBtn"), true);
}

// Does nothing outside the score phase. The bulletin is made active before it gets its two
// messages, PageActive first.
void PageMain::ShowSummary() {
    if (GetCurState() != TandorGame::SCORE_DETAIL) return;
    Node* bulletin = UTool::Find("PageBulletin");
    if (!bulletin) {
        // Without the bulletin the score panel stays up rather than leaving
        // an empty screen.
        Platform::Log("PageMain: ShowSummary without a PageBulletin node");
        return;
    }
    SetActive(Page_Main, false);
    bulletin->SetActive(true);
    bulletin->SendMessage("PageActive");
    bulletin->SendMessage("ShowFinalData", false);
}
