#include <gtest/gtest.h>

#include <algorithm>
#include <utility>

#include "engine/input/ndx_timer.h"
#include "platform/win32/clock.h"

namespace {

void AdvanceNs(int64_t ns) { platform::DefaultVirtualClock().Advance(ns); }

// A clock that moves on by a microsecond at every read, as a real one does between two reads.
class CreepingClock final : public platform::Clock {
public:
    int64_t Nanoseconds() override { return std::exchange(now_ns, now_ns + 1000); }
    uint32_t MillisecondsOfDayUtc() override { return 0; }
    uint32_t Ticks() override { return 0; }
    void Sleep(uint32_t ms) override { now_ns += int64_t(ms) * 1000000; }
    void SleepUntil(int64_t ns) override { now_ns = std::max(now_ns, ns); }

    int64_t now_ns = 0;
};

TEST(FrameTimer, DeltaIsMeasuredFromTheLastCall) {
    NDX_Timer timer;
    EXPECT_EQ(timer.Frequency, 10000000);
    timer.Start();
    EXPECT_EQ(timer.GetDelta(1.0), 0.0);

    AdvanceNs(15000000);
    EXPECT_NEAR(timer.GetDelta(1.0), 0.015, 1e-12);
    AdvanceNs(16000000);
    EXPECT_NEAR(timer.GetDelta(1.0), 0.016, 1e-12);  // not 0.031: from the call before
}

TEST(FrameTimer, FactorScalesTheDeltaAndEveryCallRestarts) {
    struct Case {
        double factor;
        double expected;  // for 20 ms
    };
    NDX_Timer timer;
    timer.Start();
    for (Case c :
         {Case{1.0, 0.02}, Case{0.0, 0.0}, Case{2.0, 0.04}, Case{-1.0, -0.02}, Case{0.5, 0.01}}) {
        SCOPED_TRACE(c.factor);
        AdvanceNs(20000000);
        EXPECT_NEAR(timer.GetDelta(c.factor), c.expected, 1e-12);
    }
}

TEST(FrameTimer, StartBeginsAFreshIntervalWithoutAResult) {
    NDX_Timer timer;
    timer.Start();
    AdvanceNs(500000000);
    timer.Start();
    AdvanceNs(10000000);
    EXPECT_NEAR(timer.GetDelta(1.0), 0.01, 1e-12);
}

TEST(FrameTimer, DeltasAddUpToTheWholeTimeAfterDaysOfUptime) {
    AdvanceNs(5LL * 24 * 3600 * 1000000000);
    NDX_Timer timer;
    timer.Start();
    double start = timer.LastTime;
    double sum = 0;
    for (int i = 1; i <= 1000; ++i) {
        AdvanceNs(int64_t(i) * 1700 + 100);  // irregular, down to a tenth of a microsecond
        sum += timer.GetDelta(1.0);
    }
    EXPECT_NEAR(sum, timer.LastTime - start, 1e-9);
    EXPECT_NEAR(sum, (1000.0 * 1001 / 2 * 1700 + 1000 * 100) * 1e-9, 1e-9);

    AdvanceNs(1000);  // one microsecond still resolves
    EXPECT_NEAR(timer.GetDelta(1.0), 1e-6, 1e-9);
}

// No time between two frames goes unmeasured, however much the clock moves while it is read:
// the deltas add up to the whole time since Start, short only of the reads at its two ends.
TEST(FrameTimer, DeltasAddUpToTheWholeTimeOfAClockThatMovesAtEveryRead) {
    CreepingClock clock;
    platform::SetClock(&clock);
    NDX_Timer timer;
    int64_t begin = clock.now_ns;
    timer.Start();
    double sum = 0;
    for (int i = 0; i < 1000; ++i) {
        clock.Sleep(15);
        sum += timer.GetDelta(1.0);
    }
    double elapsed = double(clock.now_ns - begin) * 1e-9;  // 15 s and the reads' microseconds
    platform::SetClock(nullptr);
    EXPECT_LE(sum, elapsed);
    EXPECT_GE(sum, elapsed - 3e-6);
}

TEST(FrameTimer, GetTimeIsSecondsSinceTheCounterOrigin) {
    NDX_Timer timer;
    long double before = timer.GetTime();
    AdvanceNs(2500000000);
    EXPECT_NEAR(double(timer.GetTime() - before), 2.5, 1e-12);
    EXPECT_NEAR(double(timer.GetTime()),
                double(platform::DefaultVirtualClock().Nanoseconds()) * 1e-9, 1e-6);
}

}  // namespace
