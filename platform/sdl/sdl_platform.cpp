#include "platform/sdl/sdl_platform.h"

#include <SDL.h>

#include <cstdlib>

#include "platform/sdl/sdl_audio.h"
#include "platform/sdl/sdl_services.h"
#include "platform/win32/clock.h"
#ifdef _WIN32
#include "platform/windows/system.h"
#else
#include "platform/sdl/wayland_seat.h"
#endif

namespace platform {

namespace {
RealClock g_clock;

#ifndef _WIN32
// Whether a comma-separated list of SDL video drivers names Wayland's.
bool NamesWayland(const std::string& drivers) {
    size_t start = 0;
    while (start <= drivers.size()) {
        size_t end = drivers.find(',', start);
        if (end == std::string::npos) end = drivers.size();
        if (SDL_strcasecmp(drivers.substr(start, end - start).c_str(), "wayland") == 0) return true;
        start = end + 1;
    }
    return false;
}
#endif
}  // namespace

bool StartSdlPlatform(std::string& error) {
#ifdef _WIN32
    // Windows always has its desktop. The game finds its data and score file in its own
    // folder, and a player who started it from Explorer finds its messages there too.
    windows::SendErrorsToLogWithoutConsole("kvim3.log");
    error = windows::EnterProgramFolder();
    if (!error.empty()) {
        windows::ShowErrorBox("Kvim3", error);
        return false;
    }
#else
    // Only a real display will do: left to itself, SDL falls back to drivers that show
    // nothing, and a player would see a game running nowhere.
    const char* chosen = SDL_getenv("SDL_VIDEODRIVER");
    std::string drivers;
    if (chosen) {
        drivers = chosen;
    } else {
        if (SDL_getenv("WAYLAND_DISPLAY")) drivers = "wayland";
        if (SDL_getenv("DISPLAY")) drivers += drivers.empty() ? "x11" : ",x11";
        if (drivers.empty()) {
            error =
                "no display to open (neither DISPLAY nor WAYLAND_DISPLAY is set); "
                "start the game from a desktop session";
            return false;
        }
    }
    if (NamesWayland(drivers) && WaylandCompositorWithoutSeat()) {
        // X, where there is one, still has a keyboard and a pointer; a driver the player
        // chose is kept to.
        if (chosen || !SDL_getenv("DISPLAY")) {
            const char* socket = SDL_getenv("WAYLAND_DISPLAY");
            error = std::string("the Wayland compositor (") + (socket ? socket : "wayland-0") +
                    ") has no seat: no keyboard or pointer to play with; "
                    "start the game from a desktop session";
            return false;
        }
        drivers = "x11";
    }
    if (!chosen) SDL_SetHint(SDL_HINT_VIDEODRIVER, drivers.c_str());
    // The game reads keys, never typed text: with no compose table of its own, X's input
    // method would parse the locale's (thousands of lines) at every start. One the player
    // set is kept.
    setenv("XCOMPOSEFILE", "/dev/null", 0);
#endif
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        error = std::string("cannot open the display (") + SDL_GetError() +
                "); start the game from a desktop session";
#ifdef _WIN32
        windows::ShowErrorBox("Kvim3", error);
#endif
        return false;
    }
    InstallSdlServices({&g_clock, HostPlace::Desktop, ChoosePresentPath(), kDesktopAudioFrames});
    return true;
}

void StopSdlPlatform() {
    RemoveSdlServices();
    SDL_Quit();
}

PresentPath DesktopPresentPath() {
    const SdlHost* host = InstalledSdlHost();
    return host ? host->Path() : ChoosePresentPath();
}

}  // namespace platform
