#include "fuzz/targets.hpp"

#include <cstdint>
#include <cstdlib>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string_view>

#include "ai/game_data_rec.hpp"
#include "app/score_lines.hpp"
#include "core/board_result.hpp"
#include "core/tandor_game.hpp"
#include "platform/context.hpp"
#include "records/history_data.hpp"
#include "shell/csv_reader.hpp"
#include "shell/key_val.hpp"
#include "shell/scoped_game_context.hpp"
#include "shell/tand_io.hpp"
#include "shell/tandor.hpp"

using namespace Bridge::Base;

namespace TandorFuzz {

namespace {

std::string Text(const uint8_t* data, size_t size) {
    return std::string(reinterpret_cast<const char*>(data), size);
}

// A property of the parser that does not hold: a finding, as a crash would be.
void Require(bool ok) {
    if (!ok) std::abort();
}

// A quiet context with a memory store, made once: each input starts from it.
Platform::Context& Quiet() {
    static Shell::ScopedGameContext ctx;
    static bool once = [] {
        ctx->SetLogSink(nullptr);
        return true;
    }();
    (void)once;
    return ctx.get();
}

// The saved game, as the start page reads it; what is accepted is written
// back and must read back to the same line.
void SavedGame(const uint8_t* data, size_t size) {
    Platform::Context& ctx = Quiet();
    ctx.prefs().DeleteAll();
    ctx.prefs().SetString("playstate.0", Text(data, size));
    // With and without a round in memory (a line between boards is read
    // only with one).
    const TandIO& io = Tandor::SessionIO(0);
    TandorGame g;
    g.ResultHistory.resize(size % 2);
    if (!io.LoadState(g)) return;
    io.SaveState(g);
    const auto line = ctx.prefs().GetString("playstate.0");
    Require(line.has_value());
    TandorGame back;
    back.ResultHistory.resize(size % 2);
    Require(io.LoadState(back));
    io.SaveState(back);
    Require(ctx.prefs().GetString("playstate.0") == line);
}

void BoardResultString(const uint8_t* data, size_t size) {
    Quiet();
    BoardResult r;
    if (!r.FromString(Text(data, size))) return;
    BoardResult back;
    Require(back.FromString(r.toString()));
    Require(back.toString() == r.toString() && back.Score == r.Score);
}

void OpponentRecord(const uint8_t* data, size_t size) {
    Quiet();
    GameDataRec rec;
    if (!rec.FromString(Text(data, size))) return;
    GameDataRec back;
    Require(back.FromString(rec.GetString()));
    Require(back.GetString() == rec.GetString());
}

// The statistics record as stored, then every report on it: the counters
// read may be anywhere in their range.
void StatisticsRecord(const uint8_t* data, size_t size) {
    Platform::Context& ctx = Quiet();
    ctx.prefs().DeleteAll();
    ctx.prefs().SetString("GameRecord.0", Text(data, size));
    HistoryData::SumData rec("0", ctx.prefs());
    const std::string read = rec.toString();
    HistoryData::SumData back("0", ctx.prefs());
    Require(back.toString() == read);
    static const int scores[] = {0, 1, -1, 420, -1600, INT32_MAX, INT32_MIN};
    const int score = size > 0 ? scores[data[0] % 7] : 0;
    const int other = size > 0 ? scores[(data[0] / 7) % 7] : 0;
    rec.ReportBoard(score, size % 2 == 0, true, true, ctx.prefs());
    rec.ReportBoard(other, size % 2 == 1, true, true, ctx.prefs());
    rec.ReportRound(score, ctx.prefs());
    rec.ReportRound(other, ctx.prefs());
    rec.ReportAbort(size % 3 == 0, true, true, ctx.prefs());
}

void LanguageTable(const uint8_t* data, size_t size) {
    Quiet();
    KeyVal kv;
    kv.LoadBytes(std::string_view(reinterpret_cast<const char*>(data), size));
    for (const auto& [key, value] : kv.dict) Require(kv.Get(key) == value);
}

void CsvRecords(const uint8_t* data, size_t size) {
    Quiet();
    {
        CSVReader r(Text(data, size));
        // Every record takes at least one byte.
        for (size_t n = 0; r.canRead(); ++n) {
            Require(n <= size);
            if (r.ReadCSV() == nullptr) break;
        }
    }
    CSVReader lines(Text(data, size));
    for (size_t n = 0; lines.ReadLine(size % 2 == 0); ++n) Require(n <= size);
}

// Every answer is one line of JSON.
void ScoreInput(const uint8_t* data, size_t size) {
    Quiet();
    std::istringstream in(Text(data, size));
    std::ostringstream out;
    TandorApp::ScoreLines(in, out);
    std::istringstream answers(out.str());
    for (std::string line; std::getline(answers, line);) {
        Require(nlohmann::json::accept(line));
    }
}

}  // namespace

const std::vector<Target>& Targets() {
    static const std::vector<Target> targets{
        {"saved_game", SavedGame},           {"board_result", BoardResultString},
        {"opponent_record", OpponentRecord}, {"statistics_record", StatisticsRecord},
        {"language_table", LanguageTable},   {"csv_reader", CsvRecords},
        {"score_line", ScoreInput},
    };
    return targets;
}

const Target* FindTarget(const std::string& name) {
    for (const Target& t : Targets())
        if (name == t.name) return &t;
    return nullptr;
}

}  // namespace TandorFuzz
