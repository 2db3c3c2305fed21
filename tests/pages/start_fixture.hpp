#pragma once
// The whole application on the headless engine, for the start page, the
// bulletin and the end-to-end tests: one run of the game on a store, with the
// built-in player to tap through the pages.
#include <gtest/gtest.h>
#include <unistd.h>

#include <atomic>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "app/auto_player.hpp"
#include "app/game_app.hpp"
#include "pages/main/page_main.hpp"
#include "platform/context.hpp"
#include "platform/headless/headless_audio.hpp"
#include "platform/headless/test_driver.hpp"
#include "records/history_data.hpp"
#include "shell/builtin_player.hpp"
#include "shell/config.hpp"
#include "shell/scoped_game_context.hpp"
#include "shell/selection.hpp"
#include "shell/tandor.hpp"

namespace StartTest {

using namespace Bridge::Base;

// A directory of its own for a test's SQLite store, removed afterwards.
class TempDir {
  public:
    TempDir() {
        static std::atomic<int> counter{0};
        path_ = std::filesystem::temp_directory_path() /
                ("tandor-start-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
        std::filesystem::remove_all(path_);
        std::filesystem::create_directories(path_);
    }
    ~TempDir() {
        std::error_code ec;
        std::filesystem::remove_all(path_, ec);
    }
    std::string str() const { return path_.string(); }

  private:
    std::filesystem::path path_;
};

// One run of the application. The store is the memory store, or the SQLite
// store of `dataDir` so that a later run finds what this one saved.
class GameRun {
  public:
    explicit GameRun(const std::string& dataDir = {}) {
        ctx_->SetLogSink({});
        ctx_->captureLog = true;
        if (!dataDir.empty()) ctx_->SetPrefs(Platform::OpenSqlitePrefs(dataDir));
        Config::SetLanguage("English");
    }

    // Deals from manual seeds from `seed` on, at the fastest speed.
    void Seed(int seed) {
        Config::SetDealType(1);
        Config::SetManualSeed(seed);
        Config::SetSpeedVal(2);
    }

    // Builds the scene (the start page's Awake runs) and runs one frame.
    void Launch() {
        ui_ = std::make_unique<Platform::TestDriver>(
            [](Platform::Scene& s) { TandorApp::BuildGameScene(s); });
        ui_->Frame();
    }

    Platform::TestDriver& ui() { return *ui_; }
    Platform::Context& ctx() { return ctx_.get(); }
    static TandorGame& Session() { return Tandor::GetSelectedSession(); }
    static HistoryData::SumData& Record() { return Tandor::GetRecord(); }
    PageMain* Table() { return ui_->Find("PageMain")->GetBehaviour<PageMain>(); }
    int LevelSounds() { return ui_->audio().PlayCount("Sounds/level"); }

    bool Logged(const std::string& line) {
        for (const auto& l : ctx_->captured) {
            if (l == line) return true;
        }
        return false;
    }

    // The built-in player taps through the pages until `done` holds (checked
    // after every frame). False when the player got stuck or an hour of play
    // went by.
    bool PlayUntil(const std::function<bool()>& done, int level = 0, int playerSeed = 11,
                   bool chooseLevel = true) {
        if (!player_) player_ = std::make_unique<BuiltinPlayer>(playerSeed);
        TandorApp::AutoTapper tapper(ui_->scene(), *player_, level);
        tapper.chooseLevel = chooseLevel;
        for (long frame = 0; frame < 3600L * 30; ++frame) {
            if (done()) return true;
            if (!tapper.Act(ui_->engine())) {
                ADD_FAILURE() << tapper.error();
                return false;
            }
            ui_->Frame();
        }
        return done();
    }

    // Plays until `boards` more boards have been scored and the bulletin has
    // moved the session on to the next board.
    bool PlayBoards(int boards, int level = 0) {
        TandorApp::BoardWatcher watcher(level);
        int scored = 0;
        TandorApp::BoardRecord b;
        return PlayUntil(
            [&] {
                if (watcher.Observe(Session(), b) && !b.passedOut) ++scored;
                return scored >= boards && !watcher.inBoard() &&
                       Session().GetCurrentState() == TandorGame::WAIT_START;
            },
            level);
    }

  private:
    Shell::ScopedGameContext ctx_;
    std::unique_ptr<Platform::TestDriver> ui_;
    std::unique_ptr<BuiltinPlayer> player_;
};

}  // namespace StartTest
