// Whole frames of the real game on the null display (RunFrame's draws, without presenting),
// the eight menu lines, and the machine's own floor: one frame's memset and memcpy.
#include <benchmark/benchmark.h>

#include <cstring>
#include <vector>

#include "bench_game.h"
#include "game/engine_objects.h"
#include "game/game_frame.h"
#include "game/game_state.h"
#include "game/rules.h"
#include "game/screens.h"
#include "platform/win32/clock.h"

namespace bench {

namespace {

constexpr size_t kFrameBytes = 640 * 480 * 2;

void PlayState() {
    GameState.Paused = false;
    GameState.GameOver = false;
    GameState.Minutes = 1;
    GameState.Seconds = 30;
    GameState.Speed = 70;
    GameState.MusicTrack = 0;
    GameState.MouseX = 320;
    GameState.MouseY = 100;
    for (int32_t k = 0; k < 3; ++k) RespawnTarget(k);
}

void MenuState() {
    GameState.Paused = true;
    GameState.GameOver = false;
}

// RunFrame without its Flip, one frame time (16 ms) apart so the faces rise.
void Frame(benchmark::State& state, void (*set_up)()) {
    if (!GameStarted()) return state.SkipWithError("the game did not start");
    set_up();
    for (auto _ : state) {
        platform::DefaultVirtualClock().Advance(16'000'000);
        MainScreen->Back->Fill(0);
        MainInput->Update();
        GameFrame();
        MainScreen->DrawFrameRate(0, 0);
        benchmark::ClobberMemory();
    }
}

void MenuLines(benchmark::State& state) {
    if (!GameStarted()) return state.SkipWithError("the game did not start");
    MenuState();
    for (auto _ : state) {
        MenuStep();
        benchmark::ClobberMemory();
    }
}

void MemcpyFrame(benchmark::State& state) {
    std::vector<uint8_t> from(kFrameBytes, 0x5A), to(kFrameBytes, 0);
    for (auto _ : state) {
        std::memcpy(to.data(), from.data(), kFrameBytes);
        benchmark::DoNotOptimize(to.data());
        benchmark::ClobberMemory();
    }
}

void MemsetFrame(benchmark::State& state) {
    std::vector<uint8_t> to(kFrameBytes, 0);
    for (auto _ : state) {
        std::memset(to.data(), 0x5A, kFrameBytes);
        benchmark::DoNotOptimize(to.data());
        benchmark::ClobberMemory();
    }
}

BENCHMARK_CAPTURE(Frame, play, &PlayState)->Name("play_frame");
BENCHMARK_CAPTURE(Frame, menu, &MenuState)->Name("menu_frame");
BENCHMARK(MenuLines)->Name("text_menu_lines");
BENCHMARK(MemcpyFrame)->Name("memcpy_frame");
BENCHMARK(MemsetFrame)->Name("memset_frame");

}  // namespace

}  // namespace bench
