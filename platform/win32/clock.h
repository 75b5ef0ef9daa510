#pragma once
// One clock for every time read and every sleep. The program runs on the real monotonic clock;
// tests and tools run on a virtual clock whose Sleep advances time at once, so a whole game
// replays identically and fast.
#include <cstdint>

namespace platform {

constexpr int64_t kMsPerDay = 24LL * 3600 * 1000;

// Milliseconds since midnight UTC of a time given in milliseconds since the Unix epoch (also
// before it).
constexpr uint32_t MillisecondsOfDay(int64_t unix_ms) {
    return uint32_t(((unix_ms % kMsPerDay) + kMsPerDay) % kMsPerDay);
}

class Clock {
public:
    virtual ~Clock() = default;
    // Monotonic nanoseconds since an origin the clock fixes.
    virtual int64_t Nanoseconds() = 0;
    // Milliseconds since midnight, UTC.
    virtual uint32_t MillisecondsOfDayUtc() = 0;
    // Millisecond tick counter (timeGetTime, GetTickCount); wraps at 2^32.
    virtual uint32_t Ticks() = 0;
    virtual void Sleep(uint32_t ms) = 0;
    // Sleeps until Nanoseconds() reads at least `ns`.
    virtual void SleepUntil(int64_t ns) = 0;
};

class RealClock final : public Clock {
public:
    int64_t Nanoseconds() override;
    uint32_t MillisecondsOfDayUtc() override;
    uint32_t Ticks() override;
    void Sleep(uint32_t ms) override;
    void SleepUntil(int64_t ns) override;
};

class VirtualClock final : public Clock {
public:
    int64_t Nanoseconds() override { return now_ns_; }
    uint32_t MillisecondsOfDayUtc() override;
    uint32_t Ticks() override;
    void Sleep(uint32_t ms) override { Advance(int64_t(ms) * 1000000); }
    void SleepUntil(int64_t ns) override { now_ns_ = ns > now_ns_ ? ns : now_ns_; }

    void Advance(int64_t ns) { now_ns_ += ns; }
    // Virtual milliseconds since the clock started (the harness's timeline).
    int64_t Milliseconds() const { return now_ns_ / 1000000; }
    void SetTimeOfDay(uint32_t ms_since_midnight) { day_start_ms_ = ms_since_midnight; }
    // The tick counter reads tick_base + elapsed milliseconds; lets tests cross the wrap.
    void SetTickBase(uint32_t tick_base) { tick_base_ = tick_base; }

private:
    int64_t now_ns_ = 0;
    uint32_t day_start_ms_ = 12u * 3600u * 1000u;
    uint32_t tick_base_ = 0;
};

// The clock in use. Until the program installs the real one, this is a process-wide virtual
// clock, which is what tests and tools want.
Clock& CurrentClock();
void SetClock(Clock* clock);
// The process-wide virtual clock (also the default clock).
VirtualClock& DefaultVirtualClock();

}  // namespace platform
