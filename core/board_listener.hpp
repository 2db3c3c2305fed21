#pragma once
// What a board reports as it is played. The rules call nothing above them:
// the opponent's memory, the records and the saved game listen here. Each
// call says what happened, in the order it happened within the step.
#include <string>

#include "core/board_result.hpp"
#include "core/card.hpp"

namespace Bridge::Base {

class TandorGame;

class BoardListener {
  public:
    virtual ~BoardListener() = default;

    // The leader of an exchange trick shows it still holds the suit it led.
    virtual void SuitLed(const TandorGame&, SEAT /*seat*/, SUIT /*suit*/) {}
    // `seat` did not follow the led `suit`.
    virtual void VoidShown(const TandorGame&, SEAT /*seat*/, SUIT /*suit*/) {}
    // A card left `seat`'s hand face up.
    virtual void CardPlayed(const TandorGame&, SEAT /*seat*/, const Card& /*card*/) {}
    // An exchange trick went to `winner`, who takes the face-up `shown`
    // card; the other seat takes the hidden one.
    virtual void StockTrickWon(const TandorGame&, SEAT /*winner*/, const Card& /*shown*/) {}
    // The session moved to the phase it now holds in PlayState.
    virtual void PhaseEntered(const TandorGame&) {}
    virtual void BoardScored(const TandorGame&, const BoardResult&) {}
    // The round's last board was scored; `score` is the player's total.
    virtual void RoundComplete(const TandorGame&, int /*score*/) {}
    // One step of the game (a deal, a call, a card, a hand-out, a scoring)
    // is complete and the session holds its outcome.
    virtual void StepDone(const TandorGame&) {}
    // Every step, refused or not, is bracketed by these two, and everything
    // it reports comes in between: a listener can make the step's writes
    // one group. Steps do not nest.
    virtual void StepBegins() {}
    virtual void StepEnds() {}

    // Diagnostic lines: `DebugLine` only when diagnostics are on, `Log`
    // always, `StateError` also on the developer's overlay.
    virtual void DebugLine(const std::string& /*line*/) {}
    // Whether DebugLine is listening now: while it is not, the rules do not
    // build the lines at all.
    virtual bool WantsDebugLines() const { return true; }
    virtual void Log(const std::string& /*line*/) {}
    virtual void StateError(const std::string& /*line*/) {}
};

}  // namespace Bridge::Base
