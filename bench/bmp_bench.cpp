// Loading a 640x480 picture into a 5-6-5 surface: ours through NDX_Surface::LoadBitmap as the
// game loads its pictures, SDL's through SDL_LoadBMP and a conversion to RGB565.
#include <benchmark/benchmark.h>

#include "bench_game.h"
#include "game/engine_objects.h"
#include "sdl_side.h"

namespace bench {

namespace {

void OursLoad(benchmark::State& state, BmpKind kind) {
    if (!GameStarted()) return state.SkipWithError("the game did not start");
    // Fetched before the loop, so writing the files is not timed. The pointer stays valid because
    // BmpFile's strings are static.
    const char* path = BmpFile(kind).c_str();
    for (auto _ : state) {
        // Built and destroyed inside the loop, so each pass pays for a fresh surface as well as
        // for reading the file.
        NDX_Surface picture;
        if (picture.LoadBitmap(MainScreen, MemoryVideoOrSystem, path, false) != 0)
            return state.SkipWithError("our loader refused the picture");
        benchmark::DoNotOptimize(picture.DDSurface);
    }
}

void SdlLoad(benchmark::State& state, BmpKind kind) {
    const char* path = BmpFile(kind).c_str();
    for (auto _ : state) {
        SDL_Surface* loaded = SDL_LoadBMP(path);
        if (!loaded) return state.SkipWithError(SDL_GetError());
        // SDL_LoadBMP returns a surface in a format that follows the file, so this step brings it
        // to the 5-6-5 result our side is measured on. Freeing both surfaces is timed too,
        // matching the destructor on our side.
        SDL_Surface* converted = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGB565, 0);
        benchmark::DoNotOptimize(converted);
        SDL_FreeSurface(converted);
        SDL_FreeSurface(loaded);
    }
}

BENCHMARK_CAPTURE(OursLoad, bmp8, BmpKind::Bits8)->Name("load_bmp8/ours");
BENCHMARK_CAPTURE(SdlLoad, bmp8, BmpKind::Bits8)->Name("load_bmp8/sdl");
BENCHMARK_CAPTURE(OursLoad, rle8, BmpKind::Rle8)->Name("load_rle8/ours");
BENCHMARK_CAPTURE(SdlLoad, rle8, BmpKind::Rle8)->Name("load_rle8/sdl");
BENCHMARK_CAPTURE(OursLoad, bmp24, BmpKind::Bits24)->Name("load_bmp24/ours");
BENCHMARK_CAPTURE(SdlLoad, bmp24, BmpKind::Bits24)->Name("load_bmp24/sdl");

}  // namespace

}  // namespace bench
