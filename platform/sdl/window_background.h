#pragma once
// The window's background as the display server paints it, before the program draws.
#include <SDL.h>

namespace platform {

// Makes the display server paint the window black wherever the program has not drawn, now
// and whenever the window grows. Returns false where the server offers no such thing (the
// caller then fills the window itself). Called by SdlHost::SetMode.
bool LetServerPaintBlack(SDL_Window* window);

}  // namespace platform
