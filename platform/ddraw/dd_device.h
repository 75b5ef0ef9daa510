#pragma once
// The one display device behind every DirectDraw object: its mode, video memory, the live
// surfaces, queued faults and the record of calls.
#include <cstdint>
#include <vector>

#include "platform/ddraw/ddraw_faults.h"

namespace platform::ddraw {

class DirectDrawSurface;

struct DisplayFormat {
    uint32_t bits = 16;
    uint32_t red_mask = 0xF800;
    uint32_t green_mask = 0x07E0;
    uint32_t blue_mask = 0x001F;
};

struct Device {
    uint32_t width = 640;
    uint32_t height = 480;
    DisplayFormat format;
    bool rgb555 = false;
    HWND window = nullptr;
    DWORD cooperative_flags = 0;
    uint64_t video_budget = kDefaultVideoMemory;
    uint64_t video_used = 0;
    uint64_t largest_surface = kLargestSurfaceBytes;
    DirectDrawSurface* primary = nullptr;
    std::vector<DirectDrawSurface*> surfaces;
    std::vector<std::pair<Op, HRESULT>> faults;
    std::vector<CallRecord> calls;
    bool display_given_up = false;  // full screen, and another window has the focus
};

Device& TheDevice();
DisplayFormat FormatForBits(uint32_t bits, bool rgb555);

// Starts the record of a call; returns the injected result queued for the operation, or DD_OK.
HRESULT BeginCall(CallRecord record);
// Stores the call's result in its record and passes it on.
HRESULT EndCall(HRESULT result);

}  // namespace platform::ddraw
