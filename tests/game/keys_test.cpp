#include "tests/support/game_run.h"

#include "platform/host/host.h"

namespace {

std::string Start() { return "0 key SPACE down\n10 key SPACE up\n"; }

TEST_F(GameRun, F1StopsAtTwentyAndF2GrowsEveryFrame) {
    // F1 held from frame 1 to frame 12: 65, 60, ... 25, 20, then 20 stays.
    ASSERT_EQ(Run(Start() + "10 key F1 down\n185 key F1 up\n190 key F2 down\n230 key F2 up\n"
                            "300 end\n"),
              0);
    for (int i = 1; i <= 10; ++i) EXPECT_EQ(frames_[i].state.Speed, std::max(20, 70 - 5 * i)) << i;
    EXPECT_EQ(frames_[12].state.Speed, 20);
    // F2 held in the frames at 195, 210 and 225 ms.
    EXPECT_EQ(frames_[13].state.Speed, 25);
    EXPECT_EQ(frames_[15].state.Speed, 35);
    EXPECT_EQ(frames_[16].state.Speed, 35);
}

TEST_F(GameRun, RiseKeepsOnlyTheWholeRowsOfEachFrame) {
    ASSERT_EQ(Run(Start() + "50 key F1 down\n250 key F1 up\n600 end\n"), 0);
    // At speed 70 and 15 ms frames a face rises 1.05 rows: exactly one row a frame.
    EXPECT_EQ(frames_[1].state.Targets[1].Rise, 1);
    EXPECT_EQ(frames_[3].state.Targets[1].Rise, 3);
    // At speed 20 a frame's rise is 0.3 rows, dropped every frame: the faces stand still.
    const FrameRecord& slow = frames_[14];
    ASSERT_EQ(slow.state.Speed, 20);
    for (size_t i = 15; i < frames_.size() - 1; ++i)
        for (int k = 0; k < 3; ++k)
            ASSERT_EQ(frames_[i].state.Targets[k].Rise, slow.state.Targets[k].Rise) << i;
}

TEST_F(GameRun, EscWinsOverEveryOtherKeyAndTheFrameStillDrawsThePlayField) {
    uint32_t field_pixel = 0, menu_pixel = 1;
    AfterFrame(3, [&](const PresentedFrame& f) { field_pixel = Pixel(f, 600, 300); });
    AfterFrame(4, [&](const PresentedFrame& f) { menu_pixel = Pixel(f, 600, 300); });
    ASSERT_EQ(Run(Start() + "40 key ESCAPE down\n40 key F2 down\n40 key 3 down\n"
                            "60 key ESCAPE up\n60 key F2 up\n60 key 3 up\n100 end\n"),
              0);
    const GameStateRecord& s = frames_[3].state;
    EXPECT_TRUE(s.Paused);
    EXPECT_FALSE(s.GameOver);
    EXPECT_EQ(s.Speed, 70);
    EXPECT_EQ(s.Band, 0);
    // The rest of the play step ran: the faces rose in that frame.
    EXPECT_EQ(s.Targets[0].Rise, frames_[2].state.Targets[0].Rise + 1);
    // Menu lines over the whole play field in that frame; on black from the next one.
    EXPECT_NE(field_pixel, 0u);
    EXPECT_EQ(menu_pixel, 0u);
}

TEST_F(GameRun, BandKeepsThePointerInItsRowsOnEveryScreen) {
    // On the menu (no game started) the right button cycles the band and moves are held in it.
    ASSERT_EQ(Run("10 move 50 400\n"
                  "20 down right\n25 up right\n40 move 60 100\n55 move 61 350\n"
                  "70 down right\n75 up right\n85 move 70 100\n100 move 71 460\n115 move 72 400\n"
                  "130 down right\n135 up right\n145 move 80 10\n160 move 81 200\n"
                  "175 down middle\n180 up middle\n200 end\n"),
              0);
    struct Expect {
        int frame, band, x, y;
    } table[] = {
        {1, 0, 50, 150},  // band 0: only an upper limit
        {2, 1, 50, 150},  // right button: band 1
        {3, 1, 60, 150},  {4, 1, 61, 300},  {5, 2, 61, 300}, {6, 2, 70, 300},
        {7, 2, 71, 450},  {8, 2, 72, 400},  {9, 0, 72, 400}, {10, 0, 80, 10},
        {11, 0, 81, 150}, {12, 0, 81, 150},  // the middle button changes nothing
    };
    for (const Expect& e : table) {
        const GameStateRecord& s = frames_[e.frame + 1].state;
        EXPECT_EQ(s.Band, e.band) << "frame " << e.frame;
        EXPECT_EQ(s.MouseX, e.x) << "frame " << e.frame;
        EXPECT_EQ(s.MouseY, e.y) << "frame " << e.frame;
        EXPECT_TRUE(s.Paused);
    }
    // The held pointer was put back on the band's edge.
    auto& host = platform::DefaultNullHost();
    EXPECT_EQ(host.pointer_x, 81);
    EXPECT_EQ(host.pointer_y, 150);
}

}  // namespace
