/*
 * Runs one two-player bridge session as a phase machine: deal, auction, an exchange in which
 * tricks win cards from the stock, the play itself, and scoring. The P-numbered steps change
 * hands, turn and histories and raise bWaitNextState when a phase has finished; SetNextState then
 * lowers the flag and moves PlayState on. LeadCard, PlayTurn and LastRoundWin carry the result of
 * one trick into the next. An optional listener hears about cards, voids, tricks and scores while
 * the steps run, so the order of updates around its calls matters.
 */
#include "core/tandor_game.hpp"

#include <fmt/format.h>

#include "core/btool.hpp"

namespace Bridge::Base {

std::string TandorGame::Name(PLAY_STATE s) {
    switch (s) {
        case WAIT_START:
            return "WAIT_START";
        case ASSIGN_CARD:
            return "ASSIGN_CARD";
        case BID_CARD:
            return "BID_CARD";
        case PLAY_TABLECARD:
            return "PLAY_TABLECARD";
        case PLAY_CARD:
            return "PLAY_CARD";
        case SCORE_DETAIL:
            return "SCORE_DETAIL";
    }
    // A value outside the enum gets past the switch and is shown as its number, so a state error
    // can still be logged.
    return std::to_string(static_cast<int32_t>(s));
}

// The caller names the phase it believes is ending. On a mismatch nothing changes and its own
// argument comes back, not the actual phase; otherwise the answer is the phase just entered.
TandorGame::PLAY_STATE TandorGame::SetNextState(PLAY_STATE state) {
    if (state != PlayState) {
        std::string line = "SetStateErr:" + Name(PlayState) + "!=" + Name(state);
        DebugLog(line);
        if (listener_.p) listener_.p->StateError(line);
        return state;
    }
    bWaitNextState = false;
    switch (PlayState) {
        case WAIT_START:
            PlayState = ASSIGN_CARD;
            break;
        case ASSIGN_CARD:
            PlayState = BID_CARD;
            break;
        case BID_CARD:
            PlayState = PLAY_TABLECARD;
            // PlayState is already the new phase when the listener is told. Only the two card
            // phases are announced.
            if (listener_.p) listener_.p->PhaseEntered(*this);
            break;
        case PLAY_TABLECARD:
            PlayState = PLAY_CARD;
            if (listener_.p) listener_.p->PhaseEntered(*this);
            break;
        case PLAY_CARD:
            PlayState = SCORE_DETAIL;
            break;
        case SCORE_DETAIL:
            PlayState = WAIT_START;
            break;
    }
    if (DebugOn()) DebugLog("--- PlayState set to: " + Name(PlayState));
    return PlayState;
}

// The dealer makes the first call, so the turn has to move together with the deal.
void TandorGame::SwitchDealer() {
    Dealer = OtherSeat(Dealer);
    PlayTurn = Dealer;
}

void TandorGame::SwitchPlayTurn() {
    PlayTurn = OtherSeat(PlayTurn);
}

// Hands, contract and dealer stay as they are; only the phase and the round's results are reset.
void TandorGame::PX_ClearState() {
    PlayState = WAIT_START;
    ResultHistory.clear();
}

void TandorGame::P0_SetStart() {
    VulStat = V_NONE;
    PlayState = WAIT_START;
    PlayTurn = ME;
    Dealer = ME;
    Declarer = NONE;
    ResultHistory.clear();
    InitHand();
    bWaitNextState = true;
}

// ResultHistory is kept, unlike in P0_SetStart, so that the boards of a round add up to the count
// P5_ScoreBoard waits for.
void TandorGame::P0X_NextHand() {
    SwitchDealer();
    InitHand();
}

// Resets the auction and the trick counts only. The cards are replaced later, by P1_AssignCard.
void TandorGame::InitHand() {
    Contract = B_NONE;
    ExtraX = B_NONE;
    nDeclarerWinTrick = 0;
    nDefenderWinTrick = 0;
    BidHistory.clear();
}

TandorGame::PLAY_STATE TandorGame::P1_AssignCard(int ptslimit, DealRandom& rng,
                                                 std::optional<int32_t> seed) {
    const StepScope scope(listener_.p);
    if (seed) {
        // Seeded whatever the value: the largest one is also the deal's
        // "no seed" mark, yet a player who typed it wants that board.
        CardDeck = BTool::InitHandSeeded(rng, true, ptslimit, *seed);
    } else {
        BoardListener* l = listener_.p;
        CardDeck =
            BTool::InitHand(rng, true, ptslimit, BTool::kNoSeed, [l](const std::string& line) {
                if (l) l->Log(line);
            });
    }
    if (DebugOn()) DebugLog("P1_AssignCard with seed: " + std::to_string(rng.Seed()));

    MyHand.clear();
    OppoHand.clear();
    PlayedCard.clear();
    // The first 26 cards are dealt alternately: ME gets deck positions 0, 2, up to 24 and OPPO
    // gets 1, 3, up to 25.
    for (size_t i = 0; i < 13; ++i) {
        MyHand.push_back(CardDeck[2 * i]);
        OppoHand.push_back(CardDeck[2 * i + 1]);
    }
    PlayHistory.clear();
    CardBy.clear();
    // The remaining cards form the stock, whose top is its back: the last card of the deck is the
    // first one shown.
    TableCards.assign(CardDeck.begin() + 26, CardDeck.end());

    if (DebugOn()) {
        std::string tbl = "Tbl: ";
        for (const Card& c : TableCards) tbl += " " + Bridge::Base::Name(c.ID());
        DebugLog(tbl);
    }

    // The phase is set directly, whatever it was before. The flag then blocks P2_Bid until
    // SetNextState has moved on to the auction.
    PlayState = ASSIGN_CARD;
    bWaitNextState = true;
    StepDone();
    return PlayState;
}

void TandorGame::DebugLog(const std::string& str) const {
    if (listener_.p) listener_.p->DebugLine(str);
}

// ---------------------------------------------------------------- exchange

bool TandorGame::IsTrump(const Card& card) const {
    SUIT trump = BTool::BidSuit(Contract);
    return trump != S_NT && card.Suit() == trump;
}

// The first argument must be the card that was led. In different suits it wins unless the second
// card is a trump: with spades as trumps, a led heart ace loses to the spade two but beats any
// club. Within one suit the higher number wins.
bool TandorGame::WinCard(const Card& card0, const Card& card1) const {
    if (card0.Suit() != card1.Suit()) return !IsTrump(card1);
    return card0.No() > card1.No();
}

// Both modes first remove the card from the hand, so taking a card that is already there moves it
// to the end instead of duplicating it. A removed card is also recorded in PlayedCard. The answer
// merely repeats `add`.
bool TandorGame::AddDelCard(SEAT seat, const Card& cardIn, bool add) {
    const Card card = cardIn;  // the caller may pass an element of the hand itself
    CardList& hand = seat == ME ? MyHand : OppoHand;
    for (auto it = hand.begin(); it != hand.end(); ++it) {
        if (*it == card) {
            hand.erase(it);
            break;
        }
    }
    if (!add) {
        PlayedCard.push_back(card);
        return false;
    }
    hand.push_back(card);
    return true;
}

// An exchange trick adds four entries to PlayHistory: the two cards played,
// then the card taken by each player. Two or three entries into the group,
// the trick is complete and a stock card is still owed; the seat owed one is
// the seat still holding 12 cards.
static bool TrickAwaitsCollection(const CardList& history) {
    // For example, 6 entries leave 2, both cards still owed; 7 leave 3, one owed; 8 leave 0, the
    // trick is settled.
    size_t pos = history.size() % 4;
    return pos == 2 || pos == 3;
}

bool TandorGame::IsCollectionDue() const {
    // The phase test is needed because the play adds only two entries a trick: the exchange ends
    // at 52 entries, and 54, after the first trick of the play, would leave 2 as well.
    return PlayState == PLAY_TABLECARD && TrickAwaitsCollection(PlayHistory);
}

bool TandorGame::IsCollectionDue(SEAT seat) const {
    const CardList& hand = seat == ME ? MyHand : OppoHand;
    // Playing takes a hand from 13 to 12 and collecting brings it back to 13, so the answer turns
    // false for a seat as soon as it has its card.
    return TrickAwaitsCollection(PlayHistory) && hand.size() == 12;
}

Card TandorGame::P3_1_GetOpenTableCard() {
    // While a trick's stock cards wait to be handed out, the pair stays the
    // one that trick was played for; the stock already shows the next pair.
    if (IsCollectionDue()) return cardShow;
    // With the stock empty, cardShow and cardHide keep their old values; only the answer is an
    // empty card.
    if (TableCards.empty()) return Card();
    cardShow = TableCards.back();
    cardHide = TableCards.size() >= 2 ? TableCards[TableCards.size() - 2] : Card();
    return cardShow;
}

bool TandorGame::P3_2_PlayCard(const Card& cardIn, SEAT fromseat) {
    const StepScope scope(listener_.p);
    const Card card = cardIn;  // the caller may pass an element of the hand itself
    CardList& hand = fromseat == ME ? MyHand : OppoHand;
    // A hand of 12 still has a stock card to collect, so this also keeps a seat from playing twice
    // in one trick. Refusals come before the first change and leave the session untouched.
    if (hand.size() != 13) {
        if (DebugOn()) DebugLog("P3_2_PlayCard: wrong card count " + std::to_string(hand.size()));
        return false;
    }
    bool lead = fromseat == LeadCard;
    if (!lead && TableCards.size() < 2) {
        // No pair left for the trick to win: the exchange is over.
        if (DebugOn()) DebugLog("P3_2_PlayCard: no stock cards left");
        return false;
    }
    (fromseat == ME ? PlayedCard_My : PlayedCard_Oppo) = card;
    AddDelCard(fromseat, card, false);
    PlayHistory.push_back(card);
    CardBy.push_back(fromseat == ME ? CardByCode::ME : CardByCode::OPPO);

    if (lead) {
        if (listener_.p) {
            listener_.p->SuitLed(*this, fromseat, card.Suit());
            listener_.p->CardPlayed(*this, fromseat, card);
        }
        // The led card is kept for the follower's call, which compares its own card with it.
        cardPlay0 = card;
        turn_finish = false;
        PlayTurn = OtherSeat(fromseat);
        // The follower's list holds the cards of the led suit. It is empty when that hand has
        // none.
        SetPlayable(card, OtherSeat(fromseat) == ME ? MyHand : OppoHand);
    } else {
        // The trick is played for the top pair of the stock as it stands now.
        cardShow = TableCards.back();
        // The stock has at least two cards here, since a follower facing fewer was turned away
        // above.
        cardHide = TableCards[TableCards.size() - 2];

        bool leaderWins = WinCard(cardPlay0, card);
        SEAT winner = leaderWins ? LeadCard : fromseat;
        const Card& winCard = leaderWins ? cardPlay0 : card;
        const Card& loseCard = leaderWins ? card : cardPlay0;
        // The winner leads the next trick. LastRoundWin is what P3_3_GetCard later uses to decide
        // who gets the open card.
        LeadCard = winner;
        LastRoundWin = winner;
        PlayTurn = winner;
        // The listener is called before the pair leaves TableCards, but after the lead and the
        // turn have passed to the winner.
        if (listener_.p) {
            if (card.Suit() != cardPlay0.Suit())
                listener_.p->VoidShown(*this, fromseat, cardPlay0.Suit());
            listener_.p->CardPlayed(*this, fromseat, card);
            listener_.p->StockTrickWon(*this, winner, cardShow);
        }
        turn_finish = true;
        PlayableList.clear();

        if (DebugOn()) {
            DebugLog(fmt::format("{0}'s {1} win {2}", Bridge::Base::Name(winner),
                                 Bridge::Base::Name(winCard.ID()),
                                 Bridge::Base::Name(loseCard.ID())));
            std::string names;
            for (size_t i = 0; i < TableCards.size(); ++i) {
                // The comma sets off the last two cards, the pair this trick was played for.
                names += (i + 2 == TableCards.size()) ? "," : " ";
                names += Bridge::Base::Name(TableCards[i].ID());
            }
            DebugLog(fmt::format("Tbl({0}): {1}", TableCards.size(), names));
        }
        // The pair leaves the stock now but lives on in cardShow and cardHide until both players
        // have collected. This is why P3_1_GetOpenTableCard must not refresh them in between.
        TableCards.resize(TableCards.size() - 2);
    }
    StepDone();
    return true;
}

Card TandorGame::P3_3_GetCard(SEAT seat) {
    const StepScope scope(listener_.p);
    // The trick's winner takes the open card and the loser the hidden one.
    Card card = seat == LastRoundWin ? cardShow : cardHide;
    if (!IsCollectionDue(seat)) {
        // Already handed out (a resumed board repeats the collection) or no
        // trick to collect: giving the card again would duplicate it.
        if (DebugOn()) DebugLog("P3_3_GetCard: nothing due for " + Bridge::Base::Name(seat));
        return card;
    }
    // This entry moves the count that IsCollectionDue reads, so it must follow the check above. In
    // the last exchange trick the count goes from 50 to 51 and then 52, and only 52 ends the phase
    // below.
    PlayHistory.push_back(card);
    CardBy.push_back(TakenCode(seat != ME, seat == LastRoundWin));
    AddDelCard(seat, card, true);
    // The phase is over once the last pair is handed out to both players; a
    // board saved between the two hand-outs must not move on to the play.
    if (TableCards.empty() && !TrickAwaitsCollection(PlayHistory)) {
        // Declarer's opponent leads to the first trick of the play, whoever won the last exchange
        // trick.
        PlayTurn = OtherSeat(Declarer);
        LeadCard = OtherSeat(Declarer);
        bWaitNextState = true;
        PlayableList.clear();
    }
    PlayedCard_My = Card();
    PlayedCard_Oppo = Card();
    StepDone();
    return card;
}

// Rebuilds the list for the seat on turn from the card the other seat has on the table. The leader
// may play anything, which is shown by an empty list.
void TandorGame::P3_4_0_GetPlayableList() {
    if (PlayTurn == LeadCard) {
        PlayableList.clear();
        return;
    }
    const Card& led = LeadCard == ME ? PlayedCard_My : PlayedCard_Oppo;
    SetPlayable(led, PlayTurn == ME ? MyHand : OppoHand);
}

void TandorGame::SetPlayable(const Card& led, const CardList& hand) {
    // As GetPlayableList, in the list's own storage: this runs at every card.
    PlayableList.clear();
    if (led.IsNone()) return;
    for (const Card& c : hand) {
        if (c.Suit() == led.Suit()) PlayableList.push_back(c);
    }
}

// Builds a separate list in hand order and leaves PlayableList alone. The result is empty both
// when nothing was led and when the hand is void in the suit.
CardList TandorGame::GetPlayableList(const Card& playcard, const CardList& hand) {
    CardList out;
    if (playcard.IsNone()) return out;
    for (const Card& c : hand) {
        if (c.Suit() == playcard.Suit()) out.push_back(c);
    }
    return out;
}

// --------------------------------------------------------- auction and play

SEAT TandorGame::CallerOf(size_t index) const {
    // The seat on turn makes the next call; calls alternate backwards from it.
    size_t next = BidHistory.size();
    // After three calls, the call at index 2 is one step back and belongs to the other seat, while
    // index 1 is two steps back and belongs to the seat on turn. PlayTurn and BidHistory must
    // therefore be read before a new call changes either.
    return (next - index) % 2 == 0 ? PlayTurn : OtherSeat(PlayTurn);
}

// Answers 1 when the call ends the auction, 0 when the auction goes on or the call came out of
// turn or while waiting, and -1 when the call is not allowed. The outcome is gathered in locals
// first, so a refused call changes nothing.
int TandorGame::P2_Bid(BID_NO bid, SEAT seat) {
    const StepScope scope(listener_.p);
    if (seat != PlayTurn || bWaitNextState) return 0;
    if (!IsValidBid(bid) || bid == B_NONE) return -1;

    bool ended = false;
    SEAT declarer = NONE;
    BID_NO contract = Contract;
    BID_NO extra = ExtraX;

    // The last real bid of the auction and its index, if any.
    int lastBidIdx = -1;
    for (int i = static_cast<int>(BidHistory.size()) - 1; i >= 0; --i) {
        if (BidHistory[static_cast<size_t>(i)] >= B_1C) {
            lastBidIdx = i;
            break;
        }
    }

    // B_NONE marks the first call of the board. That call is stored in Contract and stays there
    // until the auction ends and the final contract replaces it. An opening pass lands here too,
    // so it does not end the auction.
    if (Contract == B_NONE) {
        if (bid == B_DOUBLE || bid == B_REDOUBLE) return -1;
        contract = bid;
    } else {
        if (bid == B_DOUBLE && (ExtraX == B_DOUBLE || ExtraX == B_REDOUBLE || Contract == B_PASS))
            return -1;
        if (bid == B_REDOUBLE && ExtraX != B_DOUBLE) return -1;
        // After a double only a pass or a redouble is accepted, and after a redouble only a pass,
        // so a doubled bid cannot be outbid.
        if (ExtraX == B_DOUBLE && bid != B_PASS && bid != B_REDOUBLE) return -1;
        if (ExtraX == B_REDOUBLE && bid != B_PASS) return -1;
        if (bid == B_DOUBLE || bid == B_REDOUBLE) {
            extra = bid;
        } else if (bid == B_PASS) {
            // With two players a single pass after the first call is enough: 1C then pass makes 1C
            // the contract, and two opening passes leave the board without one.
            ended = true;
            if (lastBidIdx < 0) {
                contract = B_PASS;
            } else {
                // The contract is the last bid, doubled or not, and its
                // declarer the player who made it.
                contract = BidHistory[static_cast<size_t>(lastBidIdx)];
                declarer = CallerOf(static_cast<size_t>(lastBidIdx));
            }
        } else {
            // A new bid must rank above the last one; an equal bid is refused.
            if (lastBidIdx >= 0 && bid <= BidHistory[static_cast<size_t>(lastBidIdx)]) return -1;
            extra = B_NONE;
        }
    }
    // Nothing ranks above 7NT, so it closes the auction at once, and its caller, still on turn
    // here, is the declarer.
    if (!ended && bid == B_7NT) {
        ended = true;
        contract = B_7NT;
        declarer = PlayTurn;
    }

    Contract = contract;
    ExtraX = extra;
    BidHistory.push_back(bid);
    if (!ended) {
        PlayTurn = OtherSeat(PlayTurn);
    } else {
        PlayedCard_My = Card();
        PlayedCard_Oppo = Card();
        PlayableList.clear();
        // A board passed out skips exchange, play and scoring: the phase returns to the start and
        // the deal passes to the other seat right here.
        if (Contract == B_PASS) {
            PlayState = WAIT_START;
            bWaitNextState = true;
            Dealer = OtherSeat(Dealer);
            PlayTurn = Dealer;
        } else {
            turn_finish = false;
            bWaitNextState = true;
            // The declarer leads the first exchange trick. PlayState is still the auction; the
            // flag asks for SetNextState to move it.
            Declarer = declarer;
            PlayTurn = declarer;
            LeadCard = declarer;
            LastRoundWin = declarer;
        }
    }
    StepDone();
    return ended ? 1 : 0;
}

// The caller must pass a card the seat holds and may play, on its turn: nothing is refused here
// and the answer is always true.
bool TandorGame::P4_PlayCard(const Card& cardIn, SEAT fromseat) {
    const StepScope scope(listener_.p);
    const Card card = cardIn;  // the caller may pass an element of the hand itself
    PlayHistory.push_back(card);
    CardBy.push_back(fromseat == ME ? CardByCode::ME : CardByCode::OPPO);
    (fromseat == ME ? PlayedCard_My : PlayedCard_Oppo) = card;
    AddDelCard(fromseat, card, false);
    // CardPlayed goes out before VoidShown in this phase, whereas P3_2_PlayCard reports the void
    // first.
    if (listener_.p) listener_.p->CardPlayed(*this, fromseat, card);

    if (fromseat == LeadCard) {
        SetPlayable(card, OtherSeat(fromseat) == ME ? MyHand : OppoHand);
        turn_finish = false;
        PlayTurn = OtherSeat(fromseat);
    } else {
        SEAT winner;
        // Each branch puts the leader's card first, because WinCard favours its first argument
        // when the suits differ.
        if (LeadCard == ME)
            winner = WinCard(PlayedCard_My, PlayedCard_Oppo) ? ME : OPPO;
        else
            winner = WinCard(PlayedCard_Oppo, PlayedCard_My) ? OPPO : ME;
        LastRoundWin = winner;
        const Card& led = fromseat == ME ? PlayedCard_Oppo : PlayedCard_My;
        if (listener_.p && card.Suit() != led.Suit())
            listener_.p->VoidShown(*this, fromseat, led.Suit());
        // Only these tricks count towards the contract; exchange tricks win stock cards and leave
        // both counters alone.
        if (winner == Declarer)
            ++nDeclarerWinTrick;
        else
            ++nDefenderWinTrick;
        LeadCard = winner;
        turn_finish = true;
        PlayableList.clear();
        PlayTurn = LeadCard;
        // Testing one hand is enough: this is the second card of the trick, so both hands have the
        // same size and the play is over.
        if (MyHand.empty()) bWaitNextState = true;
    }
    StepDone();
    return true;
}

// Call it once for each board played, since every call appends a result to the round.
TandorGame::ScoreStep TandorGame::P5_ScoreBoard() {
    const StepScope scope(listener_.p);
    ScoreStep step{BoardResult(Contract, ExtraX, Declarer, VulStat, VulStat, nDeclarerWinTrick)};
    ResultHistory.push_back(step.board);
    if (listener_.p) listener_.p->BoardScored(*this, step.board);

    if (static_cast<int>(ResultHistory.size()) == kRoundBoards) {
        // The round is summed from ME's side, so the opponent's scores change sign: 420 for ME as
        // declarer and -50 for OPPO as declarer give 420 + 50 = 470.
        for (const BoardResult& b : ResultHistory)
            step.roundScore += b.Declarer == ME ? b.Score : -b.Score;
        step.roundDone = true;
        if (listener_.p) listener_.p->RoundComplete(*this, step.roundScore);
    }
    bWaitNextState = true;
    StepDone();
    return step;
}

// Returns to the start from whatever phase the session is in, without the check SetNextState
// makes.
void TandorGame::P6_WaitStart() {
    const StepScope scope(listener_.p);
    PlayState = WAIT_START;
    bWaitNextState = true;
    StepDone();
}

int TandorGame::GetBidStatus() const {
    if (Declarer != ME) return -1;
    int level = BTool::BidLine(Contract);
    // Scores the contract as if made exactly, level plus six tricks, so a bid at level 4 is judged
    // with 10. Nothing is added to ResultHistory.
    BoardResult r(Contract, ExtraX, Declarer, VulStat, VulStat, level + 6);
    // Slam is tested before game because a slam contract is worth a game as well and would
    // otherwise answer 1.
    if (r.isSlam) return 2;
    if (r.isGame) return 1;
    return 0;
}

}  // namespace Bridge::Base
