#pragma once
// The saved-game codec: one session as the single line the store keeps, and
// back. The opponent's memory travels in the line as one opaque token that
// its owner writes and judges.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/board_result.hpp"
#include "core/card.hpp"
#include "core/deal_random.hpp"
#include "core/tandor_game.hpp"

namespace Bridge::Base {

// The format's version, the line's first number.
inline constexpr int32_t kSessionLineVersion = 0;

// Card identities as two digits each: "0152" is the club two and the spade ace.
std::string GetCardListStr(const CardList& cards);
// A trailing odd digit is dropped; a pair that is not digits reads as card 0.
CardList GetFromCardListStr(const std::string& str);

std::string WriteSessionLine(const TandorGame& g, const std::string& opponentRecord);
// The same into `out`, reusing its storage: the game saves after every card.
void WriteSessionLine(const TandorGame& g, const std::string& opponentRecord, std::string& out);

// Writes one session's line again and again, the same text as
// WriteSessionLine. The game saves after every step, and most of the line
// does not change from one step to the next: the deck stays the same for a
// whole board, the round's results change once a board, and the calls and
// the cards played only grow. The long lists of numbers are kept as text,
// each keyed by the values it was written from, and only what differs is
// written again; the line itself is built in a buffer kept between calls.
class SessionLineWriter {
  public:
    // The line for `g` with `record` as its last token; valid until the next
    // call. The caller may take its storage (swap it with a buffer of its
    // own): each call writes the whole line.
    std::string& Write(const TandorGame& g, std::string_view record);

  private:
    // A list as text, with where each element's text ends, so a list that
    // kept its start is written again only from its first change.
    template <class T>
    class TextRun {
      public:
        // Brings the text up to `list`: `put(p, element)` writes one element
        // at `p`, at most `width` characters, and answers where it ended.
        template <class Put>
        void Update(const std::vector<T>& list, size_t width, Put put);
        std::string_view Text() const { return {text_.data(), size_}; }

      private:
        std::vector<T> from_;
        // The buffers only grow: the first from_.size() ends and the first
        // size_ characters are the text.
        std::vector<uint32_t> ends_;
        std::string text_;
        size_t size_ = 0;
    };
    // The round's results, written again whenever one of them differs.
    struct Results {
        std::vector<BoardResult> from;
        std::string text;
    };

    Results results_;
    TextRun<Card> history_, deck_;
    TextRun<CardByCode> cardBy_;
    std::string line_;
};

// Reads a whole line into `out` (a fresh session) and `record`. A line that
// does not fit is rejected whole: false, with the reason in `why` and `out`
// in no defined state. `recordFits` judges the opponent's token; `log`
// receives the lines the parts' own readers write.
bool ReadSessionLine(const std::string& line, TandorGame& out, std::string& record,
                     std::string& why, const std::function<bool(const std::string&)>& recordFits,
                     const LogSink& log);

// Continues `into` from a session read from its line. Between two boards
// there is something to continue only when a round is under way (its
// results in `into` or in the line); otherwise only the phase is taken and
// the answer is false.
bool ResumeSession(TandorGame& into, TandorGame&& saved);

}  // namespace Bridge::Base
