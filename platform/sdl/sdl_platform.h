#pragma once
// Puts the program on the real machine: the monotonic clock, SDL's window, event queue,
// audio device and joysticks. Tests and tools never call it and stay on the null platform.
#include <string>

#include "platform/sdl/present_path.h"

namespace platform {

// False, with a one-line reason, when there is no display to open.
bool StartSdlPlatform(std::string& error);
void StopSdlPlatform();

// The way the window shows frames: the one chosen at the start, or, once the window is open,
// the one it fell back to where that could not be had.
PresentPath DesktopPresentPath();

}  // namespace platform
