#pragma once
// The player's take-backs at the table, and the help a board was played
// with. Before each of the player's calls and cards the board of the level
// is noted whole: the session, the opponent's memory and the application's
// generator (the opponent's replies draw from it). Taking back restores the
// last note, the level's saved line with it, so the board, the replies to
// come and the saved game are exactly what they were before the action.
// The notes and the counts live for this run only.
#include <cstddef>

namespace Bridge::Base {

class TakeBack {
  public:
    // The help taken on one board.
    struct Aids {
        int hints = 0;
        int takeBacks = 0;
    };

    // Notes the board of `level` (-1: the selected one) as it stands, just
    // before the player acts on it.
    static void Before(int level);
    // Forgets the last note: the action it was taken for was refused.
    static void Drop(int level);
    // Whether the player has an action to take back on the board in play
    // (and take-backs are allowed): a finished board has none.
    static bool Available(int level);
    // Returns the board to before the player's last action; false when
    // there is none.
    static bool Undo(int level);
    // How many of the player's actions on the board in play are noted.
    static size_t Depth(int level);

    // Counts a hint on the board in play, once for each decision.
    static void CountHint(int level);
    // The help taken on the board in play, or on the one just scored.
    static Aids Current(int level);
    // The help taken on board `index` (from 0) of the level's round.
    static Aids OfBoard(int level, size_t index);
};

}  // namespace Bridge::Base
