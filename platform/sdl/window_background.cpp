#include "platform/sdl/window_background.h"

#include <SDL_syswm.h>

namespace platform {

bool LetServerPaintBlack(SDL_Window* window) {
#if defined(SDL_VIDEO_DRIVER_X11)
    // An X server fills a full-screen window with its background itself, where filling and
    // sending a desktop-sized black picture from here costs a start-up tens of milliseconds.
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (!SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return false;
    Display* display = info.info.x11.display;
    ::Window xwindow = info.info.x11.window;
    XSetWindowBackground(display, xwindow, BlackPixel(display, DefaultScreen(display)));
    XClearWindow(display, xwindow);
    XFlush(display);
    return true;
#else
    (void)window;
    return false;
#endif
}

}  // namespace platform
