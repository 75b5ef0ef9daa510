#pragma once
// Win32 services the engine and the game call: clocks and sleeping (all through the one
// platform clock), the pointer, message boxes, screen metrics and the module handle.
#include <cstdint>

#include "platform/win32/types.h"

void Sleep(DWORD ms);
DWORD timeGetTime();
DWORD GetTickCount();
int32_t QueryPerformanceCounter(int64_t* count);
int32_t QueryPerformanceFrequency(int64_t* frequency);

struct SYSTEMTIME {
    uint16_t wYear;
    uint16_t wMonth;
    uint16_t wDayOfWeek;
    uint16_t wDay;
    uint16_t wHour;
    uint16_t wMinute;
    uint16_t wSecond;
    uint16_t wMilliseconds;
};
// UTC time of day (the date fields are left 0: nothing here reads them).
void GetSystemTime(SYSTEMTIME* out);

// Returns the display counter after the change; the pointer shows while it is 0 or more.
int ShowCursor(int32_t show);
// Moves the pointer to display coordinates.
int32_t SetCursorPos(int x, int y);

constexpr uint32_t MB_OK = 0x0;
constexpr int IDOK = 1;
// Always writes one line "caption: text" to stderr; shows a dialog where a display exists.
int MessageBoxA(HWND owner, const char* text, const char* caption, uint32_t type);

constexpr int SM_CXSCREEN = 0;
constexpr int SM_CYSCREEN = 1;
int GetSystemMetrics(int index);

HINSTANCE GetModuleHandleA(const char* name);
