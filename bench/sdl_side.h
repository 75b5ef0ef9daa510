#pragma once
// SDL's side of each pair: the same pictures as SDL surfaces in RGB565.
#include <SDL.h>

#include "bench_pictures.h"

namespace bench {

// A new RGB565 surface holding the picture; colour key 0 set when `keyed`. Never null.
SDL_Surface* MakeSdlSurface(const Picture565& picture, bool keyed);

}  // namespace bench
