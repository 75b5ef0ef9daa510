// Presenting one 640x480 RGB565 frame on the same SDL video backend, through the game's SDL
// host (its present path chosen as the game chooses it: see presenter.h):
// - in a 640x480 window beside SDL's own window surface (SDL_BlitSurface and
//   SDL_UpdateWindowSurface);
// - scaled into a 1920x1080 window beside SDL's plain scaled texture upload (a streaming
//   texture, SDL_RenderSetLogicalSize, SDL_RenderCopy, SDL_RenderPresent on SDL's default
//   renderer).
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

// The backdrop and its negative, shown in turn: every row of every frame changes, so no
// path can skip work because the frame is the same as the last.
const Picture565& Alternate(int64_t i) {
    static const Picture565 negative = [] {
        Picture565 p = Backdrop();
        for (auto& v : p.pixels) v = uint16_t(~v);
        return p;
    }();
    return i % 2 ? negative : Backdrop();
}

constexpr int k1080Width = 1920;
constexpr int k1080Height = 1080;

// The game's present of one frame in a window of the given size.
void OursPresentIn(benchmark::State& state, int width, int height) {
    if (!VideoStarted()) return state.SkipWithError("no display to present on");
    // The window surface does not wait for the display's refresh; ours must not either, or
    // the pair would compare the refresh rate.
    SDL_SetHint(SDL_HINT_RENDER_VSYNC, "0");
    platform::SdlHost host(platform::HostPlace::Desktop, platform::ChoosePresentPath());
    std::string error;
    if (!host.OpenWindow("kvim3-bench", width, height, 0, error))
        return state.SkipWithError(error.c_str());
    // The pictures are made before timing: the first iteration made them, and Google Benchmark
    // then kept the one iteration it had timed for every repetition, each a window's first
    // frame.
    Alternate(1);
    int64_t shown = 0;
    for (auto _ : state) {
        const Picture565& frame = Alternate(shown++);
        host.Present(frame.pixels.data(), frame.width * 2, frame.width, frame.height,
                     platform::PixelLayout::Rgb565);
        host.ShowFrame();
        SDL_PumpEvents();
    }
    switch (host.Path()) {
    case platform::PresentPath::ServerScaled: state.SetLabel("X server's scaling"); break;
    case platform::PresentPath::WindowSurface: state.SetLabel("window surface"); break;
    case platform::PresentPath::Renderer: state.SetLabel("renderer"); break;
    }
}

void OursPresent(benchmark::State& state) { OursPresentIn(state, 640, 480); }

void OursPresent1080(benchmark::State& state) { OursPresentIn(state, k1080Width, k1080Height); }

void SdlPresent1080(benchmark::State& state) {
    if (!VideoStarted()) return state.SkipWithError("no display to present on");
    SDL_SetHint(SDL_HINT_RENDER_VSYNC, "0");
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "nearest");
    SDL_Window* window =
        SDL_CreateWindow("kvim3-bench", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, k1080Width,
                         k1080Height, SDL_WINDOW_BORDERLESS);
    SDL_Renderer* renderer = window ? SDL_CreateRenderer(window, -1, 0) : nullptr;
    const Picture565& frame = Backdrop();
    SDL_Texture* texture =
        renderer ? SDL_CreateTexture(renderer, SDL_PIXELFORMAT_RGB565, SDL_TEXTUREACCESS_STREAMING,
                                     frame.width, frame.height)
                 : nullptr;
    if (!texture) {
        state.SkipWithError(SDL_GetError());
    } else {
        SDL_RenderSetLogicalSize(renderer, frame.width, frame.height);
        int64_t shown = 0;
        for (auto _ : state) {
            SDL_UpdateTexture(texture, nullptr, Alternate(shown++).pixels.data(), frame.width * 2);
            SDL_RenderClear(renderer);
            SDL_RenderCopy(renderer, texture, nullptr, nullptr);
            SDL_RenderPresent(renderer);
            SDL_PumpEvents();
        }
        SDL_RendererInfo info{};
        SDL_GetRendererInfo(renderer, &info);
        state.SetLabel(info.name);
    }
    if (texture) SDL_DestroyTexture(texture);
    if (renderer) SDL_DestroyRenderer(renderer);
    if (window) SDL_DestroyWindow(window);
}

void SdlPresent(benchmark::State& state) {
    if (!VideoStarted()) return state.SkipWithError("no display to present on");
    SDL_Window* window = SDL_CreateWindow("kvim3-bench", SDL_WINDOWPOS_CENTERED,
                                          SDL_WINDOWPOS_CENTERED, 640, 480, SDL_WINDOW_BORDERLESS);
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
BENCHMARK(OursPresent1080)->Name("present_1080p/ours")->UseRealTime();
BENCHMARK(SdlPresent1080)->Name("present_1080p/sdl")->UseRealTime();

}  // namespace

}  // namespace bench
