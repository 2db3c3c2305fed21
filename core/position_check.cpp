/*
 * Rebuilds a saved board from its deal and compares the outcome with the saved fields.
 * WhyUnreachable checks list lengths and the deal first, because the replay indexes them without
 * bounds checks. ReplayAuction turns the calls into a contract and declarer, and ReplayCards then
 * walks the history into the hands, stock, turn and trick counts of a Cards value. The first
 * contradiction ends the work and comes back as text.
 */
#include "core/position_check.hpp"

#include <algorithm>

#include "core/btool.hpp"

namespace Bridge::Base {

namespace {

using PS = TandorGame::PLAY_STATE;

// History entries of the 13 exchange tricks (four each) and of the whole
// board (two more for each trick of the play).
constexpr size_t kExchangeEntries = 52;
constexpr size_t kBoardEntries = 78;

std::string Seat(SEAT s) {
    return s == ME ? "ME" : s == OPPO ? "OPPO" : std::to_string(static_cast<int>(s));
}

std::string CardName(const Card& c) {
    return c.IsNone() ? "none" : Name(c.ID());
}

// Whether the led card wins the trick against the follower's card.
bool LedWins(SUIT trump, const Card& led, const Card& follow) {
    // An off-suit follower wins only with a trump: with hearts as trumps, a heart two beats a led
    // spade ace but a diamond loses to it.
    if (led.Suit() != follow.Suit()) return trump == S_NT || follow.Suit() != trump;
    return led.No() > follow.No();
}

// Sorting makes lists comparable whatever their order, while a missing, extra or repeated card
// still makes them differ.
std::vector<int> SortedIds(const CardList& cards) {
    std::vector<int> ids;
    ids.reserve(cards.size());
    for (const Card& c : cards) ids.push_back(c.IDint());
    std::sort(ids.begin(), ids.end());
    return ids;
}

// The auction replayed call by call from the dealer, by the session's own
// rules for a call.
struct Auction {
    bool ended = false;
    BID_NO contract = B_NONE;  // the first call while the auction runs
    BID_NO extra = B_NONE;
    SEAT declarer = NONE;
    SEAT turn = NONE;
    std::string error;
};

// Seats alternate from the dealer, so a call's index tells who made it. The first call that breaks
// a rule stops the replay with error set, and the other fields then describe the auction only up
// to that call.
Auction ReplayAuction(SEAT dealer, const std::vector<BID_NO>& bids) {
    Auction a;
    a.turn = dealer;
    std::vector<BID_NO> made;
    auto fail = [&a](std::string why) {
        a.error = std::move(why);
        return a;
    };
    for (size_t i = 0; i < bids.size(); ++i) {
        const BID_NO bid = bids[i];
        const std::string at = "call " + std::to_string(i + 1) + " (" + std::to_string(bid) + ")";
        if (a.ended) return fail(at + " after the end of the auction");
        if (bid == B_NONE) return fail(at + " is no call");
        int lastBid = -1;
        // Calls below B_1C are skipped. With no bid so far lastBid stays -1, which marks a
        // passed-out board below.
        for (int k = static_cast<int>(made.size()) - 1; k >= 0; --k) {
            if (made[static_cast<size_t>(k)] >= B_1C) {
                lastBid = k;
                break;
            }
        }
        if (a.contract == B_NONE) {
            if (bid == B_DOUBLE || bid == B_REDOUBLE) return fail(at + " doubles nothing");
            a.contract = bid;
        } else if (bid == B_DOUBLE || bid == B_REDOUBLE) {
            const bool ok =
                bid == B_DOUBLE ? a.extra == B_NONE && a.contract != B_PASS : a.extra == B_DOUBLE;
            if (!ok) return fail(at + " is not allowed");
            a.extra = bid;
        } else if (a.extra != B_NONE && bid != B_PASS) {
            return fail(at + " follows a double");
        } else if (bid == B_PASS) {
            // One pass after the first call ends the auction. After pass, 1C, pass the last bid
            // has index 1, an odd number, so the dealer's opponent declares 1C.
            a.ended = true;
            if (lastBid < 0) {
                a.contract = B_PASS;
            } else {
                a.contract = made[static_cast<size_t>(lastBid)];
                a.declarer = lastBid % 2 == 0 ? dealer : OtherSeat(dealer);
            }
        } else {
            if (lastBid >= 0 && bid <= made[static_cast<size_t>(lastBid)])
                return fail(at + " is not above the last bid");
            a.extra = B_NONE;
        }
        // Nothing ranks above 7NT, so it ends the auction without a pass and its caller declares.
        if (!a.ended && bid == B_7NT) {
            a.ended = true;
            a.contract = B_7NT;
            a.declarer = a.turn;
        }
        made.push_back(bid);
        if (!a.ended) a.turn = OtherSeat(a.turn);
    }
    return a;
}

// The cards of the board replayed from the deal, entry by entry of the
// history, as the exchange and the play move them.
struct Cards {
    CardList my, oppo, table, played;
    SEAT turn = NONE, lead = NONE, lastWin = NONE;
    int32_t nDeclarer = 0, nDefender = 0;
    Card led;         // the card that leads the trick under way
    Card show, hide;  // the stock pair of the last exchange trick
    std::string error;

    CardList& Hand(SEAT s) { return s == ME ? my : oppo; }

    bool Fail(std::string why) {
        error = std::move(why);
        return false;
    }

    bool Play(size_t i, const Card& c, SEAT seat) {
        CardList& hand = Hand(seat);
        auto it = std::find(hand.begin(), hand.end(), c);
        if (it == hand.end())
            return Fail("entry " + std::to_string(i + 1) + ": " + Seat(seat) + " plays " +
                        CardName(c) + ", not in that hand");
        hand.erase(it);
        played.push_back(c);
        return true;
    }
};

// Needs a deck of 52 cards, a code for each history entry and a declarer who is ME or OPPO. On
// false, r.error holds the reason and r is only partly replayed.
bool ReplayCards(const SavedPosition& p, SEAT declarer, Cards& r) {
    const SUIT trump = BTool::BidSuit(p.contract);
    // The first 26 cards go out in turn: ME gets indices 0, 2 to 24, OPPO 1, 3 to 25. The rest are
    // the stock, drawn from its end.
    for (size_t i = 0; i < 26; ++i) (i % 2 == 0 ? r.my : r.oppo).push_back(p.deck[i]);
    r.table.assign(p.deck.begin() + 26, p.deck.end());
    r.turn = r.lead = r.lastWin = declarer;
    bool took[2] = {false, false};
    SEAT winner = NONE;
    for (size_t i = 0; i < p.playHistory.size(); ++i) {
        const Card& c = p.playHistory[i];
        const int32_t code = p.cardBy[i];
        const std::string at = "entry " + std::to_string(i + 1);
        if (i < kExchangeEntries) {
            const size_t pos = i % 4;
            if (pos < 2) {
                // Codes 2 and 3 belong to stock cards; on a played card they map to NONE, which
                // never matches the seat due.
                const SEAT seat = code == 0 ? ME : code == 1 ? OPPO : NONE;
                const SEAT due = pos == 0 ? r.lead : OtherSeat(r.lead);
                if (seat != due)
                    return r.Fail(at + ": " + Seat(due) + " is to play, code " +
                                  std::to_string(code));
                if (!r.Play(i, c, seat)) return false;
                if (pos == 0) {
                    r.led = c;
                    r.turn = OtherSeat(seat);
                } else {
                    // Two cards leave the stock per trick, so its 26 cards last exactly the 13
                    // exchange tricks.
                    r.show = r.table[r.table.size() - 1];
                    r.hide = r.table[r.table.size() - 2];
                    r.table.resize(r.table.size() - 2);
                    winner = LedWins(trump, r.led, c) ? r.lead : seat;
                    r.lead = r.lastWin = r.turn = winner;
                    took[0] = took[1] = false;
                }
            } else {
                // The two stock cards, in either order: the winner the
                // face-up one, the loser the hidden one.
                const SEAT taker = code % 2 == 0 ? ME : OPPO;
                // Even codes are ME, odd ones OPPO, and 2 or more marks the trick's winner. If
                // OPPO won, the valid codes are 3 with the face-up card and 0 with the hidden one;
                // 1 and 2 fail.
                const bool won = code >= 2;
                bool& done = took[taker == ME ? 0 : 1];
                if (done || won != (taker == winner))
                    return r.Fail(at + ": stock card code " + std::to_string(code) +
                                  " for a trick " + Seat(winner) + " won");
                if (c != (won ? r.show : r.hide))
                    return r.Fail(at + ": " + Seat(taker) + " takes " + CardName(c) +
                                  ", not the stock card due");
                done = true;
                r.Hand(taker).push_back(c);
                // The stock is empty at this point only in the 13th trick, so entry 52 gives the
                // first lead of the play to the declarer's opponent, whoever won that trick.
                // lastWin still names the winner.
                if (pos == 3 && r.table.empty()) r.turn = r.lead = OtherSeat(declarer);
            }
        } else {
            const bool lead = (i - kExchangeEntries) % 2 == 0;
            const SEAT seat = code == 0 ? ME : code == 1 ? OPPO : NONE;
            const SEAT due = lead ? r.lead : OtherSeat(r.lead);
            if (seat != due)
                return r.Fail(at + ": " + Seat(due) + " is to play, code " + std::to_string(code));
            if (!r.Play(i, c, seat)) return false;
            if (lead) {
                r.led = c;
                r.turn = OtherSeat(seat);
            } else {
                winner = LedWins(trump, r.led, c) ? r.lead : seat;
                // Exchange tricks settle who leads next and who takes which stock card, but only
                // tricks of the play are counted.
                ++(winner == declarer ? r.nDeclarer : r.nDefender);
                r.lead = r.lastWin = r.turn = winner;
            }
        }
    }
    return true;
}

std::string Deal(const SavedPosition& p) {
    if (p.deck.size() != 52) return "the deal holds " + std::to_string(p.deck.size()) + " cards";
    std::array<bool, 53> seen{};
    for (const Card& c : p.deck) {
        // The range is tested before the id indexes seen. Passing all 52 cards therefore means a
        // complete pack.
        const int id = c.IDint();
        if (id < 1 || id > 52 || seen[static_cast<size_t>(id)])
            return "the deal holds " + CardName(c) + " twice";
        seen[static_cast<size_t>(id)] = true;
    }
    return {};
}

}  // namespace

std::string WhyUnreachable(const SavedPosition& p) {
    if (p.cardBy.size() != p.playHistory.size()) return "CardBy and PlayHistory differ in length";
    for (const BoardResult& b : p.results) {
        if (b.Contract < B_1C || (b.Declarer != ME && b.Declarer != OPPO))
            return "a result of the round is no played board: " + b.toString();
    }
    // Between boards the next deal replaces everything but the round.
    if (p.playState == TandorGame::WAIT_START) return {};

    const bool scored = p.playState == TandorGame::SCORE_DETAIL;
    // A board under way has no result yet, so at most three may stand. At SCORE_DETAIL a fourth is
    // accepted.
    if (!scored && p.results.size() >= 4) return "a board under way after the round's last board";
    if (p.dealer != ME && p.dealer != OPPO) return "no dealer";
    if (auto why = Deal(p); !why.empty()) return why;

    const Auction a = ReplayAuction(p.dealer, p.bids);
    if (!a.error.empty()) return "auction: " + a.error;
    const bool dealt = p.playState == TandorGame::ASSIGN_CARD;
    const bool bidding = p.playState == TandorGame::BID_CARD;
    if (a.ended && a.contract == B_PASS) return "a passed-out board still under way";
    if (dealt && !p.bids.empty()) return "calls before the auction";
    if ((dealt || bidding) && !p.playHistory.empty()) return "cards played during the auction";
    if (!dealt && !bidding && !a.ended) return "cards played before the end of the auction";

    // While calls go on, the contract field holds the first call, not the highest bid: after 1C,
    // 1D it must still be 1C.
    if (dealt || (bidding && !a.ended)) {
        if (p.contract != a.contract || p.extraX != a.extra)
            return "contract " + std::to_string(p.contract) + "/" + std::to_string(p.extraX) +
                   " does not follow from the calls";
        if (p.playTurn != a.turn) return Seat(p.playTurn) + " on turn, not " + Seat(a.turn);
        if (p.wait != dealt)
            return dealt ? "a dealt board not waiting to be shown"
                         : "an auction under way waiting for nothing";
    } else {
        if (p.contract != a.contract || p.extraX != a.extra || p.declarer != a.declarer)
            return "contract " + std::to_string(p.contract) + "/" + std::to_string(p.extraX) +
                   " by " + Seat(p.declarer) + " does not follow from the calls";
        if (bidding && !p.wait) return "a finished auction not waiting for the exchange";
    }

    const size_t h = p.playHistory.size();
    // The history length must suit the phase: up to 52 in the exchange, 52 to 78 in the play,
    // exactly 78 once scored. At 52 the wait flag must be set in the exchange and clear in the
    // play.
    if (p.playState == TandorGame::PLAY_TABLECARD && h > kExchangeEntries)
        return "the exchange has " + std::to_string(h) + " cards";
    if (p.playState == TandorGame::PLAY_CARD && h < kExchangeEntries)
        return "the play starts before the exchange is over";
    if (h > kBoardEntries || (scored && h != kBoardEntries))
        return "a board of " + std::to_string(h) + " cards scored or played";

    Cards r;
    // Before the auction ends there is no declarer, so the dealer is passed. The history is empty
    // then, so the seat affects nothing that is compared before the early return below.
    if (!ReplayCards(p, a.ended ? a.declarer : p.dealer, r)) return r.error;
    if (SortedIds(p.myHand) != SortedIds(r.my) || SortedIds(p.oppoHand) != SortedIds(r.oppo))
        return "the hands do not follow from the deal and the cards played";
    // Order counts here, unlike in the hands: a reordered stock would hand out different cards in
    // later tricks.
    if (SortedIds(p.table) != SortedIds(r.table) || p.table != r.table)
        return "the stock does not follow from the deal and the tricks";
    if (SortedIds(p.played) != SortedIds(r.played))
        return "the cards played do not follow from the history";
    if (dealt || bidding) return {};

    if (p.playTurn != r.turn || p.leadCard != r.lead || p.lastRoundWin != r.lastWin)
        return "turn " + Seat(p.playTurn) + ", lead " + Seat(p.leadCard) + ", last trick " +
               Seat(p.lastRoundWin) + " do not follow from the tricks";
    if (p.nDeclarer != r.nDeclarer || p.nDefender != r.nDefender)
        return "trick counts " + std::to_string(p.nDeclarer) + "/" + std::to_string(p.nDefender) +
               " do not follow from the tricks";

    // The cards of the trick under way that the game reads to go on.
    const Card& myCard = p.cards[0];
    const Card& oppoCard = p.cards[1];
    // The replay moves lead only on a trick's second card, so with one card out r.lead still names
    // who played it. The checks below use leaderCard only then.
    const Card& leaderCard = r.lead == ME ? myCard : oppoCard;
    const bool exchange = p.playState == TandorGame::PLAY_TABLECARD;
    if (exchange) {
        // The remainder tells how far the trick has come. With h = 7 it is 3: both cards are
        // played and one stock card is taken, so the saved pair must still match for the other. At
        // 0 no trick is under way and no card is compared.
        const size_t pos = h % 4;
        if (pos == 1 && (p.cards[4] != r.led || leaderCard != r.led))
            return "the card led to the exchange trick is not " + CardName(r.led);
        if ((pos == 2 || pos == 3) && (p.cards[2] != r.show || p.cards[3] != r.hide))
            return "the stock pair of the trick is not " + CardName(r.show) + "/" +
                   CardName(r.hide);
        if (p.wait != (h == kExchangeEntries))
            return p.wait ? "an exchange under way waiting for nothing"
                          : "a finished exchange not waiting for the play";
    } else if (!scored) {
        // An odd count past the exchange means a led card awaits its answer: h = 55 gives 55 - 52
        // = 3, the lead to the second trick.
        if ((h - kExchangeEntries) % 2 == 1 && leaderCard != r.led)
            return "the card led to the trick is not " + CardName(r.led);
        if (p.wait != (h == kBoardEntries))
            return p.wait ? "a play under way waiting for nothing"
                          : "a finished play not waiting for the score";
    }
    return {};
}

}  // namespace Bridge::Base
