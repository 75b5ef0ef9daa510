/*
 * Checks when a TTimer fires, using a virtual clock instead of real waiting. A test enables the
 * timer, then moves the shared default clock forward and pumps Application's messages. A due tick
 * reaches OnTimer during that pump, so the recorded time is that of the dispatch, not of the due
 * moment. The lists of times are absolute and assume the clock stands at 0 when the test starts.
 */
#include <gtest/gtest.h>

#include <vector>

#include "platform/vcl/forms.h"
#include "platform/win32/clock.h"

namespace {

// Runs the message loop at the given virtual times and records when the timer fired.
std::vector<int64_t> TicksAt(TTimer& timer, const std::vector<int64_t>& dispatch_times) {
    auto& clock = platform::DefaultVirtualClock();
    std::vector<int64_t> fired;
    timer.OnTimer = [&](TObject*) { fired.push_back(clock.Milliseconds()); };
    for (int64_t t : dispatch_times) {
        // The times are absolute, in ascending order, and Advance takes nanoseconds: from 1010 to
        // 1990 it moves 980 * 1000000.
        clock.Advance((t - clock.Milliseconds()) * 1000000);
        Application->ProcessMessages();
    }
    return fired;
}

TEST(MessageTimer, StartsDisabledWithOneSecondInterval) {
    TTimer timer(nullptr);
    EXPECT_FALSE(timer.Enabled());
    EXPECT_EQ(timer.Interval(), 1000u);
}

TEST(MessageTimer, LateDispatchDoesNotShiftTheSchedule) {
    TTimer timer(nullptr);
    timer.SetEnabled(true);  // at 0: ticks due at 1000, 2000, ...
    auto fired = TicksAt(timer, {999, 1010, 1990, 2000, 2999, 3000});
    EXPECT_EQ(fired, (std::vector<int64_t>{1010, 2000, 3000}));
}

TEST(MessageTimer, MissedTicksCollapseIntoOne) {
    TTimer timer(nullptr);
    timer.SetEnabled(true);
    // Nothing dispatched for 3.5 s: one tick, and the next one stays on the 1 s grid.
    auto fired = TicksAt(timer, {3500, 3600, 3999, 4000});
    EXPECT_EQ(fired, (std::vector<int64_t>{3500, 4000}));
}

TEST(MessageTimer, EnablingWhileOnKeepsTheRunningPeriod) {
    TTimer timer(nullptr);
    timer.SetEnabled(true);
    platform::DefaultVirtualClock().Advance(600 * 1000000LL);
    // Had this call restarted the period, the tick would come at 1600 instead of 1000.
    timer.SetEnabled(true);
    auto fired = TicksAt(timer, {1000, 1600});
    EXPECT_EQ(fired, (std::vector<int64_t>{1000}));
}

TEST(MessageTimer, OffAndOnAgainStartsANewPeriod) {
    TTimer timer(nullptr);
    timer.SetEnabled(true);
    auto& clock = platform::DefaultVirtualClock();
    clock.Advance(600 * 1000000LL);
    timer.SetEnabled(false);
    EXPECT_TRUE(TicksAt(timer, {1000, 1500}).empty());
    timer.SetEnabled(true);  // at 1500
    auto fired = TicksAt(timer, {2000, 2499, 2500});
    EXPECT_EQ(fired, (std::vector<int64_t>{2500}));
}

TEST(MessageTimer, HandlerMaySwitchItsTimerOff) {
    TTimer timer(nullptr);
    timer.SetEnabled(true);
    int ticks = 0;
    timer.OnTimer = [&](TObject*) {
        ++ticks;
        timer.SetEnabled(false);
    };
    auto& clock = platform::DefaultVirtualClock();
    for (int i = 0; i < 5; ++i) {
        // Each step is one full period, so a timer left on would count 5.
        clock.Advance(1000 * 1000000LL);
        Application->ProcessMessages();
    }
    EXPECT_EQ(ticks, 1);
}

}  // namespace
