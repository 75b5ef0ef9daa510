#pragma once
// The game window's icon: the game's SVG icon rendered at build time to several sizes (see
// tools/icon).
#include <SDL.h>

#include <cstdint>

namespace platform {

struct IconPicture {
    int size;              // width and height in pixels
    const uint32_t* argb;  // size * size pixels, 0xAARRGGBB, row by row
};

// Smallest first.
extern const IconPicture kWindowIcons[];
extern const int kWindowIconCount;

void SetWindowIcon(SDL_Window* window);

}  // namespace platform
