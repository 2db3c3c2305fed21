/*
 * Keeps three running records of results, one per level tag, each made of twenty counters stored
 * as one colon-separated line. The records live in the current game's state and are read from the
 * store at first use. From then on the counters in memory lead: each report updates them and saves
 * the full line at once. Text that cannot be parsed is copied to a backup key before a later save
 * can replace it.
 */
#include "records/history_data.hpp"

#include <algorithm>
#include <array>
#include <charconv>
#include <cstdint>
#include <optional>
#include <vector>

#include "core/text_fields.hpp"
#include "platform/context.hpp"
#include "platform/game.hpp"
#include "platform/prefs.hpp"

namespace {

struct HistoryState {
    std::optional<HistoryData::SumData> recs[3];
};
// The three records are filled together, so testing the first is enough. `store` matters only on
// that first call; later calls return the records already loaded.
HistoryState& State(Platform::Prefs& store) {
    HistoryState& s = Platform::Game::Current().State<HistoryState>();
    if (!s.recs[0]) {
        s.recs[0].emplace("0", store);
        s.recs[1].emplace("1", store);
        s.recs[2].emplace("2", store);
    }
    return s;
}

// The fallback stands in only for a missing key; a stored empty string comes back as it is.
std::string Read(Platform::Prefs& store, const std::string& key, const std::string& fallback) {
    return store.GetString(key).value_or(fallback);
}

// Counters stop at the ends of their 32-bit range rather than wrap.
int32_t Add(int32_t a, int64_t b) {
    // Widened before adding, so INT32_MAX plus 1 reaches the clamp as 2147483648 and comes out as
    // 2147483647.
    const int64_t v = static_cast<int64_t>(a) + b;
    return static_cast<int32_t>(std::clamp<int64_t>(v, INT32_MIN, INT32_MAX));
}
void Inc(int32_t& v) {
    v = Add(v, 1);
}

}  // namespace

using SumData = HistoryData::SumData;

SumData::SumData(std::string leveltag, Platform::Prefs& store) : tag(std::move(leveltag)) {
    Init(store);
    init = true;
}

// A missing key reads as "0", so a new record and a stored "0" both end in Clear with zeroed
// counters.
void SumData::Init(Platform::Prefs& store) {
    std::string s = Read(store, Key(), "0");
    if (s == "0") {
        Clear(store);
    } else if (!fromString(s)) {
        KeepUnreadable(s, store);
    }
}

// The next board's save replaces the stored text; what could not be read is
// copied aside first, so a damaged record can still be looked at or mended.
void SumData::KeepUnreadable(const std::string& text, Platform::Prefs& store) const {
    // Takes the first free slot, passing those that hold other text. Finding the same text stops
    // the search, so loading one damaged record repeatedly uses a single slot.
    for (int n = 1; n <= 99; ++n) {
        const std::string key = BackupKey(n);
        const std::string held = Read(store, key, "");
        if (held == text) return;  // kept already
        if (!held.empty()) continue;
        store.StoreString(key, text);
        Platform::Log("HistoryData: record " + tag + " is unreadable; kept under " + key);
        return;
    }
    Platform::Log("HistoryData: record " + tag + " is unreadable; no backup slot left");
}

// Slot 1 has no number: the suffixes run ".unreadable", ".unreadable.2", ".unreadable.3".
std::string SumData::BackupKey(int n) const {
    return Key() + ".unreadable" + (n > 1 ? "." + std::to_string(n) : std::string());
}

bool SumData::fromString(const std::string& str) {
    auto parts = Bridge::Base::SplitFields(str, ':');
    if (parts.size() != 21) {
        Platform::Log("HistoryData.fromString: wrong strs count " + std::to_string(parts.size()));
        return false;
    }
    // Parsed into a scratch array first, so a bad field late in the line leaves the counters as
    // they were.
    std::array<int32_t, 21> v{};
    for (size_t i = 0; i < 21; ++i) {
        auto n = Bridge::Base::ParseDecimal(parts[i]);
        if (!n) {
            Platform::Log("HistoryData.fromString: field " + std::to_string(i + 1) +
                          " is not a number: " + str);
            return false;
        }
        v[i] = *n;
    }
    // This order is the stored format and must match the list in WriteString; swapping two entries
    // in one place would silently exchange their values on the next load.
    int32_t* fields[] = {&nMasterPoint,   &nTotalRounds,   &nTotalWin,      &nTotalTie,
                         &nTotalLose,     &nStreakStatus,  &nStreakWin,     &nStreakLose,
                         &nRoundScore,    &nTotalBoards,   &nTotalWinScore, &nTotalLoseScore,
                         &nTotalDeclarer, &nTotalMake,     &nTotalDefend,   &nTotalDown,
                         &nTotalGameBid,  &nTotalGameMake, &nTotalSlamBid,  &nTotalSlamMake};
    // v[0] is the version, hence the shift by one: nMasterPoint comes from v[1], nTotalSlamMake
    // from v[20].
    for (size_t i = 0; i < 20; ++i) *fields[i] = v[i + 1];
    return true;
}

std::string SumData::toString() const {
    std::string s;
    WriteString(s);
    return s;
}

void SumData::WriteString(std::string& out) const {
    // The version and the twenty counters, colon separated.
    char buf[21 * 12];
    // A 32-bit number takes at most 11 characters and each counter adds a colon, so 12 for each of
    // the 21 numbers is enough.
    char* p = std::to_chars(buf, buf + sizeof buf, Ver).ptr;
    for (int32_t f :
         {nMasterPoint,   nTotalRounds,    nTotalWin,      nTotalTie,     nTotalLose,
          nStreakStatus,  nStreakWin,      nStreakLose,    nRoundScore,   nTotalBoards,
          nTotalWinScore, nTotalLoseScore, nTotalDeclarer, nTotalMake,    nTotalDefend,
          nTotalDown,     nTotalGameBid,   nTotalGameMake, nTotalSlamBid, nTotalSlamMake}) {
        *p++ = ':';
        p = std::to_chars(p, buf + sizeof buf, f).ptr;
    }
    out.assign(buf, p);
}

void SumData::Save(Platform::Prefs& store) const {
    // Saved after every board: the text is built in the record's own buffer,
    // and the log line only when someone reads the log.
    WriteString(savedText);
    store.StoreString(Key(), savedText);
    if (Platform::Context::Current().LogWanted())
        Platform::Log("SumData Save " + tag + ": " + savedText);
}

void SumData::Clear(Platform::Prefs& store) {
    for (int32_t* f :
         {&nMasterPoint,   &nTotalRounds,    &nTotalWin,      &nTotalTie,     &nTotalLose,
          &nStreakStatus,  &nStreakWin,      &nStreakLose,    &nRoundScore,   &nTotalBoards,
          &nTotalWinScore, &nTotalLoseScore, &nTotalDeclarer, &nTotalMake,    &nTotalDefend,
          &nTotalDown,     &nTotalGameBid,   &nTotalGameMake, &nTotalSlamBid, &nTotalSlamMake}) {
        *f = 0;
    }
    // The key is removed rather than saved as zeros; the next load finds nothing and starts from
    // zero again.
    store.DeleteKey(Key());
}

// Text that is not a decimal number counts as 0.
int SumData::I(const std::string& s) {
    return Bridge::Base::ParseDecimal(s).value_or(0);
}

void SumData::ReportRound(int score, Platform::Prefs& store) {
    Inc(nTotalRounds);
    if (score > 0) {
        Inc(nTotalWin);
        // The sign carries the kind of streak and the size its length. From 3 a loss gives -1,
        // another loss -2, and a win then gives 1; a tie leaves it alone.
        nStreakStatus = nStreakStatus <= 0 ? 1 : Add(nStreakStatus, 1);
    } else if (score < 0) {
        Inc(nTotalLose);
        nStreakStatus = nStreakStatus >= 0 ? -1 : Add(nStreakStatus, -1);
    } else {
        Inc(nTotalTie);
    }
    nStreakWin = std::max(nStreakWin, nStreakStatus);
    // Losing streaks are negative, so the longest is the minimum: -4 means four losses in a row.
    nStreakLose = std::min(nStreakLose, nStreakStatus);
    nRoundScore = std::max(nRoundScore, score);
    // Runs after the counters are updated and before Save, so whatever it changes is stored with
    // them.
    CalcMasterPoint();
    Save(store);
}

void SumData::ReportBoard(int score, bool meisdeclarer, bool bgame, bool bslam,
                          Platform::Prefs& store) {
    Inc(nTotalBoards);
    // `score` is the declarer's, so a defender's share is its negative: -100 while defending adds
    // 100 to nTotalWinScore and counts in nTotalDown. Widening first keeps the negation from
    // overflowing.
    const int64_t mine = meisdeclarer ? int64_t{score} : -int64_t{score};
    if (mine > 0)
        nTotalWinScore = Add(nTotalWinScore, mine);
    else if (mine < 0)
        nTotalLoseScore = Add(nTotalLoseScore, mine);
    if (meisdeclarer) {
        Inc(nTotalDeclarer);
        if (score > 0) Inc(nTotalMake);
        if (bgame) {
            Inc(nTotalGameBid);
            if (score > 0) Inc(nTotalGameMake);
        }
        if (bslam) {
            Inc(nTotalSlamBid);
            if (score > 0) Inc(nTotalSlamMake);
        }
    } else {
        Inc(nTotalDefend);
        if (score < 0) Inc(nTotalDown);
    }
    Save(store);
}

void SumData::ReportAbort(bool isdeclarer, bool bidgame, bool bidslam, Platform::Prefs& store) {
    // An abort ends a winning streak but not a losing one: 3 becomes 0, -2 stays -2. The best
    // streak in nStreakWin is kept.
    if (nStreakStatus > 0) nStreakStatus = 0;
    Inc(isdeclarer ? nTotalDeclarer : nTotalDefend);
    if (bidgame) Inc(nTotalGameBid);
    if (bidslam) Inc(nTotalSlamBid);
    Save(store);
}

// Levels other than 0 and 1 share the third record.
HistoryData::SumData& HistoryData::Record(int level, Platform::Prefs& store) {
    HistoryState& s = State(store);
    if (level == 0) return *s.recs[0];
    if (level == 1) return *s.recs[1];
    return *s.recs[2];
}

// State loads the records first if needed. They are cleared in place, so references handed out by
// Record stay valid.
void HistoryData::ResetAllRecord(Platform::Prefs& store) {
    for (auto& rec : State(store).recs) rec->Clear(store);
}
