#pragma once
// The bit layout of the display's pixels, and raw pixel values composed from 8-bit channels.
#include <cstdint>

class NDX_Surface;

class NDX_PixelFormat {
public:
    NDX_PixelFormat() = default;
    virtual ~NDX_PixelFormat() = default;

    // Reads the layout of the surface's DirectDraw surface. For 8 bits per pixel or fewer only
    // BitCount changes.
    void ReadFromSurface(NDX_Surface* surface);
    // Channels are bytes; dropped low bits are truncated. A 16-bit display keeps the low half.
    uint32_t ComposePixel(uint32_t red, uint32_t green, uint32_t blue);
    // Index of the lowest set bit; 0 for an empty mask.
    uint32_t LowestSetBit(uint32_t mask);
    uint32_t CountBits(uint32_t mask);

    uint32_t RedMask = 0;
    uint32_t GreenMask = 0;
    uint32_t BlueMask = 0;
    uint32_t RedShift = 0;
    uint32_t GreenShift = 0;
    uint32_t BlueShift = 0;
    int32_t RedLoss = 0;
    int32_t GreenLoss = 0;
    int32_t BlueLoss = 0;
    uint32_t BitCount = 0;
    int32_t Kind = 0;  // 1: 5-5-5, 2: 5-6-5, 3: 8-8-8, 0: any other layout
};
