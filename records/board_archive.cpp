/*
 * Turns finished boards into one text value per level and back, and keeps that value in the
 * preference store. Reading is strict: each board is parsed, range-checked, replayed and rescored,
 * and one failure rejects the whole value. Keeping a board goes the other way: the session is
 * copied into a board, replayed, then appended to a cached copy of the text. That copy lives in
 * the current game's state and is trusted only while the store still holds the same string.
 */
#include "records/board_archive.hpp"

#include <charconv>
#include <string_view>

#include "core/board_result.hpp"
#include "core/tandor_game.hpp"
#include "core/text_fields.hpp"
#include "platform/context.hpp"
#include "platform/game.hpp"
#include "platform/prefs.hpp"

using namespace Bridge::Base;

namespace BoardArchive {

namespace {

// Decode compares the first '|' part with this, and Keep uses its length to find where the oldest
// board begins.
constexpr const char* kVersion = "B1";

// An empty field is a valid empty list. maxCount is only an upper limit, and after a failure `out`
// may hold the numbers read so far.
bool ParseIds(const std::string& s, size_t maxCount, std::vector<int>& out) {
    out.clear();
    if (s.empty()) return true;
    auto parts = SplitFields(s, ',');
    if (parts.size() > maxCount) return false;
    for (const auto& p : parts) {
        auto v = ParseDecimal(p);
        if (!v) return false;
        out.push_back(*v);
    }
    return true;
}

// Both bounds are inclusive, and `out` is left alone on failure.
bool ParseIn(const std::string& s, int lo, int hi, int& out) {
    auto v = ParseDecimal(s);
    if (!v || *v < lo || *v > hi) return false;
    out = *v;
    return true;
}

// An empty answer means success. On failure `b` may be half filled, so Decode parses into a local
// board and drops it.
std::string DecodeBoard(const std::string& text, int level, Board& b) {
    auto f = SplitFields(text, ';');
    // Four numbers, four comma-separated lists and six numbers, in the order AppendBoard writes
    // them.
    if (f.size() != 14) return "expected 14 fields, found " + std::to_string(f.size());
    int dealer = 0, vul = 0, contract = 0, extra = 0, declarer = 0, nextVul = 0;
    if (!ParseIn(f[0], 1, 1000000000, b.round) || !ParseIn(f[1], 1, 4, b.board) ||
        !ParseIn(f[2], OPPO, ME, dealer))
        return "round, board or dealer out of range";
    if (!ParseIn(f[3], V_NONE, V_BOTH, vul)) return "vulnerability out of range";
    if (!ParseIds(f[4], 52, b.data.deck) || !ParseIds(f[5], 64, b.data.bids) ||
        !ParseIds(f[6], 78, b.data.history) || !ParseIds(f[7], 78, b.data.cardby))
        return "a list is not decimal numbers of the right count";
    if (!ParseIn(f[8], B_1C, B_7NT, contract) || !ParseIn(f[9], B_NONE, B_REDOUBLE, extra) ||
        !ParseIn(f[10], OPPO, ME, declarer) || !ParseIn(f[11], 0, 13, b.data.tricks) ||
        !ParseIn(f[12], -100000, 100000, b.score) || !ParseIn(f[13], V_NONE, V_BOTH, nextVul))
        return "contract, declarer, tricks or score out of range";
    // The enum casts come after the range checks, so no out-of-range number reaches the replay or
    // the scoring.
    b.level = level;
    b.vul = static_cast<VULNERABLE>(vul);
    b.nextVul = static_cast<VULNERABLE>(nextVul);
    b.data.dealer = static_cast<SEAT>(dealer);
    b.data.contract = static_cast<BID_NO>(contract);
    b.data.extra = static_cast<BID_NO>(extra);
    b.data.declarer = static_cast<SEAT>(declarer);
    BoardReplay replay;
    if (std::string e = ReplayBoard(b.data, replay); !e.empty()) return e;
    BoardResult r(b.data.contract, b.data.extra, b.data.declarer, b.vul, b.vul, b.data.tricks);
    if (r.Score != b.score || r.NextBoardVul != b.nextVul)
        return "the score does not match the result";
    return {};
}

}  // namespace

std::string Key(int level) {
    return "BoardArchive." + std::to_string(level);
}

namespace {
// Twelve characters hold the longest 32-bit value, "-2147483648", which needs eleven; to_chars
// adds no terminator, so the returned end marks the length.
void AppendNumber(std::string& out, int v) {
    char buf[12];
    out.append(buf, std::to_chars(buf, buf + sizeof buf, v).ptr);
}

// An empty list writes nothing between its separators, which ParseIds reads back as empty.
void AppendIds(std::string& out, const std::vector<int>& ids) {
    for (size_t i = 0; i < ids.size(); ++i) {
        if (i > 0) out += ',';
        AppendNumber(out, ids[i]);
    }
}

// One board's stored form appended to `out`.
void AppendBoard(std::string& out, const Board& b) {
    const BoardRecordData& d = b.data;
    for (int v : {b.round, b.board, static_cast<int>(d.dealer), static_cast<int>(b.vul)}) {
        AppendNumber(out, v);
        out += ';';
    }
    for (const std::vector<int>* ids : {&d.deck, &d.bids, &d.history, &d.cardby}) {
        AppendIds(out, *ids);
        out += ';';
    }
    // The lists each end in ';', so the contract goes in without a leading one and the five values
    // after it bring their own. That makes 13 separators for 14 fields.
    AppendNumber(out, d.contract);
    for (int v : {static_cast<int>(d.extra), static_cast<int>(d.declarer), d.tricks, b.score,
                  static_cast<int>(b.nextVul)}) {
        out += ';';
        AppendNumber(out, v);
    }
}
}  // namespace

std::string EncodeBoard(const Board& b) {
    std::string s;
    AppendBoard(s, b);
    return s;
}

// No boards gives just "B1", never an empty string, so Keep can take an empty cached text to mean
// nothing is loaded yet.
std::string Encode(const std::vector<Board>& boards) {
    std::string s = kVersion;
    for (const Board& b : boards) s += '|' + EncodeBoard(b);
    return s;
}

std::string Decode(const std::string& text, int level, std::vector<Board>& out) {
    auto parts = SplitFields(text, '|');
    if (parts[0] != kVersion) return "unknown version '" + parts[0] + "'";
    if (parts.size() - 1 > kKept) return "more than " + std::to_string(kKept) + " boards";
    std::vector<Board> boards;
    for (size_t i = 1; i < parts.size(); ++i) {
        Board b;
        if (std::string e = DecodeBoard(parts[i], level, b); !e.empty())
            return "board " + std::to_string(i) + ": " + e;
        // Rounds may repeat but not fall: 3, 3, 4 passes and 3, 2 is refused.
        if (!boards.empty() && b.round < boards.back().round) return "rounds out of order";
        boards.push_back(std::move(b));
    }
    // `out` changes only here, after the last board has passed, so a rejected value leaves the
    // caller's list untouched.
    out = std::move(boards);
    return {};
}

std::vector<Board> Read(int level) {
    std::vector<Board> boards;
    const std::string text =
        Platform::Context::Current().prefs().GetString(Key(level)).value_or("");
    // A missing key and an empty value both mean no boards and log nothing.
    if (text.empty()) return boards;
    if (std::string e = Decode(text, level, boards); !e.empty()) {
        Platform::Log("BoardArchive.Read(" + std::to_string(level) + "): rejected, " + e);
        boards.clear();
    }
    return boards;
}

namespace {
// FromSession into `b`, reusing the storage of its lists.
void FillFromSession(const TandorGame& g, int level, int lastRound, Board& b) {
    b.level = level;
    b.board = static_cast<int>(g.ResultHistory.size());
    // The first board of a session's round opens a new archive round; later ones stay in the
    // newest. With lastRound 4, board 1 gets round 5, and board 2 then sees lastRound 5 and stays
    // there. If nothing is kept yet, even board 3 starts round 1.
    b.round = (b.board == 1 || lastRound == 0) ? lastRound + 1 : lastRound;
    b.vul = g.VulStat;
    // `b` may be reused from an earlier board, so these are reset before the last result, if any,
    // overwrites them.
    b.nextVul = V_NONE;
    b.score = 0;
    if (!g.ResultHistory.empty()) {
        b.nextVul = g.ResultHistory.back().NextBoardVul;
        b.score = g.ResultHistory.back().Score;
    }
    BoardRecordData& d = b.data;
    d.dealer = g.Dealer;
    d.deck.clear();
    for (const Card& c : g.CardDeck) d.deck.push_back(c.IDint());
    d.bids.assign(g.BidHistory.begin(), g.BidHistory.end());
    d.history.clear();
    for (const Card& c : g.PlayHistory) d.history.push_back(c.IDint());
    d.cardby.clear();
    for (CardByCode c : g.CardBy) d.cardby.push_back(static_cast<int32_t>(c));
    d.contract = g.Contract;
    d.extra = g.ExtraX;
    d.declarer = g.Declarer;
    d.tricks = g.nDeclarerWinTrick;
}
}  // namespace

Board FromSession(const TandorGame& g, int level, int lastRound) {
    Board b;
    FillFromSession(g, level, lastRound, b);
    return b;
}

namespace {

// What this context last wrote for each level, so that keeping a board
// appends to a value already checked instead of reading all of it again.
struct WrittenState {
    struct Level {
        std::string text;
        size_t count = 0;
        int lastRound = 0;
        Board board;  // the board being kept, its lists' storage reused
        BoardReplay replay;
    };
    Level levels[3];
};

}  // namespace

// Does nothing without a scored result. The level check guards the index into the three cached
// levels.
void Keep(const TandorGame& g, int level) {
    if (g.ResultHistory.empty()) return;
    if (level < 0 || level > 2) return;
    auto& w = Platform::Game::Current().State<WrittenState>().levels[level];
    // Read again only when the store no longer holds what was last written
    // here (the first board of a run, or a value written by someone else).
    const std::string key = Key(level);
    if (w.text.empty() || !Platform::Context::Current().prefs().HoldsString(key, w.text)) {
        const std::vector<Board> boards = Read(level);
        // A rejected stored value reads as no boards, so the text restarts at "B1" and the next
        // store replaces it.
        w.text = Encode(boards);
        w.count = boards.size();
        w.lastRound = boards.empty() ? 0 : boards.back().round;
    }
    Board& b = w.board;
    FillFromSession(g, level, w.lastRound, b);
    // Only a board the rules can replay is kept, so the stored value always reads back.
    if (std::string e = ReplayBoard(b.data, w.replay); !e.empty()) {
        Platform::Log("BoardArchive.Keep: board not kept, " + e);
        // Text, count and lastRound are still unchanged here, so the next board is numbered as if
        // this one had not been played.
        return;
    }
    w.text += '|';
    AppendBoard(w.text, b);
    ++w.count;
    if (w.count > kKept) {
        // Drop the oldest: from the version's end to the second board.
        const size_t first = std::string_view(kVersion).size();
        // In "B1|a|b" `first` is 2 and `second` is 4, so erasing two characters leaves "B1|b". One
        // removal is enough, since the count was at most kKept before the append.
        const size_t second = w.text.find('|', first + 1);
        w.text.erase(first, second - first);
        --w.count;
    }
    Platform::Prefs& store = Platform::Context::Current().prefs();
    store.StoreString(key, w.text);
    // Moves on only once the board is in the text, so the next call numbers from a board that was
    // really kept.
    w.lastRound = b.round;
}

}  // namespace BoardArchive
