/*
 * Checks a recorded two-handed bridge board against the rules and has its play judged. ReplayBoard
 * validates the deck, deals it, lets CheckAuction test the calls, then walks the history: thirteen
 * exchange tricks of four entries, whose last two are the stock cards taken, and thirteen play
 * tricks of two. The hands are Cards arrays that lose a card as it is played and gain one from the
 * stock, and the winner of a trick leads the next. The first broken rule ends the walk with its
 * message. JudgeBoard hands a successful replay to the solver.
 */
#include "core/board_replay.hpp"

#include <algorithm>
#include <array>

#include "core/btool.hpp"

namespace Bridge::Base {

namespace {

// A hand or the stock during the replay, on the stack: a board is
// replayed each time one is kept.
class Cards {
  public:
    void assign(const CardList& from) {
        n_ = std::min(from.size(), a_.size());
        std::copy_n(from.begin(), n_, a_.begin());
    }
    void push_back(const Card& c) {
        // A card pushed onto a full array is dropped, so n_ never passes 52.
        if (n_ < a_.size()) a_[n_++] = c;
    }
    void resize(size_t n) { n_ = std::min(n, n_); }
    size_t size() const { return n_; }
    // Needs at least one card, since n_ - 1 wraps round at zero.
    const Card& back() const { return a_[n_ - 1]; }
    const Card& operator[](size_t i) const { return a_[i]; }
    const Card* begin() const { return a_.data(); }
    const Card* end() const { return a_.data() + n_; }
    Card* begin() { return a_.data(); }
    Card* end() { return a_.data() + n_; }
    // `at` must point at a held card, not at end(). The later cards move down one place, so the
    // others keep their order.
    void erase(Card* at) {
        std::copy(at + 1, end(), at);
        --n_;
    }
    void CopyTo(CardList& out) const { out.assign(begin(), end()); }

  private:
    std::array<Card, 52> a_{};
    size_t n_ = 0;
};

bool Take(Cards& hand, const Card& c) {
    auto* it = std::find(hand.begin(), hand.end(), c);
    if (it == hand.end()) return false;
    hand.erase(it);
    return true;
}

// A card of another suit is legal only when the hand holds none of the led suit. Whether c is held
// at all is left to Take, which callers run next.
bool FollowsSuit(const Cards& handBefore, const Card& led, const Card& c) {
    if (c.Suit() == led.Suit()) return true;
    return std::none_of(handBefore.begin(), handBefore.end(),
                        [&](const Card& x) { return x.Suit() == led.Suit(); });
}

// The second card beats the led one in two ways: a higher card of the same suit, or a trump on
// another suit. With spades as trumps, a led ace of hearts loses to the deuce of spades, but at
// no-trump it wins.
bool LeaderWins(const Card& led, const Card& f, SUIT trump) {
    if (led.Suit() != f.Suit()) return trump == S_NT || f.Suit() != trump;
    return led.No() > f.No();
}

// Bit 0 of a cardby code is the player. Bit 1 is used for stock cards and marks the face-up one,
// so 3 means OPPO took the shown card and 0 means ME took the hidden one.
SEAT SeatOf(int by) {
    return (by & 1) == 0 ? ME : OPPO;
}

// Copies the calls into out.bids and keeps in `last` the index of the latest real bid, which the
// contract, the declarer and the doubling are then checked against. An empty answer means the
// calls agree with the record; out.passedOut tells whether there is a play to follow.
std::string CheckAuction(const BoardRecordData& rec, BoardReplay& out) {
    int last = -1;
    for (size_t i = 0; i < rec.bids.size(); ++i) {
        const int b = rec.bids[i];
        if (!IsValidBid(b) || b == B_NONE) return "call " + std::to_string(i + 1) + " out of range";
        out.bids.push_back(static_cast<BID_NO>(b));
        if (b >= B_1C) {
            if (last >= 0 && b <= rec.bids[static_cast<size_t>(last)])
                return "call " + std::to_string(i + 1) + " is not higher than the last bid";
            last = static_cast<int>(i);
        }
    }
    if (last < 0) {
        if (rec.contract != B_PASS) return "no bid was made, yet the contract is not a pass";
        out.passedOut = true;
        return {};
    }
    if (rec.contract != rec.bids[static_cast<size_t>(last)])
        return "the contract is not the last bid";
    // The two players call in turn from the dealer, so even indexes are the dealer's: with `last`
    // at 3 the other seat bid last.
    const SEAT caller = last % 2 == 0 ? rec.dealer : OtherSeat(rec.dealer);
    if (rec.declarer != caller) return "the declarer did not make the last bid";
    BID_NO extra = B_NONE;
    // Only calls after the last bid count, because a new bid cancels an earlier double. A redouble
    // that follows a double replaces it in `extra`.
    for (size_t i = static_cast<size_t>(last) + 1; i < rec.bids.size(); ++i) {
        if (rec.bids[i] == B_DOUBLE || rec.bids[i] == B_REDOUBLE)
            extra = static_cast<BID_NO>(rec.bids[i]);
    }
    if (rec.extra != extra) return "the doubling does not match the calls";
    return {};
}

}  // namespace

std::string ReplayBoard(const BoardRecordData& rec, BoardReplay& out) {
    // Filled in place: a replay kept between boards keeps its lists' storage.
    out.dealer = rec.dealer;
    out.contract = rec.contract;
    out.extra = rec.extra;
    out.declarer = rec.declarer;
    out.passedOut = false;
    for (CardList* list :
         {&out.dealt[0], &out.dealt[1], &out.stock, &out.playHands[0], &out.playHands[1]})
        list->clear();
    out.bids.clear();
    out.exchange.clear();
    out.play.clear();
    out.declarerTricks = 0;
    if (rec.dealer != ME && rec.dealer != OPPO) return "the dealer is not ME or OPPO";
    if (rec.deck.size() != 52) return "the deck does not hold 52 cards";
    std::array<bool, 53> seen{};
    for (int id : rec.deck) {
        // The range test must come first, as it keeps the index into `seen` within 1 to 52.
        if (id < I_C2 || id > I_SA || seen[static_cast<size_t>(id)])
            return "the deck is not 52 different cards";
        seen[static_cast<size_t>(id)] = true;
    }
    // The first 26 cards go out alternately, even positions to ME and odd ones to OPPO, whoever is
    // the dealer.
    for (size_t i = 0; i < 26; ++i) out.dealt[i % 2].push_back(Card(rec.deck[i]));
    for (size_t i = 26; i < 52; ++i) out.stock.push_back(Card(rec.deck[i]));
    if (rec.history.size() != rec.cardby.size()) return "history and players differ in length";
    // Has to precede the walk: trumps and the first leader come from the contract and declarer it
    // confirms.
    if (std::string e = CheckAuction(rec, out); !e.empty()) return e;
    if (out.passedOut) {
        if (!rec.history.empty()) return "a passed-out board has cards played";
        return {};
    }
    if (rec.declarer != ME && rec.declarer != OPPO) return "the declarer is not ME or OPPO";
    // 13 exchange tricks of 4 entries and 13 play tricks of 2 make 52 + 26 = 78.
    if (rec.history.size() != 78)
        return "the history does not hold the 78 cards of a finished board";

    const SUIT trump = BTool::BidSuit(rec.contract);
    Cards hands[2];
    hands[0].assign(out.dealt[0]);
    hands[1].assign(out.dealt[1]);
    Cards stock;
    stock.assign(out.stock);
    SEAT leader = rec.declarer;
    size_t k = 0;
    // Identities are not range-checked here. A played one must be found in a hand by Take, and a
    // taken one must equal the stock's card.
    auto card = [&](size_t i) { return Card(rec.history[i]); };

    for (int t = 0; t < 13; ++t, k += 4) {
        ReplayTrick tr;
        tr.leader = leader;
        const SEAT follower = OtherSeat(leader);
        if (rec.cardby[k] != HandIndex(leader) || rec.cardby[k + 1] != HandIndex(follower))
            return "exchange trick " + std::to_string(t + 1) + " played out of turn";
        tr.led = card(k);
        tr.followed = card(k + 1);
        Cards& lh = hands[HandIndex(leader)];
        Cards& fh = hands[HandIndex(follower)];
        if (!Take(lh, tr.led))
            return "exchange trick " + std::to_string(t + 1) + ": the led card is not held";
        if (!FollowsSuit(fh, tr.led, tr.followed) || !Take(fh, tr.followed))
            return "exchange trick " + std::to_string(t + 1) + ": the second card does not follow";
        tr.winner = LeaderWins(tr.led, tr.followed, trump) ? leader : follower;
        // The stock is used from its end: the first trick shows deck[51] and hides deck[50]. Its
        // 26 cards last exactly the thirteen tricks.
        tr.shown = stock.back();
        tr.hidden = stock[stock.size() - 2];
        stock.resize(stock.size() - 2);
        // The two cards taken, in either order: the winner's is the face-up one.
        for (size_t i = k + 2; i < k + 4; ++i) {
            const SEAT seat = SeatOf(rec.cardby[i]);
            const bool won = (rec.cardby[i] & 2) != 0;
            if (rec.cardby[i] < 0 || rec.cardby[i] > 3 || won != (seat == tr.winner))
                return "exchange trick " + std::to_string(t + 1) +
                       ": the stock went to the wrong player";
            if (!(card(i) == (won ? tr.shown : tr.hidden)))
                return "exchange trick " + std::to_string(t + 1) +
                       ": a card taken is not the stock's";
            hands[HandIndex(seat)].push_back(card(i));
        }
        // Two entries that both name the winner and the shown card would each pass the tests
        // above, so the takers are compared as well.
        if (SeatOf(rec.cardby[k + 2]) == SeatOf(rec.cardby[k + 3]))
            return "exchange trick " + std::to_string(t + 1) + ": one player took both stock cards";
        out.exchange.push_back(tr);
        leader = tr.winner;
    }
    // Taken before the play starts removing cards; each hand is back at 13 here, having played and
    // drawn once a trick.
    hands[0].CopyTo(out.playHands[0]);
    hands[1].CopyTo(out.playHands[1]);

    // The declarer led the exchange, but the other hand leads the play. `k` carries on from 52.
    leader = OtherSeat(rec.declarer);
    for (int t = 0; t < 13; ++t, k += 2) {
        ReplayTrick tr;
        tr.leader = leader;
        const SEAT follower = OtherSeat(leader);
        if (rec.cardby[k] != HandIndex(leader) || rec.cardby[k + 1] != HandIndex(follower))
            return "trick " + std::to_string(t + 1) + " played out of turn";
        tr.led = card(k);
        tr.followed = card(k + 1);
        if (!Take(hands[HandIndex(leader)], tr.led))
            return "trick " + std::to_string(t + 1) + ": the led card is not held";
        Cards& fh = hands[HandIndex(follower)];
        if (!FollowsSuit(fh, tr.led, tr.followed) || !Take(fh, tr.followed))
            return "trick " + std::to_string(t + 1) + ": the second card does not follow";
        tr.winner = LeaderWins(tr.led, tr.followed, trump) ? leader : follower;
        // Tricks of the exchange are not counted towards the contract.
        if (tr.winner == rec.declarer) ++out.declarerTricks;
        out.play.push_back(tr);
        leader = tr.winner;
    }
    if (out.declarerTricks != rec.tricks) return "the tricks recorded are not the tricks won";
    return {};
}

// Expects a board that ReplayBoard accepted. The cards go over as one flat list, led then
// followed, and JudgePlay works out for itself whose turn each one is.
DdJudgement JudgeBoard(DdSolver& solver, const BoardReplay& b) {
    if (b.passedOut) {
        DdJudgement j;
        j.error = "the board was passed out";
        return j;
    }
    CardList plays;
    for (const ReplayTrick& t : b.play) {
        plays.push_back(t.led);
        plays.push_back(t.followed);
    }
    return solver.JudgePlay(b.playHands, BTool::BidSuit(b.contract),
                            HandIndex(OtherSeat(b.declarer)), plays, HandIndex(b.declarer));
}

}  // namespace Bridge::Base
