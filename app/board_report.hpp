#pragma once
// How `tandor simulate` and `tandor autoplay` report boards: the same readable
// lines and the same JSON, so the two commands can be compared line by line.
#include <cstdint>
#include <iosfwd>
#include <optional>
#include <string>

#include "app/board_driver.hpp"

namespace TandorApp {

// The built-in player's seed from the deal seed: a fixed odd multiplier
// keeps its draws out of step with the deals of seeds S and S + 1.
int32_t PlayerSeed(int32_t dealSeed);

// With a seed: the current store deals manually from it, and the built-in
// player's seed follows from it. Without one the deals stay as the store has
// them and the player's seed is random. Answers the player's seed.
int32_t PrepareDeals(const std::optional<int32_t>& seed);

// "4H", "3NTX", "6DXX".
std::string ContractText(const BoardRecord& b);

// One board as one JSON line (no newline).
std::string BoardJson(const BoardRecord& b);

// Counts the boards as they come and writes each one's line.
class BoardReport {
  public:
    BoardReport(std::ostream& out, bool json) : out_(out), json_(json) {}

    // Writes the board's line. False when more than 1000 boards in a row
    // were passed out: the run is going nowhere.
    bool Add(const BoardRecord& b);
    // The closing line of the readable form (nothing in JSON mode).
    void Totals(int level, double seconds) const;

    int played() const { return played_; }
    int passedOut() const { return passedOut_; }

  private:
    std::ostream& out_;
    bool json_;
    int played_ = 0;
    int passedOut_ = 0;
    int passedInRow_ = 0;
    long long totalMe_ = 0;
    long long totalOppo_ = 0;
};

}  // namespace TandorApp
