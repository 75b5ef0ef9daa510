// Frame pacing on a display that waits for its vertical blank: the null display shows each
// frame at the next blank of a fixed refresh schedule (the virtual clock moves on to it), and
// the game, which sleeps 15 ms after each frame, must still make 60 frames a second or more.
#include "tests/support/game_run.h"

#include "platform/host/host.h"
#include "platform/win32/clock.h"

namespace {

class VblankPacing : public GameRun, public testing::WithParamInterface<int> {
protected:
    void TearDown() override {
        platform::DefaultNullHost().on_show = nullptr;
        GameRun::TearDown();
    }
};

TEST_P(VblankPacing, PlayFieldRunsAtSixtyFramesASecondOrMore) {
    const int hz = GetParam();
    const int64_t period_ns = 1000000000LL / hz;
    auto& clock = platform::DefaultVirtualClock();
    int64_t waited_ns = 0;
    platform::DefaultNullHost().on_show = [&] {
        int64_t now = clock.Nanoseconds();
        int64_t blank = (now / period_ns + 1) * period_ns;
        waited_ns += blank - now;
        clock.SleepUntil(blank);
    };
    // Space starts the game at once; the play field runs for five seconds.
    ASSERT_EQ(Run("0 key SPACE down\n30 key SPACE up\n5000 end\n"), 0);
    EXPECT_GT(waited_ns, 0) << "the display never waited";

    // Frames of the play field after its first second.
    int64_t first = -1, last = -1;
    int count = 0;
    for (const FrameRecord& f : frames_) {
        if (f.state.Paused || f.t_ms < 1000) continue;
        if (first < 0) first = f.t_ms;
        last = f.t_ms;
        ++count;
    }
    ASSERT_GT(count, 100);
    double rate = (count - 1) * 1000.0 / double(last - first);
    EXPECT_GE(rate, 59.9) << hz << " Hz display";
    // The game does not run faster than it did without waiting (15 ms sleeps).
    EXPECT_LE(rate, 1000.0 / 15.0 + 0.1) << hz << " Hz display";
}

INSTANTIATE_TEST_SUITE_P(Refresh, VblankPacing, testing::Values(60, 75, 144),
                         [](const testing::TestParamInfo<int>& info) {
                             return std::to_string(info.param) + "Hz";
                         });

}  // namespace
