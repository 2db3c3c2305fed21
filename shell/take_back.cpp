#include "shell/take_back.hpp"

#include <array>
#include <string>
#include <vector>

#include "ai/game_data_rec.hpp"
#include "core/tandor_game.hpp"
#include "platform/context.hpp"
#include "platform/random.hpp"
#include "shell/config.hpp"
#include "shell/game.hpp"
#include "shell/game_data.hpp"
#include "shell/selection.hpp"
#include "shell/tandor.hpp"
#include "shell/tandor_ai.hpp"

namespace Bridge::Base {

namespace {

constexpr size_t kNoBoard = static_cast<size_t>(-1);

struct Note {
    TandorGame game;
    GameDataRec rec;
    Platform::Random rng;
    // The level's saved line as it stood (the table arranges hands and turns
    // the stock's card between saves, so it is kept, not made again).
    std::string line;
};

struct LevelNotes {
    std::vector<Note> stack;
    // The board the notes and counts belong to: its deal and its place in
    // the round.
    CardList deck;
    size_t index = kNoBoard;
    TakeBack::Aids current;
    std::vector<TakeBack::Aids> round;
    // The decision the last hint was counted for.
    size_t hintedAt = kNoBoard;
};

struct TakeBackState {
    std::array<LevelNotes, 3> levels;
};

int LevelOf(int level) {
    if (level < 0 || level > 2) level = SelectedLevel();
    return level < 0 || level > 2 ? 0 : level;
}

bool Live(TandorGame::PLAY_STATE p) {
    return p == TandorGame::BID_CARD || p == TandorGame::PLAY_TABLECARD ||
           p == TandorGame::PLAY_CARD;
}

// How far the board has gone: one step per call and per card.
size_t Progress(const TandorGame& g) {
    return g.BidHistory.size() + g.PlayHistory.size();
}

// The board's place in its round; a scored board is already counted.
size_t BoardIndex(const TandorGame& g) {
    const size_t n = g.ResultHistory.size();
    return g.GetCurrentState() == TandorGame::SCORE_DETAIL && n > 0 ? n - 1 : n;
}

bool Finished(const TandorGame& g) {
    const TandorGame::PLAY_STATE p = g.GetCurrentState();
    if (!Live(p)) return true;
    return p == TandorGame::PLAY_CARD &&
           (g.WaitToNextState() || g.nDeclarerWinTrick + g.nDefenderWinTrick >= 13);
}

// The notes of the level, made to fit the board its session holds now.
LevelNotes& Notes(int level) {
    LevelNotes& n =
        Shell::Game::Current().State<TakeBackState>().levels[static_cast<size_t>(LevelOf(level))];
    const TandorGame& g = Tandor::GetSession(LevelOf(level));
    const TandorGame::PLAY_STATE p = g.GetCurrentState();
    const size_t index = BoardIndex(g);
    if ((Live(p) || p == TandorGame::SCORE_DETAIL) && (index != n.index || g.CardDeck != n.deck)) {
        n.stack.clear();
        n.deck = g.CardDeck;
        n.index = index;
        n.current = {};
        n.hintedAt = kNoBoard;
        n.round.resize(index);
        n.round.emplace_back();
    }
    if (Finished(g)) n.stack.clear();
    return n;
}

void Keep(LevelNotes& n) {
    if (n.index < n.round.size()) n.round[n.index] = n.current;
}

}  // namespace

void TakeBack::Before(int level) {
    LevelNotes& n = Notes(level);
    const TandorGame& g = Tandor::GetSession(LevelOf(level));
    if (Finished(g)) return;
    // A note the board has not gone past belongs to another board.
    if (!n.stack.empty() && Progress(n.stack.back().game) >= Progress(g)) n.stack.clear();
    n.stack.push_back({g, TandorAI::playDataRec(), Platform::Context::Current().random(),
                       UTool::GameData::Read(Tandor::SessionIO(LevelOf(level)).Key())});
}

void TakeBack::Drop(int level) {
    LevelNotes& n = Notes(level);
    if (!n.stack.empty()) n.stack.pop_back();
}

bool TakeBack::Available(int level) {
    return Config::GetTakeBack() && !Notes(level).stack.empty();
}

size_t TakeBack::Depth(int level) {
    return Notes(level).stack.size();
}

bool TakeBack::Undo(int level) {
    if (!Available(level)) return false;
    LevelNotes& n = Notes(level);
    Note note = std::move(n.stack.back());
    n.stack.pop_back();
    Platform::Context& ctx = Platform::Context::Current();
    TandorGame& g = Tandor::GetSession(LevelOf(level));
    // The session keeps its own listener across the assignment.
    g = note.game;
    TandorAI::playDataRec() = note.rec;
    ctx.random() = note.rng;
    const std::string key = Tandor::SessionIO(LevelOf(level)).Key();
    if (note.line.empty())
        UTool::GameData::Delete(key);
    else
        UTool::GameData::Write(key, note.line);
    ++n.current.takeBacks;
    n.hintedAt = kNoBoard;
    Keep(n);
    return true;
}

void TakeBack::CountHint(int level) {
    LevelNotes& n = Notes(level);
    const TandorGame& g = Tandor::GetSession(LevelOf(level));
    if (!Live(g.GetCurrentState())) return;
    const size_t at = Progress(g);
    if (n.hintedAt == at) return;
    n.hintedAt = at;
    ++n.current.hints;
    Keep(n);
}

TakeBack::Aids TakeBack::Current(int level) {
    return Notes(level).current;
}

TakeBack::Aids TakeBack::OfBoard(int level, size_t index) {
    const LevelNotes& n = Notes(level);
    return index < n.round.size() ? n.round[index] : Aids{};
}

}  // namespace Bridge::Base
