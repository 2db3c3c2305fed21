/*
 * Turns one line of JSON text into a judged board. The fields are checked for type and range and
 * copied into a BoardRecordData, ReplayBoard checks that they make a legal board, and JudgeBoard's
 * figures for that replay are written into the same JSON object. Each stage runs only after the
 * one before it succeeded; a failure leaves its reason in error and the output line empty.
 */
#include "app/analyze.hpp"

#include <nlohmann/json.hpp>

using namespace Bridge::Base;

namespace TandorApp {

BoardRecordData RecordData(const BoardRecord& b) {
    return {b.dealer,   b.deck,  b.bids,     b.history, b.cardby,
            b.contract, b.extra, b.declarer, b.tricks};
}

namespace {

// A whole JSON integer in [lo, hi], or nothing.
bool IntField(const nlohmann::ordered_json& j, const char* key, int lo, int hi, int& out) {
    auto it = j.find(key);
    if (it == j.end() || !it->is_number_integer()) return false;
    // Read wide and narrowed only after the range test: 4294967297 is refused here instead of
    // turning into 1.
    const auto v = it->get<long long>();
    if (v < lo || v > hi) return false;
    out = static_cast<int>(v);
    return true;
}

// On a refusal part way through, out keeps the entries read so far, so a caller must drop it when
// this returns false.
bool IntList(const nlohmann::ordered_json& j, const char* key, std::vector<int>& out) {
    auto it = j.find(key);
    if (it == j.end() || !it->is_array() || it->size() > 200) return false;
    out.clear();
    for (const auto& v : *it) {
        if (!v.is_number_integer()) return false;
        const auto n = v.get<long long>();
        if (n < -1000 || n > 1000) return false;
        out.push_back(static_cast<int>(n));
    }
    return true;
}

}  // namespace

AnalyzedLine AnalyzeLine(DdSolver& solver, const std::string& line) {
    AnalyzedLine a;
    auto j = nlohmann::ordered_json::parse(line, nullptr, false);
    if (j.is_discarded() || !j.is_object()) {
        a.error = "not a JSON object";
        return a;
    }
    BoardRecordData rec;
    int dealer = 0, contract = 0, extra = 0, declarer = 0;
    if (!IntField(j, "level", 0, 2, a.level) || !IntField(j, "dealer", 0, 6, dealer) ||
        !IntField(j, "contract", 0, B_7NT, contract) ||
        !IntField(j, "extra", 0, B_REDOUBLE, extra) || !IntField(j, "declarer", 0, 6, declarer) ||
        !IntField(j, "tricks", 0, 13, rec.tricks) || !IntList(j, "deck", rec.deck) ||
        !IntList(j, "bids", rec.bids) || !IntList(j, "history", rec.history) ||
        !IntList(j, "cardby", rec.cardby)) {
        a.error = "a board field is missing or out of range";
        return a;
    }
    rec.dealer = static_cast<SEAT>(dealer);
    rec.contract = static_cast<BID_NO>(contract);
    rec.extra = static_cast<BID_NO>(extra);
    rec.declarer = static_cast<SEAT>(declarer);
    BoardReplay replay;
    if (std::string e = ReplayBoard(rec, replay); !e.empty()) {
        a.error = e;
        return a;
    }
    a.passedOut = replay.passedOut;
    if (!a.passedOut) {
        a.judgement = JudgeBoard(solver, replay);
        if (!a.judgement.ok()) {
            a.error = a.judgement.error;
            return a;
        }
        // A new key goes to the end of the object; a line that was analyzed before has its old
        // figures replaced in place.
        j["dd_tricks"] = a.judgement.ddTricks;
        j["dd_lost_me"] = a.judgement.lost[HandIndex(ME)];
        j["dd_lost_oppo"] = a.judgement.lost[HandIndex(OPPO)];
    }
    a.line = j.dump();
    return a;
}

}  // namespace TandorApp
