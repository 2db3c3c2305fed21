#pragma once
// The built-in player at the screen: it taps the game's pages as a person
// would (the start page, the bidding panel, the cards, the result panel's
// next button, the bulletin's next button, the close button of a full-screen
// house advert), one tap per frame, and a watcher
// that writes each board down as `tandor simulate` does.
#include <cstddef>
#include <functional>
#include <optional>
#include <string>

#include "app/board_driver.hpp"
#include "core/tandor_game.hpp"
#include "platform/engine.hpp"
#include "shell/builtin_player.hpp"

class PageMain;

namespace TandorApp {

// Follows the selected session frame by frame and writes down each board:
// its deal when it is dealt (or first seen, when a saved board is
// continued), its end when it is passed out or scored.
class BoardWatcher {
  public:
    explicit BoardWatcher(int level) : level_(level) {}

    // Call after every frame. True when a board ended; it is in `done`.
    bool Observe(const Bridge::Base::TandorGame& g, BoardRecord& done);
    bool inBoard() const { return inBoard_; }

  private:
    void Begin(const Bridge::Base::TandorGame& g);
    bool End(const Bridge::Base::TandorGame& g, BoardRecord& done);

    int level_;
    bool inBoard_ = false;
    size_t results_ = 0;
    BoardRecord board_;
};

// Taps only when the page would take the tap at once: never during an
// animation, where a tap only speeds the game up or is remembered and played
// later. Bids and cards come from the BuiltinPlayer, decided once per turn
// with both hands sorted as the table page draws them.
class AutoTapper {
  public:
    AutoTapper(Platform::Scene& scene, BuiltinPlayer& player, int level);

    // Posts the next tap for the coming frame, if any. With
    // `stopAtBulletin` the bulletin's next button is left alone. False, with
    // error() set, when the player cannot go on.
    bool Act(Platform::Engine& engine, bool stopAtBulletin = false);
    const std::string& error() const { return error_; }

    // Whether the player picks its level on the start page before it starts
    // (it never touches the continue box).
    bool chooseLevel = true;

    // Where a chosen tap goes. Unset: the control is clicked inside the next
    // frame. Set: it is handed the control's node instead (a driver that
    // taps through a real screen).
    std::function<void(Platform::Node&)> deliver;

  private:
    Platform::Node* Find(const std::string& path) const;
    bool Active(const std::string& path) const;
    bool Tap(Platform::Engine& engine, const std::string& path);
    bool Fail(const std::string& why);
    bool StartPage(Platform::Engine& engine);
    bool Settled(const Bridge::Base::TandorGame& g) const;
    bool TablePage(Platform::Engine& engine, Bridge::Base::TandorGame& g);
    bool Bid(Platform::Engine& engine, Bridge::Base::TandorGame& g);
    bool PlayCard(Platform::Engine& engine, Bridge::Base::TandorGame& g);

    Platform::Scene& scene_;
    BuiltinPlayer& player_;
    int level_;
    PageMain* pageMain_ = nullptr;
    // A decision holds for one turn: the board (its deal) and the number of
    // calls or cards before it.
    bool SameTurn(const Bridge::Base::TandorGame& g, size_t made) const;
    void NoteTurn(const Bridge::Base::TandorGame& g, size_t made);
    Bridge::Base::CardList turnDeck_;
    size_t turnMade_ = 0;
    std::optional<Bridge::Base::BID_NO> pendingBid_;
    std::optional<Bridge::Base::Card> pendingCard_;
    int refusedFrames_ = 0;
    std::string error_;
};

}  // namespace TandorApp
