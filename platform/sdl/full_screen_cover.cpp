/*
 * Passes the window's native handle to windows::CoverMonitor in Windows builds; elsewhere it does
 * nothing.
 */
#include "platform/sdl/full_screen_cover.h"

#include <SDL_syswm.h>

#ifdef _WIN32
#include "platform/windows/system.h"
#endif

namespace platform {

void KeepCoveringMonitor(SDL_Window* window) {
#ifdef _WIN32
    SDL_SysWMinfo info;
    // SDL_GetWindowWMInfo reads this version, so it must be set first.
    SDL_VERSION(&info.version);
    if (SDL_GetWindowWMInfo(window, &info) && info.subsystem == SDL_SYSWM_WINDOWS)
        windows::CoverMonitor(info.info.win.window);
#else
    (void)window;
#endif
}

}  // namespace platform
