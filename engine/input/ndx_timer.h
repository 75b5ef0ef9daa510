#pragma once
// Frame timer on the high-resolution performance counter, in seconds.
#include <cstdint>

class NDX_Timer {
public:
    NDX_Timer();
    virtual ~NDX_Timer() = default;

    // Seconds since the counter's origin, unrounded.
    long double GetTime();
    // Begins an interval.
    void Start();
    // Seconds since the last Start or GetDelta, times `factor`; begins the next interval.
    double GetDelta(double factor);

    double LastTime;    // GetTime of the last Start or GetDelta
    int64_t Frequency;  // counts per second
};
