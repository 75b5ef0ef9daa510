/*
 * Frees the palette objects and the table, and finds the entry nearest to a colour by a linear
 * search that stops early on an exact match.
 */
#include "engine/graphics/ndx_palette.h"

#include <cstdlib>

NDX_Palette::~NDX_Palette() {
    if (DDPalette) {
        DDPalette->Release();
        DDPalette = nullptr;
    }
    if (Entries) {
        delete[] Entries;
        Entries = nullptr;
    }
    if (GdiPalette) {
        DeleteObject(GdiPalette);
        GdiPalette = nullptr;
    }
}

int32_t NDX_Palette::NearestColor(int32_t red, int32_t green, int32_t blue) {
    if (!Entries) return 0;
    // Byte channels differ by at most 3 * 255 = 765 in total, so the first entry always replaces
    // this start value.
    int32_t best_distance = 768;
    int32_t best = 0;
    for (int32_t i = 0; i < 256; ++i) {
        const PALETTEENTRY& e = Entries[i];
        int32_t distance = std::abs(red - int32_t(e.peRed)) + std::abs(green - int32_t(e.peGreen)) +
                           std::abs(blue - int32_t(e.peBlue));
        if (distance == 0) return i;
        if (distance < best_distance) {
            best_distance = distance;
            best = i;
        }
    }
    return best;
}
