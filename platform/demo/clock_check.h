#pragma once
// Whether a demo's clock readings could come from a real run of the program. Any reading can
// be forged, but some contradict the program itself: its monotonic clock never runs backwards;
// the program sleeps on that clock, so the clock advances at least as far as it was asked to
// sleep; the tick counter is that clock's milliseconds; and the time of day goes on with it.
// The tolerances leave room for what real machines and browsers do:
//
// - Sleeps: the page's clock takes a wait that overran (up to 100 ms, a busy tab) off the
//   next waits, and browsers coarsen their clocks to a millisecond or so; so the clock may
//   fall behind the sleeps by up to kSleepSlackMs over any stretch of frames. And a runtime
//   that sleeps in whole milliseconds wakes up to kSleepEarlyMs early every time (the Windows
//   edition's: a game recorded under Wine fell 250 ms behind in 1,485 frames without it), so
//   each sleep may end that much early. A demo whose clock stands still while the game sleeps
//   15 ms a frame is refused within 18 frames.
// - Ticks: every edition reads them from the monotonic clock, so a tick reading lies between
//   the monotonic readings around it; kTicksSlackMs is for rounding. They wrap after 49.7
//   days of the machine's time, which the check follows.
// - Time of day: it wraps at midnight; it runs ahead of the monotonic clock while a machine
//   sleeps (up to kMachineSleepMs between two readings) or when its clock is set forward, and
//   may fall behind by a small correction (kTimeOfDayBehindMs), never more.
#include <cstdint>
#include <optional>
#include <string>

#include "platform/demo/demo_format.h"

namespace platform::demo {

inline constexpr int64_t kSleepSlackMs = 250;
inline constexpr int64_t kSleepEarlyMs = 1;
inline constexpr int64_t kTicksSlackMs = 50;
inline constexpr int64_t kMachineSleepMs = int64_t(23) * 3600 * 1000;
inline constexpr int64_t kTimeOfDayBehindMs = 60 * 1000;

class ClockCheck {
public:
    // A demo's clock record (a reading, a tick reading or a time of day), decoded against the
    // ones before it and checked: why it is implausible, or an empty string. Other records
    // pass. What was read is then ReadingNs(), TicksRead() and TimeOfDayRead().
    std::string Take(const Record& r);
    int64_t ReadingNs() const { return last_ns_.value_or(0); }
    uint32_t TicksRead() const { return ticks_; }
    uint32_t TimeOfDayRead() const { return last_time_of_day_.value_or(0); }

    // Each is told of a recorded reading in its order, and returns why it is implausible, or
    // an empty string.
    std::string Reading(int64_t ns);
    std::string Ticks(uint32_t ticks);
    std::string TimeOfDay(uint32_t ms_of_day);
    // The game asked to sleep until the monotonic clock reads `ns`; the next reading answers.
    void SleptUntil(int64_t ns);

private:
    uint32_t ticks_ = 0;  // the tick counter as decoded so far
    std::optional<int64_t> last_ns_;
    std::optional<uint32_t> ticks_since_reading_;  // a tick reading since the last reading
    std::optional<int64_t> sleep_until_;
    int64_t behind_ns_ = 0;  // how far the clock fell behind the sleeps, over the worst stretch
    std::optional<uint32_t> last_time_of_day_;
    int64_t time_of_day_ns_ = 0;  // the monotonic reading before the last time of day
    bool time_of_day_before_reading_ = false;
};

}  // namespace platform::demo
