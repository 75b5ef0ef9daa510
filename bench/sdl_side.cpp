/*
 * Copies a picture into a new SDL surface row by row, since SDL may pad rows beyond width * 2
 * bytes. If SDL cannot make the surface the process exits with status 2, so callers use the result
 * unchecked and release it with SDL_FreeSurface.
 */
#include "sdl_side.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace bench {

SDL_Surface* MakeSdlSurface(const Picture565& picture, bool keyed) {
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, picture.width, picture.height, 16,
                                                          SDL_PIXELFORMAT_RGB565);
    if (!surface) {
        std::fprintf(stderr, "kvim3-bench: SDL cannot make a surface: %s\n", SDL_GetError());
        std::exit(2);
    }
    for (int y = 0; y < picture.height; ++y)
        std::memcpy(static_cast<uint8_t*>(surface->pixels) + y * surface->pitch,
                    picture.pixels.data() + size_t(y) * picture.width, size_t(picture.width) * 2);
    if (keyed) SDL_SetColorKey(surface, SDL_TRUE, kKey);
    return surface;
}

}  // namespace bench
