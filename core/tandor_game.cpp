#include "core/tandor_game.hpp"

#include <fmt/format.h>

#include "ai/tandor_ai.hpp"
#include "core/btool.hpp"
#include "core/selection.hpp"
#include "core/tandor.hpp"
#include "platform/context.hpp"
#include "records/board_archive.hpp"
#include "records/history_data.hpp"
#include "shell/config.hpp"

namespace Bridge::Base {

TandorGame::TandorGame(const std::string& tag) : gameIO(*this, tag) {}

bool TandorGame::LoadState() {
    return gameIO.LoadState();
}
void TandorGame::DeleteState() {
    gameIO.DeleteState();
}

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
    return std::to_string(static_cast<int32_t>(s));
}

TandorGame::PLAY_STATE TandorGame::SetNextState(PLAY_STATE state) {
    if (state != PlayState) {
        std::string line = "SetStateErr:" + Name(PlayState) + "!=" + Name(state);
        DebugLog(line);
        Tandor::AddDbgStr(line);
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
            TandorAI::AI_InitPlayTableCard();
            break;
        case PLAY_TABLECARD:
            PlayState = PLAY_CARD;
            TandorAI::AI_InitPlayCard();
            break;
        case PLAY_CARD:
            PlayState = SCORE_DETAIL;
            break;
        case SCORE_DETAIL:
            PlayState = WAIT_START;
            break;
    }
    DebugLog("--- PlayState set to: " + Name(PlayState));
    return PlayState;
}

void TandorGame::SwitchDealer() {
    Dealer = OtherSeat(Dealer);
    PlayTurn = Dealer;
}

void TandorGame::SwitchPlayTurn() {
    PlayTurn = OtherSeat(PlayTurn);
}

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

void TandorGame::P0X_NextHand() {
    SwitchDealer();
    InitHand();
}

void TandorGame::InitHand() {
    Contract = B_NONE;
    ExtraX = B_NONE;
    nDeclarerWinTrick = 0;
    nDefenderWinTrick = 0;
    BidHistory.clear();
}

TandorGame::PLAY_STATE TandorGame::P1_AssignCard(int ptslimit) {
    // The deal, its seed and the saved board land together.
    Platform::WriteGroup group;
    if (Config::GetDealType() != 0) {
        int seed = Config::GetManualSeed();
        // Seeded whatever the value: the largest one is also the deal's
        // "no seed" mark, yet a player who typed it wants that board.
        CardDeck = BTool::InitHandSeeded(true, ptslimit, seed);
        // The stored seed is any 32-bit value the player typed; counting up
        // from the largest one wraps round instead of overflowing.
        Config::SetManualSeed(static_cast<int>(static_cast<uint32_t>(seed) + 1u));
    } else {
        CardDeck = BTool::InitHand(true, ptslimit, BTool::kNoSeed);
    }
    DebugLog("P1_AssignCard with seed: " + std::to_string(BTool::lastseed()));

    MyHand.clear();
    OppoHand.clear();
    PlayedCard.clear();
    for (size_t i = 0; i < 13; ++i) {
        MyHand.push_back(CardDeck[2 * i]);
        OppoHand.push_back(CardDeck[2 * i + 1]);
    }
    PlayHistory.clear();
    CardBy.clear();
    TableCards.assign(CardDeck.begin() + 26, CardDeck.end());

    std::string tbl = "Tbl: ";
    for (const Card& c : TableCards) tbl += " " + Bridge::Base::Name(c.ID());
    DebugLog(tbl);

    PlayState = ASSIGN_CARD;
    bWaitNextState = true;
    gameIO.SaveState();
    return PlayState;
}

void TandorGame::DebugLog(const std::string& str) const {
    if (DebugSwitch()) Platform::Log(str);
}

// ---------------------------------------------------------------- exchange

bool TandorGame::IsTrump(const Card& card) const {
    SUIT trump = BTool::BidSuit(Contract);
    return trump != S_NT && card.Suit() == trump;
}

bool TandorGame::WinCard(const Card& card0, const Card& card1) const {
    if (card0.Suit() != card1.Suit()) return !IsTrump(card1);
    return card0.No() > card1.No();
}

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
    size_t pos = history.size() % 4;
    return pos == 2 || pos == 3;
}

bool TandorGame::IsCollectionDue() const {
    return PlayState == PLAY_TABLECARD && TrickAwaitsCollection(PlayHistory);
}

bool TandorGame::IsCollectionDue(SEAT seat) const {
    const CardList& hand = seat == ME ? MyHand : OppoHand;
    return TrickAwaitsCollection(PlayHistory) && hand.size() == 12;
}

Card TandorGame::P3_1_GetOpenTableCard() {
    // While a trick's stock cards wait to be handed out, the pair stays the
    // one that trick was played for; the stock already shows the next pair.
    if (IsCollectionDue()) return cardShow;
    if (TableCards.empty()) return Card();
    cardShow = TableCards.back();
    cardHide = TableCards.size() >= 2 ? TableCards[TableCards.size() - 2] : Card();
    return cardShow;
}

bool TandorGame::P3_2_PlayCard(const Card& cardIn, SEAT fromseat) {
    Platform::WriteGroup group;
    const Card card = cardIn;  // the caller may pass an element of the hand itself
    CardList& hand = fromseat == ME ? MyHand : OppoHand;
    if (hand.size() != 13) {
        DebugLog("P3_2_PlayCard: wrong card count " + std::to_string(hand.size()));
        return false;
    }
    bool lead = fromseat == LeadCard;
    if (!lead && TableCards.size() < 2) {
        // No pair left for the trick to win: the exchange is over.
        DebugLog("P3_2_PlayCard: no stock cards left");
        return false;
    }
    (fromseat == ME ? PlayedCard_My : PlayedCard_Oppo) = card;
    AddDelCard(fromseat, card, false);
    PlayHistory.push_back(card);
    CardBy.push_back(fromseat == ME ? 0 : 1);

    if (lead) {
        if (fromseat == ME) TandorAI::RecVoid(card.Suit(), 0);
        TandorAI::RecCard(card, 0);
        cardPlay0 = card;
        turn_finish = false;
        PlayTurn = OtherSeat(fromseat);
        PlayableList = GetPlayableList(card, OtherSeat(fromseat) == ME ? MyHand : OppoHand);
    } else {
        // The trick is played for the top pair of the stock as it stands now.
        cardShow = TableCards.back();
        cardHide = TableCards[TableCards.size() - 2];

        bool leaderWins = WinCard(cardPlay0, card);
        SEAT winner = leaderWins ? LeadCard : fromseat;
        const Card& winCard = leaderWins ? cardPlay0 : card;
        const Card& loseCard = leaderWins ? card : cardPlay0;
        LeadCard = winner;
        LastRoundWin = winner;
        PlayTurn = winner;
        if (fromseat == ME && card.Suit() != cardPlay0.Suit())
            TandorAI::RecVoid(cardPlay0.Suit(), 1);
        TandorAI::RecCard(card, 0);
        if (winner == ME)
            TandorAI::RecCard(cardShow, 1);
        else
            TandorAI::RecVoidNext();
        turn_finish = true;
        PlayableList.clear();

        DebugLog(fmt::format("{0}'s {1} win {2}", Bridge::Base::Name(winner),
                             Bridge::Base::Name(winCard.ID()), Bridge::Base::Name(loseCard.ID())));
        std::string names;
        for (size_t i = 0; i < TableCards.size(); ++i) {
            names += (i + 2 == TableCards.size()) ? "," : " ";
            names += Bridge::Base::Name(TableCards[i].ID());
        }
        DebugLog(fmt::format("Tbl({0}): {1}", TableCards.size(), names));
        TableCards.resize(TableCards.size() - 2);
    }
    gameIO.SaveState();
    return true;
}

Card TandorGame::P3_3_GetCard(SEAT seat) {
    Platform::WriteGroup group;
    Card card = seat == LastRoundWin ? cardShow : cardHide;
    if (!IsCollectionDue(seat)) {
        // Already handed out (a resumed board repeats the collection) or no
        // trick to collect: giving the card again would duplicate it.
        DebugLog("P3_3_GetCard: nothing due for " + Bridge::Base::Name(seat));
        return card;
    }
    PlayHistory.push_back(card);
    CardBy.push_back((seat != ME ? 1 : 0) + (seat == LastRoundWin ? 2 : 0));
    AddDelCard(seat, card, true);
    // The phase is over once the last pair is handed out to both players; a
    // board saved between the two hand-outs must not move on to the play.
    if (TableCards.empty() && !TrickAwaitsCollection(PlayHistory)) {
        PlayTurn = OtherSeat(Declarer);
        LeadCard = OtherSeat(Declarer);
        bWaitNextState = true;
        PlayableList.clear();
    }
    PlayedCard_My = Card();
    PlayedCard_Oppo = Card();
    gameIO.SaveState();
    return card;
}

void TandorGame::P3_4_0_GetPlayableList() {
    if (PlayTurn == LeadCard) {
        PlayableList.clear();
        return;
    }
    const Card& led = LeadCard == ME ? PlayedCard_My : PlayedCard_Oppo;
    PlayableList = GetPlayableList(led, PlayTurn == ME ? MyHand : OppoHand);
}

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
    return (next - index) % 2 == 0 ? PlayTurn : OtherSeat(PlayTurn);
}

int TandorGame::P2_Bid(BID_NO bid, SEAT seat) {
    Platform::WriteGroup group;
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

    if (Contract == B_NONE) {
        if (bid == B_DOUBLE || bid == B_REDOUBLE) return -1;
        contract = bid;
    } else {
        if (bid == B_DOUBLE && (ExtraX == B_DOUBLE || ExtraX == B_REDOUBLE || Contract == B_PASS))
            return -1;
        if (bid == B_REDOUBLE && ExtraX != B_DOUBLE) return -1;
        if (ExtraX == B_DOUBLE && bid != B_PASS && bid != B_REDOUBLE) return -1;
        if (ExtraX == B_REDOUBLE && bid != B_PASS) return -1;
        if (bid == B_DOUBLE || bid == B_REDOUBLE) {
            extra = bid;
        } else if (bid == B_PASS) {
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
            if (lastBidIdx >= 0 && bid <= BidHistory[static_cast<size_t>(lastBidIdx)]) return -1;
            extra = B_NONE;
        }
    }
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
        if (Contract == B_PASS) {
            PlayState = WAIT_START;
            bWaitNextState = true;
            Dealer = OtherSeat(Dealer);
            PlayTurn = Dealer;
        } else {
            turn_finish = false;
            bWaitNextState = true;
            Declarer = declarer;
            PlayTurn = declarer;
            LeadCard = declarer;
            LastRoundWin = declarer;
        }
    }
    gameIO.SaveState();
    return ended ? 1 : 0;
}

bool TandorGame::P4_PlayCard(const Card& cardIn, SEAT fromseat) {
    Platform::WriteGroup group;
    const Card card = cardIn;  // the caller may pass an element of the hand itself
    PlayHistory.push_back(card);
    CardBy.push_back(fromseat == ME ? 0 : 1);
    (fromseat == ME ? PlayedCard_My : PlayedCard_Oppo) = card;
    AddDelCard(fromseat, card, false);
    TandorAI::RecCard(card, 0);

    if (fromseat == LeadCard) {
        PlayableList = GetPlayableList(card, OtherSeat(fromseat) == ME ? MyHand : OppoHand);
        turn_finish = false;
        PlayTurn = OtherSeat(fromseat);
    } else {
        SEAT winner;
        if (LeadCard == ME)
            winner = WinCard(PlayedCard_My, PlayedCard_Oppo) ? ME : OPPO;
        else
            winner = WinCard(PlayedCard_Oppo, PlayedCard_My) ? OPPO : ME;
        LastRoundWin = winner;
        if (fromseat == ME && card.Suit() != PlayedCard_Oppo.Suit())
            TandorAI::RecVoid(PlayedCard_Oppo.Suit(), 1);
        if (winner == Declarer)
            ++nDeclarerWinTrick;
        else
            ++nDefenderWinTrick;
        LeadCard = winner;
        turn_finish = true;
        PlayableList.clear();
        PlayTurn = LeadCard;
        if (MyHand.empty()) bWaitNextState = true;
    }
    gameIO.SaveState();
    return true;
}

bool TandorGame::P5_CountScore() {
    // The board's statistics, the round's and the saved game land as one:
    // a kill in between must not leave the board to be scored again.
    Platform::WriteGroup group;
    BoardResult r(Contract, ExtraX, Declarer, VulStat, VulStat, nDeclarerWinTrick);
    ResultHistory.push_back(r);
    HistoryData::ReportBoard(r.Score, Declarer == ME, r.isGame, r.isSlam);
    BoardArchive::Keep(*this);

    bool roundDone = false;
    if (static_cast<int>(ResultHistory.size()) == Config::GetSessionBoard()) {
        int sum = 0;
        for (const BoardResult& b : ResultHistory) sum += b.Declarer == ME ? b.Score : -b.Score;
        HistoryData::ReportRound(sum);
        roundDone = true;
    }
    bWaitNextState = true;
    gameIO.SaveState();
    return roundDone;
}

void TandorGame::P6_WaitStart() {
    Platform::WriteGroup group;
    PlayState = WAIT_START;
    bWaitNextState = true;
    gameIO.SaveState();
}

int TandorGame::GetBidStatus() const {
    if (Declarer != ME) return -1;
    int level = BTool::BidLine(Contract);
    BoardResult r(Contract, ExtraX, Declarer, VulStat, VulStat, level + 6);
    if (r.isSlam) return 2;
    if (r.isGame) return 1;
    return 0;
}

}  // namespace Bridge::Base
