#include <gtest/gtest.h>

#include "engine/input/ndx_timer.h"
#include "platform/win32/clock.h"

namespace {

void AdvanceNs(int64_t ns) { platform::DefaultVirtualClock().Advance(ns); }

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

TEST(FrameTimer, GetTimeIsSecondsSinceTheCounterOrigin) {
    NDX_Timer timer;
    long double before = timer.GetTime();
    AdvanceNs(2500000000);
    EXPECT_NEAR(double(timer.GetTime() - before), 2.5, 1e-12);
    EXPECT_NEAR(double(timer.GetTime()),
                double(platform::DefaultVirtualClock().Nanoseconds()) * 1e-9, 1e-6);
}

}  // namespace
