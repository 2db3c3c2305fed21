// The player's input: card taps, the keyboard, the back key and the recall view.
#include <algorithm>
#include <cstdlib>
#include <string>

#include "pages/main/page_main.hpp"
#include "pages/msgbox/msgbox.hpp"
#include "platform/context.hpp"
#include "platform/engine.hpp"
#include "shell/utool.hpp"

using namespace Bridge::Base;
using Platform::Key;

// Brings taps and keys together on a few shared fields. CheckSetCardSelectable turns the session's
// playable list into card_playable, and the tap, the arrow keys and the hint obey that array. The
// arrows move keyCard, LiftCards shows it, and Enter passes it to onClickCard, so a key goes
// through the same checks as a tap. A play that passes them stores the take-back state, goes to
// the session and then starts the card's flight. The back key and the recall view stand apart and
// play no card.
void PageMain::onClickCard(int idx) {
    TandorGame& g = Session();
    PLAY_STATE p = g.GetCurrentState();
    if (bTimerWorking) {
        // A tap during an animation speeds it up; near the end of a card's
        // flight in the play it is also remembered.
        fasttimer = true;
        if (p == TandorGame::PLAY_CARD &&
            (TimerWorking == T_PLAYCARD_2 || TimerWorking == T_PLAYCARD_2_X)) {
            prevClickCard = idx;
        }
        return;
    }
    fasttimer = false;
    if (bWaitClearCard || g.GetTurn() != ME) return;
    // Nothing is played before the table shows what the trick is for: not
    // while the session waits for a phase to change or a notice is up, nor in
    // the exchange before the stock's face-up card is turned.
    if (g.WaitToNextState() || (NoticeInfo && NoticeInfo->activeSelf())) return;
    if (p == TandorGame::PLAY_TABLECARD && !(openCard && openCard->activeInHierarchy())) return;
    // A position outside the hand (a stale tap) plays nothing.
    if (idx < 0 || idx >= 13 || idx >= static_cast<int>(g.MyHand.size())) return;
    if (!card_playable[static_cast<size_t>(idx)]) return;
    prevClickCard = -1;

    Card card = g.MyHand[static_cast<size_t>(idx)];
    if (Node* n = PageNode("MyHand/card" + std::to_string(idx))) {
        tempPlayx = n->localPosition().x;
        tempPlayy = n->localPosition().y;
    }
    if (p == TandorGame::PLAY_CARD) {
        RetireTip("P");
        NoteMyAction();
        AfterMyAction(g.P4_PlayCard(card, ME));
        SetTurnLight(true);
        PlaySound(SOUND_TYPE::PLAY, true);
        if (dropCard_My0) dropCard_My0->Add<Platform::Image>().SetSprite(CardImg(card));
        PlayCardPlay(ME, card);
    } else if (p == TandorGame::PLAY_TABLECARD) {
        RetireTip("E");
        NoteMyAction();
        AfterMyAction(g.P3_2_PlayCard(card, ME));
        SetTurnLight(true);
        PlaySound(SOUND_TYPE::PLAY, true);
        if (dropCard_My) dropCard_My->Add<Platform::Image>().SetSprite(CardImg(card));
        PlayCardPlay(ME, card);
    }
    keyCard = -1;
    // With every card marked unplayable, a second tap stops at the check above until
    // CheckSetCardSelectable runs again.
    DisableCardSelectable();
    ShowHandCard(-1);
}

namespace {
bool TrickPhase(TandorGame::PLAY_STATE p) {
    return p == TandorGame::PLAY_TABLECARD || p == TandorGame::PLAY_CARD;
}
}  // namespace

// Steps to the next playable card and wraps round. With 13 cards and no cursor, Right starts at -1
// and tries 0 first, Left starts at 13 and tries 12. The loop makes at most one round, so a hand
// with nothing playable leaves the cursor alone, and an empty hand never reaches the modulo by
// zero.
void PageMain::MoveKeyCard(int step) {
    const TandorGame& g = Session();
    if (!TrickPhase(g.GetCurrentState()) || g.GetTurn() != ME || bWaitClearCard) return;
    const int n = std::min(13, static_cast<int>(g.MyHand.size()));
    int i = keyCard >= 0 && keyCard < n ? keyCard : (step > 0 ? -1 : n);
    for (int k = 0; k < n; ++k) {
        i = (i + step + n) % n;
        if (card_playable[static_cast<size_t>(i)]) {
            keyCard = i;
            LiftCards();
            return;
        }
    }
}

// Sets the height of the whole hand anew, so a card that lost the cursor or the pointer sinks back
// in the same pass. When the player may not play, no card stays lifted.
void PageMain::LiftCards() {
    if (!MyHand || !MyHand->activeInHierarchy()) return;
    const TandorGame& g = Session();
    const bool mayPlay = TrickPhase(g.GetCurrentState()) && g.GetTurn() == ME && !bTimerWorking &&
                         !bWaitClearCard && !MsgBox::IsShow();
    hoverCard = -1;
    if (mayPlay) {
        const Platform::Input& in = Platform::CurrentEngine().input();
        Node* hit = Platform::CurrentScene().HitTest(in.pointerPosition());
        // Only direct children of the hand whose name starts with card count; card12 gives
        // position 12.
        if (hit && hit->parent() == MyHand && hit->name().rfind("card", 0) == 0)
            hoverCard = std::atoi(hit->name().c_str() + 4);
    }
    const int n = std::min(13, static_cast<int>(g.MyHand.size()));
    for (int i = 0; i < n; ++i) {
        Node* card = MyHand->Child("card" + std::to_string(i));
        if (!card || !card->activeSelf()) continue;
        const bool lift =
            mayPlay && card_playable[static_cast<size_t>(i)] && (i == keyCard || i == hoverCard);
        const float y = kHandY + (lift ? kCardLift : 0.f);
        Platform::Vec2 at = card->localPosition();
        if (at.y != y) card->SetLocalPosition({at.x, y});
    }
}

// An empty playable list means no restriction, not that nothing may be played. Only places within
// the hand are written; older values beyond it stay, so readers must keep to the hand's size.
void PageMain::CheckSetCardSelectable() {
    const TandorGame& g = Session();
    size_t n = std::min<size_t>(13, g.MyHand.size());
    for (size_t i = 0; i < n; ++i) {
        bool ok = g.PlayableList.empty();
        for (const Card& c : g.PlayableList) {
            if (c.ID() == g.MyHand[i].ID()) ok = true;
        }
        card_playable[i] = ok;
    }
}

void PageMain::DisableCardSelectable() {
    card_playable.fill(false);
}

// Takes at most one action a call, in order of priority. CheckHelpKeys has to come before the
// letters, since H and C have two meanings.
void PageMain::CheckKeyPress() {
    const Platform::Input& in = Platform::CurrentEngine().input();
    // Backspace counts once, when it goes down: a desktop key stays down for
    // several frames, and a held key would first cancel an open box and then,
    // a frame later, leave the table.
    if (in.GetKeyUp(Key::Escape) || in.GetKeyDown(Key::Backspace)) {
        OnBackKey();
        return;
    }
    if (in.GetKeyUp(Key::A)) {
        ToggleAuction();
        return;
    }
    if (CheckHelpKeys()) return;
    if (in.GetKeyUp(Key::Left) || in.GetKeyUp(Key::Right)) {
        MoveKeyCard(in.GetKeyUp(Key::Left) ? -1 : 1);
        return;
    }
    static constexpr Key kDigits[7] = {Key::Digit1, Key::Digit2, Key::Digit3, Key::Digit4,
                                       Key::Digit5, Key::Digit6, Key::Digit7};
    for (int k = 0; k < 7; ++k) {
        if (in.GetKeyUp(kDigits[k])) {
            OnKeyCall('1' + k);
            return;
        }
    }
    static constexpr std::pair<Key, char> kLetters[6] = {
        {Key::S, 'S'}, {Key::H, 'H'}, {Key::D, 'D'}, {Key::C, 'C'}, {Key::N, 'N'}, {Key::P, 'P'}};
    for (const auto& [key, code] : kLetters) {
        if (in.GetKeyUp(key)) {
            OnKeyCall(code);
            return;
        }
    }
    if (in.GetKeyUp(Key::Return) || in.GetKeyUp(Key::Space)) {
        // An open box takes the key first, so confirming it does not also play the lifted card.
        if (MsgBox::IsShow())
            MsgBox::SetOK();
        else if (keyCard >= 0)
            onClickCard(keyCard);
    }
}

// A digit only picks the level; a letter makes the call. suitok is the lowest suit still open,
// counted from clubs at 0: with 2, C and D are ignored while H, S and N go through.
void PageMain::OnKeyCall(int code) {
    if (Session().GetTurn() != ME || GetCurState() != TandorGame::BID_CARD) return;
    if (code >= '1' && code <= '7') {
        auto k = static_cast<size_t>(code - '1');
        if (lineok[k] && bidPanel_Line[k]) bidPanel_Line[k]->SetIsOn(true);
        return;
    }
    switch (code) {
        case 'C':
            if (suitok == 0) OnCall("bid_suit/bidc");
            break;
        case 'D':
            if (suitok <= 1) OnCall("bid_suit/bidd");
            break;
        case 'H':
            if (suitok <= 2) OnCall("bid_suit/bidh");
            break;
        case 'S':
            if (suitok <= 3) OnCall("bid_suit/bids");
            break;
        case 'N':
            OnCall("bid_suit/bidnt");
            break;
        case 'P':
            OnCall("bidpass");
            break;
        default:
            break;
    }
}

// The key does one thing at a time: it cancels an open box, is ignored during an animation, or
// else leads to the start page.
void PageMain::OnBackKey() {
    if (MsgBox::IsShow()) {
        MsgBox::SetCancel();
        return;
    }
    if (bTimerWorking) return;
    Node* start = UTool::Find("PageStart");
    if (!start) {
        // Leaving without a page to go to would leave an empty screen.
        Platform::Log("PageMain: OnBackKey without a PageStart node");
        return;
    }
    PlayMusic(false);
    NotifyHideBanner();
    HideNoticeInfo();
    start->SetActive(true);
    start->SendMessage("PageActive");
    ClearDropCards();
    SetActive(Page_Main, false);
}

void PageMain::OnRecall() {
    // The last trick's cards take the auction's place.
    if (showAuction) {
        showAuction = false;
        ShowHideAuction();
    }
    // A second call while the cards are still up ends the view early.
    if (IsTimerWorking(T_TRASHCARD_HIDEOPEN)) {
        ResetTimer(T_TRASHCARD_HIDEOPEN);
        SetSideCards();
        return;
    }
    if (isAIWorking) return;
    const TandorGame& g = Session();
    const CardList& h = g.PlayHistory;
    const std::vector<CardByCode>& c = g.CardBy;
    size_t size = h.size();
    // Both lists are read with the same index, so a shorter CardBy would be read past its end.
    if (c.size() < size) return;
    size_t base;
    bool won;
    if (g.GetCurrentState() == TandorGame::PLAY_TABLECARD || size < 54) {
        if (size < 4) return;
        // The exchange has four records a trick, two played cards and two stock cards. Ten records
        // give base 4, the second trick; 53 still give 48, as the first play trick lacks a card.
        base = 4 * (size / 4 - 1);
        won = c[base + 2] == CardByCode::ME_SHOWN || c[base + 3] == CardByCode::ME_SHOWN;
    } else {
        // After the 52 exchange records a trick takes two. Sizes 54 and 55 both give base 52, and
        // 56 gives 54, so a half-played trick is skipped.
        base = 50 + 2 * ((size - 52) / 2);
        // The last completed play trick was won by the session's last winner.
        won = g.LastRoundWin == ME;
    }
    Card first = h[base];
    Card second = h[base + 1];
    bool led = c[base] == CardByCode::ME;
    Node* side = PageNode("ContractInfo/SideCardsTemp");
    Node* card1 = side ? side->Child("LastCard1") : nullptr;
    Node* card2 = side ? side->Child("LastCard2") : nullptr;
    if (!card1 || !card2) return;
    // won == led means that the leader took the trick. LastCard1 thus gets the losing card and
    // LastCard2 the winning one; the positions below then put the player's card at y -120 and the
    // opponent's at 120, whoever won.
    card1->Add<Platform::Image>().SetSprite(CardImg(won == led ? second : first));
    card2->Add<Platform::Image>().SetSprite(CardImg(won == led ? first : second));
    card1->SetLocalPosition({0, won ? 120.f : -120.f});
    card2->SetLocalPosition({0, won ? -120.f : 120.f});
    card1->SetActive(true);
    card2->SetActive(true);
    StartTimer(T_TRASHCARD_HIDEOPEN);
}
