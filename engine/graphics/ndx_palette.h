#pragma once
// A 256-entry colour table with its DirectDraw and GDI palette objects.
#include <cstdint>

#include "platform/ddraw/ddraw.h"
#include "platform/gdi/gdi.h"

class NDX_Palette {
public:
    NDX_Palette() = default;
    virtual ~NDX_Palette();

    // Index of the entry with the smallest sum of absolute channel differences; the lowest
    // index wins a tie. A palette without a table answers 0.
    int32_t NearestColor(int32_t red, int32_t green, int32_t blue);

    IDirectDrawPalette* DDPalette = nullptr;
    HPALETTE GdiPalette = nullptr;
    PALETTEENTRY* Entries = nullptr;  // 256 entries, allocated with new[]
};
