#include "tests/support/game_run.h"

#include <set>

namespace {

TEST_F(GameRun, ClockRunsFromOneThirtyToTheResultScreenOnThe89thTick) {
    // Space on the menu in the frame at 0 ms starts the game and switches the clock on.
    ASSERT_EQ(Run("0 key SPACE down\n30 key SPACE up\n90500 end\n"), 0);
    ASSERT_GT(frames_.size(), 6000u);
    EXPECT_FALSE(frames_[0].state.Paused);
    EXPECT_EQ(frames_[1].state.Minutes, 1);
    EXPECT_EQ(frames_[1].state.Seconds, 30);

    const FrameRecord* over = First([](const GameStateRecord& s) { return s.GameOver; });
    ASSERT_NE(over, nullptr);
    // Tick 89 is due at 89000 ms, dispatched after the frame at 89010; the next frame shows it.
    EXPECT_EQ(over->t_ms, 89025);
    EXPECT_TRUE(over->state.Paused);
    const FrameRecord& before = *(over - 1);
    EXPECT_EQ(before.state.Minutes, 0);
    EXPECT_EQ(before.state.Seconds, 1);

    // Every value from 1:30 down to 0:1 is shown, never 1:0 or 0:0.
    std::set<std::pair<int, int>> shown;
    for (const FrameRecord& f : frames_)
        if (!f.state.Paused) shown.insert({f.state.Minutes, f.state.Seconds});
    EXPECT_EQ(shown.size(), 89u);
    EXPECT_TRUE(shown.count({1, 30}) && shown.count({1, 1}) && shown.count({0, 59}) &&
                shown.count({0, 1}));
    EXPECT_FALSE(shown.count({1, 0}) || shown.count({0, 0}));
}

TEST_F(GameRun, EscBeforeTheEndShowsTheMenuAndTheResultReplacesIt) {
    ASSERT_EQ(Run("0 key SPACE down\n30 key SPACE up\n"
                  "88000 key ESCAPE down\n88100 key ESCAPE up\n90000 end\n"),
              0);
    const FrameRecord* menu = nullptr;
    for (const FrameRecord& f : frames_)
        if (f.t_ms >= 88000 && f.state.Paused) {
            menu = &f;
            break;
        }
    ASSERT_NE(menu, nullptr);
    EXPECT_FALSE(menu->state.GameOver);
    const FrameRecord* over = First([](const GameStateRecord& s) { return s.GameOver; });
    ASSERT_NE(over, nullptr);
    EXPECT_EQ(over->t_ms, 89025);
}

}  // namespace
