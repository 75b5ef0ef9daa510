#pragma once
// The device context behind an HDC: the surface memory it draws into and its drawing state.
#include <cstdint>

#include "platform/gdi/gdi.h"

namespace platform::gdi {

// The pixels a context draws into, in the surface's format.
struct PixelTarget {
    uint8_t* pixels;
    int32_t pitch;
    int32_t width;
    int32_t height;
    uint32_t bits_per_pixel;  // 8, 16 or 32
    uint32_t red_mask;
    uint32_t green_mask;
    uint32_t blue_mask;
    const uint8_t* palette;  // 8-bit surfaces: 256 entries of red, green, blue, flags; or null
};

HDC CreateSurfaceDC(const PixelTarget& target);
void DeleteSurfaceDC(HDC dc);

}  // namespace platform::gdi

class DeviceContext {
public:
    explicit DeviceContext(const platform::gdi::PixelTarget& target);

    // The raw pixel value of a colour in the target's format.
    uint32_t PixelFor(COLORREF colour) const;
    // Fills the part of (left, top, right, bottom) that lies on the target.
    void FillBox(int left, int top, int right, int bottom, uint32_t pixel);
    void Put(int x, int y, uint32_t pixel) {
        uint8_t* p = target.pixels + int64_t(y) * target.pitch;
        switch (target.bits_per_pixel) {
        case 8: p[x] = uint8_t(pixel); break;
        case 16: reinterpret_cast<uint16_t*>(p)[x] = uint16_t(pixel); break;
        default: reinterpret_cast<uint32_t*>(p)[x] = pixel; break;
        }
    }

    platform::gdi::PixelTarget target;
    // Where each channel goes in a pixel of more than 8 bits: lowest bit and width.
    struct Field {
        uint32_t shift;
        uint32_t bits;
    } red, green, blue;
    int background_mode = OPAQUE;
    COLORREF text_colour = 0x000000;
    COLORREF background_colour = 0xFFFFFF;
};
