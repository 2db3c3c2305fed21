#include "shell/tand_io.hpp"

#include <string_view>

#include "core/text_fields.hpp"
#include "platform/context.hpp"
#include "platform/prefs.hpp"
#include "records/board_archive.hpp"
#include "records/history_data.hpp"
#include "records/round_scores.hpp"
#include "shell/game_data.hpp"
#include "shell/selection.hpp"
#include "shell/tandor.hpp"
#include "shell/tandor_ai.hpp"

namespace Bridge::Base {

const std::string& TandIO::RecordToken() const {
    // The token is made of the void ages, the human's known cards, the
    // cards out of play and the suit preferences.
    const GameDataRec& rec = TandorAI::playDataRec();
    const std::array<std::array<int, 4>, 4> now{rec.voidAge, rec.playercardstat, rec.playedcard,
                                                rec.suitpref};
    if (!record_.written || now != record_.from) {
        rec.WriteString(record_.text);
        record_.from = now;
        record_.written = true;
    }
    return record_.text;
}

const std::string& TandIO::StoredKey() const {
    constexpr std::string_view kPrefix = "playstate.";
    if (key_.size() != kPrefix.size() + tag.size() ||
        key_.compare(kPrefix.size(), std::string::npos, tag) != 0)
        key_ = Key();
    return key_;
}

void TandIO::SaveState(const TandorGame& g) const {
    // The store takes the line by swapping buffers with the writer, which
    // writes its next line whole.
    Platform::Prefs& store = Platform::Context::Current().prefs();
    store.SwapInString(StoredKey(), writer_.Write(g, RecordToken()));
    store.Save();
}

bool TandIO::LoadState(TandorGame& g) const {
    std::string value = UTool::GameData::Read(Key());
    if (value.empty()) return false;
    TandorGame saved;
    GameDataRec rec;
    std::string token, why;
    const auto recordFits = [&rec](const std::string& t) { return rec.FromString(t); };
    const auto log = [](const std::string& line) { Platform::Log(line); };
    if (!ReadSessionLine(value, saved, token, why, recordFits, log)) {
        Platform::Log("TandIO.LoadState(" + tag + "): " + why);
        return false;
    }
    if (!ResumeSession(g, std::move(saved))) return false;
    TandorAI::playDataRec() = rec;
    return true;
}

void TandIO::DeleteState() const {
    UTool::GameData::Delete(Key());
}

// The opponent keeps a memory of the human's cards only.
void SessionListener::SuitLed(const TandorGame&, SEAT seat, SUIT suit) {
    if (seat == ME) TandorAI::RecVoid(suit, 0);
}

void SessionListener::VoidShown(const TandorGame&, SEAT seat, SUIT suit) {
    if (seat == ME) TandorAI::RecVoid(suit, 1);
}

void SessionListener::CardPlayed(const TandorGame&, SEAT, const Card& card) {
    TandorAI::RecCard(card, 0);
}

void SessionListener::StockTrickWon(const TandorGame&, SEAT winner, const Card& shown) {
    if (winner == ME)
        TandorAI::RecCard(shown, 1);
    else
        TandorAI::RecVoidNext();
}

void SessionListener::PhaseEntered(const TandorGame& g) {
    if (g.PlayState == TandorGame::PLAY_TABLECARD) TandorAI::AI_InitPlayTableCard();
    if (g.PlayState == TandorGame::PLAY_CARD) TandorAI::AI_InitPlayCard(g);
}

void SessionListener::BoardScored(const TandorGame& g, const BoardResult& r) {
    Tandor::GetRecord().ReportBoard(r.Score, g.Declarer == ME, r.isGame, r.isSlam,
                                    Platform::Context::Current().prefs());
    if (auto level = ParseDecimal(io.tag)) BoardArchive::Keep(g, *level);
}

void SessionListener::RoundComplete(const TandorGame&, int score) {
    Tandor::GetRecord().ReportRound(score, Platform::Context::Current().prefs());
    if (auto level = ParseDecimal(io.tag)) RoundScores::Keep(*level, score);
}

// A step's writes (the saved game, and at a board's end its statistics and
// the kept board) land as one: a kill in between leaves the step undone.
void SessionListener::StepBegins() {
    Platform::Context::Current().prefs().BeginWrites();
}

void SessionListener::StepEnds() {
    Platform::Context::Current().prefs().EndWrites();
}

void SessionListener::DebugLine(const std::string& line) {
    if (DebugSwitch()) Platform::Log(line);
}

bool SessionListener::WantsDebugLines() const {
    return DebugSwitch();
}

void SessionListener::Log(const std::string& line) {
    Platform::Log(line);
}

void SessionListener::StateError(const std::string& line) {
    Tandor::AddDbgStr(line);
}

}  // namespace Bridge::Base
