#include "engine/input/ndx_timer.h"

#include "platform/win32/win32.h"

// LastTime is 0 until Start, so a GetDelta before Start measures from the counter's origin
// rather than from an undefined value.
NDX_Timer::NDX_Timer() : LastTime(0.0), Frequency(0) { QueryPerformanceFrequency(&Frequency); }

long double NDX_Timer::GetTime() {
    int64_t count = 0;
    QueryPerformanceCounter(&count);
    return static_cast<long double>(count) / static_cast<long double>(Frequency);
}

void NDX_Timer::Start() { LastTime = static_cast<double>(GetTime()); }

double NDX_Timer::GetDelta(double factor) {
    double now = static_cast<double>(GetTime());
    // The difference and product stay in extended precision and are rounded once.
    double result = static_cast<double>((static_cast<long double>(now) - LastTime) * factor);
    LastTime = now;
    return result;
}
