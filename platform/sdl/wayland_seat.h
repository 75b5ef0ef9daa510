#pragma once
// Looks at the Wayland compositor before SDL does. SDL 2.26's Wayland driver crashes in
// SDL_Init under a compositor that offers no seat (no keyboard, no pointer: weston's headless
// backend, for one) instead of failing, so such a compositor must not be handed to it.

namespace platform {

// True when a Wayland compositor answers at WAYLAND_DISPLAY but offers no seat. False when it
// offers one, and when none answers (SDL's driver then fails cleanly by itself).
bool WaylandCompositorWithoutSeat();

}  // namespace platform
