#include "platform/sdl/window_icon.h"

#include <SDL_syswm.h>

#include <vector>

namespace platform {

void SetWindowIcon(SDL_Window* window) {
    // SDL hands the window manager one picture: the largest, for those that scale it.
    const IconPicture& largest = kWindowIcons[kWindowIconCount - 1];
    SDL_Surface* picture = SDL_CreateRGBSurfaceWithFormatFrom(
        const_cast<uint32_t*>(largest.argb), largest.size, largest.size, 32, largest.size * 4,
        SDL_PIXELFORMAT_ARGB8888);
    if (!picture) return;
    SDL_SetWindowIcon(window, picture);
    SDL_FreeSurface(picture);
#if defined(SDL_VIDEO_DRIVER_X11)
    // Under X11 the icon property lists every size, and the window manager takes the one
    // nearest to where it draws it (a 16-pixel title bar, a 48-pixel switcher) instead of
    // shrinking the large one into a blur.
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (!SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return;
    std::vector<unsigned long> items;  // Xlib passes 32-bit property items as longs
    for (int i = 0; i < kWindowIconCount; ++i) {
        const IconPicture& icon = kWindowIcons[i];
        items.push_back(static_cast<unsigned long>(icon.size));
        items.push_back(static_cast<unsigned long>(icon.size));
        items.insert(items.end(), icon.argb, icon.argb + size_t(icon.size) * icon.size);
    }
    Display* display = info.info.x11.display;
    Atom icon_atom = XInternAtom(display, "_NET_WM_ICON", False);
    XChangeProperty(display, info.info.x11.window, icon_atom, XA_CARDINAL, 32, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(items.data()), int(items.size()));
    XFlush(display);
#endif
}

}  // namespace platform
