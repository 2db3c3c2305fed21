#pragma once
// One level's session in the store: its saved line under "playstate." + tag,
// and the listener that joins the session to the layers above it (the
// opponent's memory, the records, the saving after every step).
#include <array>
#include <string>

#include "core/board_listener.hpp"
#include "core/card.hpp"
#include "core/session_line.hpp"
#include "core/tandor_game.hpp"

namespace Bridge::Base {

class TandIO {
  public:
    std::string tag;

    explicit TandIO(std::string t) : tag(std::move(t)) {}

    std::string Key() const { return "playstate." + tag; }
    static int CID(const Card& c) { return c.IDint(); }
    void SaveState(const TandorGame& g) const;
    // True when a game can be continued. A value that does not fit is
    // rejected whole: the session and the opponent's memory are left
    // exactly as they were.
    bool LoadState(TandorGame& g) const;
    void DeleteState() const;
    static std::string GetCardListStr(const CardList& cards) {
        return Bridge::Base::GetCardListStr(cards);
    }
    static CardList GetFromCardListStr(const std::string& str) {
        return Bridge::Base::GetFromCardListStr(str);
    }

  private:
    // The opponent's memory as the line's last token, written again only
    // when one of the values it is written from has changed.
    struct RecordText {
        std::array<std::array<int, 4>, 4> from{};
        std::string text;
        bool written = false;
    };
    const std::string& RecordToken() const;
    // Key(), made again only when the tag has changed.
    const std::string& StoredKey() const;

    mutable SessionLineWriter writer_;
    mutable RecordText record_;
    mutable std::string key_;
};

// Listens on one level's session: feeds the opponent's memory and the
// records of the level selected, saves the session after every step.
// Each step's writes are one group of the store.
class SessionListener : public BoardListener {
  public:
    TandIO io;

    explicit SessionListener(std::string tag) : io(std::move(tag)) {}

    void SuitLed(const TandorGame& g, SEAT seat, SUIT suit) override;
    void VoidShown(const TandorGame& g, SEAT seat, SUIT suit) override;
    void CardPlayed(const TandorGame& g, SEAT seat, const Card& card) override;
    void StockTrickWon(const TandorGame& g, SEAT winner, const Card& shown) override;
    void PhaseEntered(const TandorGame& g) override;
    void BoardScored(const TandorGame& g, const BoardResult& r) override;
    void RoundComplete(const TandorGame& g, int score) override;
    void StepDone(const TandorGame& g) override { io.SaveState(g); }
    void StepBegins() override;
    void StepEnds() override;
    void DebugLine(const std::string& line) override;
    bool WantsDebugLines() const override;
    void Log(const std::string& line) override;
    void StateError(const std::string& line) override;
};

}  // namespace Bridge::Base
