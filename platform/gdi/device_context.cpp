// Device contexts bound to surface memory, their drawing state and colour conversion.
#include "platform/gdi/device_context.h"

#include <algorithm>
#include <cstdlib>

namespace platform::gdi {

// The context copies the target's description but not its pixels or palette, so both must outlive
// it; DeleteSurfaceDC frees it.
HDC CreateSurfaceDC(const PixelTarget& target) { return new DeviceContext(target); }

void DeleteSurfaceDC(HDC dc) { delete dc; }

}  // namespace platform::gdi

namespace {

DeviceContext::Field FieldOf(uint32_t mask) {
    // __builtin_ctz is undefined for zero, so an absent channel gets width 0, which Place turns
    // into no bits.
    if (mask == 0) return {0, 0};
    return {uint32_t(__builtin_ctz(mask)), uint32_t(__builtin_popcount(mask))};
}

// An 8-bit channel placed in its field, its low bits truncated.
uint32_t Place(uint32_t channel, DeviceContext::Field field) {
    if (field.bits == 0) return 0;
    // A 5-bit field turns 0xFF into 31; a 10-bit field turns it into 0x3FC, its low bits left
    // zero.
    uint32_t value = field.bits >= 8 ? channel << (field.bits - 8) : channel >> (8 - field.bits);
    return value << field.shift;
}

}  // namespace

DeviceContext::DeviceContext(const platform::gdi::PixelTarget& t)
    : target(t), red(FieldOf(t.red_mask)), green(FieldOf(t.green_mask)),
      blue(FieldOf(t.blue_mask)) {}

uint32_t DeviceContext::PixelFor(COLORREF colour) const {
    uint32_t red = colour & 0xFF, green = (colour >> 8) & 0xFF, blue = (colour >> 16) & 0xFF;
    if (target.bits_per_pixel != 8)
        return Place(red, this->red) | Place(green, this->green) | Place(blue, this->blue);
    if (!target.palette) {
        // No palette attached: a 3-3-2 colour cube.
        return (red & 0xE0) | ((green >> 3) & 0x1C) | (blue >> 6);
    }
    // The largest possible distance is 765, far below the starting value, so an entry is always
    // chosen; the strict comparison keeps the lowest index on a tie.
    int best = 0, best_distance = 1 << 30;
    for (int i = 0; i < 256; ++i) {
        const uint8_t* entry = target.palette + 4 * i;
        int distance = std::abs(int(red) - entry[0]) + std::abs(int(green) - entry[1]) +
                       std::abs(int(blue) - entry[2]);
        if (distance < best_distance) {
            best_distance = distance;
            best = i;
        }
    }
    return uint32_t(best);
}

// Put checks no bounds, so the box is clipped here. Right and bottom are exclusive, and a box
// wholly off the target leaves the loops empty.
void DeviceContext::FillBox(int left, int top, int right, int bottom, uint32_t pixel) {
    left = std::max(left, 0);
    top = std::max(top, 0);
    right = std::min(right, target.width);
    bottom = std::min(bottom, target.height);
    for (int y = top; y < bottom; ++y)
        for (int x = left; x < right; ++x) Put(x, y, pixel);
}

int SetBkMode(HDC dc, int mode) {
    if (!dc || (mode != TRANSPARENT && mode != OPAQUE)) return 0;
    int previous = dc->background_mode;
    dc->background_mode = mode;
    return previous;
}

COLORREF SetTextColor(HDC dc, COLORREF colour) {
    if (!dc) return CLR_INVALID;
    COLORREF previous = dc->text_colour;
    // Clearing the top byte keeps a stored colour from equalling CLR_INVALID, so returning it
    // later can't be mistaken for failure.
    dc->text_colour = colour & 0xFFFFFF;
    return previous;
}

COLORREF SetBkColor(HDC dc, COLORREF colour) {
    if (!dc) return CLR_INVALID;
    COLORREF previous = dc->background_colour;
    dc->background_colour = colour & 0xFFFFFF;
    return previous;
}

HGDIOBJ SelectObject(HDC, HGDIOBJ) {
    // Nothing creates GDI objects here, so whatever handle arrives is not one of ours.
    return nullptr;
}

int32_t DeleteObject(HGDIOBJ) { return 0; }
