// The card table: hands, stock, drop slots, flights, recall panel base
// state, turn lights and the inspect view, all drawn from the session.
#include <algorithm>
#include <string>

#include "core/btool.hpp"
#include "pages/card_text.hpp"
#include "pages/main/page_main.hpp"
#include "platform/context.hpp"
#include "platform/resources.hpp"
#include "shell/config.hpp"
#include "shell/tandor_ai.hpp"

using namespace Bridge::Base;

namespace {
// Vulnerable sides red, as bridge programs mark them; the side on turn gold.
constexpr Platform::Color kVulnerable = Platform::Color::Rgb(0xC62828);
constexpr Platform::Color kNotVulnerable = Platform::Color::Rgb(0x2E7D46);
constexpr Platform::Color kOnTurn = Platform::Color::Rgb(0xFFD866);

// These are the phases in which one of the two seats owes a call or a card. SetDisplay uses them
// to decide whether the opponent's routine may start, SetTurnLight to decide whether a lamp may
// burn.
bool LivePhase(TandorGame::PLAY_STATE p) {
    return p == TandorGame::BID_CARD || p == TandorGame::PLAY_TABLECARD ||
           p == TandorGame::PLAY_CARD;
}
// Compares by enum order, so a phase inserted between ASSIGN_CARD and PLAY_CARD would count as one
// that shows the hands.
bool HandPhase(TandorGame::PLAY_STATE p) {
    return p >= TandorGame::ASSIGN_CARD && p <= TandorGame::PLAY_CARD;
}
bool TrickPhase(TandorGame::PLAY_STATE p) {
    return p == TandorGame::PLAY_TABLECARD || p == TandorGame::PLAY_CARD;
}
// The middle position of a row of n cards, where the row's centre lies.
float Mid(int n) {
    // Four cards give 1.5, so at 100 apart they stand at -150, -50, 50 and 150; an odd count puts
    // a card exactly on the centre.
    return static_cast<float>(n - 1) / 2.f;
}
}  // namespace

// Redraws the whole table from the session, so it serves a resumed board as well as a change of
// phase. The opponent's routine is started last, when the panels already show the position it will
// act on.
void PageMain::SetDisplay() {
    DisplayPanels();
    // SetBiddingHistory returns at once while its node is inactive, so DisplayPanels has to switch
    // the history on before this call.
    SetBiddingHistory();
    SetContractTrick();
    CheckSetCardSelectable();
    ShowHandCard(-1);
    ShowOppoCard(-1);
    SetSideCards();
    ShowHideInspect();
    ShowHideBoardScore();
    SetTurnLight(false);
    TandorGame& g = Session();
    // While a finished trick waits to be collected (a resumed board) the
    // opponent must not play into it.
    if (!bWaitClearCard && LivePhase(g.GetCurrentState()) && g.GetTurn() != ME &&
        !g.IsTurnFinish()) {
        StartCoroutine(TandorAITurn(), "TandorAITurn");
    }
}

void PageMain::DisplayPanels() {
    // Runs on every redraw; the handlers are set with Replace, so repeated calls do not stack
    // several reactions on one button.
    InitButtons();
    TandorGame& g = Session();
    PLAY_STATE p = g.GetCurrentState();
    ShowHideBidPanel(p == TandorGame::BID_CARD && g.GetTurn() == ME);
    ShowHideBiddingHistory(p == TandorGame::BID_CARD);
    // Must follow the line that shows the history only in the auction: during the tricks that line
    // has just hidden it, and this call brings it back when showAuction is set.
    ShowHideAuction();
    ShowHideTableCard(-1);
    ShowHideContractInfo();
    ShowHideBoardScore();
    SetSeatMarks();
}

// Each side's picture appears twice, in the auction history and in the contract panel, so every
// mark is written to both places. The plate is a node named with the suffix "Plate", while the
// dealer's badge is a child of the icon.
void PageMain::SetSeatMarks() {
    TandorGame& g = Session();
    const Sprite oppoIcon = AI_ICON[static_cast<size_t>(std::clamp(TandorAI::GetAILevel(), 0, 2))];
    struct Side {
        SEAT seat;
        const char* history;
        const char* row;
        bool vul;
    };
    const Side sides[2] = {
        {OPPO, "BidHistory/iconai", "ContractInfo/btnOppo/icon",
         g.VulStat == V_AI || g.VulStat == V_BOTH},
        {ME, "BidHistory/iconme", "ContractInfo/btnMy/icon",
         g.VulStat == V_PLAYER || g.VulStat == V_BOTH},
    };
    for (const Side& s : sides) {
        for (const std::string icon : {s.history, s.row}) {
            if (Node* plate = PageNode(icon + "Plate"))
                plate->Add<Platform::Image>().SetColor(s.vul ? kVulnerable : kNotVulnerable);
            SetActive(PageNode(icon + "/dealer"), g.Dealer == s.seat);
            SetSprite(icon, s.seat == ME ? PL_ICON : oppoIcon);
        }
    }
}

// Finds the card by name and clones the template only when it is absent. The offset dx therefore
// counts only at creation: a node that already exists is returned where it stands, and the drawing
// methods place it themselves.
Platform::Node* PageMain::HandCardNode(Node* hand, Node* tmpl, int i, float dx) {
    if (!hand || !tmpl) return nullptr;
    std::string name = "card" + std::to_string(i);
    if (Node* n = hand->Child(name)) return n;
    Node* n = Platform::Clone(*tmpl, hand, name);
    Platform::Vec2 at = tmpl->localPosition();
    n->SetLocalPosition({at.x + dx * static_cast<float>(i), at.y});
    n->SetLocalScale(1.f);
    return n;
}

// Layers of the stock pile are made on first need, each 4 further left and 4 higher than the one
// below: Deck3 lies 12 left of Deck0 and 12 above it.
Platform::Node* PageMain::DeckNode(int i) {
    Node* deck0 = CoverCards ? CoverCards->Child("Deck0") : nullptr;
    if (!deck0) return nullptr;
    if (i == 0) return deck0;
    std::string name = "Deck" + std::to_string(i);
    if (Node* n = CoverCards->Child(name)) return n;
    Node* n = Platform::Clone(*deck0, CoverCards, name);
    Platform::Vec2 at = deck0->localPosition();
    n->SetLocalPosition({at.x - 4.f * i, at.y + 4.f * i});
    n->SetLocalScale(1.f);
    return n;
}

// The count matters only during the deal, where the animation passes how many cards to show; in
// the other phases it is ignored and the whole hand is drawn.
void PageMain::ShowHandCard(int nShowCard) {
    TandorGame& g = Session();
    PLAY_STATE p = g.GetCurrentState();
    SetActive(MyHand, HandPhase(p));
    if (nShowCard == -1 && p == TandorGame::ASSIGN_CARD) {
        // In the deal the hand appears only through the deal animation.
        SetActive(myCard0, false);
        SetActive(MyHand, false);
        return;
    }
    if (!HandPhase(p) || !myCard0) return;
    int n;
    if (p != TandorGame::ASSIGN_CARD) {
        // Sorts the session's own list, not a copy for display, so position i on the screen and
        // index i in g.MyHand name the same card when onClickCard receives i. During the deal the
        // cards keep their dealt order.
        BTool::SortHandCard(g.MyHand, true, Config::GetSortOrder() == 0);
        n = static_cast<int>(g.MyHand.size());
    } else {
        n = nShowCard;
    }
    // Limits the count to the thirteen nodes and to the cards really held, since the loop below
    // indexes g.MyHand with it.
    n = std::min({n, 13, static_cast<int>(g.MyHand.size())});
    const float y = kHandY;
    bool trick = TrickPhase(p);
    for (int i = 0; i < 13; ++i) {
        Node* card = HandCardNode(MyHand, myCard0, i, 100.f);
        if (!card) continue;
        // In the play the hand is centred, so it does not jump as it shrinks;
        // in the exchange each card keeps its place, the taken one joins at the end.
        float x = p == TandorGame::PLAY_CARD ? (static_cast<float>(i) - Mid(n)) * 100.f
                                             : static_cast<float>(i * 100 - 600);
        // With five cards left in the play x runs from -200 to 200; in the exchange position 0 is
        // at -600 and position 12 at 600. Writing y again also brings a lifted card back down to
        // the row.
        card->SetLocalPosition({x, y});
        card->SetActive(i < n);
        if (auto* b = card->Get<Platform::Button>()) {
            // Enabled throughout both trick phases, whichever seat is on turn; only the cover
            // below reflects the turn.
            b->SetEnabled(trick);
            b->onClick.Replace([this, i] { onClickCard(i); });
        }
        if (i < n)
            card->Add<Platform::Image>().SetSprite(CardImg(g.MyHand[static_cast<size_t>(i)]));
        // Reads card_playable as it stands and does not work it out, so it must be up to date
        // before the hand is drawn. On the opponent's turn every card is covered whatever the
        // array says.
        if (Node* cover = card->Child("noselect")) {
            cover->SetActive(trick &&
                             (g.GetTurn() != ME || !card_playable[static_cast<size_t>(i)]));
        }
    }
}

// A count of -1 stands for the whole hand, except in the deal, where it hides the hand until the
// animation passes a number. Besides drawing, it keeps OppoGetCardPosX current for the flights to
// and from this hand.
void PageMain::ShowOppoCard(int cardcnt) {
    TandorGame& g = Session();
    PLAY_STATE p = g.GetCurrentState();
    if (!HandPhase(p)) {
        SetActive(OppoHand, false);
        return;
    }
    int n;
    if (p == TandorGame::ASSIGN_CARD) {
        SetActive(OppoHand, cardcnt != -1);
        if (cardcnt == -1) return;
        n = cardcnt;
    } else {
        SetActive(OppoHand, true);
        n = cardcnt == -1 ? static_cast<int>(g.OppoHand.size()) : cardcnt;
    }
    BTool::SortHandCard(g.OppoHand, false, Config::GetSortOrder() == 0);
    Node* card0 = OppoHand ? OppoHand->Child("card0") : nullptr;
    if (!card0) return;
    n = std::min({n, 13, static_cast<int>(g.OppoHand.size())});
    float y = card0->localPosition().y;
    // Drawn from right to left, so that the two hands face each other. Face
    // up, each card lies beneath the one on its right, so that every card's
    // upper left index shows, as in the player's hand.
    for (int i = 0; i < 13; ++i) {
        Node* card = HandCardNode(OppoHand, card0, i, -75.f);
        // Four cards in the play stand at 112.5, 37.5, -37.5 and -112.5; in the exchange position
        // 0 is at 450 and position 12 at -450.
        float x = p == TandorGame::PLAY_CARD ? (Mid(n) - static_cast<float>(i)) * 75.f
                                             : static_cast<float>((6 - i) * 75);
        card->SetLocalPosition({x, y});
        // When inspecting, each card in turn goes to the bottom, so the last one drawn, furthest
        // left, ends lowest; otherwise the index follows the position.
        card->SetSiblingIndex(inspect ? 0 : i);
        card->SetActive(i < n);
        if (i < n) {
            card->Add<Platform::Image>().SetSprite(
                inspect ? CardImg(g.OppoHand[static_cast<size_t>(i)]) : CARDBACK);
        }
    }
    if (p == TandorGame::PLAY_CARD) {
        // One step left of the last card: with four cards that is -187.5, beside the one at
        // -112.5. An empty hand leaves the earlier value in place.
        if (n >= 1) OppoGetCardPosX = (Mid(n) - static_cast<float>(n)) * 75.f;
    } else if (p == TandorGame::PLAY_TABLECARD) {
        // Position 12 was just placed at -450, so a taken card heads for -525 however many cards
        // are held.
        OppoGetCardPosX = HandCardNode(OppoHand, card0, 12, -75.f)->localPosition().x - 75.f;
    }
}

// A count of -1 asks the session for the stock's size; any other value draws the pile at that
// size, as an animation needs.
void PageMain::ShowHideTableCard(int cardcnt) {
    TandorGame& g = Session();
    PLAY_STATE p = g.GetCurrentState();
    SetActive(TableCards, p < TandorGame::SCORE_DETAIL);
    SetActive(CoverCards, p == TandorGame::ASSIGN_CARD || p == TandorGame::BID_CARD ||
                              p == TandorGame::PLAY_TABLECARD);
    // Moves the pile aside during the auction and back to the centre for the deal and the
    // exchange.
    if (CoverCards) CoverCards->SetLocalPosition({p == TandorGame::BID_CARD ? -500.f : 0.f, 0});
    if (p == TandorGame::SCORE_DETAIL) return;
    if (cardLeftCount) SetActive(&cardLeftCount->node(), p == TandorGame::PLAY_TABLECARD);
    SetActive(openCard, p == TandorGame::PLAY_TABLECARD);
    int n = cardcnt == -1 ? g.GetTableCardCount() : cardcnt;
    for (int i = 0; i < 13; ++i) {
        // One layer stands for four cards: 26 cards show Deck0 to Deck5, and fewer than four show
        // none.
        if (Node* layer = DeckNode(i)) layer->SetActive(i < n / 4);
    }
    if (p != TandorGame::PLAY_TABLECARD) return;
    if (cardLeftCount) cardLeftCount->SetText(std::to_string(n));
    // Also fixes the pair of stock cards the coming trick is played for.
    Card open = g.P3_1_GetOpenTableCard();
    if (!openCard) return;
    if (open.IsNone()) {
        openCard->SetActive(false);
        return;
    }
    openCard->Add<Platform::Image>().SetSprite(CardImg(open));
    openCard->SetActive(true);
    Node* deck0 = DeckNode(0);
    Platform::Vec2 at = deck0 ? deck0->localPosition() : Platform::Vec2{};
    const int layers = n / 4;  // the pile steps once every four cards
    float step = 4.f * static_cast<float>(layers);
    // Puts the open card one step beyond the top layer: with 26 cards there are 6 layers, so it
    // lies 24 left of and above Deck0, while Deck5 lies 20 away.
    openCard->SetLocalPosition({at.x - step, at.y + step});
}

void PageMain::ShowDropCards() {
    TandorGame& g = Session();
    PLAY_STATE p = g.GetCurrentState();
    if (!TrickPhase(p)) {
        ClearDropCards();
        return;
    }
    // With no card from the opponent the slots are left as they are, not cleared.
    if (g.PlayedCard_Oppo.IsNone()) return;
    Node* slot =
        PageNode(p == TandorGame::PLAY_CARD ? "TableCards/OppoDrop0" : "TableCards/OppoDrop");
    if (!slot) return;
    slot->Add<Platform::Image>().SetSprite(CardImg(g.PlayedCard_Oppo));
    // The picture is set in either case, but the slot is shown only if the player did not lead to
    // this trick.
    slot->SetActive(g.LeadCard != ME);
}

void PageMain::ClearDropCards() {
    for (Node* n : {dropCard_My, dropCard_My0, dropCard_Oppo, dropCard_Oppo0}) SetActive(n, false);
    // The flying card is hidden rather than destroyed, so PlayCardPlay can use the same node for
    // the next flight.
    SetActive(objTempPlay, false);
    SetActive(objTempPlayTarget, false);
}

// Starts a played card's flight to its slot; the timers started at the end carry it on. For the
// player's own card tempPlayx and tempPlayy must already hold the starting point, because only the
// opponent's branch sets them here.
void PageMain::PlayCardPlay(SEAT fromseat, const Card& playcard) {
    lastplay = fromseat;
    // A card played closes the auction shown again.
    showAuction = false;
    ShowHideAuction();
    bool play = GetCurState() == TandorGame::PLAY_CARD;
    Node* target = fromseat == ME ? (play ? dropCard_My0 : dropCard_My)
                                  : (play ? dropCard_Oppo0 : dropCard_Oppo);
    // Without a slot or a table there is no flight and no timer, though lastplay has already
    // changed.
    if (!target || !TableCards) return;
    if (!objTempPlay) objTempPlay = Platform::Clone(*target, TableCards, "dropping_card");
    objTempPlay->SetName("dropping_card");
    if (objTempPlay->parent() != TableCards) objTempPlay->SetParent(TableCards);
    objTempPlay->SetLocalScale(1.f);
    objTempPlay->Add<Platform::Image>().SetSprite(CardImg(playcard));
    objTempPlay->SetActive(true);
    objTempPlayTarget = target;
    if (fromseat == ME) {
        ShowHandCard(-1);
    } else {
        // Taken before ShowOppoCard, which recomputes it for the shorter hand: going from four
        // cards to three in the play would change it from -187.5 to -150.
        tempPlayx = OppoGetCardPosX;
        tempPlayy = 405;
        ShowOppoCard(-1);
    }
    objTempPlay->SetLocalPosition({tempPlayx, tempPlayy});
    StartTimer(T_PLAYCARD_1);
}

// Sends the two stock cards of an exchange trick to the two hands, both starting from the open
// card's place. One shows a back and the other the open face; mewinshowcard decides which of them
// flies to the player.
void PageMain::GetCardPlay(const Card& mycard, const Card& /*oppocard*/, bool mewinshowcard) {
    TandorGame& g = Session();
    if (!openCard || !TableCards) return;
    if (!objGet1) objGet1 = Platform::Clone(*openCard, TableCards, "getcard_hide");
    if (!objGet2) objGet2 = Platform::Clone(*openCard, TableCards, "getcard_show");
    Platform::Vec2 at = openCard->localPosition();
    const Platform::Image* shown = openCard->Get<Platform::Image>();
    for (Node* n : {objGet1, objGet2}) {
        n->SetLocalPosition(at);
        n->SetLocalScale(1.f);
        n->SetActive(true);
    }
    objGet1->Add<Platform::Image>().SetSprite(CARDBACK);
    // Copies the picture on show instead of asking the session, whose P3_1_GetOpenTableCard also
    // fixes the pair being played for.
    objGet2->Add<Platform::Image>().SetSprite(shown ? shown->sprite() : Sprite{});
    tempPlayx = at.x;
    tempPlayy = at.y;
    openCard->SetActive(false);

    // Just right of the player's hand, and where the opponent's next card goes.
    float myX =
        myCard0 ? myCard0->localPosition().x + 100.f * static_cast<float>(g.MyHand.size()) : 0.f;
    // With myCard0 at -600 and twelve cards in g.MyHand the target x is 600, the thirteenth place
    // of the exchange row.
    float myY = kHandY;
    Node* oppo12 = OppoHand ? HandCardNode(OppoHand, OppoHand->Child("card0"), 12, -75.f) : nullptr;
    float oppoY = oppo12 ? oppo12->localPosition().y : 0.f;
    std::array<float, 3> meTo{myX, myY, 0};
    std::array<float, 3> oppoTo{OppoGetCardPosX, oppoY, 0};
    if (mewinshowcard) {
        posGet2To = meTo;
        posGet1To = oppoTo;
        objGetMe = objGet2;
        objGetOppo = objGet1;
    } else {
        posGet1To = meTo;
        posGet2To = oppoTo;
        objGetMe = objGet1;
        objGetOppo = objGet2;
    }
    myGetCard = mycard;
    StartTimer(T_GETCARD_1);
    // The number follows the session at once, while the cards are still flying; the pile's layers
    // change only when ShowHideTableCard runs.
    if (cardLeftCount) cardLeftCount->SetText(std::to_string(g.GetTableCardCount()));
}

void PageMain::SetSideCards() {
    TandorGame& g = Session();
    PLAY_STATE p = g.GetCurrentState();
    // Both hands of thirteen leave 26 cards in the stock, so at that count no exchange trick has
    // been completed and there is none to recall.
    bool available = (p == TandorGame::PLAY_TABLECARD && g.GetTableCardCount() != 26) ||
                     p == TandorGame::PLAY_CARD || p == TandorGame::SCORE_DETAIL;
    Node* side = PageNode("ContractInfo/SideCardsTemp");
    Platform::Button* buttons[2] = {nullptr, nullptr};
    if (Node* n = PageNode("ContractInfo/btnOppo")) buttons[0] = n->Get<Platform::Button>();
    if (Node* n = PageNode("ContractInfo/btnMy")) buttons[1] = n->Get<Platform::Button>();
    if (!available) {
        for (auto* b : buttons) {
            if (b) b->SetInteractable(false);
        }
        SetActive(side, false);
        return;
    }
    SetActive(side, true);
    for (auto* b : buttons) {
        if (!b) continue;
        b->SetInteractable(true);
        b->onClick.Replace([this] { OnRecall(); });
    }
    if (!side) return;
    const std::pair<const char*, float> cards[2] = {{"LastCard1", -5.f}, {"LastCard2", 5.f}};
    for (const auto& [name, y] : cards) {
        if (Node* c = side->Child(name)) {
            // Both recall cards go back to face down and hidden, so a trick looked at earlier does
            // not stay on show.
            c->Add<Platform::Image>().SetSprite(CARDBACK);
            c->SetActive(false);
            c->SetLocalPosition({0, y});
        }
    }
}

// Besides the lamps it brings up a banner that was put off until the player's turn, so calling it
// can start an advert load.
void PageMain::SetTurnLight(bool hideall) {
    TandorGame& g = Session();
    bool meTurn = g.GetTurn() == ME;
    bool live = LivePhase(g.GetCurrentState());
    if (meTurn && live && !hideall && bLateNotifyBanner) {
        NotifyShowBanner();
        // Cleared whatever NotifyShowBanner returned, so a banner refused by the advert style or
        // by a reward is not tried again on the next turn.
        bLateNotifyBanner = false;
    }
    SetActive(lightOppo, live && !meTurn && !hideall);
    SetActive(lightMyTurn, live && meTurn && !hideall);
    // The trick box of the side on turn is lit too.
    const bool tricks = TrickPhase(g.GetCurrentState());
    const std::pair<const char*, bool> rows[2] = {{"ContractInfo/btnOppo", !meTurn},
                                                  {"ContractInfo/btnMy", meTurn}};
    // Both rows are coloured on each call, so the side that has just acted loses its gold, and
    // outside the tricks both are white.
    for (const auto& [path, onTurn] : rows) {
        if (Node* row = PageNode(path))
            row->Add<Platform::Image>().SetColor(
                tricks && !hideall && onTurn ? kOnTurn : Platform::Color::White());
    }
}

void PageMain::SetInspectIcon() {
    SetSprite("btnInspect", inspect ? "Pics/icon_eye" : "Pics/icon_eye2");
}

void PageMain::ShowHideInspect() {
    PLAY_STATE p = GetCurState();
    SetActive(PageNode("btnInspect"), p >= TandorGame::BID_CARD && p <= TandorGame::PLAY_CARD);
}

// Changes only how the opponent's hand is drawn; the redraw is needed because both the faces and
// the stacking order depend on inspect.
void PageMain::OnBtnInspect() {
    inspect = !inspect;
    SetInspectIcon();
    ShowOppoCard(-1);
}

PageMain::Sprite PageMain::CardImg(CARDID id) {
    int idx = static_cast<int>(id) - 1;
    // Card ids run from 1 to 52; for anything else, such as an empty card, the result is an empty
    // sprite.
    if (idx < 0 || idx >= 52) return {};
    auto& cached = cardimgs[static_cast<size_t>(idx)];
    // In the deck chosen now: a change of deck loads the other face.
    const std::string name = CardFaceSprite(static_cast<int>(id));
    // One comparison covers both a face not loaded yet and one cached from another deck.
    if (cached != name) {
        // A face that cannot be loaded stays empty and is tried again next time.
        cached = Platform::Context::Current().resources().LoadSprite(name);
    }
    return cached;
}
