#include "platform/web/web_clock.h"

#include <emscripten.h>
#include <emscripten/html5.h>

#include <cmath>

namespace platform {

namespace {
constexpr int64_t kMsPerDay = 24LL * 3600 * 1000;
}

// performance.now(): monotonic, fractional milliseconds since the page opened.
int64_t WebClock::Nanoseconds() { return int64_t(std::llround(emscripten_get_now() * 1e6)); }

uint32_t WebClock::MillisecondsOfDayUtc() {
    int64_t ms = int64_t(emscripten_date_now());
    return uint32_t(((ms % kMsPerDay) + kMsPerDay) % kMsPerDay);
}

uint32_t WebClock::Ticks() { return uint32_t(uint64_t(Nanoseconds() / 1000000)); }

void WebClock::Sleep(uint32_t ms) { emscripten_sleep(ms); }

}  // namespace platform
