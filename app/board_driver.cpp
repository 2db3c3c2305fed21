/*
 * Plays whole boards on the selected session without any pages. PlayDeal takes the session from
 * WAIT_START through deal, auction, exchange and play, calling SetNextState between the phases,
 * and fills a BoardRecord on the way. Auction, Exchange and Play first check that their phase was
 * entered, then ask TandorAI for OPPO's choices and the BuiltinPlayer for ME's. A broken
 * expectation stops the board with false and a reason in error_.
 */
#include "app/board_driver.hpp"

#include "core/btool.hpp"
#include "platform/context.hpp"
#include "shell/board_sequencer.hpp"
#include "shell/config.hpp"
#include "shell/selection.hpp"
#include "shell/tandor.hpp"
#include "shell/tandor_ai.hpp"

using namespace Bridge::Base;

namespace TandorApp {

namespace {
std::vector<int> Ids(const CardList& cards) {
    std::vector<int> ids;
    ids.reserve(cards.size());
    for (const Card& c : cards) ids.push_back(c.IDint());
    return ids;
}

bool Holds(const CardList& hand, const Card& card) {
    for (const Card& c : hand) {
        if (c == card) return true;
    }
    return false;
}
}  // namespace

BoardDriver::BoardDriver(int level, BuiltinPlayer& player) : level_(level), player_(player) {}

void BoardDriver::StartSession() {
    SelectedLevel() = level_;
    TandorAI::SetAILevel(level_);
    TandorGame& g = Tandor::GetSelectedSession();
    g.PX_ClearState();
    g.P0_SetStart();
    round_ = 1;
}

RunPosition BoardDriver::Position() const {
    return RunPosition{Tandor::GetSelectedSession(),
                       player_,
                       TandorAI::playDataRec(),
                       Tandor::GetRecord(),
                       Platform::Context::Current().random(),
                       Config::GetManualSeed(),
                       round_};
}

// Puts back the same seven values that Position gathers; a value added to one has to be added to
// the other. level_ is not among them, so later boards still carry this driver's own level.
void BoardDriver::Resume(const RunPosition& at) {
    // The session keeps its own listener: only the board's values are taken.
    Tandor::GetSelectedSession() = at.session;
    // player_ is a reference, so this overwrites the caller's own player object.
    player_ = at.player;
    TandorAI::playDataRec() = at.opponentMemory;
    Tandor::GetRecord() = at.record;
    Platform::Context::Current().random() = at.dealRandom;
    Config::SetManualSeed(at.manualSeed);
    round_ = at.round;
}

// Called before each choice here, and by AutoTapper before it asks the built-in player, so that
// player meets its hand in the same order either way.
void BoardDriver::SortHands(TandorGame& g) {
    const bool shcd = Config::GetSortOrder() == 0;
    BTool::SortHandCard(g.MyHand, true, shcd);
    BTool::SortHandCard(g.OppoHand, false, shcd);
}

bool BoardDriver::Fail(const std::string& why) {
    error_ = why;
    return false;
}

bool BoardDriver::PlayDeal(BoardRecord& out) {
    TandorGame& g = Tandor::GetSelectedSession();
    if (g.GetCurrentState() != TandorGame::WAIT_START) {
        return Fail("the session is in " + TandorGame::Name(g.GetCurrentState()) +
                    ", not WAIT_START");
    }

    // The board notice: a full round starts a new one; otherwise the
    // vulnerability carries over from the last result.
    const NextBoardInfo next = PrepareNextBoard(g);
    if (next.newRound) ++round_;
    DealNextBoard(g);

    out = BoardRecord{};
    out.round = round_;
    out.board = next.board;
    out.level = level_;
    out.dealer = g.Dealer;
    out.vul = g.VulStat;
    out.deck = Ids(g.CardDeck);

    if (g.GetCurrentState() != TandorGame::ASSIGN_CARD || !g.WaitToNextState())
        return Fail("the deal did not finish");
    g.SetNextState(TandorGame::ASSIGN_CARD);
    if (!Auction(g)) return false;

    out.bids.assign(g.BidHistory.begin(), g.BidHistory.end());
    // An auction that ends back in WAIT_START was passed out: no exchange or play follows, and
    // declarer, tricks and score keep the defaults of a fresh record.
    if (g.GetCurrentState() == TandorGame::WAIT_START) {
        out.passedOut = true;
        out.contract = g.Contract;
        out.extra = g.ExtraX;
        out.nextVul = g.VulStat;
        out.history = Ids(g.PlayHistory);
        out.cardby = CardByNumbers(g.CardBy);
        return true;
    }

    g.SetNextState(TandorGame::BID_CARD);
    if (!Exchange(g)) return false;
    g.SetNextState(TandorGame::PLAY_TABLECARD);
    if (!Play(g)) return false;

    g.SetNextState(TandorGame::PLAY_CARD);
    g.P5_CountScore();
    if (g.ResultHistory.empty()) return Fail("the board was not scored");
    const BoardResult& r = g.ResultHistory.back();
    out.contract = g.Contract;
    out.extra = g.ExtraX;
    out.declarer = g.Declarer;
    out.tricks = g.nDeclarerWinTrick;
    out.score = r.Score;
    out.nextVul = r.NextBoardVul;
    out.history = Ids(g.PlayHistory);
    out.cardby = CardByNumbers(g.CardBy);
    // Closes the board once the record is filled; the next PlayDeal accepts no state but
    // WAIT_START.
    g.P6_WaitStart();
    return true;
}

bool BoardDriver::Auction(TandorGame& g) {
    if (g.GetCurrentState() != TandorGame::BID_CARD) return Fail("the auction did not start");
    // 38 rising bids and a pass is the longest auction there is.
    for (int calls = 0; calls < 64; ++calls) {
        if (g.WaitToNextState()) return true;
        SortHands(g);
        const size_t before = g.BidHistory.size();
        if (g.GetTurn() == OPPO) {
            const BID_NO bid = TandorAI::AI_GetNextBid();
            if (onOppoBid) onOppoBid(g, bid);
            // A negative result is a refused bid, replaced by a pass. The hook above has by then
            // reported the bid as chosen, so it can differ from the one in BidHistory.
            if (g.P2_Bid(bid, OPPO) < 0) g.P2_Bid(B_PASS, OPPO);
        } else {
            const BID_NO bid = player_.ChooseBid(g);
            if (onMyBid) onMyBid(g, bid);
            if (g.P2_Bid(bid, ME) < 0) g.P2_Bid(B_PASS, ME);
        }
        // Catches a pass that was refused as well; without this the loop would repeat the same
        // turn until its limit.
        if (g.BidHistory.size() == before) return Fail("a call was refused");
    }
    return Fail("the auction did not end");
}

Card BoardDriver::NextCard(TandorGame& g, SEAT& seat) {
    SortHands(g);
    // The turn is read before the choice and handed back, so that the caller tests and plays the
    // card for the seat that was asked.
    seat = g.GetTurn();
    if (seat == OPPO) {
        const Card card = TandorAI::AI_GetNextPlayCard();
        if (onOppoCard) onOppoCard(g, card);
        return card;
    }
    const Card card = player_.ChooseCard(g);
    if (onMyCard) onMyCard(g, card);
    return card;
}

bool BoardDriver::Exchange(TandorGame& g) {
    if (g.GetCurrentState() != TandorGame::PLAY_TABLECARD)
        return Fail("the exchange did not start");
    // Each of the 13 tricks opens a table card, plays two cards and then calls P3_3_GetCard for
    // both seats, ME first; 26 cards are played before the phase may end.
    for (int trick = 0; trick < 13; ++trick) {
        g.P3_1_GetOpenTableCard();
        for (int k = 0; k < 2; ++k) {
            SEAT seat = NONE;
            const Card card = NextCard(g, seat);
            if (!Holds(seat == ME ? g.MyHand : g.OppoHand, card))
                return Fail("a card not in the hand was chosen");
            if (!g.P3_2_PlayCard(card, seat)) return Fail("an exchange card was refused");
        }
        if (!g.IsTurnFinish()) return Fail("an exchange trick did not finish");
        g.ClearTurnFinish();
        g.P3_3_GetCard(ME);
        g.P3_3_GetCard(OPPO);
    }
    if (!g.WaitToNextState()) return Fail("the exchange did not end");
    return true;
}

bool BoardDriver::Play(TandorGame& g) {
    if (g.GetCurrentState() != TandorGame::PLAY_CARD) return Fail("the play did not start");
    for (int trick = 0; trick < 13; ++trick) {
        for (int k = 0; k < 2; ++k) {
            SEAT seat = NONE;
            const Card card = NextCard(g, seat);
            if (!Holds(seat == ME ? g.MyHand : g.OppoHand, card))
                return Fail("a card not in the hand was chosen");
            g.P4_PlayCard(card, seat);
        }
        if (!g.IsTurnFinish()) return Fail("a trick did not finish");
        // Lowered here so that the check after the next trick sees a flag raised by that trick and
        // not by this one.
        g.ClearTurnFinish();
    }
    if (!g.WaitToNextState()) return Fail("the play did not end");
    return true;
}

}  // namespace TandorApp
