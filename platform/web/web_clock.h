#pragma once
// The clock in a web page. The page's one thread must return to the browser to draw, take
// input and play sound, so Sleep hands the thread back to the browser for its time (the
// program is built with Asyncify, which lets a C++ call wait without leaving its caller).
#include "platform/win32/clock.h"

namespace platform {

class WebClock final : public Clock {
public:
    int64_t Nanoseconds() override;
    uint32_t MillisecondsOfDayUtc() override;
    uint32_t Ticks() override;
    // The page's timers wake late, by a few milliseconds and more on a busy machine: the time
    // one Sleep overran is taken off the next ones, so a loop of Sleeps keeps the pace it asks
    // for. An overrun longer than kStallMs (a tab in the background) is not made up: after
    // it the loop goes on at its pace, with no burst of fast frames.
    void Sleep(uint32_t ms) override;
    void SleepUntil(int64_t ns) override;
    // While held (the page shows a replay instead), a Sleep does not return, and the time it
    // is held does not pass on this clock: the program goes on afterwards as if it had not
    // been away.
    void Hold(bool held) { held_ = held; }

    static constexpr double kStallMs = 100;

private:
    void Wait(double ms);
    // Sleeps on while held; the milliseconds it was held.
    double WaitWhileHeld();

    double overrun_ms_ = 0;  // slept beyond what was asked, not yet taken off
    bool held_ = false;
    double held_ms_ = 0;  // time held, all told: not on this clock
};

}  // namespace platform
