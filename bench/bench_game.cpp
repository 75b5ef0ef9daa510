/*
 * Starts the game at most once per process and copies 5-6-5 pictures into its surfaces. Anything
 * that uses MainScreen must first see GameStarted() return true, because the two surface functions
 * do not check it.
 */
#include "bench_game.h"

#include <cstdio>
#include <cstring>
#include <filesystem>

#include "game/engine_objects.h"
#include "game/game_init.h"

namespace bench {

namespace {

bool Start() {
    std::error_code ec;
    std::filesystem::current_path(KVIM_DATA_DIR, ec);
    if (ec) {
        std::fprintf(stderr, "kvim3-bench: cannot enter the data folder %s: %s\n", KVIM_DATA_DIR,
                     ec.message().c_str());
        return false;
    }
    // The null display needs no window; any handle will do.
    return InitGame(reinterpret_cast<HWND>(uintptr_t(1)));
}

void Put(NDX_Surface& surface, const Picture565& picture) {
    surface.Lock();
    // Rows go one by one since the surface steps by Pitch, which need not match the picture's
    // width.
    for (int y = 0; y < picture.height; ++y)
        std::memcpy(surface.Pixels + int64_t(y) * surface.Pitch,
                    picture.pixels.data() + size_t(y) * picture.width, size_t(picture.width) * 2);
    surface.Unlock();
}

}  // namespace

bool GameStarted() {
    // A failed start is remembered too: later calls return false without a second try.
    static const bool started = Start();
    return started;
}

// The caller owns the surface and deletes it.
NDX_Surface* MakeSurface(const Picture565& picture, bool keyed) {
    auto* surface = new NDX_Surface;
    surface->Create(MainScreen, MemorySystem, uint16_t(picture.width), uint16_t(picture.height));
    Put(*surface, picture);
    surface->SetTransparent(keyed);
    surface->SetColorKey(kKey);
    return surface;
}

NDX_Surface* BackWithBackdrop() {
    Put(*MainScreen->Back, Backdrop());
    return MainScreen->Back;
}

}  // namespace bench
