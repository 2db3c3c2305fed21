#pragma once
// The last finished boards of each level, kept in the store so a board can
// be gone over after a restart. The stored format is described in
// docs/board_archive.md; a stored value that does not fit is rejected whole.
#include <string>
#include <vector>

#include "core/board_replay.hpp"
#include "core/types.hpp"

namespace Bridge::Base {
class TandorGame;
}

namespace BoardArchive {

constexpr size_t kKept = 50;

struct Board {
    int round = 1;  // counted per level from the first board kept
    int board = 1;  // within its round, 1-based
    int level = 0;
    Bridge::Base::VULNERABLE vul = Bridge::Base::V_NONE;
    Bridge::Base::VULNERABLE nextVul = Bridge::Base::V_NONE;
    int score = 0;  // the declarer's
    Bridge::Base::BoardRecordData data;
};

// "BoardArchive." + level.
std::string Key(int level);

std::string Encode(const std::vector<Board>& boards);
// Fills `out` only when the whole value reads as boards the rules allow
// (each replayed card by card, its score recomputed); otherwise answers why.
std::string Decode(const std::string& text, int level, std::vector<Board>& out);

// The level's kept boards, oldest first; none (and a log line) when the
// stored value does not fit.
std::vector<Board> Read(int level);

// The board the session has just scored (its last result), numbered after
// the newest kept board's round `lastRound` (0: none kept).
Board FromSession(const Bridge::Base::TandorGame& g, int level, int lastRound);

// Keeps the board the session has just scored (its last result), dropping
// the oldest beyond kKept.
void Keep(const Bridge::Base::TandorGame& g, int level);

}  // namespace BoardArchive
