// A kill at any moment of a round leaves the store before a step of the game
// or after it, never half way: a store that stops after its N-th write (for
// every N over a whole round at each level) never leaves a board counted
// without its result in the round, and a fresh application on what survived
// plays the round to its end, counting each board and the round once.
#include <gtest/gtest.h>

#include <map>
#include <variant>

#include "app/auto_player.hpp"
#include "app/board_report.hpp"
#include "app/game_app.hpp"
#include "core/text_fields.hpp"
#include "platform/context.hpp"
#include "shell/builtin_player.hpp"
#include "shell/config.hpp"
#include "shell/scoped_game_context.hpp"
#include "shell/tandor.hpp"

using namespace Bridge::Base;

namespace {

using Values = std::map<std::string, std::variant<int, std::string>>;

// Writes land in `view` (what the running game reads) and reach the disk at
// the end of their group, or at once outside one. The store notes, for every
// write N, what a kill right after it would leave on disk: the open group is
// lost with it.
class RecordingPrefs final : public Platform::Prefs {
  public:
    explicit RecordingPrefs(Values start) : view_(start) { states.push_back(std::move(start)); }

    bool HasKey(const std::string& key) override { return view_.count(key) != 0; }
    std::optional<std::string> GetString(const std::string& key) override {
        auto it = view_.find(key);
        if (it == view_.end() || !std::holds_alternative<std::string>(it->second)) return {};
        return std::get<std::string>(it->second);
    }
    std::optional<int> GetInt(const std::string& key) override {
        auto it = view_.find(key);
        if (it == view_.end() || !std::holds_alternative<int>(it->second)) return {};
        return std::get<int>(it->second);
    }
    void SetString(const std::string& key, const std::string& value) override {
        view_[key] = value;
        Wrote();
    }
    void SetInt(const std::string& key, int value) override {
        view_[key] = value;
        Wrote();
    }
    void DeleteKey(const std::string& key) override {
        view_.erase(key);
        Wrote();
    }
    void DeleteAll() override {
        view_.clear();
        Wrote();
    }
    void Save() override {}
    void BeginWrites() override { ++depth_; }
    void EndWrites() override {
        if (--depth_ == 0) Commit();
    }

    // The states on disk, in order; and for write N (at N - 1) the one a
    // kill right after it leaves.
    std::vector<Values> states;
    std::vector<size_t> leftByKillAfter;
    const Values& disk() const { return states.back(); }

  private:
    void Wrote() {
        if (depth_ == 0) Commit();
        leftByKillAfter.push_back(states.size() - 1);
    }
    void Commit() {
        if (states.back() != view_) states.push_back(view_);
    }

    Values view_;
    int depth_ = 0;
};

std::string Text(const Values& v, const std::string& key) {
    auto it = v.find(key);
    return it != v.end() && std::holds_alternative<std::string>(it->second)
               ? std::get<std::string>(it->second)
               : std::string();
}

// The numbers of the statistics record.
std::vector<int> Counts(const Values& v, int level) {
    std::vector<int> out;
    const std::string rec = Text(v, "GameRecord." + std::to_string(level));
    if (rec.empty()) return std::vector<int>(21, 0);
    for (const std::string& f : SplitFields(rec, ':')) out.push_back(ParseDecimal(f).value_or(-1));
    return out;
}

// The stored results of the round in the saved game.
std::vector<std::string> RoundResults(const Values& v, int level) {
    const auto tokens = SplitFields(Text(v, "playstate." + std::to_string(level)), ' ');
    if (tokens.size() < 4) return {};
    const int n = ParseDecimal(tokens[3]).value_or(0);
    return {tokens.begin() + 4, tokens.begin() + 4 + n};
}

constexpr int kBoards = 10, kRounds = 2, kDeclarer = 13, kDefend = 15;

// Runs the whole application on `start` until the first round is over and
// saved between boards; answers the store.
std::unique_ptr<RecordingPrefs> PlayRound(const Values& start, int level) {
    auto owned = std::make_unique<RecordingPrefs>(start);
    RecordingPrefs& prefs = *owned;
    Shell::ScopedGameContext ctx;
    ctx->SetLogSink(nullptr);
    ctx->SetPrefs(std::move(owned));
    BuiltinPlayer player(TandorApp::PlayerSeed(31 + level));
    TandorApp::GameApp app;
    TandorApp::AutoTapper tapper(app.scene(), player, level);
    auto over = [&] {
        const auto saved =
            SplitFields(Text(prefs.disk(), "playstate." + std::to_string(level)), ' ');
        return Counts(prefs.disk(), level)[kRounds] >= 1 && saved.size() > 1 && saved[1] == "0";
    };
    for (long frame = 0; frame < 4 * 3600L * TandorApp::GameApp::kFramesPerSecond && !over();
         ++frame) {
        if (!tapper.Act(app.engine())) {
            ADD_FAILURE() << tapper.error();
            break;
        }
        app.RunFrame();
    }
    EXPECT_TRUE(over()) << "the round did not end";
    // The store outlives the context that used it.
    auto out = std::make_unique<RecordingPrefs>(Values{});
    out->states = prefs.states;
    out->leftByKillAfter = prefs.leftByKillAfter;
    return out;
}

TEST(StoreFaults, AKillAfterAnyWriteCountsEveryBoardAndTheRoundOnce) {
    for (int level = 0; level < 3; ++level) {
        SCOPED_TRACE(level);
        // The fastest game speed: fewer frames to the same boards.
        const Values start{
            {"SeedType", 1}, {"BoardSeed", 500 + level}, {"LastLevel", level}, {"Speed", 2}};

        // The round without a fault.
        const auto whole = PlayRound(start, level);
        ASSERT_FALSE(HasFailure());
        const Values& done = whole->disk();
        ASSERT_EQ(Counts(done, level)[kBoards], 4);
        const std::vector<std::string> results = RoundResults(done, level);
        ASSERT_EQ(results.size(), 4u);
        ASSERT_GT(whole->leftByKillAfter.size(), 300u);

        // Every N, by the state a kill after write N leaves. The board's
        // statistics and its result in the round must go together: a record
        // ahead of the saved round means the board is scored again.
        const auto& states = whole->states;
        for (size_t n = 0; n < whole->leftByKillAfter.size(); ++n) {
            const Values& left = states[whole->leftByKillAfter[n]];
            const std::vector<int> was = Counts(left, level);
            const int scored = static_cast<int>(RoundResults(left, level).size());
            EXPECT_EQ(was[kBoards], was[kRounds] == 0 ? scored : 4) << "after write " << n + 1;
            EXPECT_EQ(was[kRounds], scored == 4 && was[kBoards] == 4 ? 1 : 0)
                << "after write " << n + 1;
        }

        // A fresh application plays on from the states on either side of
        // every step that scores a board, and from some in between.
        std::vector<bool> resume(states.size(), false);
        for (size_t i = 1; i < states.size(); ++i) {
            const bool scoring = Counts(states[i], level) != Counts(states[i - 1], level);
            if (scoring) resume[i] = resume[i - 1] = true;
            if (i % 40 == 0) resume[i] = true;
        }
        for (size_t i = 0; i < states.size(); ++i) {
            if (!resume[i]) continue;
            SCOPED_TRACE("resumed from state " + std::to_string(i));
            const std::vector<std::string> before = RoundResults(states[i], level);
            const auto resumed = PlayRound(states[i], level);
            ASSERT_FALSE(HasFailure());
            const std::vector<int> c = Counts(resumed->disk(), level);
            EXPECT_EQ(c[kBoards], 4);
            EXPECT_EQ(c[kRounds], 1);
            EXPECT_EQ(c[kDeclarer] + c[kDefend], 4);
            const std::vector<std::string> now = RoundResults(resumed->disk(), level);
            ASSERT_EQ(now.size(), 4u);
            // What was scored before the kill is the uninterrupted run's.
            for (size_t b = 0; b < before.size(); ++b) EXPECT_EQ(now[b], results[b]) << b;
        }
    }
}

}  // namespace
