#include "platform/web/web_clock.h"

#include <emscripten.h>
#include <emscripten/html5.h>

#include <algorithm>
#include <cmath>

namespace platform {

// performance.now(): monotonic, fractional milliseconds since the page opened.
int64_t WebClock::Nanoseconds() {
    return int64_t(std::llround((emscripten_get_now() - held_ms_) * 1e6));
}

uint32_t WebClock::MillisecondsOfDayUtc() {
    return MillisecondsOfDay(int64_t(emscripten_date_now()));
}

uint32_t WebClock::Ticks() { return uint32_t(uint64_t(Nanoseconds() / 1000000)); }

void WebClock::Sleep(uint32_t ms) { Wait(ms); }

void WebClock::SleepUntil(int64_t ns) { Wait(std::max(0.0, double(ns - Nanoseconds()) / 1e6)); }

void WebClock::Wait(double ms) {
    double ask = std::max(0.0, std::floor(ms - overrun_ms_));
    double start = emscripten_get_now();
    // Even a sleep of 0 hands the thread to the browser, which draws and takes input then.
    emscripten_sleep(unsigned(ask));
    double held = WaitWhileHeld();
    double overrun = overrun_ms_ + (emscripten_get_now() - start - held) - ms;
    overrun_ms_ = overrun > kStallMs ? 0 : std::max(0.0, overrun);
}

double WebClock::WaitWhileHeld() {
    if (!held_) return 0;
    // Long enough to cost the page nothing, short enough to go on at once when let go.
    constexpr unsigned kHeldSliceMs = 50;
    double from = emscripten_get_now();
    while (held_) emscripten_sleep(kHeldSliceMs);
    double held = emscripten_get_now() - from;
    held_ms_ += held;
    return held;
}

}  // namespace platform
