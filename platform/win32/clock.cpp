/*
 * Reads time for the real and the virtual clock and hands out the one in use. The real clock's
 * nanoseconds, ticks and timed waits share the steady clock, so changing the system time moves no
 * deadline. SetClock stores only the pointer, so the clock must outlive its use.
 */
#include "platform/win32/clock.h"

#include <chrono>
#include <thread>

namespace platform {

namespace {
Clock* g_clock = nullptr;
}  // namespace

int64_t RealClock::Nanoseconds() {
    return std::chrono::duration_cast<std::chrono::nanoseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

uint32_t RealClock::MillisecondsOfDayUtc() {
    int64_t ms = std::chrono::duration_cast<std::chrono::milliseconds>(
                     std::chrono::system_clock::now().time_since_epoch())
                     .count();
    return MillisecondsOfDay(ms);
}

uint32_t RealClock::Ticks() { return uint32_t(uint64_t(Nanoseconds() / 1000000)); }

void RealClock::Sleep(uint32_t ms) { std::this_thread::sleep_for(std::chrono::milliseconds(ms)); }

void RealClock::SleepUntil(int64_t ns) {
    std::this_thread::sleep_until(
        std::chrono::steady_clock::time_point(std::chrono::nanoseconds(ns)));
}

uint32_t VirtualClock::MillisecondsOfDayUtc() {
    // Added in 64 bits, then wrapped at midnight: 13 hours after the default noon, 43200000 +
    // 46800000 = 90000000 gives 3600000, 01:00.
    return uint32_t((int64_t(day_start_ms_) + Milliseconds()) % kMsPerDay);
}

uint32_t VirtualClock::Ticks() { return tick_base_ + uint32_t(uint64_t(Milliseconds())); }

VirtualClock& DefaultVirtualClock() {
    static VirtualClock clock;
    return clock;
}

Clock& CurrentClock() { return g_clock ? *g_clock : DefaultVirtualClock(); }

void SetClock(Clock* clock) { g_clock = clock; }

}  // namespace platform
