#pragma once
// `tandor score -`: one board per line of a stream, one JSON answer per line.
#include <cstddef>
#include <istream>
#include <optional>
#include <ostream>
#include <string>

namespace TandorApp {

// Longer lines are answered with an error, and never held whole.
constexpr size_t kMaxScoreLine = 4096;

struct ScoreLine {
    std::string text;      // at most kMaxScoreLine bytes
    bool tooLong = false;  // the line went on past them
};

// Splits a stream into lines ended by LF, CR or CR LF (the last may have no
// ending), holding at most kMaxScoreLine bytes of any line.
class ScoreLineReader {
  public:
    explicit ScoreLineReader(std::istream& in) : in_(in) {}
    std::optional<ScoreLine> Next();

  private:
    std::istream& in_;
    bool afterCR_ = false;
    bool done_ = false;
};

// Answers every non-blank line: its score, or {"error": ...}.
void ScoreLines(std::istream& in, std::ostream& out);

}  // namespace TandorApp
