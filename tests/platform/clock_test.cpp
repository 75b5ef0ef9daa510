/*
 * Checks the Win32 time calls against the shared virtual clock, where Sleep moves time forward,
 * and then the real clock against actual waiting.
 */
#include <gtest/gtest.h>

#include "platform/win32/clock.h"
#include "platform/win32/win32.h"

namespace {

TEST(VirtualClock, SleepAdvancesEveryClockReadAtOnce) {
    auto& clock = platform::DefaultVirtualClock();
    int64_t c0 = 0, c1 = 0, freq = 0;
    QueryPerformanceFrequency(&freq);
    QueryPerformanceCounter(&c0);
    DWORD t0 = timeGetTime();
    Sleep(15);
    QueryPerformanceCounter(&c1);
    EXPECT_EQ(timeGetTime() - t0, 15u);
    EXPECT_EQ(GetTickCount(), timeGetTime());
    EXPECT_EQ((c1 - c0) * 1000 / freq, 15);
    // An absolute reading, so it holds only if the clock stands at 0 when the test begins.
    EXPECT_EQ(clock.Milliseconds(), 15);
}

TEST(VirtualClock, TickCounterWrapsAt32Bits) {
    auto& clock = platform::DefaultVirtualClock();
    clock.SetTickBase(0xFFFFFFF0u);
    EXPECT_EQ(GetTickCount(), 0xFFFFFFF0u);
    // 0xFFFFFFF0 is 16 below the 32-bit limit, so 32 ms later the counter reads 16.
    Sleep(32);
    EXPECT_EQ(GetTickCount(), 0x10u);
}

TEST(VirtualClock, TimeOfDayIsUtcAndWrapsAtMidnight) {
    auto& clock = platform::DefaultVirtualClock();
    clock.SetTimeOfDay(23u * 3600000u + 59u * 60000u + 59u * 1000u + 990u);
    SYSTEMTIME t{};
    GetSystemTime(&t);
    EXPECT_EQ(t.wHour, 23);
    EXPECT_EQ(t.wMinute, 59);
    EXPECT_EQ(t.wSecond, 59);
    EXPECT_EQ(t.wMilliseconds, 990);
    // 990 + 20 ms carries through seconds, minutes and hours to 10 ms past midnight.
    Sleep(20);
    GetSystemTime(&t);
    EXPECT_EQ(t.wHour, 0);
    EXPECT_EQ(t.wSecond, 0);
    EXPECT_EQ(t.wMilliseconds, 10);
}

TEST(RealClock, IsMonotonicAndSleeps) {
    platform::RealClock clock;
    int64_t a = clock.Nanoseconds();
    clock.Sleep(2);
    // Only a lower limit, 2 ms in nanoseconds, because a real sleep may last longer.
    EXPECT_GE(clock.Nanoseconds() - a, 2000000);
    EXPECT_LT(clock.MillisecondsOfDayUtc(), 86400000u);
}

}  // namespace
