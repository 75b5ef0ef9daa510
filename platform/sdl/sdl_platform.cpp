#include "platform/sdl/sdl_platform.h"

#include <SDL.h>

#include "platform/sdl/sdl_audio.h"
#include "platform/sdl/sdl_events.h"
#include "platform/sdl/sdl_host.h"
#include "platform/sdl/sdl_joystick.h"
#include "platform/win32/clock.h"

namespace platform {

namespace {
RealClock g_clock;
SdlHost* g_host = nullptr;
SdlEvents* g_events = nullptr;
}  // namespace

bool StartSdlPlatform(std::string& error) {
    // Only a real display will do: left to itself, SDL falls back to drivers that show
    // nothing, and a player would see a game running nowhere.
    if (!SDL_getenv("SDL_VIDEODRIVER")) {
        std::string drivers;
        if (SDL_getenv("WAYLAND_DISPLAY")) drivers = "wayland";
        if (SDL_getenv("DISPLAY")) drivers += drivers.empty() ? "x11" : ",x11";
        if (drivers.empty()) {
            error = "no display to open (neither DISPLAY nor WAYLAND_DISPLAY is set); "
                    "start the game from a desktop session";
            return false;
        }
        SDL_SetHint(SDL_HINT_VIDEODRIVER, drivers.c_str());
    }
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        error = std::string("cannot open the display (") + SDL_GetError() +
                "); start the game from a desktop session";
        return false;
    }
    g_host = new SdlHost;
    g_events = new SdlEvents(*g_host);
    SetClock(&g_clock);
    SetHost(g_host);
    SetEventSource(g_events);
    UseSdlAudio();
    UseSdlJoysticks();
    return true;
}

void StopSdlPlatform() {
    SetEventSource(nullptr);
    SetHost(nullptr);
    delete g_events;
    delete g_host;
    g_events = nullptr;
    g_host = nullptr;
    SDL_Quit();
}

}  // namespace platform
