#pragma once
// One board line judged double-dummy: what `tandor analyze` does per line.
#include <string>

#include "app/board_driver.hpp"
#include "core/board_replay.hpp"
#include "core/dd_solver.hpp"
#include "records/board_archive.hpp"

namespace TandorApp {

// The rules' view of a board record.
Bridge::Base::BoardRecordData RecordData(const BoardRecord& b);
// A kept board as the command line reports boards.
BoardRecord ToBoardRecord(const BoardArchive::Board& a);

struct AnalyzedLine {
    std::string error;  // why the line is not a legal board; empty when it is
    int level = 0;
    bool passedOut = false;
    Bridge::Base::DdJudgement judgement;
    std::string line;  // the line with dd_tricks, dd_lost_me and dd_lost_oppo added
};

// Reads one JSON board line with the keys of `simulate`. A passed-out board
// comes back unchanged.
AnalyzedLine AnalyzeLine(Bridge::Base::DdSolver& solver, const std::string& line);

}  // namespace TandorApp
