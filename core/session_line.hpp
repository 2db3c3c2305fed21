#pragma once
// The saved-game codec: one session as the single line the store keeps, and
// back. The opponent's memory travels in the line as one opaque token that
// its owner writes and judges.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "core/card.hpp"
#include "core/deal_random.hpp"

namespace Bridge::Base {

class TandorGame;

// The format's version, the line's first number.
inline constexpr int32_t kSessionLineVersion = 0;

// Card identities as two digits each: "0152" is the club two and the spade ace.
std::string GetCardListStr(const CardList& cards);
// A trailing odd digit is dropped; a pair that is not digits reads as card 0.
CardList GetFromCardListStr(const std::string& str);

std::string WriteSessionLine(const TandorGame& g, const std::string& opponentRecord);
// The same into `out`, reusing its storage: the game saves after every card.
void WriteSessionLine(const TandorGame& g, const std::string& opponentRecord, std::string& out);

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
