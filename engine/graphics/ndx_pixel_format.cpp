/*
 * Turns the channel masks DirectDraw reports into shifts and losses, with which ComposePixel packs
 * 8-bit channels for whatever layout was read. ReadFromSurface has to run first, because the
 * masks, shifts and losses start at zero.
 */
#include "engine/graphics/ndx_pixel_format.h"

#include "engine/graphics/ndx_surface.h"

void NDX_PixelFormat::ReadFromSurface(NDX_Surface* surface) {
    DDPIXELFORMAT format{};
    format.dwSize = sizeof(format);
    if (surface && surface->DDSurface) surface->DDSurface->GetPixelFormat(&format);
    BitCount = format.dwRGBBitCount;
    if (BitCount <= 8) return;
    RedMask = format.dwRBitMask;
    GreenMask = format.dwGBitMask;
    BlueMask = format.dwBBitMask;
    RedShift = LowestSetBit(RedMask);
    GreenShift = LowestSetBit(GreenMask);
    BlueShift = LowestSetBit(BlueMask);
    // A loss is the number of low bits a channel drops. Green mask 0x07E0 has six bits, so its
    // loss is 2 and its shift 5, and green 255 becomes 63 << 5 = 0x07E0.
    RedLoss = 8 - int32_t(CountBits(RedMask));
    GreenLoss = 8 - int32_t(CountBits(GreenMask));
    BlueLoss = 8 - int32_t(CountBits(BlueMask));
    Kind = 0;
    if (RedMask == 0x7C00 && GreenMask == 0x03E0 && BlueMask == 0x001F) Kind = 1;
    if (RedMask == 0xF800 && GreenMask == 0x07E0 && BlueMask == 0x001F) Kind = 2;
    if (RedMask == 0xFF0000 && GreenMask == 0x00FF00 && BlueMask == 0x0000FF) Kind = 3;
}

uint32_t NDX_PixelFormat::ComposePixel(uint32_t red, uint32_t green, uint32_t blue) {
    // Shift counts wrap at 32 as the processor's shifts do.
    return ((red >> (uint32_t(RedLoss) & 31)) << (RedShift & 31)) |
           ((green >> (uint32_t(GreenLoss) & 31)) << (GreenShift & 31)) |
           ((blue >> (uint32_t(BlueLoss) & 31)) << (BlueShift & 31));
}

uint32_t NDX_PixelFormat::LowestSetBit(uint32_t mask) {
    for (uint32_t bit = 0; bit < 32; ++bit)
        if (mask & (1u << bit)) return bit;
    // An empty mask also gets a loss of 8, so ComposePixel shifts that channel's byte down to 0
    // and it adds nothing.
    return 0;
}

uint32_t NDX_PixelFormat::CountBits(uint32_t mask) {
    uint32_t count = 0;
    for (uint32_t bit = 0; bit < 32; ++bit) count += (mask >> bit) & 1u;
    return count;
}
