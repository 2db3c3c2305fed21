/*
 * Plays a seeded round of four boards and renders three PNG pictures on the way, before the first
 * board, after the last and after pressing Space, asserting only that the boards were played and
 * not what the pictures show.
 */
#include <gtest/gtest.h>
#include "platform/sdl/backend.hpp"
#include "start_fixture.hpp"
namespace StartTest {
TEST(ZZShot, Pages) {
    GameRun run;
    run.Seed(3);
    Platform::Sdl::Backend backend;
    backend.InstallServices(run.ctx(), false);
    run.Launch();
    run.ui().Frame(3);
    backend.RenderToPng(run.ui().scene(), run.ui().engine().overlay(), "/tmp/shot_start.png", 1280, 720);
    ASSERT_TRUE(run.PlayBoards(4));
    run.ui().Frame(3);
    backend.RenderToPng(run.ui().scene(), run.ui().engine().overlay(), "/tmp/shot_bulletin.png", 1280, 720);
    run.ui().PressKey(Platform::Key::Space);
    run.ui().AdvanceSeconds(1);
    backend.RenderToPng(run.ui().scene(), run.ui().engine().overlay(), "/tmp/shot_history.png", 1280, 720);
}
}
