#include "platform/win32/win32.h"

#include <cstdio>

#include "platform/host/host.h"
#include "platform/win32/clock.h"

using platform::CurrentClock;

void Sleep(DWORD ms) {
    // The frame presented last goes onto the display first: where the display waits for its
    // vertical blank, that wait is part of the sleep, not of the next frame.
    platform::Clock& clock = CurrentClock();
    int64_t wake = clock.Nanoseconds() + int64_t(ms) * 1000000;
    platform::CurrentHost().ShowFrame();
    clock.SleepUntil(wake);
}

DWORD timeGetTime() { return CurrentClock().Ticks(); }

DWORD GetTickCount() { return CurrentClock().Ticks(); }

namespace {
// The counter ticks at 10 MHz, as on most Windows machines.
constexpr int64_t kCounterFrequency = 10000000;
int g_cursor_count = 0;
}  // namespace

int32_t QueryPerformanceCounter(int64_t* count) {
    *count = CurrentClock().Nanoseconds() / (1000000000 / kCounterFrequency);
    return 1;
}

int32_t QueryPerformanceFrequency(int64_t* frequency) {
    *frequency = kCounterFrequency;
    return 1;
}

void GetSystemTime(SYSTEMTIME* out) {
    uint32_t ms = CurrentClock().MillisecondsOfDayUtc();
    *out = SYSTEMTIME{};
    out->wHour = uint16_t(ms / 3600000);
    out->wMinute = uint16_t(ms / 60000 % 60);
    out->wSecond = uint16_t(ms / 1000 % 60);
    out->wMilliseconds = uint16_t(ms % 1000);
}

int ShowCursor(int32_t show) {
    g_cursor_count += show ? 1 : -1;
    platform::CurrentHost().ShowPointer(g_cursor_count >= 0);
    return g_cursor_count;
}

int32_t SetCursorPos(int x, int y) {
    platform::CurrentHost().WarpPointer(x, y);
    return 1;
}

int MessageBoxA(HWND, const char* text, const char* caption, uint32_t) {
    std::fprintf(stderr, "%s: %s\n", caption ? caption : "", text ? text : "");
    std::fflush(stderr);
    platform::CurrentHost().ShowMessage(text ? text : "", caption ? caption : "");
    return IDOK;
}

int GetSystemMetrics(int index) {
    int width = 0, height = 0;
    platform::CurrentHost().ScreenSize(width, height);
    if (index == SM_CXSCREEN) return width;
    if (index == SM_CYSCREEN) return height;
    return 0;
}

HINSTANCE GetModuleHandleA(const char*) {
    static char module;
    return reinterpret_cast<HINSTANCE>(&module);
}
