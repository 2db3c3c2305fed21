/*
 * Holds one saved session per level, plus a shared list of diagnostic lines, in a single state
 * object obtained from the current game. Each session ties a game to the listener that stores it,
 * and Level() turns a level number into that pair for the accessors. Dealing and clearing wrap
 * their store writes in a group, while the diagnostic lines are collected apart from the sessions
 * and laid out for the overlay.
 */
#include "shell/tandor.hpp"

#include <memory>

#include "platform/context.hpp"
#include "shell/config.hpp"
#include "shell/game.hpp"
#include "shell/selection.hpp"
#include "shell/tand_io.hpp"

namespace Bridge::Base {

namespace {
// A level's session with the listener that saves it and feeds the layers above.
struct LevelSession {
    // Declared before the game, so it is constructed first and destroyed last: the pointer handed
    // to SetListener stays valid for the game's whole life.
    SessionListener listener;
    TandorGame game;
    explicit LevelSession(const char* tag) : listener(tag) { game.SetListener(&listener); }
    // A copied game would still point at the listener of the session it was copied from.
    LevelSession(const LevelSession&) = delete;
    LevelSession& operator=(const LevelSession&) = delete;
};
struct TandorState {
    LevelSession session0{"0"};
    LevelSession session1{"1"};
    LevelSession session2{"2"};
    std::vector<std::string> dbgstr;
};
TandorState& State() {
    return Shell::Game::Current().State<TandorState>();
}
LevelSession& Level(int level) {
    // Resolved first, since the tests below know only real levels; whatever is neither 1 nor 2
    // ends at session 0.
    if (level == -1) level = SelectedLevel();
    if (level == 2) return State().session2;
    if (level == 1) return State().session1;
    return State().session0;
}
}  // namespace

TandorGame& Tandor::BridgeSession0() {
    return State().session0.game;
}
TandorGame& Tandor::BridgeSession1() {
    return State().session1.game;
}
TandorGame& Tandor::BridgeSession2() {
    return State().session2.game;
}
std::vector<std::string>& Tandor::dbgstr() {
    return State().dbgstr;
}

HistoryData::SumData& Tandor::GetRecord() {
    return HistoryData::Record(SelectedLevel(), Platform::Context::Current().prefs());
}

TandorGame& Tandor::GetSession(int level) {
    return Level(level).game;
}

TandorGame& Tandor::GetSelectedSession() {
    return GetSession(SelectedLevel());
}

const TandIO& Tandor::SessionIO(int level) {
    return Level(level).listener.io;
}

bool Tandor::LoadState(int level) {
    LevelSession& s = Level(level);
    return s.listener.io.LoadState(s.game);
}

TandorGame::PLAY_STATE Tandor::AssignCard(TandorGame& g, int ptslimit) {
    Platform::Context& ctx = Platform::Context::Current();
    // The seed moved on, the deal and the saved board land together.
    Platform::WriteGroup group(ctx.prefs());
    DealRandomOf<Platform::Random> rng(ctx.random());
    if (Config::GetDealType() == 0) return g.P1_AssignCard(ptslimit, rng);
    // Read before the stored value moves on: with 41 stored, this board is dealt from 41 and 42 is
    // kept for the next.
    const int seed = Config::GetManualSeed();
    // The stored seed is any 32-bit value the player typed; counting up
    // from the largest one wraps round instead of overflowing.
    Config::SetManualSeed(static_cast<int>(static_cast<uint32_t>(seed) + 1u));
    return g.P1_AssignCard(ptslimit, rng, seed);
}

void Tandor::ClearAllSession() {
    Platform::WriteGroup group;
    for (int level = 0; level < 3; ++level) GetSession(level).PX_ClearState();
    // A second loop, so a line that a session saves while being cleared is deleted too.
    for (int level = 0; level < 3; ++level) SessionIO(level).DeleteState();
}

void Tandor::AddDbgStr(const std::string& str, int /*type*/) {
    if (!Config::IsDevelopmentBuild()) return;
    Platform::Log(str);
    auto& lines = dbgstr();
    // Splits at most once: 30 bytes become 28 and a space plus 2, and both pieces count towards
    // the overlay's 15 lines.
    if (str.size() < 30) {
        lines.push_back(str);
    } else {
        lines.push_back(str.substr(0, 28));
        lines.push_back(" " + str.substr(28));
    }
}

std::vector<std::string> Tandor::DbgLinesToShow() {
    const auto& lines = dbgstr();
    // Sizes are unsigned, so subtracting from a shorter list would wrap; 20 lines start at index
    // 5.
    size_t from = lines.size() > 15 ? lines.size() - 15 : 0;
    return {lines.begin() + static_cast<std::ptrdiff_t>(from), lines.end()};
}

Tandor::DbgOverlay Tandor::ShowDbgStr(int screenWidth) {
    DbgOverlay o;
    // The floating divisor keeps the fraction: a width of 960 gives 15 and 20. Only the sizes and
    // line step scale, not the positions.
    o.labelFontSize = static_cast<int>(screenWidth / 1920.0 * 30);
    o.fieldFontSize = static_cast<int>(screenWidth / 1920.0 * 40);
    int y = 100;
    // The strings are moved out of a returned copy, so the stored lines stay intact.
    for (std::string& line : DbgLinesToShow()) {
        o.labels.push_back({std::move(line), 1200, y, 700, o.fieldFontSize});
        y += o.fieldFontSize;
    }
    return o;
}

}  // namespace Bridge::Base
