// The frame-rate readout: "FPS=" and the average rate over the last second or so.
#include <cstdio>

#include "engine/graphics/ndx_screen.h"
#include "engine/graphics/ndx_surface.h"
#include "platform/win32/win32.h"

EngineResult NDX_Screen::DrawFrameRate(NDX_Surface* surface, int32_t x, int32_t y) {
    char text[256] = "FPS=";
    uint32_t now = timeGetTime();
    // Unsigned difference: the millisecond clock's wrap-around does no harm.
    uint32_t elapsed = now - FrameTime;
    if (elapsed > 1000) {
        FrameRate = double(FrameCount) * 1000.0 / double(elapsed);
        FrameTime = now;
        FrameCount = 0;
    }
    std::snprintf(text + 4, sizeof(text) - 4, "%.4g", FrameRate);
    EngineResult result = 0;
    if (surface) result = surface->DrawTextOpaque(text, x, y, 0xFFFFFF, 0x000000);
    FrameCount += 1;
    return result;
}

EngineResult NDX_Screen::DrawFrameRate(int32_t x, int32_t y) { return DrawFrameRate(Back, x, y); }
