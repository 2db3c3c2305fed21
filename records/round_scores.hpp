#pragma once
// The player's scores of the last rounds of each level (the chart of the
// statistics panel draws them), oldest first, stored under "RoundScores." +
// level as "R1:" and the scores joined by commas ("R1:-120,350,0").
//
// Before the first round is stored, the complete rounds among the kept
// boards (records/board_archive) stand in for them. A stored value that does
// not read whole is rejected whole, with a log line.
#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "records/board_archive.hpp"

namespace RoundScores {

constexpr size_t kKept = 20;

// "RoundScores." + level.
std::string Key(int level);

std::string Encode(const std::vector<int>& scores);
// The scores when the whole text reads: the version, then at most kKept
// decimal scores of -1000000 … 1000000 (the widest a round of four boards
// can score is far inside); none for anything else.
std::optional<std::vector<int>> Decode(const std::string& text);

// The player's score of each round whose four boards are all among `boards`
// (in the order kept), oldest first, at most the last kKept.
std::vector<int> FromArchive(const std::vector<BoardArchive::Board>& boards);

// The level's last round scores, oldest first: the stored ones, or while
// none are stored the complete rounds of the kept boards; none (and a log
// line) when the stored value does not read.
std::vector<int> Read(int level);

// Adds the score of the round the level has just completed, dropping the
// oldest beyond kKept.
void Keep(int level, int score);

// Empties the lists of all three levels (the kept boards then no longer
// stand in for them).
void ClearAll();

}  // namespace RoundScores
