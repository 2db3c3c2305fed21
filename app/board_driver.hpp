#pragma once
// Plays boards without a screen, driving the session of the selected level
// exactly as the table page does: the board and round sequence, the phase
// advances at each wait, the stock shown before each exchange trick, the
// trick collection, and both hands sorted as the page draws them before
// every decision. The opponent is TandorAI; seat ME is a BuiltinPlayer.
// Works on the current game and context: callers install their own (a
// ScopedGameContext on the memory store) and set the deal type and seed there.
#include <functional>
#include <string>
#include <vector>

#include "ai/game_data_rec.hpp"
#include "core/tandor_game.hpp"
#include "platform/random.hpp"
#include "records/history_data.hpp"
#include "shell/builtin_player.hpp"

namespace TandorApp {

// One dealt board, passed out or played to the end.
struct BoardRecord {
    int round = 0;  // 1-based
    int board = 0;  // 1-based within the round
    int level = 0;
    Bridge::Base::SEAT dealer = Bridge::Base::NONE;
    Bridge::Base::VULNERABLE vul = Bridge::Base::V_NONE;
    bool passedOut = false;
    std::vector<int> deck;  // CardDeck identities in dealt order
    std::vector<int> bids;
    std::vector<int> history;  // PlayHistory identities
    std::vector<int> cardby;
    Bridge::Base::BID_NO contract = Bridge::Base::B_NONE;
    Bridge::Base::BID_NO extra = Bridge::Base::B_NONE;
    Bridge::Base::SEAT declarer = Bridge::Base::NONE;  // NONE when passed out
    int tricks = 0;
    int score = 0;  // the declarer's score; 0 when passed out
    Bridge::Base::VULNERABLE nextVul = Bridge::Base::V_NONE;
};

// Where a run of boards stands between two deals: everything the next deal
// and its play depend on, as values. A driver on another table (another
// context on another thread) resumed from it plays the very next board the
// first driver would have played.
struct RunPosition {
    Bridge::Base::TandorGame session;  // the level's session at WAIT_START
    BuiltinPlayer player;
    GameDataRec opponentMemory;   // what the opponent saw last, until it clears it
    HistoryData::SumData record;  // the level's statistics
    Platform::Random dealRandom;  // the context's generator (random deals)
    int32_t manualSeed = 0;       // the stored seed of the next manual deal
    int round = 1;
};

class BoardDriver {
  public:
    BoardDriver(int level, BuiltinPlayer& player);

    // Selects the level (start page's lvlSelect and the opponent's level)
    // and starts a new round on that level's session, as the start page's
    // new game does.
    void StartSession();

    // Deals and plays one board from WAIT_START back to WAIT_START. False,
    // with `error` set, when the session refused a step it should take.
    bool PlayDeal(BoardRecord& out);

    const std::string& error() const { return error_; }

    // The run's position now (between two deals), and the way back to it on
    // this driver's table.
    RunPosition Position() const;
    void Resume(const RunPosition& at);

    // Observers of each seat's decisions, called with the session as it
    // stands just before the decision is handed to it.
    using BidObserver = std::function<void(const Bridge::Base::TandorGame&, Bridge::Base::BID_NO)>;
    using CardObserver =
        std::function<void(const Bridge::Base::TandorGame&, const Bridge::Base::Card&)>;
    BidObserver onOppoBid, onMyBid;
    CardObserver onOppoCard, onMyCard;

    // Both hands sorted in place as the table page draws them.
    static void SortHands(Bridge::Base::TandorGame& g);

  private:
    bool Fail(const std::string& why);
    bool Auction(Bridge::Base::TandorGame& g);
    bool Exchange(Bridge::Base::TandorGame& g);
    bool Play(Bridge::Base::TandorGame& g);
    Bridge::Base::Card NextCard(Bridge::Base::TandorGame& g, Bridge::Base::SEAT& seat);

    int level_;
    BuiltinPlayer& player_;
    int round_ = 1;
    std::string error_;
};

}  // namespace TandorApp
