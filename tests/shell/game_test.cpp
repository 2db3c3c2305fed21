#include "shell/game.hpp"

#include <gtest/gtest.h>

#include <thread>

#include "shell/scoped_game_context.hpp"
#include "shell/selection.hpp"
#include "shell/tandor.hpp"

// The game's state is found only where a game was installed: a thread of
// its own has none until it installs one, and then it has its own.
TEST(GameDeathTest, MissingGameAbortsWithALine) {
    EXPECT_DEATH(
        {
            std::thread t([] { Shell::Game::Current(); });
            t.join();
        },
        "no game is installed on this thread");
}

TEST(Game, EachThreadPlaysOnItsOwn) {
    Shell::ScopedGameContext mine;
    Bridge::Base::SelectedLevel() = 2;
    Bridge::Base::Tandor::GetSession(2).VulStat = Bridge::Base::V_BOTH;
    int levelThere = 0;
    Bridge::Base::VULNERABLE vulThere = Bridge::Base::V_BOTH;
    std::thread t([&] {
        Shell::ScopedGameContext theirs;
        levelThere = Bridge::Base::SelectedLevel();
        vulThere = Bridge::Base::Tandor::GetSession(2).VulStat;
    });
    t.join();
    EXPECT_EQ(levelThere, -1);
    EXPECT_EQ(vulThere, Bridge::Base::V_NONE);
    EXPECT_EQ(Bridge::Base::SelectedLevel(), 2);
    EXPECT_EQ(Bridge::Base::Tandor::GetSession(2).VulStat, Bridge::Base::V_BOTH);
}
