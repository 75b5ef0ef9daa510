// The BMP loader on any bytes: loaded as the game loads its pictures (a new surface at (0, 0)),
// into an existing surface where the picture fits, and at positions where it sticks out and
// goes through the temporary surface; on a 16-bit and on an 8-bit display, the latter with
// and without palette matching. Besides the sanitizers' checks, a load must leave every pixel
// outside the picture's rectangle as it was.
//
// The display here holds small surfaces only: a larger picture is refused as out of memory.
// Every input is loaded eight times, and zero-filling surfaces of the size a header declares
// took most of the time; decoding shows nothing more on a larger picture.
#include <cstdint>
#include <cstdlib>

#include "engine/graphics/bmp_file.h"
#include "engine/graphics/ndx_palette.h"
#include "engine/graphics/ndx_pixel_format.h"
#include "engine/graphics/ndx_screen.h"
#include "engine/graphics/ndx_surface.h"
#include "platform/ddraw/ddraw_faults.h"

namespace {

constexpr uint16_t kSurfaceWidth = 48;
constexpr uint16_t kSurfaceHeight = 40;
constexpr uint32_t kSentinel = 0xA5;
constexpr uint64_t kFuzzLargestSurfaceBytes = 16u << 10;

HWND Window() { return reinterpret_cast<HWND>(uintptr_t(0x1234)); }

// A palette of distinct colours for the matching decoders.
NDX_Palette& MatchingPalette() {
    static NDX_Palette palette = [] {
        NDX_Palette p;
        p.Entries = new PALETTEENTRY[256];
        for (int i = 0; i < 256; ++i)
            p.Entries[i] = {uint8_t(i), uint8_t(i * 7), uint8_t(255 - i), 0};
        return p;
    }();
    return palette;
}

// True when every pixel outside the rectangle [left, right) x [top, bottom) still holds the
// sentinel. Not checked by ASan: it reads only the locked surface's own rows, and its per-pixel
// checks took a large share of each run.
__attribute__((no_sanitize("address"))) bool OutsideUnchanged(const NDX_Surface& s, uint32_t bits,
                                                              int64_t left, int64_t top,
                                                              int64_t right, int64_t bottom) {
    for (int row = 0; row < kSurfaceHeight; ++row) {
        const uint8_t* pixels = s.Pixels + int64_t(row) * s.Pitch;
        bool rowInside = row >= top && row < bottom;
        for (int column = 0; column < kSurfaceWidth; ++column) {
            if (rowInside && column >= left && column < right) continue;
            uint32_t value =
                bits == 8 ? pixels[column] : reinterpret_cast<const uint16_t*>(pixels)[column];
            if (value != (bits == 8 ? kSentinel : kSentinel * 0x101)) return false;
        }
    }
    return true;
}

// The picture's size as the reader takes it; 0 x 0 for a file it refuses.
struct PictureSize {
    int64_t width = 0;
    int64_t height = 0;
};

// Loads into a surface filled with the sentinel and checks that nothing outside the picture's
// rectangle at (x, y) changed.
void LoadIntoExisting(NDX_Screen& screen, const uint8_t* data, size_t size, PictureSize picture,
                      int32_t x, int32_t y, bool usePalette, NDX_Screen* given) {
    uint32_t bits = screen.PixelFormat->BitCount;
    NDX_Surface surface;
    if (surface.Create(&screen, MemorySystem, kSurfaceWidth, kSurfaceHeight) != 0) std::abort();
    if (usePalette) surface.Palette = &MatchingPalette();
    surface.Fill(bits == 8 ? kSentinel : kSentinel * 0x101);
    surface.LoadBitmapFromMemory(given, MemorySystem, data, uint32_t(size), x, y, usePalette);

    if (surface.Lock() != 0) std::abort();
    if (!OutsideUnchanged(surface, bits, x, y, x + picture.width, y + picture.height))
        std::abort();  // written outside the picture
    surface.Unlock();
    surface.Palette = nullptr;
}

void LoadOnDisplay(int32_t bits, const uint8_t* data, size_t size, PictureSize picture) {
    platform::ddraw::ResetDevice();
    platform::ddraw::SetLargestSurfaceBytes(kFuzzLargestSurfaceBytes);
    NDX_Screen screen;
    if (screen.CreateDirectDraw() != 0 ||
        screen.CreateDisplay(0, Window(), kSurfaceWidth, kSurfaceHeight, bits) != 0)
        std::abort();

    // The game's case: a new surface made to the picture's size.
    {
        NDX_Surface surface;
        surface.LoadBitmapFromMemory(&screen, MemoryVideoOrSystem, data, uint32_t(size), 0, 0,
                                     false);
    }
    bool matching = bits == 8;
    LoadIntoExisting(screen, data, size, picture, 3, 2, false, &screen);
    LoadIntoExisting(screen, data, size, picture, 30, 25, matching, &screen);
    LoadIntoExisting(screen, data, size, picture, -5, -7, matching, nullptr);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > UINT32_MAX) return 0;
    PictureSize picture;
    BmpPicture read;
    if (ReadBmp(data, uint32_t(size), read) == 0)
        picture = {int64_t(read.Header.biWidth), int64_t(read.Header.biHeight)};
    LoadOnDisplay(16, data, size, picture);
    LoadOnDisplay(8, data, size, picture);
    return 0;
}
