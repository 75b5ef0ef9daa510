#pragma once
#include <cstdint>

// An optional per-pixel alpha mask owned by a surface.
class NDX_AlphaMask {
public:
    virtual ~NDX_AlphaMask() { delete[] Mask; }

    uint8_t* Mask = nullptr;
};
