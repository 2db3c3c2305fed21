// The bidding panel and the auction history.
#include <algorithm>
#include <string>

#include "core/btool.hpp"
#include "pages/card_text.hpp"
#include "pages/main/page_main.hpp"
#include "platform/context.hpp"
#include "shell/tandor_ai.hpp"

using namespace Bridge::Base;

namespace {
const char* const kCallButtons[6] = {"bid_suit/bidc", "bid_suit/bidd",  "bid_suit/bidh",
                                     "bid_suit/bids", "bid_suit/bidnt", "bidpass"};
// A strain's icon; no trump's for anything out of range.
std::string StrainIcon(SUIT s) {
    const int i = static_cast<int>(s);
    return StrainSprite(i >= 0 && i <= 4 ? i : 4);
}
}  // namespace

void PageMain::InitButtons() {
    if (btnBack) btnBack->onClick.Replace([this] { OnBackKey(); });
    if (ContractInfo) {
        if (auto* b = ContractInfo->Get<Platform::Button>())
            b->onClick.Replace([this] { ToggleAuction(); });
    }
    if (btnInspect) btnInspect->onClick.Replace([this] { OnBtnInspect(); });
    for (const char* name : kCallButtons) {
        Node* n = PageNode(std::string("BidPanel/") + name);
        if (!n) continue;
        std::string call = name;
        n->Add<Platform::Button>().onClick.Replace([this, call] { OnCall(call); });
    }
    for (Platform::Toggle* t : bidPanel_Line) {
        if (t) t->onValueChanged.Replace([this](bool) { OnBidLineChanged(); });
    }
    InitHelpButtons();
}

void PageMain::ShowHideBidPanel(bool show) {
    if (show) SetBidPanel();
    SetActive(PageNode("BidPanel"), show);
}

void PageMain::ShowHideBiddingHistory(bool show) {
    SetActive(BidHistory, show);
}

namespace {
// Where the auction sits while it runs, and, shown again over the tricks,
// where it covers neither the cards in play nor the stock.
constexpr Platform::Vec2 kAuctionAt{260, 215};
constexpr Platform::Vec2 kAuctionOverTricks{-565, 0};
bool Tricks(TandorGame::PLAY_STATE p) {
    return p == TandorGame::PLAY_TABLECARD || p == TandorGame::PLAY_CARD;
}
}  // namespace

void PageMain::ToggleAuction() {
    if (!Tricks(GetCurState())) return;
    showAuction = !showAuction;
    ShowHideAuction();
}

void PageMain::ShowHideAuction() {
    const bool tricks = Tricks(GetCurState());
    if (!tricks) showAuction = false;
    if (BidHistory) BidHistory->SetLocalPosition(showAuction ? kAuctionOverTricks : kAuctionAt);
    if (!tricks) return;
    ShowHideBiddingHistory(showAuction);
    if (showAuction) SetBiddingHistory();
}

void PageMain::SetBidPanel() {
    BID_NO last = GetLastBid();
    // The lowest level at which a bid is still possible.
    int m = BTool::BidLine(static_cast<BID_NO>(last + 1));
    for (int k = 1; k <= 7; ++k) {
        lineok[static_cast<size_t>(k - 1)] = k >= m;
        if (Platform::Toggle* t = bidPanel_Line[static_cast<size_t>(k - 1)])
            t->node().SetActive(k >= m);
    }
    // Turning the lowest open level on turns the group's others off.
    if (m >= 1 && m <= 7 && bidPanel_Line[static_cast<size_t>(m - 1)])
        bidPanel_Line[static_cast<size_t>(m - 1)]->SetIsOn(true);
    for (int k = 1; k <= 7; ++k) {
        if (k != m && bidPanel_Line[static_cast<size_t>(k - 1)])
            bidPanel_Line[static_cast<size_t>(k - 1)]->SetIsOn(false);
    }
    OnBidLineChanged();
}

void PageMain::OnBidLineChanged() {
    BID_NO last = GetLastBid();
    SUIT s = BTool::BidSuit(last);
    int L = BTool::BidLine(last);
    int sel = GetBidLine();
    for (int i = 0; i < 5; ++i) {
        SetActive(PageNode(std::string("BidPanel/") + kCallButtons[i]),
                  s == S_NT || sel != L || i > s);
    }
    suitok = (sel == L && s != S_NT) ? s + 1 : 0;
}

int PageMain::GetBidLine() const {
    for (int k = 1; k <= 7; ++k) {
        const Platform::Toggle* t = bidPanel_Line[static_cast<size_t>(k - 1)];
        if (t && t->isOn()) return k;
    }
    return 0;
}

BID_NO PageMain::GetLastBid() const {
    const TandorGame& g = Session();
    return g.BidHistory.empty() ? B_PASS : g.BidHistory.back();
}

void PageMain::OnCall(const std::string& name) {
    int line = GetBidLine();
    BID_NO bid;
    if (name == "bidpass") {
        bid = B_PASS;
    } else {
        int strain = -1;
        for (int i = 0; i < 5; ++i) {
            if (name == kCallButtons[i]) strain = i;
        }
        if (strain < 0) return;
        // With no level chosen there is no bid to make.
        if (line < 1 || line > 7) return;
        bid = BTool::BidNo(line, static_cast<SUIT>(strain));
    }
    RetireTip("B");
    TandorGame& g = Session();
    // Once the auction has ended the session refuses every call; a key that
    // reaches the page while the exchange tip is up must not bring the
    // bidding panel back or sound like a call.
    if (g.GetTurn() != ME || g.WaitToNextState()) return;
    NoteMyAction();
    const size_t calls = g.BidHistory.size();
    g.P2_Bid(bid, ME);
    AfterMyAction(g.BidHistory.size() != calls);
    PlaySound(SOUND_TYPE::NOTE, true);
    CheckShowByState();
}

void PageMain::SetBiddingHistory() {
    if (!BidHistory || !BidHistory->activeInHierarchy()) return;
    TandorGame& g = Session();
    int level = std::clamp(TandorAI::GetAILevel(), 0, 2);
    SetSprite("BidHistory/iconai", AI_ICON[static_cast<size_t>(level)]);
    SetActive(PageNode("BidHistory/iconai/icon_vul"), g.VulStat == V_AI || g.VulStat == V_BOTH);
    SetActive(PageNode("BidHistory/iconme/icon_vul"), g.VulStat == V_PLAYER || g.VulStat == V_BOTH);

    // The opponent's calls fill the u cells, the player's the d cells; with
    // the player dealing the first u cell stays empty.
    int d = g.Dealer == ME ? 1 : 0;
    if (d == 1) SetActive(BidHistory->Child("bid0_u"), false);
    int calls = static_cast<int>(g.BidHistory.size());
    int cells = d == 1 ? 13 : 14;
    for (int i = 0; i < cells; ++i) {
        int q = i + d;
        std::string name = "bid" + std::to_string(q / 2) + (q % 2 == 0 ? "_u" : "_d");
        Node* cell = BidHistory->Child(name);
        if (!cell) continue;
        cell->SetActive(i < calls);
        if (i >= calls) continue;
        BID_NO call = g.BidHistory[static_cast<size_t>(i)];
        bool pass = call == B_PASS;
        SetActive(cell->Child("bidpass"), pass);
        SetActive(cell->Child("line"), !pass);
        SetActive(cell->Child("suit"), !pass);
        if (pass) continue;
        if (Node* line = cell->Child("line")) {
            line->Add<Platform::Image>().SetSprite("Pics/num_" +
                                                   std::to_string(BTool::BidLine(call)));
        }
        if (Node* suit = cell->Child("suit")) {
            suit->Add<Platform::Image>().SetSprite(StrainIcon(BTool::BidSuit(call)));
        }
    }
}
