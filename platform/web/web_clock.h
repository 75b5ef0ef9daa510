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
    void Sleep(uint32_t ms) override;
};

}  // namespace platform
