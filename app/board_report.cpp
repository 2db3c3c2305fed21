/*
 * Sets up the seeds for a run of deals and turns each finished BoardRecord into one line of text
 * or JSON. PrepareDeals belongs before the first deal, since it changes the stored deal settings.
 * After that, Add takes the boards one by one, writes each line at once and keeps the running
 * sums. Totals reads those sums, so it belongs after the last Add.
 */
#include "app/board_report.hpp"

#include <nlohmann/json.hpp>
#include <ostream>
#include <random>

#include "core/btool.hpp"
#include "shell/config.hpp"

using namespace Bridge::Base;

namespace TandorApp {

int32_t PlayerSeed(int32_t dealSeed) {
    // The product is taken unsigned so that it wraps modulo 2^32 instead of overflowing a signed
    // int. Seed 0 gives 12345; seed 1 gives 2654448106, which comes back as -1640519190.
    return static_cast<int32_t>(static_cast<uint32_t>(dealSeed) * 2654435761u + 12345u);
}

int32_t PrepareDeals(const std::optional<int32_t>& seed) {
    if (!seed) {
        std::random_device rd;
        return static_cast<int32_t>(rd());
    }
    Config::SetDealType(1);
    Config::SetManualSeed(*seed);
    return PlayerSeed(*seed);
}

std::string ContractText(const BoardRecord& b) {
    static const char* const kStrain[] = {"C", "D", "H", "S", "NT"};
    // The strain table is indexed by BidSuit, so its order must follow the suit numbering. The
    // contract must be a real bid; Add calls this only for boards that were not passed out.
    std::string text =
        std::to_string(BTool::BidLine(b.contract)) + kStrain[BTool::BidSuit(b.contract)];
    if (b.extra == B_DOUBLE) text += "X";
    if (b.extra == B_REDOUBLE) text += "XX";
    return text;
}

std::string BoardJson(const BoardRecord& b) {
    nlohmann::ordered_json j;
    j["round"] = b.round;
    j["board"] = b.board;
    j["level"] = b.level;
    j["dealer"] = static_cast<int>(b.dealer);
    j["vul"] = static_cast<int>(b.vul);
    j["passed_out"] = b.passedOut;
    j["deck"] = b.deck;
    j["bids"] = b.bids;
    j["history"] = b.history;
    j["cardby"] = b.cardby;
    j["contract"] = static_cast<int>(b.contract);
    j["extra"] = static_cast<int>(b.extra);
    j["declarer"] = static_cast<int>(b.declarer);
    j["tricks"] = b.tricks;
    j["score"] = b.score;
    j["next_vul"] = static_cast<int>(b.nextVul);
    return j.dump();
}

bool BoardReport::Add(const BoardRecord& b) {
    // A made contract scores for the declarer's side, a failed one for the
    // defenders.
    const bool meDeclares = b.declarer == ME;
    const int forDeclarer = b.score > 0 ? b.score : 0;
    // With OPPO declaring and a score of -100, forDefender is 100 and forMe becomes 100, forOppo
    // 0.
    const int forDefender = b.score < 0 ? -b.score : 0;
    const int forMe = meDeclares ? forDeclarer : forDefender;
    const int forOppo = meDeclares ? forDefender : forDeclarer;
    if (b.passedOut) {
        ++passedOut_;
        ++passedInRow_;
    } else {
        ++played_;
        passedInRow_ = 0;
        totalMe_ += forMe;
        totalOppo_ += forOppo;
    }

    if (json_) {
        out_ << BoardJson(b) << '\n';
    } else {
        out_ << "Round " << b.round << " board " << b.board << ": dealer " << Name(b.dealer) << ", "
             << Name(b.vul) << ", ";
        if (b.passedOut) {
            out_ << "passed out\n";
        } else {
            out_ << ContractText(b) << " by " << Name(b.declarer) << ", " << b.tricks
                 << " tricks; ME " << forMe << ", OPPO " << forOppo << "\n";
        }
    }
    // The 1001st pass in a row is still written and counted before the answer turns false; one
    // played board resets the count.
    return passedInRow_ <= 1000;
}

void BoardReport::Totals(int level, double seconds) const {
    if (json_) return;
    // A zero time would divide by zero, so it reports a rate of 0. Passed-out boards are not in
    // played_, nor in the rate.
    const double rate = seconds > 0 ? played_ / seconds : 0.0;
    out_ << played_ << " boards (" << passedOut_ << " passed out) at level " << level << ": ME "
         << totalMe_ << ", OPPO " << totalOppo_ << "; " << static_cast<long long>(rate)
         << " boards/s\n";
}

}  // namespace TandorApp
