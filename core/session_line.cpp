#include "core/session_line.hpp"

#include <fmt/format.h>

#include <algorithm>
#include <array>
#include <charconv>
#include <cstring>
#include <optional>
#include <type_traits>
#include <utility>

#include "core/position_check.hpp"
#include "core/tandor_game.hpp"
#include "core/text_fields.hpp"

namespace Bridge::Base {

namespace {

// Everything a saved game holds, read into a scratch copy first so that a
// value that does not fit leaves the session untouched.
using Loaded = SavedPosition;

class Reader {
  public:
    explicit Reader(std::vector<std::string> tokens) : tokens_(std::move(tokens)) {}

    // Sets the reason of the first failure; later reads fail too.
    bool Fail(const std::string& why) {
        if (error_.empty()) error_ = why;
        return false;
    }
    const std::string& Error() const { return error_; }
    bool AtEnd() const { return pos_ == tokens_.size(); }

    bool Token(const std::string& what, std::string& out) {
        if (!error_.empty()) return false;
        if (pos_ >= tokens_.size()) return Fail(what + ": missing");
        out = tokens_[pos_++];
        return true;
    }

    bool Int(const std::string& what, int32_t& out, int32_t lo, int32_t hi) {
        std::string t;
        if (!Token(what, t)) return false;
        auto v = ParseDecimal(t);
        if (!v) return Fail(what + ": not a decimal integer '" + t + "'");
        if (*v < lo || *v > hi) return Fail(what + ": out of range " + t);
        out = *v;
        return true;
    }

    template <class E>
    bool Enum(const std::string& what, E& out, int32_t lo, int32_t hi) {
        int32_t v = 0;
        if (!Int(what, v, lo, hi)) return false;
        out = static_cast<E>(v);
        return true;
    }

    bool CardId(const std::string& what, Card& out, int32_t lo) {
        int32_t v = 0;
        if (!Int(what, v, lo, 52)) return false;
        out = Card(static_cast<int>(v));
        return true;
    }

    // A count followed by one token per card.
    bool CardTokens(const std::string& what, CardList& out, int32_t maxCount) {
        int32_t n = 0;
        if (!Int(what + " count", n, 0, maxCount)) return false;
        out.clear();
        for (int32_t i = 0; i < n; ++i) {
            Card c;
            if (!CardId(what, c, 1)) return false;
            out.push_back(c);
        }
        return true;
    }

    // A count followed, when not 0, by the compact card list string.
    bool CardString(const std::string& what, CardList& out, int32_t maxCount) {
        int32_t n = 0;
        if (!Int(what + " count", n, 0, maxCount)) return false;
        out.clear();
        if (n == 0) return true;
        std::string t;
        if (!Token(what, t)) return false;
        if (t.size() != static_cast<size_t>(n) * 2)
            return Fail(what + ": " + std::to_string(n) + " cards expected in '" + t + "'");
        for (size_t i = 0; i < t.size(); i += 2) {
            auto v = ParseDecimal(t.substr(i, 2));
            if (!v || *v < 1 || *v > 52) return Fail(what + ": bad card '" + t.substr(i, 2) + "'");
            out.emplace_back(static_cast<int>(*v));
        }
        return true;
    }

  private:
    std::vector<std::string> tokens_;
    size_t pos_ = 0;
    std::string error_;
};

constexpr int32_t kMaxInt = 2147483647;
constexpr int32_t kMinInt = -kMaxInt - 1;

bool Parse(Reader& r, Loaded& L, const std::function<bool(const std::string&)>& recordFits,
           const LogSink& log) {
    int32_t ps = 0;
    if (!r.Int("PlayState", ps, TandorGame::WAIT_START, TandorGame::SCORE_DETAIL)) return false;
    L.playState = static_cast<TandorGame::PLAY_STATE>(ps);
    int32_t wait = 0;
    if (!r.Int("wait flag", wait, 0, 1)) return false;
    L.wait = wait == 1;

    int32_t n = 0;
    if (!r.Int("result count", n, 0, TandorGame::kRoundBoards)) return false;
    for (int32_t i = 0; i < n; ++i) {
        std::string t;
        if (!r.Token("result", t)) return false;
        BoardResult b;
        if (!b.FromString(t, log)) return r.Fail("result: '" + t + "'");
        L.results.push_back(b);
    }

    r.Enum("Dealer", L.dealer, NONE, ME);
    r.Enum("Declarer", L.declarer, NONE, ME);
    r.Enum("Contract", L.contract, B_NONE, B_7NT);
    r.Enum("ExtraX", L.extraX, B_NONE, B_7NT);
    r.Enum("VulStat", L.vul, V_NONE, V_BOTH);
    r.Enum("PlayTurn", L.playTurn, NONE, ME);
    r.Enum("LeadCard", L.leadCard, NONE, ME);
    r.Enum("LastRoundWin", L.lastRoundWin, NONE, ME);
    r.Int("nDeclarerWinTrick", L.nDeclarer, kMinInt, kMaxInt);
    r.Int("nDefenderWinTrick", L.nDefender, kMinInt, kMaxInt);
    static const char* cardNames[] = {"PlayedCard_My", "PlayedCard_Oppo", "cardShow", "cardHide",
                                      "cardPlay0"};
    for (size_t i = 0; i < 5; ++i) r.CardId(cardNames[i], L.cards[i], 0);

    int32_t k = 0;
    if (r.Int("BidHistory count", k, 0, kMaxInt)) {
        for (int32_t i = 0; i < k; ++i) {
            BID_NO b = B_NONE;
            if (!r.Enum("BidHistory", b, B_NONE, B_7NT)) break;
            L.bids.push_back(b);
        }
    }
    r.CardTokens("PlayHistory", L.playHistory, 78);
    if (r.Int("CardBy count", k, 0, 78)) {
        for (int32_t i = 0; i < k; ++i) {
            int32_t code = 0;
            if (!r.Int("CardBy", code, 0, 3)) break;
            L.cardBy.push_back(code);
        }
    }
    r.CardTokens("CardDeck", L.deck, 52);
    r.CardString("TableCards", L.table, 26);
    r.CardString("MyHand", L.myHand, 13);
    r.CardString("OppoHand", L.oppoHand, 13);
    r.CardString("PlayedCard", L.played, 52);
    if (r.Token("AI record", L.rec) && !recordFits(L.rec)) r.Fail("AI record: '" + L.rec + "'");
    if (!r.Error().empty()) return false;
    if (!r.AtEnd()) return r.Fail("tokens left after the AI record");

    if (L.cardBy.size() != L.playHistory.size())
        return r.Fail("CardBy and PlayHistory differ in length");
    std::array<bool, 53> seen{};
    for (const CardList* list : {&L.myHand, &L.oppoHand, &L.table, &L.played}) {
        for (const Card& c : *list) {
            if (seen[static_cast<size_t>(c.IDint())])
                return r.Fail("card " + Name(c.ID()) + " held twice");
            seen[static_cast<size_t>(c.IDint())] = true;
        }
    }
    return true;
}

}  // namespace

std::string GetCardListStr(const CardList& card) {
    std::string out;
    out.reserve(card.size() * 2);
    for (const Card& c : card) out += fmt::format("{:02d}", c.IDint());
    return out;
}

CardList GetFromCardListStr(const std::string& str) {
    CardList out;
    for (size_t i = 0; i + 1 < str.size(); i += 2) {
        auto v = ParseDecimal(str.substr(i, 2));
        out.emplace_back(v ? *v : 0);
    }
    return out;
}

namespace {
int32_t Id(const Card& c) {
    return c.IDint();
}

// Builds the saved-game line. The session saves after every card, so digits
// go straight into a buffer sized up front for the worst case.
class LineWriter {
  public:
    // Writes into `buf`, grown to the worst case; a buffer kept by the
    // caller between saves is not allocated again.
    LineWriter(std::string& buf, size_t capacity) : buf_(buf) {
        if (buf_.size() < capacity) buf_.resize(capacity);
        p_ = buf_.data();
    }
    void Num(int32_t v) {
        Sep();
        // Nearly every number of the line is a card, a call or a code below 100.
        if (v >= 0 && v < 100) {
            if (v >= 10) *p_++ = static_cast<char>('0' + v / 10);
            *p_++ = static_cast<char>('0' + v % 10);
            return;
        }
        p_ = std::to_chars(p_, p_ + 11, v).ptr;
    }
    void Token(const std::string& t) {
        Sep();
        p_ = std::copy(t.begin(), t.end(), p_);
    }
    void Cards(const CardList& list) {
        Sep();
        for (const Card& c : list) {
            // Identities are 0..54; anything else is clamped rather than
            // overflowing two digits.
            int id = std::clamp(c.IDint(), 0, 99);
            *p_++ = static_cast<char>('0' + id / 10);
            *p_++ = static_cast<char>('0' + id % 10);
        }
    }
    void Finish() { buf_.resize(static_cast<size_t>(p_ - buf_.data())); }

  private:
    void Sep() {
        if (p_ != buf_.data()) *p_++ = ' ';
    }
    std::string& buf_;
    char* p_ = nullptr;
};
}  // namespace

std::string WriteSessionLine(const TandorGame& g, const std::string& record) {
    std::string line;
    WriteSessionLine(g, record, line);
    return line;
}

void WriteSessionLine(const TandorGame& G, const std::string& record, std::string& out) {
    std::vector<std::string> results;
    results.reserve(G.ResultHistory.size());
    size_t tokenChars = record.size() + 1;
    for (const BoardResult& r : G.ResultHistory) {
        results.push_back(r.toString());
        tokenChars += results.back().size() + 1;
    }
    const size_t numbers = 4 + 10 + 5 + 4 + G.BidHistory.size() + G.PlayHistory.size() +
                           G.CardBy.size() + G.CardDeck.size() + 4;
    const size_t cardChars =
        2 * (G.TableCards.size() + G.MyHand.size() + G.OppoHand.size() + G.PlayedCard.size()) + 4;
    LineWriter w(out, numbers * 12 + cardChars + tokenChars);

    w.Num(kSessionLineVersion);
    w.Num(G.PlayState);
    w.Num(G.bWaitNextState ? 1 : 0);
    w.Num(static_cast<int32_t>(G.ResultHistory.size()));
    for (const std::string& r : results) w.Token(r);
    for (int32_t v : {static_cast<int32_t>(G.Dealer), static_cast<int32_t>(G.Declarer),
                      static_cast<int32_t>(G.Contract), static_cast<int32_t>(G.ExtraX),
                      static_cast<int32_t>(G.VulStat), static_cast<int32_t>(G.PlayTurn),
                      static_cast<int32_t>(G.LeadCard), static_cast<int32_t>(G.LastRoundWin),
                      G.nDeclarerWinTrick, G.nDefenderWinTrick}) {
        w.Num(v);
    }
    for (const Card* c :
         {&G.PlayedCard_My, &G.PlayedCard_Oppo, &G.cardShow, &G.cardHide, &G.cardPlay0})
        w.Num(Id(*c));
    w.Num(static_cast<int32_t>(G.BidHistory.size()));
    for (BID_NO b : G.BidHistory) w.Num(b);
    w.Num(static_cast<int32_t>(G.PlayHistory.size()));
    for (const Card& c : G.PlayHistory) w.Num(Id(c));
    w.Num(static_cast<int32_t>(G.CardBy.size()));
    for (CardByCode v : G.CardBy) w.Num(static_cast<int32_t>(v));
    w.Num(static_cast<int32_t>(G.CardDeck.size()));
    for (const Card& c : G.CardDeck) w.Num(Id(c));
    for (const CardList* list : {&G.TableCards, &G.MyHand, &G.OppoHand, &G.PlayedCard}) {
        w.Num(static_cast<int32_t>(list->size()));
        if (!list->empty()) w.Cards(*list);
    }
    w.Token(record);
    w.Finish();
}

namespace {
// The most a number takes: a space, a sign and ten digits.
constexpr size_t kNumWidth = 12;

// Nearly every number of the line is a card, a call or a code below 100:
// " 0" to " 99" as the space and the digits in the first bytes, the length
// in the last, copied in one move.
constexpr auto kSpaced = [] {
    std::array<std::array<char, 4>, 100> t{};
    for (int v = 0; v < 100; ++v) {
        auto& e = t[static_cast<size_t>(v)];
        e[0] = ' ';
        if (v < 10) {
            e[1] = static_cast<char>('0' + v);
            e[3] = 2;
        } else {
            e[1] = static_cast<char>('0' + v / 10);
            e[2] = static_cast<char>('0' + v % 10);
            e[3] = 3;
        }
    }
    return t;
}();

// "00" to "99": a card of the compact lists.
constexpr auto kPair = [] {
    std::array<std::array<char, 2>, 100> t{};
    for (int v = 0; v < 100; ++v)
        t[static_cast<size_t>(v)] = {static_cast<char>('0' + v / 10),
                                     static_cast<char>('0' + v % 10)};
    return t;
}();

// One number with the space before it, at `p`, which has room for
// kNumWidth characters; answers where it ended.
inline char* PutNum(char* p, int32_t v) {
    if (static_cast<uint32_t>(v) < 100) {
        const auto& e = kSpaced[static_cast<size_t>(v)];
        std::memcpy(p, e.data(), e.size());
        return p + e[3];
    }
    *p++ = ' ';
    return std::to_chars(p, p + kNumWidth - 1, v).ptr;
}

// The cards as two digits each, at `p`.
inline char* PutPairs(char* p, const CardList& list) {
    for (const Card& c : list) {
        // Identities are 0..54; anything else is clamped rather than
        // overflowing two digits.
        std::memcpy(p, kPair[static_cast<size_t>(std::clamp(c.IDint(), 0, 99))].data(), 2);
        p += 2;
    }
    return p;
}

// What a result's token is written from.
bool SameToken(const BoardResult& a, const BoardResult& b) {
    return a.Contract == b.Contract && a.ExtraX == b.ExtraX && a.Declarer == b.Declarer &&
           a.ResultTrick == b.ResultTrick && a.Vulnerable == b.Vulnerable &&
           a.NextBoardVul == b.NextBoardVul;
}
}  // namespace

template <class T>
template <class Put>
void SessionLineWriter::TextRun<T>::Update(const std::vector<T>& list, size_t width, Put put) {
    static_assert(std::has_unique_object_representations_v<T>, "compared as bytes");
    const size_t n = list.size();
    const size_t m = from_.size();
    // The usual cases, at the speed of memcmp: the list as it was, or grown
    // at its end.
    size_t i = 0;
    if (n >= m && (m == 0 || std::memcmp(list.data(), from_.data(), m * sizeof(T)) == 0)) {
        if (n == m) return;
        i = m;
    } else {
        i = static_cast<size_t>(
            std::mismatch(list.begin(), list.begin() + static_cast<std::ptrdiff_t>(std::min(n, m)),
                          from_.begin())
                .first -
            list.begin());
    }
    from_.assign(list.begin(), list.end());
    if (ends_.size() < n) ends_.resize(n);
    const size_t kept = i == 0 ? 0 : ends_[i - 1];
    if (const size_t room = kept + (n - i) * width; text_.size() < room) text_.resize(room);
    char* const base = text_.data();
    char* p = base + kept;
    for (size_t k = i; k < n; ++k) {
        p = put(p, list[k]);
        ends_[k] = static_cast<uint32_t>(p - base);
    }
    size_ = static_cast<size_t>(p - base);
}

std::string& SessionLineWriter::Write(const TandorGame& G, std::string_view record) {
    const auto sameResults = [&] {
        return std::equal(G.ResultHistory.begin(), G.ResultHistory.end(), results_.from.begin(),
                          results_.from.end(), SameToken);
    };
    if (!sameResults()) {
        results_.from = G.ResultHistory;
        results_.text.clear();
        for (const BoardResult& r : G.ResultHistory) {
            results_.text += ' ';
            r.AppendTo(results_.text);
        }
    }
    // A number with the space before it.
    const auto number = [](char* p, auto v) { return PutNum(p, static_cast<int32_t>(v)); };
    const auto cardNumber = [](char* p, const Card& c) { return PutNum(p, c.IDint()); };
    history_.Update(G.PlayHistory, kNumWidth, cardNumber);
    cardBy_.Update(G.CardBy, kNumWidth, number);
    deck_.Update(G.CardDeck, kNumWidth, cardNumber);

    // Straight into the buffer, sized up front for the longest line these
    // values can make (the version digit; the numbers written here: phase,
    // wait flag and result count, ten values, five cards, four list counts
    // and four card-string counts, and the calls; the spaces before the four
    // card strings and the record); it keeps its storage from one save to
    // the next.
    constexpr size_t kNumbers = 3 + 10 + 5 + 4 + 4;
    const size_t bound =
        1 + kNumWidth * (kNumbers + G.BidHistory.size()) + 5 + results_.text.size() +
        history_.Text().size() + cardBy_.Text().size() + deck_.Text().size() +
        2 * (G.TableCards.size() + G.MyHand.size() + G.OppoHand.size() + G.PlayedCard.size()) +
        record.size();
    if (line_.size() < bound) line_.resize(bound);
    char* p = line_.data();
    const auto num = [&p](int32_t v) { p = PutNum(p, v); };
    const auto text = [&p](std::string_view t) { p = std::copy(t.begin(), t.end(), p); };

    static_assert(kSessionLineVersion >= 0 && kSessionLineVersion < 10);
    *p++ = static_cast<char>('0' + kSessionLineVersion);
    num(G.PlayState);
    num(G.bWaitNextState ? 1 : 0);
    num(static_cast<int32_t>(G.ResultHistory.size()));
    text(results_.text);
    for (int32_t v : {static_cast<int32_t>(G.Dealer), static_cast<int32_t>(G.Declarer),
                      static_cast<int32_t>(G.Contract), static_cast<int32_t>(G.ExtraX),
                      static_cast<int32_t>(G.VulStat), static_cast<int32_t>(G.PlayTurn),
                      static_cast<int32_t>(G.LeadCard), static_cast<int32_t>(G.LastRoundWin),
                      G.nDeclarerWinTrick, G.nDefenderWinTrick}) {
        num(v);
    }
    for (const Card* c :
         {&G.PlayedCard_My, &G.PlayedCard_Oppo, &G.cardShow, &G.cardHide, &G.cardPlay0})
        num(Id(*c));
    num(static_cast<int32_t>(G.BidHistory.size()));
    for (BID_NO b : G.BidHistory) num(b);
    num(static_cast<int32_t>(G.PlayHistory.size()));
    text(history_.Text());
    num(static_cast<int32_t>(G.CardBy.size()));
    text(cardBy_.Text());
    num(static_cast<int32_t>(G.CardDeck.size()));
    text(deck_.Text());
    for (const CardList* list : {&G.TableCards, &G.MyHand, &G.OppoHand, &G.PlayedCard}) {
        num(static_cast<int32_t>(list->size()));
        if (list->empty()) continue;
        *p++ = ' ';
        p = PutPairs(p, *list);
    }
    *p++ = ' ';
    text(record);
    line_.resize(static_cast<size_t>(p - line_.data()));
    return line_;
}

bool ReadSessionLine(const std::string& value, TandorGame& G, std::string& record, std::string& why,
                     const std::function<bool(const std::string&)>& recordFits,
                     const LogSink& log) {
    auto tokens = SplitFields(value, ' ');
    auto ver = ParseDecimal(tokens[0]);
    if (!ver || *ver != kSessionLineVersion) {
        why = "data version '" + tokens[0] + "' is not " + std::to_string(kSessionLineVersion);
        return false;
    }
    tokens.erase(tokens.begin());
    Reader reader(std::move(tokens));
    Loaded L;
    if (!Parse(reader, L, recordFits, log)) {
        why = "saved game rejected, " + reader.Error();
        return false;
    }
    if (const std::string unreachable = WhyUnreachable(L); !unreachable.empty()) {
        why = "saved game rejected, unreachable: " + unreachable;
        return false;
    }
    G.PlayState = L.playState;
    G.bWaitNextState = L.wait;
    G.ResultHistory = std::move(L.results);
    G.Dealer = L.dealer;
    G.Declarer = L.declarer;
    G.Contract = L.contract;
    G.ExtraX = L.extraX;
    G.VulStat = L.vul;
    G.PlayTurn = L.playTurn;
    G.LeadCard = L.leadCard;
    G.LastRoundWin = L.lastRoundWin;
    G.nDeclarerWinTrick = L.nDeclarer;
    G.nDefenderWinTrick = L.nDefender;
    G.PlayedCard_My = L.cards[0];
    G.PlayedCard_Oppo = L.cards[1];
    G.cardShow = L.cards[2];
    G.cardHide = L.cards[3];
    G.cardPlay0 = L.cards[4];
    G.BidHistory = std::move(L.bids);
    G.PlayHistory = std::move(L.playHistory);
    G.CardBy = CardByCodes(L.cardBy);
    G.CardDeck = std::move(L.deck);
    G.TableCards = std::move(L.table);
    G.MyHand = std::move(L.myHand);
    G.OppoHand = std::move(L.oppoHand);
    G.PlayedCard = std::move(L.played);
    record = std::move(L.rec);
    return true;
}

bool ResumeSession(TandorGame& G, TandorGame&& saved) {
    // A round saved between boards must survive a restart of the game.
    if (saved.PlayState == TandorGame::WAIT_START && G.ResultHistory.empty() &&
        saved.ResultHistory.empty()) {
        G.PlayState = saved.PlayState;
        return false;
    }
    const bool wait = G.bWaitNextState || saved.bWaitNextState;
    // What the line does not keep stays as the session had it.
    const bool finish = G.turn_finish;
    CardList playable = std::move(G.PlayableList);
    G = std::move(saved);
    G.bWaitNextState = wait;
    G.turn_finish = finish;
    G.PlayableList = std::move(playable);
    // The saved game does not keep turn_finish. An exchange trick saved after
    // its second card still has its stock cards to hand out: mark the trick
    // finished so the table page collects it as it always does.
    if (G.IsCollectionDue()) G.turn_finish = true;
    return true;
}

}  // namespace Bridge::Base
