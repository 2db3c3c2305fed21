/*
 * Builds the node tree of the game page, panel by panel, and hands PageMain pointers to the parts
 * it works with. BuildPageMainLayout creates the page and its controller first, and each builder
 * then adds one panel and fills in its fields of the controller. Parts without a field can be
 * reached by their node names, so those names are part of the contract with the page. Siblings are
 * drawn in the order they are added, so the order of the calls decides what covers what. Many
 * panels are built hidden, with sample pictures in them.
 */
#include "pages/main/layout.hpp"

#include <string>

#include "pages/card_text.hpp"
#include "pages/layout_kit.hpp"
#include "pages/main/page_main.hpp"
#include "shell/loc_txt.hpp"

using Platform::Color;
using Platform::Node;
using Platform::TextAnchor;
using Platform::Vec2;

namespace {

using LayoutKit::Palette::kInk;
// Local names for two shared inks, so the page follows the palette when it changes.
constexpr Color kLight = LayoutKit::Palette::kPaper;
constexpr Color kGold = LayoutKit::Palette::kTitle;
const Vec2 kCard{110, 160};
const Vec2 kOppoCard{100, 145};
const char* kBack = "Cards/cardback01";

Node* Add(Node& parent, const std::string& name, Vec2 pos, Vec2 size) {
    Node* n = parent.AddChild(name);
    n->SetLocalPosition(pos);
    n->SetSize(size);
    return n;
}

Node* Pic(Node& parent, const std::string& name, Vec2 pos, Vec2 size, const std::string& sprite) {
    Node* n = Add(parent, name, pos, size);
    n->Add<Platform::Image>().SetSprite(sprite);
    return n;
}

// Unlike LayoutKit::Label this makes the node as well and returns it, so callers fetch the Text
// with Get. The text may shrink to half its size to fit: 56 goes down to 28 at the least.
Node* Label(Node& parent, const std::string& name, Vec2 pos, Vec2 size, int fontSize, Color c,
            TextAnchor align = TextAnchor::MiddleCenter) {
    Node* n = Add(parent, name, pos, size);
    auto& t = n->Add<Platform::Text>();
    t.SetFontSize(fontSize);
    t.SetColor(c);
    t.SetAlignment(align);
    t.SetBestFit(true, fontSize / 2);
    return n;
}

// A label that shows a text key in the language in use.
Node* LocLabel(Node& parent, const std::string& name, Vec2 pos, Vec2 size, int fontSize, Color c,
               const std::string& key, TextAnchor align = TextAnchor::MiddleCenter) {
    // The text starts empty, and the LocTxt added here supplies it from the key.
    Node* n = Label(parent, name, pos, size, fontSize, c, align);
    n->AddBehaviour<LocTxt>(key);
    return n;
}

Node* ButtonPic(Node& parent, const std::string& name, Vec2 pos, Vec2 size,
                const std::string& sprite) {
    // The picture comes with the button, since it is the image that takes the tap.
    Node* n = Pic(parent, name, pos, size, sprite);
    n->Add<Platform::Button>();
    return n;
}

// A drop slot or stock card: a card image, hidden until used.
Node* CardSlot(Node& parent, const std::string& name, Vec2 pos) {
    // The card back only fills the slot until a card's face is set.
    Node* n = Pic(parent, name, pos, kCard, kBack);
    n->SetActive(false);
    return n;
}

// A side's picture on its plate, red when the side is vulnerable and green
// when not, with the dealer's badge on its corner (both set by the page).
void SeatIcon(Node& parent, const std::string& name, Vec2 pos, float size,
              const std::string& sprite) {
    // The plate is a sibling made before the icon, so it lies behind it and shows as a rim of 5:
    // an icon of 58 gets a plate of 68. Its name is the icon's with "Plate" added.
    Node* plate = Pic(parent, name + "Plate", pos, {size + 10, size + 10}, "UI/rounded");
    plate->Get<Platform::Image>()->raycastTarget = false;
    Node* icon = Pic(parent, name, pos, {size, size}, sprite);
    // Plate, icon and badge let taps through, so a tap on them still reaches a button they lie on,
    // such as the rows of the contract panel.
    icon->Get<Platform::Image>()->raycastTarget = false;
    // A child of the icon, so it moves with it; for size 58 its centre is at (-25, 25), by the
    // upper left corner.
    Node* dealer = Pic(*icon, "dealer", {-size / 2 + 4, size / 2 - 4}, {32, 32}, "UI/rounded");
    dealer->Get<Platform::Image>()->SetColor(kGold);
    dealer->Get<Platform::Image>()->raycastTarget = false;
    LocLabel(*dealer, "Text", {0, 0}, {30, 30}, 22, kInk, "main.dealermark")
        ->Get<Platform::Text>()
        ->SetBold(true);
    dealer->SetActive(false);
}

// Builds the contract panel, with the two side rows and two views that hang below it. Both views
// are children of the panel, so hiding the panel hides them too.
void BuildContractInfo(Node& page, PageMain& pm) {
    // A tap on the panel shows the auction again.
    Node* info = ButtonPic(page, "ContractInfo", {-790, 285}, {320, 360}, "UI/panel");
    LocLabel(*info, "title", {0, 145}, {300, 50}, 34, kGold, "main.contract");
    pm.contractLine =
        &Pic(*info, "line", {-95, 80}, {70, 70}, "Pics/num_1")->Add<Platform::Image>();
    pm.contractSuit =
        &Pic(*info, "suit", {-20, 80}, {70, 70}, "Pics/icons_n")->Add<Platform::Image>();
    Node* decl = Pic(*info, "declarer", {85, 80}, {70, 70}, "Pics/icon_player");
    pm.contractDeclarer = decl->Get<Platform::Image>();
    // The mark sits on the declarer's picture at the lower right, and the page gets its node so
    // that it can be switched by itself.
    pm.declarerVul = Pic(*decl, "vul", {28, -28}, {36, 36}, "Pics/icon_vul");

    // One row per side: whose it is, its role and its tricks; a tap shows the
    // last trick.
    const char* rows[2] = {"btnOppo", "btnMy"};
    // Index 0 is the opponent and 1 the player, here and in contractRole and contractTrick; the
    // page has to use the same order.
    for (int i = 0; i < 2; ++i) {
        Node* row =
            ButtonPic(*info, rows[i], {0, i == 0 ? -5.f : -90.f}, {300, 75}, "UI/panel_light");
        SeatIcon(*row, "icon", {-112, 0}, 58, i == 0 ? "Pics/icon_comp0" : "Pics/icon_player");
        pm.contractRole[static_cast<size_t>(i)] =
            Label(*row, "role", {0, 0}, {150, 60}, 30, kInk)->Get<Platform::Text>();
        pm.contractTrick[static_cast<size_t>(i)] =
            Label(*row, "trick", {105, 0}, {70, 60}, 36, kInk)->Get<Platform::Text>();
        pm.contractTrick[static_cast<size_t>(i)]->SetBold(true);
    }
    // In the exchange: which of the 13 tricks is played, and the face-up
    // stock cards each side has taken (worth remembering for the play).
    Node* exch = Add(*info, "Exchange", {0, 0}, {320, 360});
    Label(*exch, "trickNo", {0, -150}, {300, 44}, 28, kLight);
    // Hangs below the panel: the panel ends at y -180 and this box begins at -330 + 125 = -205.
    Node* taken = Pic(*exch, "Taken", {0, -330}, {320, 250}, "UI/panel");
    LocLabel(*taken, "title", {0, 95}, {300, 44}, 26, kGold, "main.takenopen");
    // The first value names the nodes ("oppo" with "oppoIcon", "me" with "meIcon") and the second
    // is the row's height in the box.
    const std::pair<const char*, float> sides[2] = {{"oppo", 30}, {"me", -65}};
    for (const auto& [side, y] : sides) {
        Pic(*taken, std::string(side) + "Icon", {-125, y}, {48, 48},
            std::string(side) == "me" ? "Pics/icon_player" : "Pics/icon_comp0");
        Label(*taken, side, {30, y}, {250, 90}, 28, kLight, TextAnchor::MiddleLeft);
    }
    // Hides the trick number and the taken cards together, since both are children of this node.
    exch->SetActive(false);
    // The recall view: the last trick's two cards, stacked at rest.
    Node* side = Add(*info, "SideCardsTemp", {0, -370}, {300, 420});
    // The list is evaluated from left to right, so LastCard2 is made second and lies over
    // LastCard1. This view takes up much the same place as the Taken box, y -160 to -580 against
    // -205 to -455.
    for (Node* c : {CardSlot(*side, "LastCard1", {0, -5}), CardSlot(*side, "LastCard2", {0, 5})})
        c->Get<Platform::Image>()->raycastTarget = false;
    side->SetActive(false);
    pm.ContractInfo = info;
    // The panel starts hidden, whatever the state of the parts inside it.
    info->SetActive(false);
}

// The two captions follow the language; the two numbers beside them are plain texts for the page
// to fill.
void BuildBoardInfo(Node& page, PageMain& pm) {
    Node* info = Pic(page, "BoardInfo", {790, 455}, {320, 130}, "UI/panel");
    LocLabel(*info, "lblBoard", {-70, 30}, {160, 50}, 30, kLight, "main.board");
    LocLabel(*info, "lblRound", {-70, -30}, {160, 50}, 30, kLight, "main.round");
    pm.BoardNo = Label(*info, "BoardNo", {80, 30}, {140, 50}, 34, kGold)->Get<Platform::Text>();
    pm.RoundNo = Label(*info, "RoundNo", {80, -30}, {140, 50}, 34, kGold)->Get<Platform::Text>();
    pm.BoardInfo = info;
    info->SetActive(false);
}

void BuildHands(Node& page, PageMain& pm) {
    // Both hands share the page's centre as origin, so their cards' local
    // positions are also table positions (flights and taken cards use them).
    Node* oppo = Add(page, "OppoHand", {0, 0}, {0, 0});
    // Only the first card of each hand is made here, the opponent's a little smaller than the
    // player's.
    Pic(*oppo, "card0", {450, 405}, kOppoCard, kBack);
    oppo->SetActive(false);
    pm.OppoHand = oppo;

    Node* mine = Add(page, "MyHand", {0, 0}, {0, 0});
    // The height comes from PageMain, so that the layout and the code that moves the cards share
    // one value.
    Node* card0 = ButtonPic(*mine, "card0", {-600, PageMain::kHandY}, kCard, kBack);
    // A cover over the whole card. It doesn't take taps, so they go on to the card's button even
    // while the cover shows.
    Node* cover = Pic(*card0, "noselect", {0, 0}, kCard, "Pics/noselect");
    cover->Get<Platform::Image>()->raycastTarget = false;
    cover->SetActive(false);
    mine->SetActive(false);
    pm.MyHand = mine;
    pm.myCard0 = card0;
}

// The container has no size and sits at the page's centre, so positions in it match those in the
// two hands and a card can go from one to the other without conversion.
void BuildTable(Node& page, PageMain& pm) {
    Node* table = Add(page, "TableCards", {0, 0}, {0, 0});
    Node* cover = Add(*table, "CoverCards", {0, 0}, {0, 0});
    Pic(*cover, "Deck0", {0, 0}, kCard, kBack);
    cover->SetActive(false);
    // The page gets the container of the stock's backs, in which only "Deck0" exists so far.
    pm.CoverCards = cover;
    pm.openCard = CardSlot(*table, "OpenCard", {0, 0});
    Node* left = Label(*table, "LeftCount", {0, -110}, {120, 44}, 32, kLight);
    left->SetActive(false);
    // The page gets the Text, but it is the node that is hidden: setting the number alone doesn't
    // show it.
    pm.cardLeftCount = left->Get<Platform::Text>();
    // Exchange tricks are played beside the stock, play tricks at the centre.
    pm.dropCard_Oppo = CardSlot(*table, "OppoDrop", {230, 95});
    // Each pair mirrors at y 95 and -95. With cards 160 high the opponent's spans 15 to 175 and
    // the player's -175 to -15, a gap of 30. At x 230 the exchange pair also stays clear of the
    // stock, whose cards reach only to x 55.
    pm.dropCard_My = CardSlot(*table, "MyDrop", {230, -95});
    pm.dropCard_Oppo0 = CardSlot(*table, "OppoDrop0", {0, 95});
    pm.dropCard_My0 = CardSlot(*table, "MyDrop0", {0, -95});
    // Hides the stock, the count and all four drop slots at once; a slot shows when both it and
    // this node are active.
    table->SetActive(false);
    pm.TableCards = table;
}

void BuildBidHistory(Node& page, PageMain& pm) {
    Node* hist = Pic(page, "BidHistory", {260, 215}, {760, 200}, "UI/panel");
    SeatIcon(*hist, "iconai", {-330, 45}, 70, "Pics/icon_comp0");
    // SeatIcon returns nothing, so the icon is fetched by its name to hang the vulnerability mark
    // on it.
    Pic(*hist->Child("iconai"), "icon_vul", {25, -25}, {34, 34}, "Pics/icon_vul")->SetActive(false);
    SeatIcon(*hist, "iconme", {-330, -45}, 70, "Pics/icon_player");
    Pic(*hist->Child("iconme"), "icon_vul", {25, -25}, {34, 34}, "Pics/icon_vul")->SetActive(false);
    // Row r is a column on screen: the opponent's call above the player's.
    for (int r = 0; r < 7; ++r) {
        // The name carries the round and the side: "bid3_u" is the opponent's call in the fourth
        // column, at x -230 + 90 * 3 = 40. The last column, at 310, ends at 352, inside the
        // panel's half width of 380.
        for (int d = 0; d < 2; ++d) {
            std::string name = "bid" + std::to_string(r) + (d == 0 ? "_u" : "_d");
            Node* cell = Pic(*hist, name, {-230.f + 90.f * r, d == 0 ? 45.f : -45.f}, {84, 80},
                             "UI/panel_light");
            // A cell holds both forms of a call: the word for pass, hidden at first, and the level
            // and suit pictures.
            LocLabel(*cell, "bidpass", {0, 0}, {80, 60}, 24, kInk, "main.pass")->SetActive(false);
            Pic(*cell, "line", {-18, 0}, {40, 50}, "Pics/num_1");
            Pic(*cell, "suit", {18, 0}, {40, 40}, "Pics/icons_c");
            cell->SetActive(false);
        }
    }
    hist->SetActive(false);
    pm.BidHistory = hist;
}

// The hint's light round a call of the bidding panel: a glow behind the
// call's button.
void BuildHintMark(Node& panel) {
    // Sized for the strain buttons of 115 by 90: it stands out by 17.5 at the sides and 16 above
    // and below.
    Node* mark = Pic(panel, "HintMark", {0, 0}, {150, 122}, "UI/rounded");
    mark->Get<Platform::Image>()->SetColor(Color::Rgb(0xFFF3A0, 0.95f));
    // The glow must not catch taps meant for the call it marks.
    mark->Get<Platform::Image>()->raycastTarget = false;
    // It is added last, so it has to be moved to the front of the children, or it would cover the
    // buttons.
    mark->SetAsFirstSibling();
    mark->SetActive(false);
}

void BuildBidPanel(Node& page, PageMain& pm) {
    Node* panel = Pic(page, "BidPanel", {260, -120}, {760, 300}, "UI/panel");
    Node* lines = Add(*panel, "bid_line", {0, 85}, {720, 100});
    auto& group = lines->Add<Platform::ToggleGroup>();
    for (int k = 1; k <= 7; ++k) {
        // Node names count from 1 and bidPanel_Line from 0: level 3 is "line3" at x -100 and
        // bidPanel_Line[2].
        Node* t = Pic(*lines, "line" + std::to_string(k), {-300.f + 100.f * (k - 1), 0}, {90, 90},
                      "UI/chip_off");
        Pic(*t, "on", {0, 0}, {90, 90}, "UI/chip_on");
        // Added after the lit chip, so the number stays visible when the level is chosen.
        Pic(*t, "num", {0, 0}, {60, 70}, "Pics/num_" + std::to_string(k));
        auto& toggle = t->Add<Platform::Toggle>();
        toggle.SetGraphic("on");
        toggle.SetGroup(&group);
        // One level is always chosen; the page moves it to the lowest open level.
        toggle.SetIsOnWithoutNotify(k == 1);
        // Brings the lit chip in line with the toggle's state from the start, so only level 1
        // looks chosen.
        t->Find("on")->SetActive(k == 1);
        pm.bidPanel_Line[static_cast<size_t>(k - 1)] = &toggle;
    }
    Node* suits = Add(*panel, "bid_suit", {0, -15}, {720, 100});
    // In strain order, clubs to no trump, because the index also picks the icon through
    // StrainSprite.
    const char* names[5] = {"bidc", "bidd", "bidh", "bids", "bidnt"};
    for (int i = 0; i < 5; ++i) {
        Node* b = ButtonPic(*suits, names[i], {-260.f + 130.f * i, 0}, {115, 90}, "UI/button");
        // The icon has the deck chosen at build time; RepaintSuits can redraw it later. It passes
        // taps on to its button.
        Pic(*b, "icon", {0, 0}, {60, 60}, StrainSprite(i))->Get<Platform::Image>()->raycastTarget =
            false;
    }
    Node* pass = ButtonPic(*panel, "bidpass", {0, -110}, {300, 70}, "UI/button");
    LocLabel(*pass, "Text", {0, 0}, {280, 60}, 36, kInk, "main.pass");
    // Comes after the rows and the pass button, and still ends up behind them all.
    BuildHintMark(*panel);
    panel->SetActive(false);
}

// Builds the result sheet of a board: the contract on top, five score lines, the total, a note and
// the buttons. The page gets the sheet and the note; the other parts are named for lookup below
// the sheet.
void BuildBoardScore(Node& page, PageMain& pm) {
    Node* panel = Pic(page, "BoardScore", {0, 20}, {1000, 820}, "UI/panel_light");
    LocLabel(*panel, "title", {0, 360}, {900, 60}, 44, kInk, "main.boardresult")
        ->Get<Platform::Text>()
        ->SetBold(true);
    Node* contract = Add(*panel, "contract", {0, 275}, {900, 110});
    Pic(*contract, "line", {-330, 0}, {80, 80}, "Pics/num_1");
    Pic(*contract, "suit", {-250, 0}, {80, 80}, "Pics/icons_n");
    // The two side pictures share one place and both start hidden, so one of them can be shown to
    // tell the side.
    Pic(*contract, "lightOppoU", {-150, 0}, {70, 70}, "Pics/icon_comp0")->SetActive(false);
    Pic(*contract, "lightMeU", {-150, 0}, {70, 70}, "Pics/icon_player")->SetActive(false);
    Label(*contract, "lblMakeDown", {60, 0}, {220, 80}, 44, kInk)
        ->Get<Platform::Text>()
        ->SetBold(true);
    Label(*contract, "lblResult", {230, 0}, {100, 80}, 48, kInk)
        ->Get<Platform::Text>()
        ->SetBold(true);
    // "Info0" to "Info4" stand 75 apart from y 190 to -110. The total at -185 is the next step of
    // the same grid, so a sixth line would land on it.
    for (int k = 0; k < 5; ++k) {
        Node* line = Add(*panel, "Info" + std::to_string(k), {0, 190.f - 75.f * k}, {900, 70});
        Label(*line, "lbl", {-230, 0}, {440, 64}, 34, kInk, TextAnchor::MiddleLeft);
        Label(*line, "formula", {110, 0}, {220, 64}, 30, kInk);
        Label(*line, "score", {330, 0}, {180, 64}, 36, kInk, TextAnchor::MiddleRight);
    }
    Label(*panel, "lblTotalScore", {-230, -185}, {440, 70}, 40, kInk, TextAnchor::MiddleLeft)
        ->Get<Platform::Text>()
        ->SetBold(true);
    Label(*panel, "numTotal", {330, -185}, {180, 70}, 44, kInk, TextAnchor::MiddleRight)
        ->Get<Platform::Text>()
        ->SetBold(true);
    Node* note = Label(*panel, "GameSlamNote", {0, -255}, {900, 60}, 40, Color::Rgb(0xB3261E));
    // Hidden as a node, while the page holds its Text; showing the note takes both a text and an
    // active node.
    note->SetActive(false);
    pm.BoardGameSlamNote = note->Get<Platform::Text>();
    Node* next = ButtonPic(*panel, "NextBtn", {0, -340}, {300, 80}, "UI/button");
    LocLabel(*next, "Text", {0, 0}, {280, 70}, 38, kInk, "main.next");
    Node* review = ButtonPic(*panel, "ReviewBtn", {-330, -340}, {260, 80}, "UI/button");
    LocLabel(*review, "Text", {0, 0}, {240, 70}, 38, kInk, "review.button");
    // The help the board was played with: hints and take-backs.
    Label(*panel, "Aids", {330, -340}, {300, 80}, 28, kInk)->SetActive(false);
    panel->SetActive(false);
    pm.BoardScore = panel;
}

// The player's helpers, in a column right of the hand; the note that a
// claim was refused sits between the tricks and the hand.
void BuildHelpButtons(Node& page) {
    // The column itself stays active and each button is hidden alone, so the page can offer any of
    // the three without the others.
    Node* column = Add(page, "HelpButtons", {830, -285}, {220, 330});
    const std::pair<const char*, const char*> buttons[3] = {
        {"btnHint", "main.hint"}, {"btnTakeBack", "main.takeback"}, {"btnClaim", "main.claim"}};
    // Buttons of 90 at y 110, 0 and -110 fill the 330 high column with gaps of 20.
    for (int i = 0; i < 3; ++i) {
        Node* b =
            ButtonPic(*column, buttons[i].first, {0, 110.f - 110.f * i}, {210, 90}, "UI/button");
        LocLabel(*b, "Text", {0, 0}, {190, 70}, 34, kInk, buttons[i].second);
        b->SetActive(false);
    }
    Node* note = Pic(page, "HelpNote", {0, -262}, {760, 110}, "UI/panel");
    // The note can lie over other things without blocking taps on them.
    note->Get<Platform::Image>()->raycastTarget = false;
    Label(*note, "Text", {0, 0}, {720, 96}, 34, kLight);
    note->SetActive(false);
}

}  // namespace

// Returns the page hidden and fully wired. Builders write into the controller but don't read what
// another has set, so their order matters for drawing, not for data.
Node* BuildPageMainLayout(Node& canvas) {
    // Controllers wake once the whole layout is wired.
    Platform::SceneBuild build(canvas.scene());

    Node* page = Pic(canvas, "PageMain", {0, 0}, Platform::kReferenceCanvas, "Pics/table");
    // The controller is added before its parts, so the builders can write straight into it. This
    // relies on build living until the return: if the controller woke earlier, its fields would
    // still be unset.
    auto& pm = page->AddBehaviour<PageMain>();
    pm.Page_Main = page;
    pm.PL_ICON = "Pics/icon_player";
    // One picture for each of three opponents; the layout itself uses the first wherever the
    // opponent appears.
    pm.AI_ICON = {"Pics/icon_comp0", "Pics/icon_comp1", "Pics/icon_comp2"};

    BuildContractInfo(*page, pm);
    BuildBoardInfo(*page, pm);
    BuildHands(*page, pm);
    BuildTable(*page, pm);

    // The turn lights are direct children of the page, not of the hands, and are switched on their
    // own.
    pm.lightOppo = Pic(*page, "lightOppo", {-560, 405}, {50, 50}, "Pics/light_turn");
    pm.lightOppo->SetActive(false);
    pm.lightMyTurn = Pic(*page, "lightMyTurn", {-730, -430}, {50, 50}, "Pics/light_turn");
    pm.lightMyTurn->SetActive(false);
    Node* inspect = ButtonPic(*page, "btnInspect", {580, 405}, {80, 80}, "Pics/icon_eye2");
    inspect->SetActive(false);
    // The page keeps the Button; the node stays hidden until it is activated.
    pm.btnInspect = inspect->Get<Platform::Button>();
    Node* back = ButtonPic(*page, "BackBtn", {-880, 505}, {140, 56}, "UI/button");
    // This LocTxt has no key and carries its three texts itself.
    Label(*back, "Text", {0, 0}, {130, 50}, 30, kInk)->AddBehaviour<LocTxt>().ShowTxt = {
        "Back", "返回", "返回"};
    pm.btnBack = back->Get<Platform::Button>();

    BuildBidHistory(*page, pm);
    BuildBidPanel(*page, pm);

    Node* notice = Pic(*page, "NoticeInfo", {0, 0}, {900, 260}, "UI/panel");
    // The page gets both the Text to write and the panel to show.
    pm.noticeInfoText =
        Label(*notice, "Text", {0, 0}, {860, 220}, 56, kLight)->Get<Platform::Text>();
    notice->SetActive(false);
    pm.NoticeInfo = notice;

    // Built after the table, the bidding and the notice, so the sheet lies over them when it
    // shows.
    BuildBoardScore(*page, pm);
    BuildHelpButtons(*page);

    // Where the banner advert goes while a board is played.
    Add(*page, "AdBanner", {0, 495}, {728, 90})->SetActive(false);

    // Effects, music and the score sound each have a source of their own, so each keeps its own
    // clip. The nodes have no size, as there is nothing to draw.
    pm.audioSound = &Add(*page, "Sound", {0, 0}, {0, 0})->Add<Platform::AudioSource>();
    pm.audioMusic = &Add(*page, "Music", {0, 0}, {0, 0})->Add<Platform::AudioSource>();
    Node* scoreSound = Add(*page, "ScoreSound", {0, 0}, {0, 0});
    pm.audioScore = &scoreSound->Add<Platform::AudioSource>();
    pm.audioScore->SetClip(PageMainClips::kScore);
    pm.backMusic = PageMainClips::kMusic;
    // The clips are told apart by their place in this list, so a new one belongs at the end.
    pm.effSounds = {PageMainClips::kShuffle, PageMainClips::kNext, PageMainClips::kPlay,
                    PageMainClips::kMove, PageMainClips::kNote};

    // Done before build goes out of scope, so the page is already hidden when the hold on the
    // controllers ends.
    page->SetActive(false);
    return page;
}
