// Copies and fills on identical RGB565 data: ours through NDX_Surface (BltFast and the colour
// fill Blt), SDL's through SDL_BlitSurface and SDL_FillRect.
#include <benchmark/benchmark.h>

#include "bench_game.h"
#include "sdl_side.h"

namespace bench {

namespace {

using PictureFn = const Picture565& (*)();

// Times one Draw per pass at (x, y) on the game's back surface. The source is made before the loop
// and deleted here; the back surface belongs to the screen and is left alone.
void OursCopy(benchmark::State& state, PictureFn picture_fn, bool keyed, int x, int y) {
    const Picture565& picture = picture_fn();
    if (!GameStarted()) return state.SkipWithError("the game did not start");
    NDX_Surface* source = MakeSurface(picture, keyed);
    NDX_Surface* back = BackWithBackdrop();
    for (auto _ : state) {
        source->Draw(back, x, y);
        // Makes the compiler treat the written pixels as read, so the copy cannot be dropped.
        benchmark::ClobberMemory();
    }
    if (keyed) state.counters["key_share"] = KeyShare(picture);
    delete source;
}

void SdlCopy(benchmark::State& state, PictureFn picture_fn, bool keyed, int x, int y) {
    const Picture565& picture = picture_fn();
    SDL_Surface* source = MakeSdlSurface(picture, keyed);
    SDL_Surface* dest = MakeSdlSurface(Backdrop(), false);
    for (auto _ : state) {
        // Set anew in each pass because SDL_BlitSurface writes the clipped rectangle back into it;
        // the zero width and height are ignored on input.
        SDL_Rect at{x, y, 0, 0};
        SDL_BlitSurface(source, nullptr, dest, &at);
        benchmark::ClobberMemory();
    }
    if (keyed) state.counters["key_share"] = KeyShare(picture);
    SDL_FreeSurface(dest);
    SDL_FreeSurface(source);
}

// A colour that is not one repeated byte, so neither side can fall back to memset.
constexpr uint16_t kFillColour = 0x5A3C;

void OursFill(benchmark::State& state) {
    if (!GameStarted()) return state.SkipWithError("the game did not start");
    NDX_Surface* back = BackWithBackdrop();
    for (auto _ : state) {
        back->Fill(kFillColour);
        benchmark::ClobberMemory();
    }
}

void SdlFill(benchmark::State& state) {
    SDL_Surface* dest = MakeSdlSurface(Backdrop(), false);
    for (auto _ : state) {
        // SDL_FillRect takes a pixel value in the surface's own format, so the raw 5-6-5 number
        // serves both sides.
        SDL_FillRect(dest, nullptr, kFillColour);
        benchmark::ClobberMemory();
    }
    SDL_FreeSurface(dest);
}

// The names matter: the summary pairs a "/ours" entry with the "/sdl" entry of the same prefix,
// and a name without its partner gets no RATIO line.
BENCHMARK_CAPTURE(OursCopy, keyed_640x480_ours, &RealisticKeyed, true, 0, 0)
    ->Name("keyed_640x480/ours");
BENCHMARK_CAPTURE(SdlCopy, keyed_640x480_sdl, &RealisticKeyed, true, 0, 0)
    ->Name("keyed_640x480/sdl");
BENCHMARK_CAPTURE(OursCopy, keyed_noise_640x480_ours, &NoiseKeyed, true, 0, 0)
    ->Name("keyed_noise_640x480/ours");
BENCHMARK_CAPTURE(SdlCopy, keyed_noise_640x480_sdl, &NoiseKeyed, true, 0, 0)
    ->Name("keyed_noise_640x480/sdl");
// The sprite lies wholly inside the screen, covering columns 301 to 360 and rows 200 to 289, so
// nothing is clipped. The odd column starts each row 602 bytes in, which is not a multiple of
// four.
BENCHMARK_CAPTURE(OursCopy, keyed_sprite_60x90_ours, &FaceSprite, true, 301, 200)
    ->Name("keyed_sprite_60x90/ours");
BENCHMARK_CAPTURE(SdlCopy, keyed_sprite_60x90_sdl, &FaceSprite, true, 301, 200)
    ->Name("keyed_sprite_60x90/sdl");
// The same picture as the keyed pair but with keying off, so its 0 pixels are copied like the
// others.
BENCHMARK_CAPTURE(OursCopy, copy_640x480_ours, &RealisticKeyed, false, 0, 0)
    ->Name("copy_640x480/ours");
BENCHMARK_CAPTURE(SdlCopy, copy_640x480_sdl, &RealisticKeyed, false, 0, 0)
    ->Name("copy_640x480/sdl");
BENCHMARK(OursFill)->Name("fill_640x480/ours");
BENCHMARK(SdlFill)->Name("fill_640x480/sdl");

}  // namespace

}  // namespace bench
