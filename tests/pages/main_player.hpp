/*
 * Runs whole boards through the real page, one frame at a time, with the session as the source of
 * truth. After each frame Play notes what changed, then makes at most one move that fits the
 * state: answer a box, leave the result panel, bid or play a card. Each move waits until the page
 * is idle, and bids and cards are checked against the session right after the input. A finished
 * board is copied out before the page moves on, and the first failed step ends the run with its
 * reason in the error text.
 */
#pragma once
// Plays boards through the table page as a player would: taps on the bidding
// panel (or its keys), on the hand's cards, Return on a tip, the result
// panel's next button and the bulletin's next button. The built-in player
// decides what to tap. What each finished board left in the session is kept.
#include <string>
#include <vector>

#include "core/btool.hpp"
#include "pages/main/page_main.hpp"
#include "pages/msgbox/msgbox.hpp"
#include "platform/headless/test_driver.hpp"
#include "shell/builtin_player.hpp"
#include "shell/tandor.hpp"

namespace MainTest {

// For a passed-out board declarer, tricks and score keep these defaults, while the contract fields
// are still copied from the session.
struct BoardSeen {
    std::vector<int> deck, bids, history, cardby;
    bool passedOut = false;
    Bridge::Base::BID_NO contract = Bridge::Base::B_NONE;
    Bridge::Base::BID_NO extra = Bridge::Base::B_NONE;
    Bridge::Base::SEAT declarer = Bridge::Base::NONE;
    int tricks = 0;
    int score = 0;
};

// Keeps the order of the cards, so two boards can be compared as plain integer vectors.
inline std::vector<int> Ids(const Bridge::Base::CardList& cards) {
    std::vector<int> out;
    for (const auto& c : cards) out.push_back(c.IDint());
    return out;
}

class PagePlayer {
  public:
    using TG = Bridge::Base::TandorGame;

    // Only references are stored: the driver, page and built-in player must outlive this object.
    PagePlayer(Platform::TestDriver& ui, PageMain& page, BuiltinPlayer& player)
        : ui_(ui), page_(page), player_(player) {}

    // Affects bidding only; cards and the next buttons are clicked either way.
    bool useKeys = false;
    // What the page went through, for the flow checks.
    std::vector<TG::PLAY_STATE> phases;
    // Gets an entry when the visible text changes to something non-empty. The same notice is
    // listed twice if it was hidden in between, because hiding resets the remembered text.
    std::vector<std::string> notices;
    // This and the next counter count starts, not frames: they go up when the page's flag turns
    // from false to true.
    int opponentTurns = 0;
    int clearings = 0;
    // Set when a step fails; a later successful run does not clear it.
    std::string error;

    // Plays until `deals` boards (passed-out ones included) have ended.
    bool Play(size_t deals, std::vector<BoardSeen>& out) {
        TG& g = Bridge::Base::Tandor::GetSelectedSession();
        TG::PLAY_STATE last = g.GetCurrentState();
        bool wasAI = false, wasClearing = false;
        std::string lastNotice;
        // Allows 18000 frames for each requested board, ten minutes at 30 frames a second, so a
        // stuck page ends the loop. Boards already in the output vector count towards the target.
        for (int frame = 0; frame < 30 * 600 * static_cast<int>(deals) && out.size() < deals;
             ++frame) {
            ui_.Frame();
            TG::PLAY_STATE p = g.GetCurrentState();
            if (p != last) {
                phases.push_back(p);
                // A passed-out board never reaches the result panel, so its only sign is bidding
                // going straight back to the start state.
                if (last == TG::BID_CARD && p == TG::WAIT_START) out.push_back(Seen(g, true));
                last = p;
            }
            std::string notice =
                ui_.IsActive("PageMain/NoticeInfo") ? ui_.TextOf("PageMain/NoticeInfo/Text") : "";
            if (!notice.empty() && notice != lastNotice) notices.push_back(notice);
            lastNotice = notice;
            if (page_.OpponentThinking() && !wasAI) ++opponentTurns;
            if (page_.ClearingCards() && !wasClearing) ++clearings;
            wasAI = page_.OpponentThinking();
            wasClearing = page_.ClearingCards();

            // A box blocks the page, so nothing else is tried while it is open. Return waits for
            // running timers, and a box that stays open is tried again on the next frame.
            if (MsgBox::IsShow()) {
                if (!page_.TimerRunning()) ui_.PressKey(Platform::Key::Return);
                continue;
            }
            if (p == TG::SCORE_DETAIL && ui_.IsActive("PageMain/BoardScore")) {
                // Must come before the click, which hands over to the bulletin; the record should
                // hold the board as it was scored.
                out.push_back(Seen(g, false));
                if (!ui_.Click("PageMain/BoardScore/NextBtn"))
                    return Fail("the result panel's next button");
                // Waits at most 300 frames for the bulletin. Changes during these frames are not
                // noted one by one; the outer loop picks up after them.
                for (int i = 0; i < 30 * 10 && !ui_.IsActive("PageBulletin/NextBtn"); ++i)
                    ui_.Frame();
                if (!ui_.Click("PageBulletin/NextBtn")) return Fail("the bulletin's next button");
                continue;
            }
            // It can be our turn while the page is still animating or the session is about to
            // change state, so each of these must be clear before a call is made.
            if (p == TG::BID_CARD && ui_.IsActive("PageMain/BidPanel") &&
                g.GetTurn() == Bridge::Base::ME && !g.WaitToNextState() && !page_.TimerRunning()) {
                if (!Bid(player_.ChooseBid(g))) return false;
                continue;
            }
            bool trick = p == TG::PLAY_TABLECARD || p == TG::PLAY_CARD;
            if (trick && g.GetTurn() == Bridge::Base::ME && !page_.TimerRunning() &&
                !page_.ClearingCards() && !page_.OpponentThinking() && !g.IsTurnFinish() &&
                !g.WaitToNextState()) {
                Bridge::Base::Card card = player_.ChooseCard(g);
                int idx = -1;
                // Card nodes are numbered by position in the hand, so the chosen card's index
                // gives the node to tap. The index stays -1 if the card is not in the hand, and
                // that ends the run.
                for (size_t i = 0; i < g.MyHand.size(); ++i) {
                    if (g.MyHand[i] == card) idx = static_cast<int>(i);
                }
                if (idx < 0 || !ui_.Click("PageMain/MyHand/card" + std::to_string(idx))) {
                    return Fail("tapping " + Bridge::Base::Name(card.ID()));
                }
                // A click can hit a node without the page accepting the card, so the session must
                // show it as played.
                if (!(g.PlayedCard_My == card)) {
                    return Fail("the tap on " + Bridge::Base::Name(card.ID()) + " played nothing");
                }
            }
        }
        // Fail runs only when the frame limit was reached first, so a successful run leaves the
        // error text alone.
        return out.size() >= deals || Fail("the boards did not end");
    }

  private:
    bool Fail(const std::string& why) {
        error = why;
        return false;
    }

    // Enters one call by keys or buttons, then confirms it in the bid history.
    bool Bid(Bridge::Base::BID_NO bid) {
        using namespace Bridge::Base;
        TG& g = Tandor::GetSelectedSession();
        size_t before = g.BidHistory.size();
        if (bid == B_PASS) {
            if (useKeys) {
                ui_.PressKey(Platform::Key::P);
            } else if (!ui_.Click("PageMain/BidPanel/bidpass")) {
                return Fail("the pass button");
            }
        } else {
            // The strain indexes both tables below, so they must keep the order clubs, diamonds,
            // hearts, spades, no trump. Four hearts is level 4 and index 2: "line4", then "bidh".
            int level = BTool::BidLine(bid);
            int strain = BTool::BidSuit(bid);
            static const char* names[5] = {"bidc", "bidd", "bidh", "bids", "bidnt"};
            static const Platform::Key letters[5] = {Platform::Key::C, Platform::Key::D,
                                                     Platform::Key::H, Platform::Key::S,
                                                     Platform::Key::N};
            if (useKeys) {
                // Relies on the digit keys having consecutive values: level 4 is Digit0 + 4.
                ui_.PressKey(
                    static_cast<Platform::Key>(static_cast<int>(Platform::Key::Digit0) + level));
                ui_.PressKey(letters[strain]);
            } else {
                // The level goes first because the strain button completes the call.
                if (!ui_.SetToggle("PageMain/BidPanel/bid_line/line" + std::to_string(level),
                                   true)) {
                    return Fail("the level toggle for " + Name(bid));
                }
                if (!ui_.Click(std::string("PageMain/BidPanel/bid_suit/") + names[strain])) {
                    return Fail("the strain button for " + Name(bid));
                }
            }
        }
        // Exactly one call must have been added, and it must be this one. For keys this is the
        // only check, since a key press reports nothing here.
        if (g.BidHistory.size() != before + 1 || g.BidHistory.back() != bid)
            return Fail("the call " + Name(bid));
        return true;
    }

    static BoardSeen Seen(const TG& g, bool passedOut) {
        BoardSeen s;
        s.deck = Ids(g.CardDeck);
        s.bids.assign(g.BidHistory.begin(), g.BidHistory.end());
        s.history = Ids(g.PlayHistory);
        s.cardby = CardByNumbers(g.CardBy);
        s.passedOut = passedOut;
        s.contract = g.Contract;
        s.extra = g.ExtraX;
        // After a pass-out the last result, if there is one, belongs to an earlier board and must
        // not be read.
        if (!passedOut && !g.ResultHistory.empty()) {
            const auto& r = g.ResultHistory.back();
            s.declarer = r.Declarer;
            s.tricks = r.ResultTrick;
            s.score = r.Score;
        }
        return s;
    }

    Platform::TestDriver& ui_;
    PageMain& page_;
    BuiltinPlayer& player_;
};

}  // namespace MainTest
