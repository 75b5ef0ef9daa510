#pragma once
// A full-screen window kept over its whole monitor.
#include <SDL.h>

namespace platform {

// Puts a full-screen window back over its whole monitor where the windowing system shrank it
// after the switch (Wine, whose X window manager's answer to the framed window can arrive
// late); elsewhere nothing. Called by SdlHost::FitToWindow whenever the window changes size.
void KeepCoveringMonitor(SDL_Window* window);

}  // namespace platform
