// The table page's layout: every node the page works on is there, wired to
// the controller, and on the reference canvas.
#include "main_fixture.hpp"

namespace MainTest {
namespace {

// Gathers node paths in one list, part literal and part generated, and asks the scene for each. It
// then checks the page's own pointers and walks the node tree for bounds. All checks are EXPECT,
// so one missing node does not hide the next.
TEST_F(MainPageTest, LayoutHoldsEveryNamedNodeOnTheCanvas) {
    std::vector<std::string> paths = {"PageMain/MyHand/card0/noselect",
                                      "PageMain/OppoHand/card0",
                                      "PageMain/TableCards/CoverCards/Deck0",
                                      "PageMain/TableCards/OppoDrop",
                                      "PageMain/TableCards/OppoDrop0",
                                      "PageMain/TableCards/MyDrop",
                                      "PageMain/TableCards/MyDrop0",
                                      "PageMain/ContractInfo/SideCardsTemp/LastCard1",
                                      "PageMain/ContractInfo/SideCardsTemp/LastCard2",
                                      "PageMain/ContractInfo/btnOppo",
                                      "PageMain/ContractInfo/btnMy",
                                      "PageMain/btnInspect",
                                      "PageMain/BackBtn",
                                      "PageMain/BidPanel/bidpass",
                                      "PageMain/BidHistory/iconai/icon_vul",
                                      "PageMain/BidHistory/iconme/icon_vul",
                                      "PageMain/BoardScore/contract/line",
                                      "PageMain/BoardScore/contract/suit",
                                      "PageMain/BoardScore/contract/lightOppoU",
                                      "PageMain/BoardScore/contract/lightMeU",
                                      "PageMain/BoardScore/contract/lblMakeDown",
                                      "PageMain/BoardScore/contract/lblResult",
                                      "PageMain/BoardScore/lblTotalScore",
                                      "PageMain/BoardScore/numTotal",
                                      "PageMain/BoardScore/NextBtn",
                                      "PageMain/NoticeInfo",
                                      "PageMain/lightMyTurn",
                                      "PageMain/lightOppo",
                                      "PageMain/AdBanner"};
    // The same five names the page player clicks to enter a strain, so renaming a button breaks
    // both.
    for (const char* s : {"bidc", "bidd", "bidh", "bids", "bidnt"})
        paths.push_back(std::string("PageMain/BidPanel/bid_suit/") + s);
    // Seven rows, two columns and three parts give 42 paths; r = 0 with "_u" and "/line" gives
    // PageMain/BidHistory/bid0_u/line.
    for (int r = 0; r < 7; ++r) {
        for (const char* col : {"_u", "_d"}) {
            for (const char* part : {"/bidpass", "/line", "/suit"}) {
                paths.push_back("PageMain/BidHistory/bid" + std::to_string(r) + col + part);
            }
        }
    }
    // Five score lines of three labels each, 15 paths from Info0/lbl to Info4/formula. The score
    // tests read Info0 as the contract or penalty line and Info1 to Info4 as bonuses.
    for (int k = 0; k < 5; ++k) {
        for (const char* part : {"/lbl", "/score", "/formula"}) {
            paths.push_back("PageMain/BoardScore/Info" + std::to_string(k) + part);
        }
    }
    // The path is streamed into the message because the bare expectation would not say which node
    // is missing.
    for (const std::string& p : paths) EXPECT_TRUE(ui->Exists(p)) << p;

    // The fields point to different types; converting them to const void* lets one loop test them
    // all. A failure here does not name the field, only that one of them is null.
    for (const void* field : std::initializer_list<const void*>{
             page->audioSound,      page->audioMusic,       page->audioScore,
             page->Page_Main,       page->MyHand,           page->myCard0,
             page->OppoHand,        page->BidHistory,       page->TableCards,
             page->openCard,        page->dropCard_My,      page->dropCard_My0,
             page->dropCard_Oppo,   page->dropCard_Oppo0,   page->CoverCards,
             page->cardLeftCount,   page->ContractInfo,     page->contractLine,
             page->contractSuit,    page->contractDeclarer, page->contractRole[0],
             page->contractRole[1], page->contractTrick[0], page->contractTrick[1],
             page->declarerVul,     page->BoardInfo,        page->BoardNo,
             page->RoundNo,         page->BoardScore,       page->BoardGameSlamNote,
             page->NoticeInfo,      page->noticeInfoText,   page->lightMyTurn,
             page->lightOppo,       page->btnBack,          page->btnInspect}) {
        EXPECT_NE(field, nullptr);
    }
    // These pointers sit in a container of their own, so they need a separate loop.
    for (auto* t : page->bidPanel_Line) EXPECT_NE(t, nullptr);
    EXPECT_EQ(page->CARDBACK, "Cards/cardback01");

    // Nothing of the page lies off the reference canvas.
    std::function<void(const Node&)> visit = [&](const Node& n) {
        // The canvas is centred on the origin: 1920 wide gives edges at -960 and 960, 1080 high
        // gives -540 and 540. Each side has half a unit of slack, so 960.4 passes and 961 fails.
        Platform::Rect r = n.worldRect();
        EXPECT_GE(r.Left(), -960.5f) << n.Path();
        EXPECT_LE(r.Right(), 960.5f) << n.Path();
        EXPECT_GE(r.Bottom(), -540.5f) << n.Path();
        EXPECT_LE(r.Top(), 540.5f) << n.Path();
        // The lambda calls itself through the std::function it captures by reference; an auto
        // variable could not be named inside its own initializer.
        for (const auto& c : n.children()) visit(*c);
    };
    // The walk starts at PageMain, so other pages and the message box are not measured.
    visit(*ui->Find("PageMain"));
}

}  // namespace
}  // namespace MainTest
