// Presenting one 640x480 RGB565 frame in a 640x480 window on the same SDL video backend:
// ours through the game's SDL host (streaming texture and renderer), SDL's through its own
// window surface (SDL_BlitSurface and SDL_UpdateWindowSurface).
#include <benchmark/benchmark.h>

#include <string>

#include "bench_pictures.h"
#include "platform/sdl/sdl_host.h"
#include "sdl_side.h"

namespace bench {

namespace {

bool VideoStarted() {
    static const bool started = SDL_InitSubSystem(SDL_INIT_VIDEO) == 0;
    return started;
}

void OursPresent(benchmark::State& state) {
    if (!VideoStarted()) return state.SkipWithError("no display to present on");
    // The window surface does not wait for the display's refresh; ours must not either, or
    // the pair would compare the refresh rate.
    SDL_SetHint(SDL_HINT_RENDER_VSYNC, "0");
    platform::SdlHost host;
    std::string error;
    if (!host.OpenWindow("kvim3-bench", 640, 480, 0, error))
        return state.SkipWithError(error.c_str());
    const Picture565& frame = Backdrop();
    for (auto _ : state) {
        host.Present(frame.pixels.data(), frame.width * 2, frame.width, frame.height,
                     platform::PixelLayout::Rgb565);
        SDL_PumpEvents();
    }
}

void SdlPresent(benchmark::State& state) {
    if (!VideoStarted()) return state.SkipWithError("no display to present on");
    SDL_Window* window = SDL_CreateWindow("kvim3-bench", SDL_WINDOWPOS_CENTERED,
                                          SDL_WINDOWPOS_CENTERED, 640, 480,
                                          SDL_WINDOW_BORDERLESS);
    SDL_Surface* shown = window ? SDL_GetWindowSurface(window) : nullptr;
    if (!shown) return state.SkipWithError(SDL_GetError());
    SDL_Surface* frame = MakeSdlSurface(Backdrop(), false);
    for (auto _ : state) {
        SDL_BlitSurface(frame, nullptr, shown, nullptr);
        SDL_UpdateWindowSurface(window);
        SDL_PumpEvents();
    }
    SDL_FreeSurface(frame);
    SDL_DestroyWindow(window);
}

BENCHMARK(OursPresent)->Name("present_640x480/ours")->UseRealTime();
BENCHMARK(SdlPresent)->Name("present_640x480/sdl")->UseRealTime();

}  // namespace

}  // namespace bench
